#include "map/fog.h"

#include <gtest/gtest.h>

#include "game/world.h"
#include "../game/game_fixture.h"

namespace vt {
namespace fog_test {  // named: its using-declarations stay inside it in a batch

using enum CreatureKind;
using testing::place_unit;

// Solid rock everywhere but a long east-west corridor of Floor at y = 10, and the
// player's core far away at (50, 50) with its 9 x 9 box.
Map corridor_map() {
  set_map_size(64, 64);
  Map map;
  map.w = map.h = 64;
  map.t.assign(64 * 64, Tile{.k = TileKind::Earth});
  for (std::int32_t x = 2; x < 40; ++x) map.t[tile_index(x, 10)].k = TileKind::Floor;
  map.core = {50, 50};
  for (std::int32_t y = 50; y < 53; ++y)
    for (std::int32_t x = 50; x < 53; ++x) map.t[tile_index(x, y)] = Tile{.k = TileKind::Core, .o = Side::Player};
  map.portals = {{5, 40}, {40, 55}};
  return map;
}

struct MapFog : ::testing::Test {
  Game game = new_game(corridor_map(), 7);
  MapFog() { game.ents.clear(); }
  bool seen(std::int32_t x, std::int32_t y) const { return game.map.visible[tile_index(x, y)] != 0; }
  bool explored(std::int32_t x, std::int32_t y) const { return game.map.explored[tile_index(x, y)] != 0; }
  void recompute() {
    game.fog_t = 0.0f;
    update_vision(game, 0.02f);
  }
};

TEST_F(MapFog, ResetSeesTheCoreBoxAndExploresThePortalNearest) {
  reset_fog(game);
  EXPECT_TRUE(seen(47, 47));
  EXPECT_TRUE(seen(55, 55));
  EXPECT_FALSE(seen(46, 47));
  EXPECT_FALSE(seen(56, 55));
  // Owned tiles inside the box show no neighbours outside it.
  EXPECT_TRUE(explored(44, 50));  // 3 tiles around what is seen
  EXPECT_FALSE(explored(43, 50));
  // The portal at (40, 55) is nearer the core than the one at (5, 40).
  EXPECT_TRUE(explored(37, 52));
  EXPECT_TRUE(explored(45, 60));
  EXPECT_FALSE(explored(5, 40));
  EXPECT_FALSE(seen(40, 55));
}

TEST_F(MapFog, SolidGroundIsSeenButBlocksSight) {
  place_unit(game, Kobold, false, 20.5f, 10.5f);
  reset_fog(game);
  EXPECT_TRUE(seen(26, 10));
  EXPECT_FALSE(seen(27, 10));
  EXPECT_TRUE(seen(20, 9));   // the corridor wall
  EXPECT_FALSE(seen(20, 8));  // behind it
  EXPECT_TRUE(explored(20, 6));
  EXPECT_FALSE(explored(20, 5));

  // A unit on a solid tile (digging) still sees from it.
  game.ents[0].y = 5.5f;
  recompute();
  EXPECT_TRUE(seen(20, 5));
  EXPECT_TRUE(seen(21, 6));
  EXPECT_FALSE(seen(22, 7));
}

TEST_F(MapFog, SightUnderTheSkyShrinksInFogAndStorm) {
  game.map.sky.assign(game.map.t.size(), 1);
  for (std::int32_t x = 0; x < 64; ++x) game.map.t[tile_index(x, 10)].k = TileKind::Floor;
  place_unit(game, Kobold, false, 20.5f, 10.5f);
  reset_fog(game);
  struct Case {
    std::uint8_t shown;
    float level;
    std::int32_t sight;
  };
  const Case cases[] = {{0, 1.0f, 6}, {2, 1.0f, 3}, {3, 1.0f, 5}, {2, 0.0f, 6}, {2, 2.0f, 2}};
  for (const Case& c : cases) {
    game.weather.shown = c.shown;
    game.weather.level = c.level;
    recompute();
    EXPECT_TRUE(seen(20 + c.sight, 10)) << int(c.shown) << " " << c.level;
    EXPECT_FALSE(seen(21 + c.sight, 10)) << int(c.shown) << " " << c.level;
  }
  // Underground the weather does not matter.
  game.map.sky.assign(game.map.t.size(), 0);
  recompute();
  EXPECT_TRUE(seen(26, 10));
}

TEST_F(MapFog, HeroesHeldAndChainedUnitsGiveNoSight) {
  reset_fog(game);
  for (int k = 0; k < 4; ++k) {
    game.ents.clear();
    const std::size_t i = place_unit(game, Kobold, k == 0, 20.5f, 10.5f, k == 0 ? 1 : 0);
    if (k == 1) game.ents[i].held = true;
    if (k == 2) game.ents[i].chained = true;
    if (k == 3) game.ents[i].side = 3;  // no master of ours
    recompute();
    EXPECT_FALSE(seen(20, 10)) << k;
  }
}

TEST_F(MapFog, TowersSeeByKindAndLevel) {
  reset_fog(game);
  for (std::int32_t x = 0; x < 64; ++x) game.map.t[tile_index(x, 10)].k = TileKind::Floor;
  const std::pair<TowerKind, std::uint32_t> kinds[] = {
      {TowerKind::Arrow, 1}, {TowerKind::Arrow, 3}, {TowerKind::Cannon, 2}, {TowerKind::Rune, 1},
      {TowerKind::Cannon, 0}};  // level 0 (a hand-made save) sees as the top level
  const std::int32_t sights[] = {7, 8, 10, 11, 11};
  for (std::size_t k = 0; k < std::size(sights); ++k) {
    game.towers = {Tower{}};
    game.towers[0].tile = tile_index(20, 10);
    game.towers[0].kind = kinds[k].first;
    game.towers[0].level = kinds[k].second;
    recompute();
    EXPECT_TRUE(seen(20 + sights[k], 10)) << k;
    EXPECT_FALSE(seen(21 + sights[k], 10)) << k;
  }
  game.towers[0].hero = true;
  recompute();
  EXPECT_FALSE(seen(20, 10));
}

TEST_F(MapFog, RevealsShowACircleWithoutExploringIt) {
  reset_fog(game);
  game.reveals = {{20.0f, 30.0f, 5.0f}};
  recompute();
  EXPECT_TRUE(seen(27, 29));   // centre (27.5, 29.5): 7.52 tiles off
  EXPECT_FALSE(seen(28, 30));  // 8.5 tiles off
  EXPECT_FALSE(explored(20, 30));
}

TEST_F(MapFog, RecomputesEveryTwentiethCallAndNotWhileFogIsOff) {
  update_vision(game, 0.02f);  // fog off: nothing happens
  EXPECT_TRUE(game.map.visible.empty());

  reset_fog(game);
  place_unit(game, Kobold, false, 20.5f, 10.5f);
  int calls = 0;
  while (!seen(20, 10) && calls < 100) {
    update_vision(game, 0.02f);
    ++calls;
  }
  EXPECT_EQ(calls, 20);
}

TEST_F(MapFog, RefreshShowsSightButNeitherExploresNorMovesTheClock) {
  reset_fog(game);
  place_unit(game, Kobold, false, 20.5f, 10.5f);
  game.fog_t = 0.3f;
  refresh_visible(game);
  EXPECT_TRUE(seen(20, 10));
  EXPECT_FALSE(explored(20, 10));
  EXPECT_EQ(game.fog_t, 0.3f);
}

TEST_F(MapFog, AMasterOutOfACoopMatchSeesEverything) {
  reset_fog(game);
  game.lockstep = 0;
  game.out_sides = {0};
  recompute();
  EXPECT_TRUE(seen(0, 0));
  EXPECT_TRUE(explored(63, 63));
}

}  // namespace
}  // namespace vt
