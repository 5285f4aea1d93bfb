// The map page's camera and strokes, without drawing: keys, wheel and drags within
// their limits, the snap of a far jump, one undo snapshot per press, mirrored
// places, and a drag released away from the map.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/map_page.h"
#include "mapgen/sample_world.h"

namespace vt {
namespace {

struct MapPage : ::testing::Test {
  MapEdit m = open_map_edit(generate_sample_world(SampleWorldOptions{.seed = 6, .width = 64, .height = 64}));
  MissionDoc mission;
  UiState ui;
  Input in;

  MapPage() {
    in.width = 1280;
    in.height = 800;
    m.camera.tx = m.camera.tz = 32.0f;
    m.camera.view_x = m.camera.view_z = 32.0f;
  }
  void hold(Key k) { in.keys_down[static_cast<std::size_t>(k)] = true; }
  void mouse(bool click, bool held, bool released) {
    ui.clicked = click;
    ui.held = held;
    ui.released = released;
  }
};

TEST_F(MapPage, KeysPanDiagonallyFasterAndTypingStopsThem) {
  hold(Key::W);
  move_map_camera(m, in, false, false, 0.1f);
  const float straight = std::hypot(m.camera.tx - 32.0f, m.camera.tz - 32.0f);
  EXPECT_NEAR(straight, 28.0f * 0.9f * 0.1f, 1e-4f);
  m.camera.tx = m.camera.tz = 32.0f;
  hold(Key::D);
  move_map_camera(m, in, false, false, 0.1f);
  EXPECT_NEAR(std::hypot(m.camera.tx - 32.0f, m.camera.tz - 32.0f) / straight, std::sqrt(2.0f), 1e-3f);
  m.camera.tx = m.camera.tz = 32.0f;
  move_map_camera(m, in, false, true, 0.1f);
  EXPECT_EQ(m.camera.tx, 32.0f);
}

TEST_F(MapPage, ZoomPitchAndBounds) {
  in.wheel_y = 1.0f;
  for (int i = 0; i < 40; ++i) move_map_camera(m, in, false, false, 0.0f);
  EXPECT_FLOAT_EQ(m.camera.zoom, 6.0f);
  in.wheel_y = -1.0f;
  for (int i = 0; i < 40; ++i) move_map_camera(m, in, false, false, 0.0f);
  EXPECT_FLOAT_EQ(m.camera.zoom, 90.0f);
  move_map_camera(m, in, true, false, 0.0f);
  in.wheel_y = 1.0f;
  move_map_camera(m, in, true, false, 0.0f);
  EXPECT_FLOAT_EQ(m.camera.zoom, 90.0f) << "no zoom over the panel";
  in.wheel_y = 0.0f;

  in.mouse_down[static_cast<int>(MouseButton::Middle)] = true;
  for (float y : {0.0f, 2000.0f}) {
    in.mouse_y = y;
    move_map_camera(m, in, false, false, 0.0f);
  }
  EXPECT_FLOAT_EQ(m.camera.pitch, 1.45f);

  // A target beyond the edge comes back to it, and a far jump snaps the view.
  in.mouse_down[static_cast<int>(MouseButton::Middle)] = false;
  m.camera.zoom = 18.0f;
  m.camera.tx = -40.0f;
  move_map_camera(m, in, false, false, 0.016f);
  EXPECT_EQ(m.camera.tx, 0.0f);
  EXPECT_EQ(m.camera.view_x, 0.0f);
}

TEST_F(MapPage, RightDragStartedOverThePanelStillPans) {
  in.mouse_down[static_cast<int>(MouseButton::Right)] = true;
  in.mouse_x = 100.0f;
  in.mouse_y = 400.0f;
  move_map_camera(m, in, true, false, 0.0f);
  in.mouse_x = 300.0f;
  move_map_camera(m, in, true, false, 0.0f);
  EXPECT_NE(m.camera.tx, 32.0f);
}

TEST_F(MapPage, StrokesTakeOneSnapshotPerPress) {
  m.category = MapToolCategory::Places;
  m.item = 1;  // portal
  m.mirror = 3;
  const std::size_t portals = m.game.map.portals.size();
  mouse(true, true, false);
  map_pointer_step(m, mission, ui, EditTile{10, 12});
  EXPECT_EQ(m.game.map.portals.size(), portals + 4) << "the tile and its three mirrors";
  EXPECT_EQ(m.undo.size(), 1u);
  EXPECT_FALSE(ui.clicked);

  // A rectangle released away from the map applies nothing; its snapshot stays.
  m.category = MapToolCategory::Terrain;
  m.item = 4;
  m.rect = true;
  m.mirror = 0;
  const std::vector<Tile> before = m.game.map.t;
  mouse(true, true, false);
  map_pointer_step(m, mission, ui, EditTile{20, 20});
  mouse(false, true, false);
  map_pointer_step(m, mission, ui, EditTile{24, 23});
  mouse(false, false, true);
  map_pointer_step(m, mission, ui, std::nullopt);
  EXPECT_TRUE(m.game.map.t == before);
  EXPECT_FALSE(m.drag_start);
  EXPECT_EQ(m.undo.size(), 2u);

  // Released on the map, it paints the rectangle.
  mouse(true, true, false);
  map_pointer_step(m, mission, ui, EditTile{20, 20});
  mouse(false, false, true);
  map_pointer_step(m, mission, ui, EditTile{22, 21});
  EXPECT_EQ(m.game.map.t[tile_index(22, 21)].k, TileKind::Water);
  EXPECT_EQ(m.game.map.t[tile_index(20, 20)].k, TileKind::Water);

  // A zone drag makes the zone on release.
  m.category = MapToolCategory::Zones;
  mouse(true, true, false);
  map_pointer_step(m, mission, ui, EditTile{5, 5});
  mouse(false, false, true);
  map_pointer_step(m, mission, ui, EditTile{8, 9});
  ASSERT_EQ(mission.zones.size(), 1u);
  EXPECT_EQ(mission.zones[0].shape, "rect");
  EXPECT_EQ(mission.zones[0].to, (ZonePoint{8.0f, 9.0f}));
}

// At a low frame rate a quick click goes down and up inside one frame: the brush
// still paints the one tile under it, and the stroke ends with it.
TEST_F(MapPage, AClickInsideOneFramePaintsItsTile) {
  m.category = MapToolCategory::Terrain;
  m.item = 4;  // water
  const std::vector<Tile> before = m.game.map.t;
  mouse(true, false, true);
  map_pointer_step(m, mission, ui, EditTile{20, 20});
  EXPECT_EQ(m.game.map.t[tile_index(20, 20)].k, TileKind::Water);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i].k != m.game.map.t[i].k ? 1u : 0u;
  EXPECT_EQ(changed, 1u);
  EXPECT_FALSE(m.painted);
  EXPECT_EQ(m.undo.size(), 1u);
}

}  // namespace
}  // namespace vt
