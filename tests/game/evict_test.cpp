// Units on a tile that changed under them: burnt on lava, pushed to the first
// walkable neighbour elsewhere (north, east, south, west, then the diagonals) or
// burnt with nowhere to go; flyers and held units stay.
#include "game/evict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dungeon_fixture.h"
#include "game/stats.h"
#include "game/unit_grid.h"

namespace vt {
namespace evict_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum TileKind;

constexpr std::int32_t X = 28, Y = 28;  // inside the dungeon's open floor

TEST(GameEvict, BurnsOnLavaElsePushesToTheFirstWalkableNeighbour) {
  struct Case {
    const char* what;
    TileKind ground;
    std::uint8_t rs;
    std::vector<std::pair<std::int32_t, std::int32_t>> walls;  // neighbours turned to rock
    bool burns;
    std::int32_t to_x, to_y;
  };
  const Case cases[] = {
      {"water: north first", Water, 0, {}, false, X, Y - 1},
      {"north walled: east", Water, 0, {{X, Y - 1}}, false, X + 1, Y},
      {"only the south-west free", Water, 0,
       {{X, Y - 1}, {X + 1, Y}, {X, Y + 1}, {X - 1, Y}, {X + 1, Y - 1}, {X + 1, Y + 1}},
       false, X - 1, Y + 1},
      {"walled in", Water, 0,
       {{X, Y - 1}, {X + 1, Y}, {X, Y + 1}, {X - 1, Y}, {X + 1, Y - 1}, {X + 1, Y + 1}, {X - 1, Y + 1}, {X - 1, Y - 1}},
       true, 0, 0},
      {"lava", Lava, 0, {}, true, 0, 0},
      {"a lava bridge", LavaBridge, 0, {}, true, 0, 0},
      {"obsidian", Obsidian, 0, {}, true, 0, 0},
      {"a drawbridge over lava", Drawbridge, 4, {}, true, 0, 0},
      {"a drawbridge over water", Drawbridge, 1, {}, false, X, Y - 1},
  };
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    spawn_unit(game, CreatureKind::Kobold, false, X + 0.3f, Y + 0.6f, 1);
    game.ents[0].path = {tile_index(X, Y - 2)};
    for (const auto& [x, y] : c.walls) game.map.t[tile_index(x, y)].k = Rock;
    Tile& tile = game.map.t[tile_index(X, Y)];
    tile.k = c.ground;
    tile.rs = c.rs;
    evict_units(game, tile_index(X, Y));
    const Ent& u = game.ents[0];
    EXPECT_EQ(u.alive, !c.burns) << c.what;
    if (c.burns) continue;
    EXPECT_EQ(u.x, static_cast<float>(c.to_x) + 0.5f) << c.what;
    EXPECT_EQ(u.y, static_cast<float>(c.to_y) + 0.5f) << c.what;
    EXPECT_TRUE(u.path.empty()) << c.what;
  }
}

TEST(GameEvict, FlyersHeldUnitsAndOtherTilesStayAndHeroesCountAsDrowned) {
  Game game = creature_dungeon();
  spawn_unit(game, CreatureKind::Bat, false, X + 0.5f, Y + 0.5f, 1);
  spawn_unit(game, CreatureKind::Kobold, false, X + 0.5f, Y + 0.5f, 1);
  game.ents[1].held = true;
  spawn_unit(game, CreatureKind::Kobold, false, X + 1.5f, Y + 0.5f, 1);
  spawn_unit(game, CreatureKind::Knight, true, X + 0.5f, Y + 0.5f, 1);
  const auto drowned = [&] { return game.stats.c.size() > STAT_DROWNED ? game.stats.c[STAT_DROWNED] : 0.0f; };
  const float before = drowned();
  game.map.t[tile_index(X, Y)].k = Lava;
  evict_units(game, tile_index(X, Y));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(game.ents[i].alive) << i;
    EXPECT_EQ(game.ents[i].y, Y + 0.5f) << i;
  }
  EXPECT_FALSE(game.ents[3].alive);
  EXPECT_EQ(drowned(), before + 1.0f) << "a hero lost to the changed tile";

  evict_units(game, game.map.t.size());  // past the map: nothing
}

// A sweep that floods a corridor tile by tile pushes a unit ahead of it, step after
// step, far from where it stood: the units near its new place, as the unit update's
// look-ups see them (heals, splash, foe searches), include it.
TEST(GameEvict, ASweptUnitIsFoundWhereItLandsDuringTheUpdate) {
  Game game = creature_dungeon();
  constexpr std::int32_t LENGTH = 14;  // far past any look-up's reach
  for (std::int32_t x = X - 1; x <= X + LENGTH + 1; ++x) {
    game.map.t[tile_index(x, Y)].k = x < X || x > X + LENGTH ? Rock : Floor;  // a corridor of floor
    for (const std::int32_t y : {Y - 1, Y + 1}) game.map.t[tile_index(x, y)].k = Rock;
  }
  spawn_unit(game, CreatureKind::Kobold, false, X + 0.5f, Y + 0.5f, 1);
  spawn_unit(game, CreatureKind::Kobold, false, X + 0.5f, Y + 3.5f, 1);  // outside the corridor
  const UnitGridScope grid(game);
  std::vector<std::size_t> tiles;
  std::vector<Tile> before;
  for (std::int32_t x = X; x < X + LENGTH; ++x) {
    tiles.push_back(tile_index(x, Y));
    before.push_back(game.map.t[tiles.back()]);
    game.map.t[tiles.back()].k = Water;
  }
  EXPECT_EQ(evict_units_after_sweep(game, tiles, before), 0u);
  const Ent& swept = game.ents[0];
  ASSERT_TRUE(swept.alive);
  ASSERT_EQ(swept.x, static_cast<float>(X + LENGTH) + 0.5f) << "pushed to the end of the flood";
  ASSERT_EQ(swept.y, Y + 0.5f);
  std::vector<std::size_t> near;
  units_near(game, swept.x, swept.y, 1.0f, near);
  EXPECT_NE(std::ranges::find(near, std::size_t{0}), near.end()) << "the swept unit is offered at its new place";
  units_near(game, X + 0.5f, Y + 3.5f, 1.0f, near);
  EXPECT_NE(std::ranges::find(near, std::size_t{1}), near.end()) << "the unit that stayed is where it was";
}

}  // namespace evict_test
}  // namespace vt
