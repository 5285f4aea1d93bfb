#include "campaign/portal_way.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "game/searches.h"
#include "mapgen/mapgen_draws.h"

namespace vt {

namespace {

bool free_portal(const Tile& t) { return t.k == TileKind::Portal && (t.o == Side::None || t.o == Side::Player); }

// Ground another side holds (the heroes' forts, a rival's dungeon) is no way for
// the player's Workers.
bool held_by_other(const Tile& t) { return t.o != Side::None && t.o != Side::Player; }

bool liquid(TileKind k) { return k == TileKind::Water || k == TileKind::Lava; }

// The step cost onto a tile: 1 for ground the Workers walk or dig, `blocked` for
// water, lava and rock that only a ford would open (none when fords are not asked
// for), none for the map's border and ground held by another side. A ford tile costs
// as much as a long tunnel: the portal nearest by digging is opened, not one by the
// partner's dungeon across the map that a single ford tile would reach.
constexpr std::uint32_t FORD_STEP = 30;
constexpr std::uint32_t NO_STEP = std::numeric_limits<std::uint32_t>::max();

std::uint32_t step_cost(const Map& map, std::int32_t x, std::int32_t y, std::uint32_t blocked) {
  const auto w = static_cast<std::int32_t>(map.w), h = static_cast<std::int32_t>(map.h);
  // The two outer rings are the map's frame: never opened.
  if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return NO_STEP;
  const Tile& t = map.t[static_cast<std::size_t>(y) * map.w + static_cast<std::size_t>(x)];
  if (held_by_other(t) && !free_portal(t)) return NO_STEP;
  if (free_portal(t) || is_walkable_tile(t) || worker_can_dig(t)) return 1;
  if (liquid(t.k) || t.k == TileKind::Rock) return blocked;
  return NO_STEP;
}

struct Way {
  std::vector<std::uint32_t> cost;
  std::vector<std::size_t> from;
  std::optional<std::size_t> portal;  // the free portal tile reached first
};

// Cheapest ways from the player's walkable ground, by Dijkstra in tile order on ties.
Way cheapest_way(const Map& map, std::uint32_t blocked) {
  const std::size_t n = map.t.size();
  Way way{std::vector<std::uint32_t>(n, NO_STEP), std::vector<std::size_t>(n, n), std::nullopt};
  using Entry = std::pair<std::uint32_t, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (std::size_t i = 0; i < n; ++i) {
    if (map.t[i].o == Side::Player && is_walkable_tile(map.t[i])) {
      way.cost[i] = 0;
      open.push({0, i});
    }
  }
  constexpr std::int32_t DX[4] = {0, 1, 0, -1}, DY[4] = {-1, 0, 1, 0};
  while (!open.empty()) {
    const auto [c, i] = open.top();
    open.pop();
    if (c != way.cost[i]) continue;
    if (free_portal(map.t[i])) {
      way.portal = i;
      return way;
    }
    const auto x = static_cast<std::int32_t>(i % map.w), y = static_cast<std::int32_t>(i / map.w);
    for (std::size_t d = 0; d < 4; ++d) {
      const std::int32_t nx = x + DX[d], ny = y + DY[d];
      const std::uint32_t step = step_cost(map, nx, ny, blocked);
      if (step == NO_STEP) continue;
      const std::size_t j = static_cast<std::size_t>(ny) * map.w + static_cast<std::size_t>(nx);
      if (c + step < way.cost[j]) {
        way.cost[j] = c + step;
        way.from[j] = i;
        open.push({c + step, j});
      }
    }
  }
  return way;
}

}  // namespace

bool portal_within_dig(const Map& map) {
  return cheapest_way(map, NO_STEP).portal.has_value();
}

std::size_t open_way_to_portal(Map& map) {
  if (portal_within_dig(map)) return 0;
  const Way way = cheapest_way(map, FORD_STEP);
  if (!way.portal) return 0;
  std::size_t opened = 0;
  for (std::size_t i = way.from[*way.portal]; i < map.t.size() && way.cost[i] > 0; i = way.from[i]) {
    Tile& t = map.t[i];
    if (!liquid(t.k) && t.k != TileKind::Rock) continue;
    gen::make_ford(t);
    ++opened;
  }
  return opened;
}

std::vector<std::size_t> way_to_portal(const Map& map) {
  const Way way = cheapest_way(map, NO_STEP);
  std::vector<std::size_t> tiles;
  if (!way.portal) return tiles;
  for (std::size_t i = *way.portal; i < map.t.size() && way.cost[i] > 0; i = way.from[i]) tiles.push_back(i);
  std::reverse(tiles.begin(), tiles.end());
  return tiles;
}

std::size_t show_way_to_portal(Map& map) {
  if (map.explored.size() != map.t.size()) return 0;  // fog is off: everything shows
  std::size_t shown = 0;
  const auto w = static_cast<std::int32_t>(map.w), h = static_cast<std::int32_t>(map.h);
  for (const std::size_t i : way_to_portal(map)) {
    const auto x = static_cast<std::int32_t>(i % map.w), y = static_cast<std::int32_t>(i / map.w);
    for (std::int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
      for (std::int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
        std::uint8_t& seen = map.explored[static_cast<std::size_t>(ny) * map.w + static_cast<std::size_t>(nx)];
        if (seen == 0) ++shown;
        seen = 1;
      }
  }
  return shown;
}

}  // namespace vt
