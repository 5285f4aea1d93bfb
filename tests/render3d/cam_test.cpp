// The orbit camera, its direction and the world target of the pixel look.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "map/map.h"
#include "render3d/cam.h"
#include "render3d/world_target.h"

namespace vt {
namespace {

TEST(Render3dCam, CameraDirStartsStraightUpOnEveryThread) {
  glm::vec3 seen{0.0f};
  std::thread([&] { seen = CAMERA_DIR; }).join();
  EXPECT_EQ(seen, glm::vec3(0, 1, 0));
}

TEST(Render3dCam, OrbitCameraLooksDownAtTheViewPoint) {
  Cam cam;
  cam.yaw = 0.0f;
  cam.pitch = 0.0f;
  EXPECT_NEAR(camera_dir(cam).z, 1.0f, 1e-6f);

  cam.yaw = 0.785f;
  cam.pitch = 0.6155f;
  cam.zoom = 18.0f;
  cam.tx = 3.0f;  // the control point does not move the picture; the view point does
  cam.view_x = 10.0f;
  cam.view_z = 20.0f;
  const Camera3D landscape = orbit_camera(cam, 1280.0f, 800.0f);
  EXPECT_EQ(landscape.target, glm::vec3(10, 0, 20));
  EXPECT_NEAR(glm::length(landscape.position - landscape.target), 60.0f, 1e-3f);
  EXPECT_NEAR(landscape.position.y, 60.0f * std::sin(0.6155f), 1e-3f);
  EXPECT_EQ(landscape.projection, Projection::Orthographic);
  EXPECT_FLOAT_EQ(landscape.fovy, 18.0f);
  EXPECT_FLOAT_EQ(landscape.near_plane, 1.0f);
  EXPECT_FLOAT_EQ(landscape.far_plane, 200.0f);

  // A portrait window keeps the zoom across.
  EXPECT_FLOAT_EQ(orbit_camera(cam, 800.0f, 1280.0f).fovy, 18.0f * 1280.0f / 800.0f);
  EXPECT_FLOAT_EQ(orbit_camera(cam, 0.0f, 0.0f).fovy, 18.0f);
}

TEST(Render3dCam, OpeningCameraStandsOverTheCore) {
  Map map;
  map.core = {10, 20};
  const Cam cam = opening_cam(map);
  EXPECT_FLOAT_EQ(cam.tx, 11.5f);
  EXPECT_FLOAT_EQ(cam.tz, 21.5f);
  EXPECT_FLOAT_EQ(cam.yaw, 0.785f);
  EXPECT_FLOAT_EQ(cam.pitch, 0.6155f);
  EXPECT_FLOAT_EQ(cam.zoom, 18.0f);
  EXPECT_EQ(cam.view_x, cam.tx);
  EXPECT_EQ(cam.view_z, cam.tz);
  EXPECT_TRUE(cam.view_set);
}

TEST(Render3dCam, ViewPointEasesOrJumps) {
  Cam cam;
  cam.tx = 5.0f;
  cam.tz = 6.0f;
  ease_cam_view(cam, 0.0f);  // never placed: jumps
  EXPECT_EQ(cam.view_x, 5.0f);
  EXPECT_TRUE(cam.view_set);

  cam.tx = 7.0f;
  ease_cam_view(cam, -1.0f);  // negative time counts as none
  EXPECT_EQ(cam.view_x, 5.0f);
  ease_cam_view(cam, 0.025f);
  EXPECT_NEAR(cam.view_x, 5.0f + 2.0f * (1.0f - std::exp(-0.7f)), 1e-5f);

  cam.tx = 50.0f;  // farther than the zoom: jumps
  ease_cam_view(cam, 0.001f);
  EXPECT_EQ(cam.view_x, 50.0f);
}

TEST(Render3dWorldTarget, SizeFollowsTheInterfaceRows) {
  struct Case {
    float window_w, window_h;
    std::uint32_t ui_rows, world_rows;
    std::uint32_t w, h, k;
  };
  const Case cases[] = {
      {1280, 720, 360, 360, 640, 360, 1},   // drawn at its own size
      {1280, 720, 720, 360, 640, 360, 2},   // twice its size
      {720, 1280, 1920, 360, 360, 640, 3},  // portrait: a smaller k keeps more rows
      {1920, 1080, 1080, 270, 480, 270, 4},
      {0.2f, 800, 360, 360, 1, 360, 1},     // too narrow for a pixel: still one column
  };
  for (const Case& c : cases) {
    const float pf = static_cast<float>(c.ui_rows) / c.window_h;
    const auto size = world_target_size(c.window_w, pf, c.ui_rows, c.world_rows);
    ASSERT_TRUE(size) << c.window_w << " x " << c.window_h;
    EXPECT_EQ(size->w, c.w) << c.window_w << " x " << c.window_h;
    EXPECT_EQ(size->h, c.h) << c.window_w << " x " << c.window_h;
    EXPECT_EQ(size->k, c.k) << c.window_w << " x " << c.window_h;
  }
  EXPECT_FALSE(world_target_size(1280, 1, 0, 360));  // pixel look off this frame
  EXPECT_FALSE(world_target_size(1280, 1, 720, 0));
}

}  // namespace
}  // namespace vt
