/*
 * Checks beast and demo behaviour on small worlds built for the purpose: whom a beast picks as
 * prey, when it drops a chase, and where demo units walk. Each test spawns units, overwrites the
 * fields that matter, then calls the behaviour function directly instead of running a whole game
 * step. The stepping tests read the outcome from the unit's path and, where it matters, its job,
 * health or the generators.
 */
#include "game/simple_behaviours.h"

#include <gtest/gtest.h>

#include "dungeon_fixture.h"
#include "game/sides.h"

namespace vt {
namespace simple_behaviours_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum TileKind;

TEST(GameSimpleBehaviours, BeastsHuntHeroesAndOtherSidesButNotBeasts) {
  struct Case {
    const char* name;
    bool hero;
    std::uint8_t side;
    float dx;
    bool hunted;
  };
  // The first two rows differ only in distance, 6.4 against 6.6 tiles, so they bracket the edge of
  // the hunting range.
  const Case cases[] = {
      {"player's creature", false, 0, 6.4f, true},
      {"too far", false, 0, 6.6f, false},
      {"hero", true, 0, 3.0f, true},
      {"hero counted by its flag, not its side", true, SIDE_WILD, 3.0f, true},
      {"another beast", false, SIDE_WILD, 3.0f, false},
  };
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    spawn_unit(game, CreatureKind::CaveBear, false, 25.5f, 28.5f, 1);
    game.ents[0].side = SIDE_WILD;
    spawn_unit(game, CreatureKind::Kobold, c.hero, 25.5f + c.dx, 28.5f, 1);
    game.ents[1].side = c.side;
    EXPECT_EQ(beast_prey(game, game.ents[0]).has_value(), c.hunted) << c.name;
  }
}

TEST(GameSimpleBehaviours, ABeastGivesUpPreyBeyondEightTilesAndHeadsHome) {
  Game game = creature_dungeon();
  spawn_unit(game, CreatureKind::CaveBear, false, 31.5f, 27.5f, 1);
  Ent& bear = game.ents[0];
  bear.side = SIDE_WILD;
  bear.home = {{25.5f, 27.5f}};
  bear.hp = 100.0f;
  bear.think = 1.0f;
  // The knight stands only 2.5 tiles from the bear, so the chase ends because of the distance to
  // the den, not to the hunter.
  spawn_unit(game, CreatureKind::Knight, true, 34.0f, 27.5f, 1);  // 8.5 tiles from the den
  bear.job = Job::of(JobKind::Attack, game.ents[1].id);
  beast_step(game, 0, TICK);
  EXPECT_EQ(bear.job.kind, JobKind::None);
  // One step heals one hundredth of full health per unit of time, scaled by TICK.
  EXPECT_FLOAT_EQ(bear.hp, 100.0f + 0.01f * bear.max_hp * TICK);
  ASSERT_FALSE(bear.path.empty());
  const auto [x, y] = tile_xy(bear.path.back());
  EXPECT_LE(std::abs(static_cast<int>(x) - 25), 2);
  EXPECT_LE(std::abs(static_cast<int>(y) - 27), 2);
  EXPECT_GT(bear.repath, 3.0f);
}

// The title-screen battle: heroes drift to the west camp, the others to the east
// one, and their wandering never touches the gameplay generator.
TEST(GameSimpleBehaviours, DemoUnitsWanderToTheirCampsOnTheDemosGenerator) {
  set_map_size(64, 64);
  Map map;
  map.w = map.h = 64;
  map.t.assign(64 * 64, Tile{});
  // The floor spans x 8 to 61 and y 10 to 33, which holds both camps with room around them.
  for (std::int32_t y = 10; y < 34; ++y)
    for (std::int32_t x = 8; x < 62; ++x) map.t[tile_index(x, y)].k = Floor;
  map.core = {30, 4};
  for (const bool hero : {true, false}) {
    for (const std::uint32_t seed : {1u, 77u, 4242u}) {
      Game game = new_game(map, 9);
      game.ents.clear();
      game.demo.emplace().seed = seed;
      spawn_unit(game, CreatureKind::Archer, hero, 35.5f, 20.5f, 1);
      game.ents[0].think = 1.0f;
      const std::uint32_t rng = game.rng;
      demo_step(game, 0, TICK);
      EXPECT_EQ(game.rng, rng);
      EXPECT_NE(game.demo->seed, seed);
      ASSERT_FALSE(game.ents[0].path.empty()) << seed;
      const auto [x, y] = tile_xy(game.ents[0].path.back());
      // Heroes must end at x 12 to 19, the others at 52 to 59; both start between, at 35.5.
      const std::size_t west = hero ? 12 : 52;
      EXPECT_GE(x, west) << seed;
      EXPECT_LE(x, west + 7) << seed;
      EXPECT_GE(y, 17u) << seed;
      EXPECT_LE(y, 28u) << seed;
    }
  }
}

}  // namespace
}  // namespace vt
