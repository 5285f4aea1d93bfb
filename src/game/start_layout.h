#pragma once
// Ground and places: a master's start (core, claimed square, portal), the knights'
// fort garrisons, and what workers may claim and what a claimed tile brings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "map/map.h"

namespace vt {

struct Game;

// Lays out a master's start around its 3 x 3 core whose top-left tile is (x, y):
// a 9 x 9 square of the side's floor (kept two tiles inside the map border), then
// the core itself. Gates and portals in the square stay.
void clear_start_area(std::span<Tile> tiles, std::uint8_t side, std::int32_t x, std::int32_t y);
// The side's 3 x 3 portal, six columns right of the core at (x, y); listed once.
void place_portal(Game& game, std::uint8_t side, std::int32_t x, std::int32_t y);
// The ground a start at core (x, y) lays out, as an inclusive rectangle: the 9 x 9
// square and the portal six columns right of the core.
struct StartGround {
  std::int32_t x0, y0, x1, y1;
};
StartGround start_ground(TilePos core);
// Tiles around a start's ground that must be nobody's for the ground to be clear.
inline constexpr std::int32_t START_MARGIN = 2;
// How far from a start's core (centre to centre) foes must keep for its ground to be
// clear: heroes see a Worker 6.5 to 8 tiles away, and the first ground reaches 7.
inline constexpr float START_FOE_DISTANCE = 16.0f;

// Where a master of `side` entering the map puts its core: at `wanted` when the
// ground there is clear, else on the clear ground nearest to it (ring by ring
// around `wanted`, then by straight distance), or at `wanted` all the same on a map
// without any. Clear ground lies inside the border, on plain rock, earth, ore,
// floor or wood (an unheld portal may stand on it) that nobody owns, nor the tiles
// around it, with no river or pool on it; no ground within 8 tiles of the core is
// guarded against the side (the danger mask's guarded ground: so no foe within 16
// tiles), no heroes' ground lies within 16, no foe's core lies within a quarter of
// the map's shorter side in x and y (within 24 tiles only where no clear ground lies
// that far from them), and the Workers can walk or dig to at
// least 8 tiles of gold or gems holding `ore_gold` within 16 tiles outside the
// square, over ground no foe guards that leads on past those 16 tiles: a start
// among foes loses its Workers before it has begun, one on the heroes' ground has
// their raids inside it, one without ore it can get at (under the swept open sky,
// on an island between rivers) never earns its first creature, and one in a pocket
// closed by rivers, rock, the border or a den is poor for good once it is mined out.
// The search counts the map's owned, unfit, guarded, heroes' and open ore tiles once,
// in tables that answer each candidate's rectangles in constant time; only a
// candidate that passes them and has the ore within its reach walks its Workers'
// ground. A start on a 256 x 256 map so costs about what its generation does.
TilePos clear_start_near(const Game& game, std::uint8_t side, TilePos wanted, std::int64_t ore_gold = 0);
// The gold a free game's rival asks of the ore around its start: eight tiles of a
// thin vein hold about 3,000, which a master has spent on its first rooms and
// creatures within ten minutes; only then does it look farther off, where its foes
// have long taken the ground. (The league partner asks the 8 tiles alone.)
inline constexpr std::int64_t FREE_GAME_START_ORE_GOLD = 8000;
// Four level-2 heroes on guard in every knights' fort.
void garrison_forts(Game& game);

// Whether the current team's Workers may claim the tile by its kind and owner, as
// far as the tile itself goes: wherever it lies, and whoever fights around it.
bool claimable(const Game& game, std::size_t tile);
// The own tile beside `tile` from which the current team claims it, or none when it
// may not be claimed (by the worker whose reservation mark is `claimant`).
std::optional<std::size_t> can_claim(const Game& game, std::size_t tile, std::uint32_t claimant);
// What a claimed tile brings: a vault's gold, a mana spring, a shard, a rune chest.
void capture_claimed_tile(Game& game, std::size_t tile);

}  // namespace vt
