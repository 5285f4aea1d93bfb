/*
 * Turns the orbit camera's state into the drawing layer's camera. opening_cam places the control
 * and view points together, ease_cam_view moves the view point after the control point as frames
 * pass, and orbit_camera looks at that view point from the side camera_dir gives.
 */
#include "render3d/cam.h"

#include <algorithm>
#include <cmath>

#include "map/map.h"

namespace vt {

thread_local glm::vec3 CAMERA_DIR{0.0f, 1.0f, 0.0f};

Cam opening_cam(const Map& map) {
  Cam cam;
  cam.tx = static_cast<float>(map.core.x) + 1.5f;
  cam.tz = static_cast<float>(map.core.y) + 1.5f;
  cam.view_x = cam.tx;
  cam.view_z = cam.tz;
  cam.view_set = 1;
  return cam;
}

void ease_cam_view(Cam& cam, float dt) {
  if (!cam.view_set || std::abs(cam.view_x - cam.tx) + std::abs(cam.view_z - cam.tz) > std::max(cam.zoom, 1.0f)) {
    cam.view_x = cam.tx;
    cam.view_z = cam.tz;
    cam.view_set = 1;
    return;
  }
  // At dt = 1/60 the fraction is about 0.37; a negative dt counts as 0 and moves nothing.
  const float f = std::clamp(1.0f - std::exp(-28.0f * std::max(dt, 0.0f)), 0.0f, 1.0f);
  cam.view_x += (cam.tx - cam.view_x) * f;
  cam.view_z += (cam.tz - cam.view_z) * f;
}

glm::vec3 camera_dir(const Cam& cam) {
  const float sp = std::sin(cam.pitch), cp = std::cos(cam.pitch);
  const float sy = std::sin(cam.yaw), cy = std::cos(cam.yaw);
  return {cp * sy, sp, cp * cy};
}

Camera3D orbit_camera(const Cam& cam, float window_w, float window_h) {
  const float w = std::max(window_w, 1.0f), h = std::max(window_h, 1.0f);
  Camera3D c;
  c.target = {cam.view_x, 0.0f, cam.view_z};
  c.position = c.target + CAM_DISTANCE * camera_dir(cam);
  c.up = {0.0f, 1.0f, 0.0f};
  c.projection = Projection::Orthographic;
  // A 600 x 1200 window at zoom 18 gets 36 tiles up, hence 18 across.
  c.fovy = h > w ? cam.zoom * h / w : cam.zoom;
  c.near_plane = CAM_NEAR;
  c.far_plane = CAM_FAR;
  return c;
}

}  // namespace vt
