/*
 * Drives single units along hand-made paths and places torches along a new corridor. The movement
 * tests write a unit's position and path, then call step_along_path with a step of 0.02 s. Its
 * result tells whether the unit may go on, and a refused step drops the path, so tests that
 * continue must set it again.
 */
#include "game/movement.h"

#include <gtest/gtest.h>

#include "game/sides.h"
#include "game/torches.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

TEST(GameMovement, WalkersMoveByTheirSpeed) {
  Game game = new_game(testing::pocket_map(), 5);
  Ent& w = game.ents[0];
  w.x = 25.5f;
  w.y = 26.5f;
  w.path = {tile_index(26, 26), tile_index(27, 26)};
  EXPECT_TRUE(step_along_path(game, 0, 0.02f));
  // The speed is 3.2 tiles a second, so one step covers 3.2 * 0.02 = 0.064. Slowed, the unit keeps
  // 55 percent of that: 0.0352.
  EXPECT_NEAR(game.ents[0].x, 25.5f + 0.064f, 1e-5f);
  game.ents[0].slow = 1.0f;
  step_along_path(game, 0, 0.02f);
  EXPECT_NEAR(game.ents[0].x, 25.5f + 0.064f + 0.0352f, 1e-5f);
}

TEST(GameMovement, LockedDoorStopsPlayerUnits) {
  Game game = new_game(testing::pocket_map(), 5);
  std::size_t door = tile_index(26, 26);
  game.map.t[door].k = TileKind::Door;
  game.map.t[door].rs = RS_RAISED_OR_LOCKED;
  Ent& w = game.ents[0];
  w.x = 25.5f;
  w.y = 26.5f;
  w.path = {door};
  EXPECT_FALSE(step_along_path(game, 0, 0.02f));
  EXPECT_TRUE(game.ents[0].path.empty());
  // At x 26.2 the unit already stands on tile 26, so the lock no longer holds it; otherwise it
  // would be stuck there.
  game.ents[0].x = 26.2f;  // standing on the door tile it walks on
  game.ents[0].path = {door};
  EXPECT_TRUE(step_along_path(game, 0, 0.02f));
}

TEST(GameMovement, KnightBreaksEarthInSixBlows) {
  Game game = new_game(testing::pocket_map(), 5);
  spawn_unit(game, CreatureKind::Knight, true, 25.5f, 26.5f, 1);
  std::size_t k = game.ents.size() - 1;
  std::size_t wall = tile_index(23, 26);
  game.map.t[wall] = Tile{.k = TileKind::Earth, .h = 6.0f};
  game.ents[k].x = 24.5f;
  int ticks = 0;
  // The bound on ticks ends the loop if the wall never breaks. Each blow takes 25 steps of 0.02 s,
  // so six take 150.
  while (game.map.t[wall].k == TileKind::Earth && ticks < 1000) {
    game.ents[k].path = {wall};
    step_along_path(game, k, 0.02f);
    ++ticks;
  }
  EXPECT_EQ(game.map.t[wall].k, TileKind::Floor);
  EXPECT_NEAR(ticks, 150, 1);  // six blows, one every 0.5 s
  EXPECT_FALSE(game.map.t[wall].m);

  // A Player creature may not dig: its path into rock is dropped.
  game.ents[1].x = 24.5f;
  game.ents[1].y = 25.5f;
  game.ents[1].path = {tile_index(23, 25)};
  EXPECT_FALSE(step_along_path(game, 1, 0.02f));
}

TEST(GameTorches, ClaimedCorridorGetsSpacedTorches) {
  Game game = new_game(testing::pocket_map(), 5);
  // Torches placed with the map would otherwise count in the distance checks below.
  game.torches.clear();
  // A corridor one tile wide, claimed tile by tile.
  for (std::int32_t x = 40; x < 52; ++x) {
    std::size_t i = tile_index(x, 10);
    game.map.t[i] = Tile{.k = TileKind::Floor, .o = Side::Player};
    // Called after each claim, so every decision sees just the part of the corridor claimed so
    // far.
    place_torches(game, i);
  }
  ASSERT_FALSE(game.torches.empty());
  for (std::size_t a = 0; a < game.torches.size(); ++a) {
    EXPECT_FALSE(game.torches[a].stand);  // no open 3 x 3 area
    for (std::size_t b = a + 1; b < game.torches.size(); ++b) {
      auto [ax, ay] = torch_position(game.torches[a]);
      auto [bx, by] = torch_position(game.torches[b]);
      // Distances are compared squared: 12.25 is 3.5 tiles times itself.
      EXPECT_GE((ax - bx) * (ax - bx) + (ay - by) * (ay - by), 12.25f);
    }
  }
}

}  // namespace
}  // namespace vt
