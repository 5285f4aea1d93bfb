#include "game/workers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/commands.h"
#include "game/dig.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/unit_update.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

using enum TileKind;

// The pocket fixture with its floor already claimed and a block of earth east of it
// (x 38..41, y 28..34) holding one gold tile.
Game claimed_pocket_with_earth() {
  Map map = testing::pocket_map();
  for (Tile& t : map.t)
    if (t.k == Floor) t.o = Side::Player;
  for (std::int32_t y = 28; y <= 34; ++y)
    for (std::int32_t x = 38; x <= 41; ++x) map.t[tile_index(x, y)] = Tile{.k = Earth, .h = 2.0f};
  map.t[tile_index(39, 31)] = Tile{.k = Gold, .h = 2.0f, .g = 60};
  return new_game(std::move(map), 7);
}

void run_seconds(Game& game, float seconds) {
  step_game(game, {}, static_cast<std::uint32_t>(seconds / TICK));
}

TEST(GameWorkers, DigRectangleIsDugClaimedMinedAndLit) {
  Game game = claimed_pocket_with_earth();
  const float gold_before = game.gold;
  step_game(game, {Command{act::Dig{Rect{38, 30, 40, 32}}, 0, 0}}, 0);
  for (std::int32_t y = 30; y <= 32; ++y)
    for (std::int32_t x = 38; x <= 40; ++x) ASSERT_TRUE(game.map.t[tile_index(x, y)].m);

  run_seconds(game, 60.0f);

  for (std::int32_t y = 30; y <= 32; ++y) {
    for (std::int32_t x = 38; x <= 40; ++x) {
      const Tile& t = game.map.t[tile_index(x, y)];
      EXPECT_EQ(t.k, Floor) << x << "," << y;
      EXPECT_EQ(t.o, Side::Player) << x << "," << y;
      EXPECT_FALSE(t.m);
    }
  }
  // The ore came home: 60 gold of the vein lie in the treasury.
  EXPECT_FLOAT_EQ(game.gold, gold_before + 60.0f);
  for (const Ent& u : game.ents) EXPECT_EQ(u.carry, 0);
  // Torches hang on the walls of the new ground.
  const bool lit = std::any_of(game.torches.begin(), game.torches.end(), [](const Torch& torch) {
    if (torch.stand) return false;
    const auto [x, y] = tile_xy(torch.wall);
    const std::int32_t fx = static_cast<std::int32_t>(x) + DIRS4[torch.dir % 4].dx;
    const std::int32_t fy = static_cast<std::int32_t>(y) + DIRS4[torch.dir % 4].dy;
    return fx >= 38 && fx <= 40 && fy >= 30 && fy <= 32;
  });
  EXPECT_TRUE(lit);
  // No reservation is left behind once the work is done.
  for (const Tile& t : game.map.t) EXPECT_EQ(t.r, 0u);
}

}  // namespace
}  // namespace vt
