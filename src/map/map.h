#pragma once
// The world map: tiles, tile kinds and owners, the per-thread map size and the
// small tile tests that every other part of the game calls.
//
// Tile index of (x, y) is y * W + x, with W taken from MAP_SIZE (never from a Map
// record): there is only ever one map in use per thread.
#include <algorithm>
#include <array>
#include <cmath>  // nextafter
#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/num.h"  // Point

namespace vt {

// ---------------------------------------------------------------------------
// Tile kinds and owners

// The value of a kind is its position in this list; saves and scripts rely on it.
enum class TileKind : std::uint8_t {
  Rock, Earth, Gold, Floor, Treasury, Lair, Farm, Training, Library, Core,
  Portal, Gate, Torture, Tower, Temple, Water, Lava, Bridge, LavaBridge, Shard,
  Silver, Ruby, Diamond, Aerie, Steel, ManaSpring, RuneChest, Forge, Door, Prison,
  Graveyard, GuardPost, Arena, Altar, Drawbridge, Obsidian, Mushroom, Tree, Grove,
};
inline constexpr std::size_t TILE_KIND_COUNT = 39;

// Owner of a tile, and a side's team (team = side number + 1 for sides 0 to 4).
enum class Side : std::uint8_t { None, Player, Hero, Rival1, Rival2, Rival3 };
inline constexpr std::size_t SIDE_COUNT = 6;

// Ground of a master (Player, Rival1..3), as opposed to the heroes' or nobody's.
constexpr bool is_master_ground(Side owner) {
  return owner == Side::Player || owner == Side::Rival1 || owner == Side::Rival2 || owner == Side::Rival3;
}

// Text forms (JSON, editor, scripts): exactly the enumerator names.
std::string_view tile_kind_name(TileKind kind);
std::string_view side_name(Side side);
std::optional<TileKind> tile_kind_from_name(std::string_view name);
std::optional<Side> side_from_name(std::string_view name);

// The code a dig mark stores in `mb` for the marking team: 7 for None, else team - 1.
constexpr std::uint8_t mark_code(Side team) {
  return team == Side::None ? std::uint8_t{7} : static_cast<std::uint8_t>(static_cast<std::uint8_t>(team) - 1);
}

// ---------------------------------------------------------------------------
// Kind sets: bit n stands for the kind of value n.

using KindSet = std::uint64_t;

constexpr KindSet kind_bit(TileKind kind) { return KindSet{1} << static_cast<unsigned>(kind); }

constexpr bool kind_in(KindSet set, TileKind kind) {
  const unsigned k = static_cast<std::uint8_t>(kind);
  return k < TILE_KIND_COUNT && ((set >> k) & 1u) != 0;
}

// Where a unit may stand. Drawbridge is in no set: tests admit it by name while lowered.
inline constexpr KindSet WALKABLE_KINDS = 0x4bfe8e5df8;
// What the walking searches cross freely: walkable without Door.
inline constexpr KindSet PASSABLE_KINDS = 0x4bee8e5df8;
// The digging searches refuse a diagonal step past one of these.
inline constexpr KindSet CORNER_BLOCKING_KINDS = 0x301171a207;
// Line of sight of attacks and towers.
inline constexpr KindSet SIGHT_BLOCKING_KINDS = 0x1700207;
// Solid ground: stops vision, drawn as wall blocks, stops the picking ray.
inline constexpr KindSet SOLID_KINDS = 0x1700007;
// Ore veins.
inline constexpr KindSet ORE_KINDS = 0x700004;

// The room kinds, in the order that indexes per-side room counts and upgrades.
inline constexpr std::array<TileKind, 14> ROOM_TILE_KINDS = {
    TileKind::Treasury, TileKind::Lair,     TileKind::Farm,      TileKind::Training, TileKind::Library,
    TileKind::Torture,  TileKind::Temple,   TileKind::Aerie,     TileKind::Forge,    TileKind::Prison,
    TileKind::Graveyard, TileKind::GuardPost, TileKind::Arena,   TileKind::Altar,
};

// ---------------------------------------------------------------------------
// Records

// State bits of `rs`.
inline constexpr std::uint8_t RS_RAISED_OR_LOCKED = 1;  // Drawbridge raised, Door locked
inline constexpr std::uint8_t RS_AUTOMATIC = 2;         // Drawbridge rises when enemies come near
inline constexpr std::uint8_t RS_OVER_LAVA = 4;         // Drawbridge collapses into Lava

// One map cell. Field names are the keys of the stored form.
// Aligned so that a tile never straddles two cache lines (the searches read many).
struct alignas(32) Tile {
  TileKind k = TileKind::Rock;  // what the tile is
  Side o = Side::None;          // owner that claimed it
  float h = 0.0f;               // hit points of the wall
  std::int32_t g = 0;           // gold left in a vein, or stored on a Treasury tile
  bool m = false;               // marked for digging
  std::uint32_t r = 0;          // id + 1 of the unit that reserved the tile, 0 none
  float f = 0.0f;               // per-kind stock or timer (farm food, mushroom regrowth)
  std::uint32_t b = 0;          // id + 1 of the unit whose bed or claim is here, 0 none
  std::uint8_t v = 0;           // texture variant, low two bits count
  bool rf = false;              // reinforced wall
  std::uint8_t rs = 0;          // state bits (RS_*), or a Treasury's gold origin 0..3
  std::uint8_t mb = 0;          // mark code of the side that set the dig mark

  bool operator==(const Tile&) const = default;
};

// A signed tile position; y grows south.
struct TilePos {
  std::int32_t x = 0;
  std::int32_t y = 0;
  auto operator<=>(const TilePos&) const = default;
};

// A room upgrade reached: (side number, index into ROOM_TILE_KINDS, level).
struct RoomUpgrade {
  std::uint8_t side = 0;
  std::uint8_t room = 0;
  std::uint8_t level = 0;
  auto operator<=>(const RoomUpgrade&) const = default;
};

// A wall a side has planned; workers raise it as reinforced earth.
struct WallPlan {
  std::size_t tile = 0;
  std::uint8_t side = 0;
  auto operator<=>(const WallPlan&) const = default;
};

// Per-tile flags: one byte per tile, non-zero = set. A list may be shorter than the
// tile list (or empty); callers treat the missing tail as documented per list.
using TileFlags = std::vector<std::uint8_t>;

// The tile grid of a mission and its fixed places (fields in stored order).
struct Map {
  std::uint64_t w = 64;
  std::uint64_t h = 64;
  std::vector<Tile> t;               // w * h tiles, row by row
  TilePos core;                      // top-left of the player's 3 x 3 soul core
  std::vector<TilePos> portals;      // top-left tile of each portal
  TilePos gate;                      // the heroes' gate
  std::vector<TilePos> treasures;    // centres of the treasure caves, in placement order
  TileFlags explored;                // seen by the local viewer
  TileFlags sky;                     // under open sky
  std::vector<RoomUpgrade> upgrades; // at most one per side and room kind
  std::optional<TilePos> portal;     // legacy single portal: read, never written
  TileFlags visible;                 // recomputed by fog of war; never stored

  bool operator==(const Map&) const = default;
};

// Under open sky. The flag list may be shorter than the map: the tiles past its end
// lie under rock.
inline bool open_to_sky(const Map& map, std::size_t i) { return i < map.sky.size() && map.sky[i] != 0; }

// Where a unit may stand: on a tile of the map, 0 <= x < w and 0 <= y < h in tile
// units. A point at x = w, or a little below 0, has no tile of its own (truncation
// would still find column 0 for -0.5). A save holding a unit at x = w or y = h (older
// games left some there) loads with the unit held on the ground; one further off is
// refused.
//
// held_on_ground holds one coordinate on the map's tiles: below 0 (and NaN) gives 0,
// w and beyond give the last value below w. A value on the map is kept as it is, so
// holding a position that never left the map changes nothing.
inline float held_on_ground(float v, std::uint64_t side) {
  const float last = std::nextafter(static_cast<float>(side), 0.0f);
  return v >= 0.0f ? std::min(v, last) : 0.0f;
}
struct GroundPoint {
  float x;
  float y;
};
inline GroundPoint ground_point(const Map& map, float x, float y) {
  return {held_on_ground(x, map.w), held_on_ground(y, map.h)};
}
// Whether a point in tile units lies on a tile of the map.
inline bool on_ground(const Map& map, float x, float y) {
  return x >= 0.0f && y >= 0.0f && x < static_cast<float>(map.w) && y < static_cast<float>(map.h);
}

// The largest map the stored forms accept: no side longer than the map generator
// and the editor make (the minimap, for one, is a texture one pixel per tile), and
// so at most 256 x 256 tiles.
inline constexpr std::size_t MAX_MAP_SIDE = 256;
inline constexpr std::size_t MAX_MAP_TILES = MAX_MAP_SIDE * MAX_MAP_SIDE;

// ---------------------------------------------------------------------------
// Map size of the map in use on this thread

struct MapSize {
  std::uint64_t w = 64;
  std::uint64_t h = 64;

  bool operator==(const MapSize&) const = default;
};
extern thread_local MapSize MAP_SIZE;

inline MapSize map_size() { return MAP_SIZE; }
inline void set_map_size(std::uint64_t w, std::uint64_t h) { MAP_SIZE = MapSize{w, h}; }
inline std::size_t map_tile_count() { return static_cast<std::size_t>(MAP_SIZE.w * MAP_SIZE.h); }

// ---------------------------------------------------------------------------
// Neighbours: N, E, S, W, then NE, SE, SW, NW. The first four steps are straight.

struct Dir {
  std::int32_t dx;
  std::int32_t dy;
};
inline constexpr std::array<Dir, 8> DIRS8 = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}};
inline constexpr std::array<Dir, 4> DIRS4 = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// ---------------------------------------------------------------------------
// Conversions and tile tests

struct TileXY {
  std::uint32_t x;
  std::uint32_t y;
};

inline TileXY tile_xy(std::size_t i) {
  const std::uint64_t w = MAP_SIZE.w;
  return {static_cast<std::uint32_t>(i % w), static_cast<std::uint32_t>(i / w)};
}

// The centre of tile i, where rules measure a tile's distances from.
inline Point centre_of_tile(std::size_t i) {
  const TileXY p = tile_xy(i);
  return {static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f};
}

// No bounds check: callers test in_map first.
inline std::size_t tile_index(std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(static_cast<std::int64_t>(y) * static_cast<std::int64_t>(MAP_SIZE.w) + x);
}

inline bool in_map(std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && static_cast<std::uint64_t>(x) < MAP_SIZE.w && static_cast<std::uint64_t>(y) < MAP_SIZE.h;
}

const Tile* tile_at(std::span<const Tile> tiles, std::int32_t x, std::int32_t y);
Tile* tile_at(std::span<Tile> tiles, std::int32_t x, std::int32_t y);
inline const Tile* tile_at(const std::vector<Tile>& tiles, std::int32_t x, std::int32_t y) {
  return tile_at(std::span<const Tile>(tiles), x, y);
}
inline Tile* tile_at(std::vector<Tile>& tiles, std::int32_t x, std::int32_t y) {
  return tile_at(std::span<Tile>(tiles), x, y);
}

// A lowered Drawbridge counts as walkable; a raised one does not.
inline bool is_walkable_tile(const Tile& t) {
  return kind_in(WALKABLE_KINDS, t.k) || (t.k == TileKind::Drawbridge && (t.rs & RS_RAISED_OR_LOCKED) == 0);
}
bool is_walkable(std::span<const Tile> tiles, std::int32_t x, std::int32_t y);
// Whether a unit may land at a point in tile units: the point lies on a tile of the
// map and that tile is walkable. Truncating the point alone would find column 0 for
// x = -0.5 and let a push or a leap carry the unit off the map.
inline bool walkable_point(const Map& map, float x, float y) {
  return on_ground(map, x, y) && is_walkable(map.t, sat_cast<std::int32_t>(x), sat_cast<std::int32_t>(y));
}

// The first of the four orthogonal neighbours of tile i (N, E, S, W) that is a Core
// owned by `team`, or none.
std::optional<std::size_t> core_next_to(std::span<const Tile> tiles, std::size_t i, Side team);

// Owner of the tile of the n-th portal entry.
Side portal_owner(const Map& map, std::size_t n);

// Makes a map the one in use: sets MAP_SIZE and moves a legacy single portal into an
// empty portal list.
void apply_map_size(Map& map);

// Checks a map read from outside input before it is taken into use (before
// apply_map_size): a size of at least 1 x 1, exactly w * h tiles, no side longer
// than MAX_MAP_SIDE, and no per-tile flag list longer than the map.
std::expected<void, std::string> check_map(const Map& map);

// The index of a neighbour of tile i (N, E, S, W) that holds a wall plan of
// `current_side` and that the asking unit (`mark` = its id + 1) may work on.
std::optional<std::size_t> wall_plan_next_to(std::span<const Tile> tiles, std::span<const WallPlan> plans,
                                             std::uint8_t current_side, std::size_t i, std::uint32_t mark);

}  // namespace vt
