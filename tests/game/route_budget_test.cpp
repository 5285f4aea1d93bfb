#include "game/route_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/step.h"
#include "game/world.h"
#include "map/map_fixture.h"
#include "map/path.h"
#include "map/search.h"
#include "mapgen/mapgen.h"

namespace vt {
namespace route_budget_test {  // named: its helpers stay apart from other test files' in a batch

// A generated 64 x 64 world holding only `count` Knights spread over its open ground,
// whose core belongs to nobody they march on, so that each searches all the ground it
// can reach every second, with an allowance run dry.
Game crowd_world(std::size_t count) {
  MapGenOptions options;
  options.hero_gate = true;
  Game game = new_game(generate_map(2, 64, 64, options), 2);
  game.ents.clear();
  for (Tile& t : game.map.t)
    if (t.k == TileKind::Core) t.o = Side::None;
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    if (is_walkable_tile(game.map.t[i])) open.push_back(i);
  for (std::size_t n = 0; n < count; ++n) {
    const TileXY p = tile_xy(open[n * 7919 % open.size()]);
    spawn_unit(game, CreatureKind::Knight, true, static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f, 1);
  }
  game.route_allowance = 0;
  return game;
}

// However many units want a route, the searches of a step take no more than what the
// allowance holds at its start, and one search past it.
TEST(RouteBudget, ACrowdSearchesNoMoreThanTheAllowanceGives) {
  testing::MapSizeGuard guard(64, 64);
  Game game = crowd_world(300);
  const std::uint64_t before = tiles_searched(), waited = route_searches_waited();
  const std::uint64_t steps = 100;
  for (std::uint64_t s = 0; s < steps; ++s) step_game(game, {}, 1);
  EXPECT_LE(tiles_searched() - before, steps * ROUTE_TILES_PER_STEP + map_tile_count());
  EXPECT_GT(route_searches_waited(), waited);  // the crowd did want more
  EXPECT_GE(game.route_allowance, ROUTE_ALLOWANCE_FLOOR);
}

// A dry allowance goes round the crowd. Units that search across a whole map and
// search again a second later, far more than the allowance pays for: each still gets
// its search within the time the allowance takes to pay for the whole crowd once,
// not only the first listed.
TEST(RouteBudget, EveryUnitOfACrowdGetsItsTurn) {
  testing::MapSizeGuard guard(64, 64);
  Game game = crowd_world(0);
  constexpr std::uint32_t crowd = 200;
  const int round = static_cast<int>(crowd * map_tile_count() / ROUTE_TILES_PER_STEP);  // steps to serve all once
  std::vector<int> due_since(crowd + 1, 0);  // by id; the step since which the unit has wanted a search
  std::vector<int> next_search(crowd + 1, 0);
  const std::uint64_t before = tiles_searched();
  int longest_wait = 0;
  const std::size_t start = game.map.t.size() / 2 + 32;  // open ground in the middle of the map
  for (int step = 0; step < 4 * round; ++step) {
    refill_route_allowance(game);
    for (std::uint32_t id = 1; id <= crowd; ++id) {
      if (step < next_search[id]) continue;
      bool waited = false;
      rationed_route_search(game, id, waited, [&] {
        return find_dig_path_where(game.map.t, start, [](std::size_t) { return false; });  // all it reaches
      });
      longest_wait = std::max(longest_wait, step - due_since[id]);
      if (waited) continue;
      next_search[id] = due_since[id] = step + 50;  // a second later it wants another
    }
    pass_route_turn(game);
  }
  EXPECT_LE(longest_wait, round + 1);
  EXPECT_GT(tiles_searched() - before, map_tile_count() / 2 * static_cast<std::uint64_t>(crowd));  // searches are long
  EXPECT_GE(game.route_allowance, ROUTE_ALLOWANCE_FLOOR);
}

}  // namespace route_budget_test
}  // namespace vt
