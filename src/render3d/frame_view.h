#pragma once
// The values every pass of one 3D frame reads: the same camera and clock for all.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render3d/cam.h"

namespace vt {

struct FrameView {
  Cam cam;
  float t = 0.0f;       // the clock in seconds as a 32-bit float; every animation phase uses it
  double time = 0.0;    // the same clock as handed in
  float pulse = 0.0f;   // sin(3 t)
  float sy = 0.0f, cy = 1.0f;      // sine and cosine of the yaw
  glm::vec3 right{1.0f, 0.0f, 0.0f};  // the camera's horizontal right direction (cy, 0, -sy)
  glm::vec3 dir{0.0f, 1.0f, 0.0f};    // CAMERA_DIR of this frame
  float screen_w = 1.0f, screen_h = 1.0f;  // the window in logical units
  glm::mat4 view_proj{1.0f};
};

}  // namespace vt
