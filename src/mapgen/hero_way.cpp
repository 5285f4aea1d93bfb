#include "mapgen/hero_way.h"

#include <cstdint>
#include <span>

#include "game/waves.h"
#include "game/world.h"
#include "map/path.h"
#include "map/search.h"
#include "mapgen/mapgen_draws.h"

namespace vt {

namespace {

// What opening one tile costs the search, against 70 for a tile of earth: a wall of
// rock or a river is crossed only where no way round exists, and then where it is thinnest.
constexpr std::uint32_t OPEN_COST = 600;

struct OpeningRule {
  const Map* map;

  // Rock inside the frame and open liquid can be opened; towers and cores cannot.
  bool openable(const SearchStep& s) const {
    const Tile& t = map->t[s.to];
    if (t.k == TileKind::Water || t.k == TileKind::Lava) return true;
    const auto w = static_cast<std::int32_t>(map->w), h = static_cast<std::int32_t>(map->h);
    return t.k == TileKind::Rock && s.x >= 2 && s.y >= 2 && s.x <= w - 3 && s.y <= h - 3;
  }
  std::uint32_t straight(const SearchStep& s) const {
    const std::uint32_t dug = dig_cost(map->t[s.to]);
    return dug != 0 ? dug : openable(s) ? OPEN_COST : 0;
  }
  // Diagonals as heroes dig them: onto open ground past open corners.
  std::uint32_t diagonal(const SearchStep& s) const { return dig_cost(map->t[s.to]) == 10 ? 14 : 0; }
  bool corner(const SearchStep& s) const { return dig_corner_open(map->t[s.to]); }
};

}  // namespace

std::size_t open_way_to_core(Map& map, std::size_t from) {
  if (from >= map.t.size() || find_dig_path_to_core(map.t, from, Side::Player)) return 0;
  const std::span<const Tile> tiles = map.t;
  auto found = dijkstra_search(tiles, from, true, OpeningRule{&map},
                               [tiles](std::size_t i) { return core_next_to(tiles, i, Side::Player).has_value(); });
  if (!found) return 0;
  std::size_t opened = 0;
  for (const std::size_t i : found->path) {
    Tile& t = map.t[i];
    if (t.k != TileKind::Rock && t.k != TileKind::Water && t.k != TileKind::Lava) continue;
    gen::make_ford(t);
    ++opened;
  }
  return opened;
}

std::size_t open_way_from_gate(Game& game) {
  const TilePos o = wave_origin(game);
  if (!in_map(o.x + 1, o.y + 1)) return 0;
  return open_way_to_core(game.map, tile_index(o.x + 1, o.y + 1));
}

}  // namespace vt
