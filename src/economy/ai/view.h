#pragma once
// What the think step's jobs share (think.cpp, dig.cpp, build.cpp, course.cpp, heart.cpp,
// war.cpp): the view of the world a think gathers once, and the small tests on it.
// Only the think step's own files include this.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/num.h"
#include "economy/ai/think.h"
#include "game/world.h"
#include "map/map.h"

namespace vt::ai {

inline constexpr KindSet RICH_ORE = kind_bit(TileKind::Gold) | kind_bit(TileKind::Silver) |
                                    kind_bit(TileKind::Ruby) | kind_bit(TileKind::Diamond);
inline constexpr KindSet DIGGABLE_GROUND = RICH_ORE | kind_bit(TileKind::Earth);
// What a Worker fells: the ground under it is floor once it is down.
inline constexpr KindSet WOOD_KINDS = kind_bit(TileKind::Tree) | kind_bit(TileKind::Mushroom);

// What the think step looks at, gathered once per think.
struct View {
  Game& game;
  Rival& rival;
  const RivalTables& table;
  Side team;
  std::uint8_t code;  // the side's dig mark code
  TilePos c;          // the Core's centre tile
  std::int32_t w, h;
  std::vector<std::uint8_t> guarded;  // `guarded_ground`
};

View view_of(Game& game, Rival& rival);

bool own(const View& v, const Tile& t);
// Ground outside the dungeon where a foe would fall upon a Worker sent to dig: a
// mark there, or a tunnel through it, would cost one summoned Worker after another.
bool exposed(const std::vector<std::uint8_t>& guarded, const std::vector<Tile>& tiles, Side team, std::size_t i);
bool exposed(const View& v, std::size_t i);
std::size_t count_own_tiles(const View& v);
std::uint32_t count_own_workers(const Game& game);
std::size_t count_creatures(const Game& game);
// The mana the next Worker of a master with `workers` costs: 80, and 20 more for each
// Worker past the fourth.
float worker_cost(std::uint32_t workers);
// The mana the think step's spells leave (the current side's): the mana for one Worker
// (`WORKER_RESERVE`), and while the master has one to four Workers, the next one's as
// well, since it summons those before it casts. Kept back for one Worker alone, the
// mana above it went on Lightning in a long defence as fast as it came in, and a
// master stood at one Worker for ten minutes.
float mana_spells_leave(const Game& game);
bool walkable(const View& v, std::int32_t x, std::int32_t y);
// Whether an orthogonal neighbour of (x, y) is the master's own walkable ground: where
// its Workers may claim, and where felled wood leaves floor to claim.
bool beside_own_floor(const View& v, std::int32_t x, std::int32_t y);
// The square around the Core's centre tile that `dig_around_core` marks: earth to
// this many tiles from it, ore ORE_REACH tiles farther.
std::int32_t dig_half(const View& v);
inline constexpr std::int32_t ORE_REACH = 3;
// The walkable ones of the four tiles before the Core's sides, in a fixed order, and
// the first of them.
std::vector<std::size_t> door_tiles(const View& v);
std::optional<std::size_t> door_tile(const View& v);
// Marks a tile for digging by the side whose dig mark code is `code`.
void mark(Tile& t, std::uint8_t code);
// Ground this side has marked that Workers can dig.
bool own_dig_mark(const View& v, const Tile& t);

// One flag per tile: the walkable ground the side's Workers walk to from where they
// stand and from where summoned ones appear (dig.cpp).
std::vector<std::uint8_t> walk_reach(const View& v);

// The gold the think step keeps for its wages, one and a half rounds of them: a
// payday comes whether ore came in or not, and half a round more covers the creatures
// that arrive before the next. Every gold threshold below is this and a sum beside; the
// towers that guard the heart keep it alone (`guard_heart`).
float wage_reserve(const Game& game);
// Ore is sought (`tunnel_to_ore`) while the gold falls short of the reserve and this
// much beside, or of the next room of the plan: below it a room or two would leave
// the wages unpaid.
inline constexpr float GOLD_SEEKING_ORE = 1000.0f;
// Gold to spare (`has_gold_to_spare`), the reserve and this much beside: what the
// master lacks is ground, not ore, so it claims before it digs, and its course builds
// rooms beyond its plan.
inline constexpr float GOLD_TO_SPARE = 2000.0f;
// A stuck master this rich beside the reserve seeks no far ore (`change_course`): its
// gold grows it where it stands, and a far way sends its Workers to die on open ground.
inline constexpr float GOLD_RICH = 6000.0f;

// The gold the next room of the build plan asks for (0 when the plan is done): the
// digging seeks ore while the gold falls short of it.
float next_plan_cost(const Game& game);

// A room the think step would build now (ROOM_TILE_KINDS index, size), the gold
// paying for it, in the order it tries them (build.cpp).
struct RoomWish {
  std::size_t room;
  std::int32_t w, h;
};
std::vector<RoomWish> room_wishes(const View& v);

// The jobs of a think, in the order it does them.
// When the rooms the gold pays for have no spot, the master makes one: it marks a
// pocket of the first room's size beside its ground (`find_pocket`) and lifts its
// other marks nobody went for, so that its Workers dig the pocket and claim the
// floor. True when it did: the think then marks no other ground.
bool make_room_spot(View& v);                           // build.cpp
// With gold to spare (`has_gold_to_spare`), or stuck
// (course.h), ground is what a master lacks, not ore; yet its Workers claim only
// once nothing is left to dig, when the claims the world allows before digging are
// taken by the others' Workers. So while open floor beside its ground that its
// Workers walk to waits to be claimed (stuck, a foe's claimable ground there too), it
// lifts its marks nobody went for; any master whose ground counts lifts its earth's,
// and its ore's beyond half its Workers, while a step of growth (GROWTH_STEP tiles) of
// open floor waits in its dig square.
// True when it did: the think then marks no other ground.
bool claim_first(View& v);                              // build.cpp
void dig_around_core(View& v, std::uint32_t workers);   // dig.cpp
void tunnel_to_ore(View& v, std::uint32_t workers);     // dig.cpp
// The ally's rally flag at tile `flag` where no walk leads from the door tile: the
// cheapest way there is marked to dig and fell, the last walls before foes' guards
// too (the army that follows the flag goes with the Workers). Water and lava stop it.
// Nothing is dug towards ground the ally's core or raiding heroes can walk to.
void tunnel_to_flag(View& v, std::size_t flag, TilePos ally_core);  // dig.cpp
// The side's Workers that stand off the home ground: the ground joined by walking (a
// drawbridge joins, raised or not) to `home_seeds`, the Core's doors and where
// summoned Workers appear. A bridge they crossed burnt or was torn down behind them.
struct CutOff {
  std::vector<std::size_t> at;  // the tiles they stand on, in unit order
};
CutOff workers_cut_off(const View& v, std::span<const std::size_t> home_seeds);  // dig.cpp
// The way back for Workers cut off: the cheapest way from the door to the nearest
// ground any of them walks to is dug, felled and bridged, keeping off ground foes
// guard (one pocket walled in for good holds no way to another back); a crossing
// that waits for wood has the nearest wood felled first (`seek_way`). Cut off, they
// wandered in their pocket for ten minutes while the master's marks waited at home.
void open_way_home(View& v, const CutOff& cut_off);    // dig.cpp
void build_rooms(View& v);                              // build.cpp
void build_towers(View& v);                             // build.cpp
// A foe within HEART_REACH of the core's centre: an Arrow tower on the own floor 2 to
// HEART_RING tiles from it, nearest the foe, up to HEART_TOWERS there, then a level
// on the one nearest the foe; one a think, while the wages stay paid. A raid can reach
// the core before the master has an army, and towers stand the moment they are paid.
inline constexpr float HEART_REACH = 14.0f;
inline constexpr std::int32_t HEART_RING = 5;
inline constexpr std::size_t HEART_TOWERS = 6;
void guard_heart(View& v);                              // heart.cpp
// Foes standing on own ground; true when the rival fought them this think.
bool defend(View& v);                                   // war.cpp
// A partner follows the rally flag of the first ally still in the match, and tunnels
// to it where its army cannot walk there (`tunnel_to_flag`).
void follow_ally_flag(View& v);                         // war.cpp
// An army gathering at the edge of its ground marches once it has gathered. The attack
// ends when its core fell, when its army fell below 45 % of the strength it set out
// with, or when it has stalled three minutes short of the core.
void keep_or_end_attack(View& v, float strength);       // war.cpp
// A master whose last attack was beaten back (its army fell below 45 % of the
// strength it set out with, `army0`, before the core it went for fell, or had lost
// strength when foes on the own ground called it home) attacks again only with at
// least that strength; after a stalled attack, `army0` holds a quarter more than the
// strength the foe held.
bool beaten_back(const Rival& rival, float strength);   // war.cpp
// Sets out for the nearest foe: the rally flag goes up at the last own tile on the way,
// where the army gathers.
void start_attack(View& v, float strength);             // war.cpp

}  // namespace vt::ai
