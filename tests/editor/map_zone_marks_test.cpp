// The map page's zone marks: every tile the window shows carries the marks of the zones
// over it, from any camera pose, and the marks follow the mission and the camera from
// one frame to the next; zones far off the window are left out.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "campaign/template_support.h"
#include "editor/map_page.h"
#include "mapgen/sample_world.h"
#include "render3d/picking.h"

namespace vt {
namespace {

constexpr glm::vec2 WINDOW{1280.0f, 800.0f};

struct ZoneMarks : ::testing::Test {
  MapEdit m = open_map_edit(generate_sample_world(SampleWorldOptions{.seed = 6, .width = 64, .height = 64}));
  MissionDoc mission;

  void look_at(float x, float z, float zoom) {
    m.camera.tx = m.camera.view_x = x;
    m.camera.tz = m.camera.view_z = z;
    m.camera.zoom = zoom;
  }
  EditorOverlay marks() const {
    EditorOverlay overlay;
    zone_marks(m, mission, 0.0, WINDOW, overlay);
    return overlay;
  }
  bool marked(const ZoneDoc& z) {
    mission.zones = {z};
    const EditorOverlay overlay = marks();
    return !overlay.lines.empty() || !overlay.boxes.empty();
  }
};

// One-tile zones on every tile of the map: whatever the pose, each tile seen at a point
// of the window (a grid over it) has its mark.
TEST_F(ZoneMarks, EveryTileTheWindowShowsIsMarked) {
  for (std::int32_t y = 0; y < 64; ++y)
    for (std::int32_t x = 0; x < 64; ++x)
      mission.zones.push_back(build::tiles_zone("t" + std::to_string(y * 64 + x), {{x, y}}));
  struct Pose {
    float x, z, zoom, yaw, pitch;
  };
  const Pose poses[] = {{32, 32, 18, 0.785f, 0.6155f}, {2, 60, 6, 2.0f, 1.45f}, {60, 3, 45, -1.0f, 0.35f},
                        {10, 40, 90, 3.1f, 0.9f}};
  for (const Pose& pose : poses) {
    look_at(pose.x, pose.z, pose.zoom);
    m.camera.yaw = pose.yaw;
    m.camera.pitch = pose.pitch;
    std::set<std::pair<float, float>> boxes;
    for (const OverlayBox& b : marks().boxes) boxes.insert({b.centre.x, b.centre.z});
    for (float sy = 0; sy <= WINDOW.y; sy += 20)
      for (float sx = 0; sx <= WINDOW.x; sx += 20) {
        const std::optional<TilePick> seen = pick_tile(m.camera, m.game.map, {sx, sy}, WINDOW);
        if (!seen || !in_map(seen->x, seen->z)) continue;
        EXPECT_TRUE(boxes.contains({static_cast<float>(seen->x) + 0.5f, static_cast<float>(seen->z) + 0.5f}))
            << "tile " << seen->x << "," << seen->z << " seen at " << sx << "," << sy << " zoom " << pose.zoom;
      }
  }
}

// A zone far off the window has no marks; panning to it or moving it into the window
// marks it in the next frame, and moving it away takes the marks off again.
TEST_F(ZoneMarks, MarksFollowTheCameraAndTheMission) {
  const ZoneDoc far[] = {build::circle_zone("c", {60, 60}, 2.0f), build::rect_zone("r", {58, 58}, {62, 61}),
                         build::line_zone("l", {55, 60}, {62, 62}), build::tiles_zone("t", {{60, 60}, {61, 60}})};
  for (const ZoneDoc& z : far) {
    look_at(6, 6, 6);
    EXPECT_FALSE(marked(z)) << z.shape;
    look_at(60, 60, 6);
    EXPECT_TRUE(marked(z)) << z.shape;
    look_at(6, 6, 6);
    EXPECT_FALSE(marked(z)) << z.shape;
  }
  look_at(6, 6, 6);
  mission.zones = {build::circle_zone("c", {60, 60}, 2.0f)};
  EXPECT_TRUE(marks().lines.empty());
  mission.zones[0].at = ZonePoint{6.0f, 7.0f};
  EXPECT_FALSE(marks().lines.empty());
  mission.zones[0].radius = 1.0e6f;  // around the whole view
  EXPECT_FALSE(marks().lines.empty());
}

}  // namespace
}  // namespace vt
