#include "map/map.h"

#include <initializer_list>

#include "base/check.h"

namespace vt {

thread_local MapSize MAP_SIZE;

namespace {

constexpr std::array<std::string_view, TILE_KIND_COUNT> KIND_NAMES = {
    "Rock",      "Earth",     "Gold",       "Floor",     "Treasury",  "Lair",       "Farm",     "Training",
    "Library",   "Core",      "Portal",     "Gate",      "Torture",   "Tower",      "Temple",   "Water",
    "Lava",      "Bridge",    "LavaBridge", "Shard",     "Silver",    "Ruby",       "Diamond",  "Aerie",
    "Steel",     "ManaSpring", "RuneChest", "Forge",     "Door",      "Prison",     "Graveyard", "GuardPost",
    "Arena",     "Altar",     "Drawbridge", "Obsidian",  "Mushroom",  "Tree",       "Grove",
};

constexpr std::array<std::string_view, SIDE_COUNT> SIDE_NAMES = {"None", "Player", "Hero", "Rival1", "Rival2", "Rival3"};

constexpr KindSet kinds(std::initializer_list<TileKind> list) {
  KindSet set = 0;
  for (TileKind k : list) set |= kind_bit(k);
  return set;
}

using enum TileKind;
// The constants above are tested as bit patterns; these spell out their members.
static_assert(WALKABLE_KINDS == kinds({Floor, Treasury, Lair, Farm, Training, Library, Portal, Gate, Torture, Temple,
                                       Bridge, LavaBridge, Shard, Aerie, ManaSpring, RuneChest, Forge, Door, Prison,
                                       Graveyard, GuardPost, Arena, Altar, Obsidian, Grove}));
static_assert(PASSABLE_KINDS == (WALKABLE_KINDS & ~kind_bit(Door)));
static_assert(CORNER_BLOCKING_KINDS == kinds({Rock, Earth, Gold, Core, Tower, Water, Lava, Silver, Ruby, Diamond,
                                              Steel, Door, Mushroom, Tree}));
static_assert(SIGHT_BLOCKING_KINDS == kinds({Rock, Earth, Gold, Core, Silver, Ruby, Diamond, Steel}));
static_assert(SOLID_KINDS == kinds({Rock, Earth, Gold, Silver, Ruby, Diamond, Steel}));
static_assert(ORE_KINDS == kinds({Gold, Silver, Ruby, Diamond}));
static_assert(sizeof(Tile) == 32, "two tiles per cache line");
static_assert(KIND_NAMES.back() == "Grove" && static_cast<std::size_t>(Grove) + 1 == TILE_KIND_COUNT);

}  // namespace

std::string_view tile_kind_name(TileKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  return k < KIND_NAMES.size() ? KIND_NAMES[k] : std::string_view{};
}

std::string_view side_name(Side side) {
  const auto s = static_cast<std::size_t>(side);
  return s < SIDE_NAMES.size() ? SIDE_NAMES[s] : std::string_view{};
}

std::optional<TileKind> tile_kind_from_name(std::string_view name) {
  for (std::size_t k = 0; k < KIND_NAMES.size(); ++k) {
    if (KIND_NAMES[k] == name) return static_cast<TileKind>(k);
  }
  return std::nullopt;
}

std::optional<Side> side_from_name(std::string_view name) {
  for (std::size_t s = 0; s < SIDE_NAMES.size(); ++s) {
    if (SIDE_NAMES[s] == name) return static_cast<Side>(s);
  }
  return std::nullopt;
}

const Tile* tile_at(std::span<const Tile> tiles, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return nullptr;
  const std::size_t i = tile_index(x, y);
  return i < tiles.size() ? &tiles[i] : nullptr;
}

Tile* tile_at(std::span<Tile> tiles, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return nullptr;
  const std::size_t i = tile_index(x, y);
  return i < tiles.size() ? &tiles[i] : nullptr;
}

bool is_walkable(std::span<const Tile> tiles, std::int32_t x, std::int32_t y) {
  const Tile* t = tile_at(tiles, x, y);
  return t != nullptr && is_walkable_tile(*t);
}

std::optional<std::size_t> core_next_to(std::span<const Tile> tiles, std::size_t i, Side team) {
  // Every tile a search for the core takes asks this, and a field of routes to the core
  // asks it of every tile of the map. Few tiles have a core beside them: on a tile list
  // of the map's size the four kinds are read first, and the tile's column (a division)
  // is worked out only for a core found east or west, to keep a row's end from
  // reaching the next row.
  const std::uint64_t w = MAP_SIZE.w, h = MAP_SIZE.h;
  auto core = [&](std::size_t j) { return j < tiles.size() && tiles[j].k == TileKind::Core && tiles[j].o == team; };
  if (const std::size_t n = tiles.size(); n == w * h && i < n) {
    if (i >= w && core(i - w)) return i - w;                  // N
    if (i + 1 < n && core(i + 1) && (i + 1) % w != 0) return i + 1;  // E
    if (i + w < n && core(i + w)) return i + w;               // S
    if (i >= 1 && core(i - 1) && i % w != 0) return i - 1;    // W
    return std::nullopt;
  }
  const std::uint64_t x = i % w, y = i / w;
  if (y >= 1 && y - 1 < h && core(i - w)) return i - w;  // N
  if (x + 1 < w && y < h && core(i + 1)) return i + 1;   // E
  if (y + 1 < h && core(i + w)) return i + w;            // S
  if (x >= 1 && y < h && core(i - 1)) return i - 1;      // W
  return std::nullopt;
}

Side portal_owner(const Map& map, std::size_t n) {
  VT_CHECK(n < map.portals.size());
  const TilePos p = map.portals[n];
  const Tile* t = tile_at(map.t, p.x, p.y);
  return t != nullptr ? t->o : Side::None;
}

void apply_map_size(Map& map) {
  VT_CHECK(map.w > 0 && map.h > 0);  // stored maps pass check_map first
  set_map_size(map.w, map.h);
  if (map.portals.empty() && map.portal.has_value()) {
    map.portals.push_back(*map.portal);
    map.portal.reset();
  }
}

std::expected<void, std::string> check_map(const Map& map) {
  if (map.w == 0 || map.h == 0) return std::unexpected(std::string("map has no tiles"));
  // w and h come from outside input: compare without letting w * h overflow.
  if (map.w > MAX_MAP_TILES || map.h > MAX_MAP_TILES || map.w * map.h != map.t.size()) {
    return std::unexpected(std::string("tile count does not match map size"));
  }
  if (map.w > MAX_MAP_SIDE || map.h > MAX_MAP_SIDE) return std::unexpected(std::string("map side past 256 tiles"));
  const std::size_t n = map.t.size();
  if (map.explored.size() > n || map.sky.size() > n || map.visible.size() > n) {
    return std::unexpected(std::string("flag list longer than the map"));
  }
  return {};
}

std::optional<std::size_t> wall_plan_next_to(std::span<const Tile> tiles, std::span<const WallPlan> plans,
                                             std::uint8_t current_side, std::size_t i, std::uint32_t mark) {
  if (plans.empty()) return std::nullopt;
  const TileXY p = tile_xy(i);
  for (const Dir d : DIRS4) {
    const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx;
    const std::int32_t y = static_cast<std::int32_t>(p.y) + d.dy;
    const Tile* t = tile_at(tiles, x, y);
    if (t == nullptr) continue;
    const std::size_t n = tile_index(x, y);
    for (const WallPlan& plan : plans) {
      if (plan.tile != n || plan.side != current_side) continue;
      if (t->r == 0 || t->r == mark) return n;
      break;  // only the first matching plan counts for this direction
    }
  }
  return std::nullopt;
}

}  // namespace vt
