/*
 * Steps a sparring unit and checks what it gains, what it loses and when it stops. The fixture
 * sets two units on neighbouring arena tiles, each with a spar job for its own tile, and the tests
 * then alter job, path, health or timer before stepping the first unit. A true result keeps the
 * job going, even while no partner is ready; false ends it.
 */
#include "game/arena.h"

#include <gtest/gtest.h>

#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

struct ArenaTest : ::testing::Test {
  Game game = new_game(testing::pocket_map(), 3);
  std::size_t a = 0, b = 0;
  std::size_t tile_a = tile_index(26, 26), tile_b = tile_index(27, 26);
  void SetUp() override {
    for (std::size_t t : {tile_a, tile_b}) game.map.t[t].k = TileKind::Arena;
    spawn_unit(game, CreatureKind::Ogre, false, 26.5f, 26.5f, 1);
    // A spawned unit is appended, so its index is the last one.
    a = game.ents.size() - 1;
    spawn_unit(game, CreatureKind::Kobold, false, 27.5f, 26.5f, 1);
    b = game.ents.size() - 1;
    game.ents[a].job = Job::of(JobKind::Spar, tile_a);
    game.ents[b].job = Job::of(JobKind::Spar, tile_b);
    game.ents[a].timer = game.ents[b].timer = 10.0f;
  }
};

TEST_F(ArenaTest, OneSecondOfSparring) {
  // 50 ticks of 0.02 make one second: 14 experience gained, 2% of 230 hit points lost.
  for (int tick = 0; tick < 50; ++tick) ASSERT_TRUE(arena_spar_step(game, a, tile_a, 0.02f));
  EXPECT_NEAR(game.ents[a].xp, 14.0f, 1e-3f);
  EXPECT_NEAR(game.ents[a].hp, 230.0f * 0.98f, 1e-2f);
  EXPECT_FLOAT_EQ(game.ents[a].face, 1.0f);
}

TEST_F(ArenaTest, WaitsWithoutAPartnerAndStopsWhenDone) {
  game.ents[b].job = Job::none();
  EXPECT_TRUE(arena_spar_step(game, a, tile_a, 0.02f));
  EXPECT_FLOAT_EQ(game.ents[a].xp, 0.0f);
  game.ents[b].job = Job::of(JobKind::Spar, tile_b);
  game.ents[b].path = {tile_b};  // still walking: no partner
  EXPECT_TRUE(arena_spar_step(game, a, tile_a, 0.02f));
  EXPECT_FLOAT_EQ(game.ents[a].xp, 0.0f);

  game.ents[a].hp = game.ents[a].max_hp * 0.49f;
  EXPECT_FALSE(arena_spar_step(game, a, tile_a, 0.02f));
  game.ents[a].hp = game.ents[a].max_hp;
  game.ents[a].timer = 0.01f;
  EXPECT_FALSE(arena_spar_step(game, a, tile_a, 0.02f));
  EXPECT_FALSE(arena_spar_step(game, a, tile_b, 0.02f));  // not standing on the job tile
}

TEST_F(ArenaTest, NeverBelowHalfHitPoints) {
  // Starts just above half; 0.4 seconds of unchecked loss would take it below.
  game.ents[a].hp = game.ents[a].max_hp * 0.5001f;
  for (int tick = 0; tick < 20; ++tick) arena_spar_step(game, a, tile_a, 0.02f);
  EXPECT_GE(game.ents[a].hp, game.ents[a].max_hp / 2.0f);
}

}  // namespace
}  // namespace vt
