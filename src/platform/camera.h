#pragma once
// Cameras turn world or screen coordinates into the view-projection matrix the
// shaders receive as `Projection`.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace vt {

struct ScreenRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// Shows the rectangle `view` (y grows downwards) on the whole destination.
// 2D drawing lands on the camera's near plane, so it always passes the depth
// test against 3D content drawn earlier: layering follows the drawing order.
struct Camera2D {
  ScreenRect view;
};

enum class Projection { Perspective, Orthographic };

struct Camera3D {
  glm::vec3 position{0.0f, 0.0f, 10.0f};
  glm::vec3 target{0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  Projection projection = Projection::Perspective;
  // Perspective: vertical field of view in radians. Orthographic: visible height
  // in world units.
  float fovy = 0.7853982f;
  float near_plane = 0.01f;
  float far_plane = 10000.0f;
};

glm::mat4 camera_matrix(const Camera2D& camera);
// `aspect` is the destination's width over its height.
glm::mat4 camera_matrix(const Camera3D& camera, float aspect);

}  // namespace vt
