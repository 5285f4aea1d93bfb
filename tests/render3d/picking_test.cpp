// Picking the tile and the unit under a window point, against the frame's camera.
#include <gtest/gtest.h>

#include <array>

#include "render3d/picking.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::add_unit;
using testing::cam_at;
using testing::filled_map;
using testing::tile;

constexpr glm::vec2 LANDSCAPE{1280.0f, 800.0f};
constexpr glm::vec2 PORTRAIT{600.0f, 1000.0f};

TEST(Render3dPicking, TileCentresPickBackTheirTile) {
  const Map map = filled_map(64, 64, TileKind::Floor);
  struct Case {
    float yaw, pitch, zoom;
    glm::vec2 window;
  };
  for (const Case& c : std::array<Case, 6>{{{0.785f, 0.6155f, 18.0f, LANDSCAPE},
                                           {0.0f, 0.35f, 6.0f, LANDSCAPE},
                                           {2.4f, 1.45f, 45.0f, LANDSCAPE},
                                           {-1.3f, 0.9f, 12.0f, LANDSCAPE},
                                           {0.3f, 0.9f, 8.0f, PORTRAIT},
                                           {3.9f, 0.5f, 30.0f, PORTRAIT}}}) {
    const Cam cam = cam_at(32.0f, 30.0f, c.yaw, c.pitch, c.zoom);
    for (const auto [x, z] : std::array<std::array<int, 2>, 4>{{{32, 30}, {29, 33}, {35, 27}, {31, 31}}}) {
      const glm::vec3 centre{static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f};
      const auto pick = pick_tile(cam, map, project_to_window(cam, centre, c.window), c.window);
      ASSERT_TRUE(pick) << c.yaw << " " << c.pitch << " " << c.zoom;
      EXPECT_EQ(pick->x, x) << c.yaw << " " << c.pitch << " " << c.zoom;
      EXPECT_EQ(pick->z, z);
      EXPECT_NEAR(pick->hit.x, centre.x, 0.01f);
      EXPECT_NEAR(pick->hit.z, centre.z, 0.01f);
      EXPECT_NEAR(pick->hit.y, 0.0f, 1e-3f);
    }
  }
}

TEST(Render3dPicking, TheRayStopsAtWallSidesAndTheUnexploredCover) {
  Map map = filled_map(32, 32, TileKind::Floor);
  tile(map, 10, 10).k = TileKind::Earth;
  map.explored.assign(32 * 32, 1);
  map.explored[tile_index(20, 12)] = 0;
  const Cam cam = cam_at(12.0f, 12.0f, 0.0f, 0.6f, 12.0f);  // looking north: the camera sees south faces

  // A point high on the block's south face picks the block (its ray would meet
  // the floor in tile (10, 9) behind it); the floor just in front stays floor.
  auto pick = pick_tile(cam, map, project_to_window(cam, {10.5f, 0.9f, 11.01f}, LANDSCAPE), LANDSCAPE);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->x, 10);
  EXPECT_EQ(pick->z, 10);
  EXPECT_LE(pick->hit.y, 0.95f);
  EXPECT_GE(pick->hit.z, 10.97f);
  pick = pick_tile(cam, map, project_to_window(cam, {10.5f, 0.0f, 11.4f}, LANDSCAPE), LANDSCAPE);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->z, 11);

  // Unexplored ground is picked on its cover at 0.95, not on the floor below.
  pick = pick_tile(cam, map, project_to_window(cam, {20.5f, 0.95f, 12.5f}, LANDSCAPE), LANDSCAPE);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->x, 20);
  EXPECT_EQ(pick->z, 12);
  EXPECT_NEAR(pick->hit.y, 0.95f, 0.03f);
  // Visible now, though not explored: the floor.
  map.visible.assign(32 * 32, 0);
  map.visible[tile_index(20, 12)] = 1;
  pick = pick_tile(cam, map, project_to_window(cam, {20.5f, 0.0f, 12.5f}, LANDSCAPE), LANDSCAPE);
  ASSERT_TRUE(pick);
  EXPECT_NEAR(pick->hit.y, 0.0f, 1e-3f);
}

TEST(Render3dPicking, OffTheMapAndFlatRaysPickNothing) {
  const Map map = filled_map(16, 16, TileKind::Floor);
  const Cam cam = cam_at(8.0f, 8.0f, 0.0f, 0.9f, 12.0f);
  EXPECT_FALSE(pick_tile(cam, map, project_to_window(cam, {-0.5f, 0.0f, 5.5f}, LANDSCAPE), LANDSCAPE));
  EXPECT_FALSE(pick_tile(cam, map, project_to_window(cam, {16.5f, 0.0f, 5.5f}, LANDSCAPE), LANDSCAPE));
  const auto edge = pick_tile(cam, map, project_to_window(cam, {0.5f, 0.0f, 5.5f}, LANDSCAPE), LANDSCAPE);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->x, 0);
  for (float pitch : {0.0f, -0.4f})
    EXPECT_FALSE(pick_tile(cam_at(8.0f, 8.0f, 0.0f, pitch, 12.0f), map, {640.0f, 400.0f}, LANDSCAPE));
}

TEST(Render3dPicking, UnitsArePickedNearestWithinAZoomedRadius) {
  Game game = testing::game_on(filled_map(32, 32, TileKind::Floor));
  add_unit(game, CreatureKind::Kobold, 10.5f, 10.5f);
  add_unit(game, CreatureKind::Ogre, 12.5f, 10.5f);
  Ent& held = add_unit(game, CreatureKind::Bat, 14.5f, 10.5f);
  held.held = true;
  Ent& dead = add_unit(game, CreatureKind::Bat, 16.5f, 10.5f);
  dead.alive = false;
  add_unit(game, CreatureKind::Spider, 12.5f, 10.5f);  // drawn exactly where the ogre is

  const Cam near = cam_at(12.0f, 10.0f, 0.0f, 0.9f, 18.0f);  // radius 800 / 18 * 0.4 = 17.8
  const Cam far = cam_at(12.0f, 10.0f, 0.0f, 0.9f, 45.0f);   // 7.1, raised to 10
  auto at = [&](const Cam& cam, float x, float z) { return project_to_window(cam, {x, 0.3f, z}, LANDSCAPE); };

  EXPECT_EQ(pick_unit(game.ents, near, at(near, 10.5f, 10.5f) + glm::vec2{3.0f, 0.0f}, LANDSCAPE), 0u);
  EXPECT_EQ(pick_unit(game.ents, near, at(near, 12.5f, 10.5f), LANDSCAPE), 1u);  // the first of equals
  EXPECT_EQ(pick_unit(game.ents, near, at(near, 10.5f, 10.5f) + glm::vec2{0.0f, 11.0f}, LANDSCAPE), 0u);
  EXPECT_EQ(pick_unit(game.ents, far, at(far, 10.5f, 10.5f) + glm::vec2{0.0f, 11.0f}, LANDSCAPE), std::nullopt);
  EXPECT_EQ(pick_unit(game.ents, far, at(far, 10.5f, 10.5f) + glm::vec2{0.0f, 9.0f}, LANDSCAPE), 0u);
  EXPECT_EQ(pick_unit(game.ents, near, at(near, 14.5f, 10.5f), LANDSCAPE), std::nullopt);  // held
  EXPECT_EQ(pick_unit(game.ents, near, at(near, 16.5f, 10.5f), LANDSCAPE), std::nullopt);  // dead

  // A portrait window shows more rows, so the same zoom gives a smaller radius.
  const glm::vec2 tall{400.0f, 800.0f};  // F = 36, radius 8.9 raised to 10
  EXPECT_EQ(pick_unit(game.ents, near, project_to_window(near, {10.5f, 0.3f, 10.5f}, tall) + glm::vec2{0.0f, 11.0f},
                      tall),
            std::nullopt);
}

}  // namespace
}  // namespace vt
