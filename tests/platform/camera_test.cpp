/*
 * Projects known world points through the camera matrices and checks where they land in normalised
 * device coordinates, where the visible x and y run from -1 to 1.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

namespace vt {
namespace {

glm::vec3 project(const glm::mat4& m, glm::vec3 p) {
  glm::vec4 c = m * glm::vec4(p, 1.0f);
  // The division by w turns clip space into normalised coordinates; with a perspective matrix the
  // result would be off scale without it.
  return glm::vec3(c) / c.w;
}

TEST(PlatformCamera, Camera2DMapsItsViewOntoTheDestination) {
  glm::mat4 m = camera_matrix(Camera2D{ScreenRect{10.0f, 20.0f, 200.0f, 100.0f}});
  glm::vec3 top_left = project(m, {10.0f, 20.0f, 0.0f});
  // The far corner is the view's origin plus its size: 10 + 200 and 20 + 100.
  glm::vec3 bottom_right = project(m, {210.0f, 120.0f, 0.0f});
  EXPECT_NEAR(top_left.x, -1.0f, 1e-5f);
  EXPECT_NEAR(top_left.y, 1.0f, 1e-5f);  // y grows downwards on screen
  EXPECT_NEAR(bottom_right.x, 1.0f, 1e-5f);
  EXPECT_NEAR(bottom_right.y, -1.0f, 1e-5f);
  // 2D drawing sits at the very front of the depth range.
  EXPECT_LT(top_left.z, -0.99f);
  EXPECT_GE(top_left.z, -1.0f);
}

TEST(PlatformCamera, OrthographicCameraShowsItsVisibleHeight) {
  Camera3D cam;
  cam.position = {0.0f, 60.0f, 0.0f};
  cam.target = {0.0f, 0.0f, 0.0f};
  // The camera looks straight down, so y cannot serve as up: it would be parallel to the view
  // direction.
  cam.up = {0.0f, 0.0f, -1.0f};
  cam.projection = Projection::Orthographic;
  // Under an orthographic projection this is the visible height in world units, not an angle.
  cam.fovy = 10.0f;
  cam.near_plane = 1.0f;
  cam.far_plane = 200.0f;
  glm::mat4 m = camera_matrix(cam, 2.0f);
  // Visible height 10, aspect 2: x spans -10..10, z (screen up is -z) spans -5..5.
  glm::vec3 corner = project(m, {10.0f, 0.0f, -5.0f});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  EXPECT_GT(corner.z, -1.0f);
  EXPECT_LT(corner.z, 1.0f);
}

TEST(PlatformCamera, PerspectiveCameraLooksAtItsTarget) {
  Camera3D cam;
  cam.position = {3.0f, 4.0f, 5.0f};
  cam.target = {1.0f, 0.0f, -2.0f};
  glm::vec3 centre = project(camera_matrix(cam, 1.6f), cam.target);
  EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace vt
