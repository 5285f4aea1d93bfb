#include "game/route_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/route_budget.h"
#include "game/step.h"
#include "game/world.h"
#include "map/map_fixture.h"
#include "map/path.h"
#include "mapgen/mapgen.h"

namespace vt {
namespace route_field_test {  // named: its helpers stay apart from other test files' in a batch

// What a route costs by the digging rule, or nothing when one of its steps is not a
// step the rule allows.
std::optional<std::uint64_t> dig_route_cost(std::span<const Tile> tiles, std::size_t start, const Path& path) {
  std::uint64_t total = 0;
  std::size_t at = start;
  for (const std::size_t next : path) {
    const TileXY a = tile_xy(at), b = tile_xy(next);
    const auto dx = static_cast<std::int32_t>(b.x) - static_cast<std::int32_t>(a.x);
    const auto dy = static_cast<std::int32_t>(b.y) - static_cast<std::int32_t>(a.y);
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) return std::nullopt;
    const std::uint32_t enter = dig_cost(tiles[next]);
    if (enter == 0) return std::nullopt;
    if (dx != 0 && dy != 0) {
      const auto ax = static_cast<std::int32_t>(a.x), ay = static_cast<std::int32_t>(a.y);
      if (enter != 10 || !dig_corner_open(tiles[tile_index(ax + dx, ay)]) ||
          !dig_corner_open(tiles[tile_index(ax, ay + dy)]))
        return std::nullopt;
      total += 14;
    } else {
      total += enter;
    }
    at = next;
  }
  return total;
}

// From every tile of generated maps, walls and water included, the route a field
// gives leads where the unit's own search leads, by steps the digging rule allows, at
// the same cost; where the own search finds none, so does the field.
TEST(RouteField, ARouteFromTheFieldCostsWhatTheOwnSearchFinds) {
  testing::MapSizeGuard guard(48, 48);
  for (const std::uint32_t seed : {1u, 2u, 3u, 7u}) {
    MapGenOptions options;
    options.hero_gate = true;
    Game game = new_game(generate_map(seed, 48, 48, options), seed);
    if (seed == 7)  // a core nobody holds: no route anywhere
      for (Tile& t : game.map.t)
        if (t.k == TileKind::Core) t.o = Side::None;
    game.tick = 10 * FIELD_STEPS;
    const RouteFieldScope scope(game);
    const std::span<const Tile> tiles(game.map.t);
    const auto goal = [&](std::size_t i) { return core_next_to(tiles, i, Side::Player).has_value(); };
    std::size_t routes = 0;
    for (std::size_t start = 0; start < tiles.size(); ++start) {
      const auto own = find_dig_path_to_core(tiles, start, Side::Player);
      const auto shared = shared_dig_route(game, RouteGoal::Core, Side::Player, start, goal);
      ASSERT_TRUE(shared) << "a field is to be had in this step";
      ASSERT_EQ(own.has_value(), shared->has_value()) << seed << " from " << start;
      if (!own) continue;
      ++routes;
      const std::size_t end = own->empty() ? start : own->back();
      const std::size_t shared_end = (*shared)->empty() ? start : (*shared)->back();
      EXPECT_TRUE(goal(end) && goal(shared_end)) << seed << " from " << start;
      const auto own_cost = dig_route_cost(tiles, start, *own), shared_cost = dig_route_cost(tiles, start, **shared);
      ASSERT_TRUE(shared_cost) << seed << " from " << start << ": a step the rule forbids";
      EXPECT_EQ(own_cost, shared_cost) << seed << " from " << start;
    }
    EXPECT_EQ(routes > 0, seed != 7) << seed;
  }
}

// A generated world with no units yet, and its open ground.
Game empty_world(std::vector<std::size_t>& open) {
  MapGenOptions options;
  options.hero_gate = true;
  Game game = new_game(generate_map(3, 96, 96, options), 3);
  game.ents.clear();
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    if (is_walkable_tile(game.map.t[i])) open.push_back(i);
  return game;
}

// Heroes of `kind` over the open ground up to the unit cap, the allowance dry;
// placed(unit, tile) hears of each.
template <class Placed>
void fill_to_cap(Game& game, const std::vector<std::size_t>& open, CreatureKind kind, Placed placed) {
  for (std::size_t n = 0; !world_full(game); ++n) {
    const std::size_t at = open[n * 7919 % open.size()];
    const TileXY p = tile_xy(at);
    spawn_unit(game, kind, true, static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f, 1);
    placed(game.ents.back(), at);
  }
  game.route_allowance = 0;
}

// Knights of a crowd at the unit cap marching on the core of a generated world, with
// the allowance dry from the start.
Game crowd_at_cap(std::map<std::uint32_t, bool>& can_reach) {
  std::vector<std::size_t> open;
  Game game = empty_world(open);
  fill_to_cap(game, open, CreatureKind::Knight, [&](const Ent& u, std::size_t at) {
    can_reach[u.id] = find_dig_path_to_core(game.map.t, at, Side::Player).has_value();
  });
  return game;
}

// A generated world at its unit cap: Knights over the whole open ground march on the
// core, with the allowance dry from the start. Every Knight that can reach the core
// has its route within a few seconds (in steps of the game), however long the
// allowance would take to go round the crowd.
TEST(RouteField, EveryKnightOfACrowdAtTheCapThatCanReachTheCoreSoonHasItsRoute) {
  testing::MapSizeGuard guard(96, 96);
  std::map<std::uint32_t, bool> can_reach;  // by id
  Game game = crowd_at_cap(can_reach);
  // The allowance alone would need this many steps to serve each Knight once.
  std::uint64_t round = 0;
  for (const Ent& u : game.ents) {
    const std::uint64_t before = tiles_searched();
    (void)find_dig_path_to_core(game.map.t, pos_to_tile(u.x, u.y), Side::Player);
    round += tiles_searched() - before;
  }
  round /= ROUTE_TILES_PER_STEP;
  constexpr int LIMIT = 3 * 50;  // three game seconds
  ASSERT_GT(round, 4u * LIMIT) << "the crowd is not one the allowance alone serves slowly";
  std::map<std::uint32_t, int> routed;  // by id: the step by which the Knight had a route
  std::size_t reachable = 0;
  for (const auto& [id, reach] : can_reach) reachable += reach ? 1 : 0;
  for (int step = 1; step <= LIMIT; ++step) {
    step_game(game, {}, 1);
    for (const Ent& u : game.ents)
      if (!routed.contains(u.id) &&
          (!u.path.empty() || core_next_to(game.map.t, pos_to_tile(u.x, u.y), Side::Player)))
        routed[u.id] = step;
  }
  std::size_t waiting = 0;
  for (const auto& [id, reach] : can_reach)
    if (reach && !routed.contains(id)) ++waiting;
  EXPECT_EQ(waiting, 0u) << "of " << reachable << " Knights that can reach the core";
  EXPECT_GT(reachable, 1000u);
}

// Knights of a crowd at the unit cap, over the whole open ground, all bound first for
// one waypoint amid the map (as a wave is), the allowance dry from the start. Every
// Knight that can reach the waypoint has its route within a few seconds (in steps of
// the game), whichever way it takes: walking beside it, or digging to it.
TEST(RouteField, EveryKnightOfACrowdAtTheCapThatCanReachItsWaypointSoonHasItsRoute) {
  testing::MapSizeGuard guard(96, 96);
  std::vector<std::size_t> open;
  Game game = empty_world(open);
  const std::size_t way = open[open.size() / 2];
  const TileXY w = tile_xy(way);
  const std::span<const Tile> tiles(game.map.t);
  std::map<std::uint32_t, bool> can_reach;  // by id
  fill_to_cap(game, open, CreatureKind::Knight, [&](Ent& u, std::size_t at) {
    u.waypoint = TilePos{static_cast<std::int32_t>(w.x), static_cast<std::int32_t>(w.y)};
    can_reach[u.id] = find_dig_path(find_path_beside(tiles, at, way), tiles, at, way).has_value();
  });
  std::map<std::uint32_t, int> routed;  // by id: the step by which the Knight had a route
  constexpr int LIMIT = 3 * 50;  // three game seconds
  for (int step = 1; step <= LIMIT; ++step) {
    step_game(game, {}, 1);
    // On its way, past its waypoint, or beside the core, where a hero strikes it
    // wherever it was bound.
    for (const Ent& u : game.ents)
      if (!routed.contains(u.id) && (!u.path.empty() || !u.waypoint ||
                                     core_next_to(tiles, pos_to_tile(u.x, u.y), Side::Player)))
        routed[u.id] = step;
  }
  std::size_t waiting = 0, reachable = 0;
  for (const auto& [id, reach] : can_reach) {
    reachable += reach ? 1 : 0;
    if (reach && !routed.contains(id)) ++waiting;
  }
  EXPECT_EQ(waiting, 0u) << "of " << reachable << " Knights that can reach the waypoint";
  EXPECT_GT(reachable, 1000u);
}

}  // namespace route_field_test
}  // namespace vt
