#include "game/fallen.h"

#include <gtest/gtest.h>

#include "game/rng.h"
#include "game/sides.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

using testing::pocket_map;

// A generator state whose next draw is below one half (rises) or not (stays).
std::uint32_t state_drawing(bool below_half) {
  for (std::uint32_t s = 1;; ++s) {
    std::uint32_t probe = s;
    if ((rand_float(probe) < 0.5f) == below_half) return s;
  }
}

struct GameGraves : ::testing::Test {
  Game game = new_game(pocket_map(), 7);
  std::size_t grave_tile(std::int32_t x, std::int32_t y, Side owner = Side::Player) {
    const std::size_t i = tile_index(x, y);
    game.map.t[i] = Tile{.k = TileKind::Graveyard, .o = owner};
    return i;
  }
  std::size_t revenants() const {
    return static_cast<std::size_t>(
        std::count_if(game.ents.begin(), game.ents.end(), [](const Ent& u) { return u.kind == CreatureKind::Revenant; }));
  }
};

TEST_F(GameGraves, AGraveRollsOnceAt75SecondsAndIsGoneAt240) {
  const std::size_t tile = grave_tile(26, 26);
  game.graves.push_back({tile, 74.99f, false});
  game.rng = state_drawing(false);
  graves_tick(game);
  ASSERT_EQ(game.graves.size(), 1u);
  EXPECT_TRUE(game.graves[0].tried);
  EXPECT_EQ(revenants(), 0u);
  // Tried once: it never rolls again, and stays until 240 s.
  game.rng = state_drawing(true);
  const std::uint32_t rng = game.rng;
  game.graves[0].t = 239.9f;
  graves_tick(game);
  EXPECT_EQ(game.rng, rng);
  EXPECT_EQ(game.graves.size(), 1u);
  for (int i = 0; i < 5; ++i) graves_tick(game);
  EXPECT_TRUE(game.graves.empty());
  EXPECT_EQ(revenants(), 0u);
}

TEST_F(GameGraves, ASoldGraveyardDropsItsGrave) {
  const std::size_t tile = grave_tile(26, 26);
  game.graves.push_back({tile, 10.0f, false});
  game.map.t[tile].k = TileKind::Floor;
  graves_tick(game);
  EXPECT_TRUE(game.graves.empty());
}

TEST_F(GameGraves, TwoGravesRiseInOneTickInGraveOrder) {
  const std::size_t a = grave_tile(26, 26), b = grave_tile(28, 26);
  game.graves = {{a, 75.0f, false}, {b, 75.0f, false}};
  // Both rolls must rise: search a state whose first two draws are below one half.
  for (std::uint32_t s = 1;; ++s) {
    std::uint32_t probe = s;
    if (rand_float(probe) < 0.5f && rand_float(probe) < 0.5f) {
      game.rng = s;
      break;
    }
  }
  graves_tick(game);
  EXPECT_TRUE(game.graves.empty());
  ASSERT_EQ(revenants(), 2u);
  const Ent& first = game.ents[game.ents.size() - 2];
  EXPECT_FLOAT_EQ(first.x, 26.5f);
  EXPECT_FLOAT_EQ(game.ents.back().x, 28.5f);
  EXPECT_GE(game.ents.back().level, 1u);
  EXPECT_LE(game.ents.back().level, 3u);
  EXPECT_FLOAT_EQ(game.ents.back().happy, 0.8f);
  std::size_t messages = 0;
  for (const Message& m : game.messages) messages += m.key == "msg.revenant_rises";
  EXPECT_EQ(messages, 2u);
}

// A rival's graveyard raises its dead for the rival, not for the side current in
// the world tick; a graveyard of no master's team gives them to the current side.
TEST_F(GameGraves, RevenantsServeTheGraveyardsMaster) {
  add_side(game, 2, 10, 10);
  const std::size_t rival = grave_tile(26, 26, Side::Rival1), wild = grave_tile(28, 26, Side::Rival3);
  for (std::size_t tile : {rival, wild}) {
    game.graves = {{tile, 75.0f, false}};
    game.rng = state_drawing(true);
    graves_tick(game);
    EXPECT_EQ(game.side, 0);
  }
  ASSERT_EQ(revenants(), 2u);
  EXPECT_EQ(game.ents[game.ents.size() - 2].side, 2);
  EXPECT_EQ(game.ents.back().side, 0);
}

}  // namespace
}  // namespace vt
