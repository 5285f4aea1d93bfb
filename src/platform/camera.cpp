#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vt {

glm::mat4 camera_matrix(const Camera2D& camera) {
  const ScreenRect& v = camera.view;
  // Near plane just in front of z = 0, far plane behind it: depth of 2D
  // drawing is about 0, in front of anything 3D (see Camera2D).
  return glm::ortho(v.x, v.x + v.w, v.y + v.h, v.y, -0.001f, 1.0f);
}

glm::mat4 camera_matrix(const Camera3D& camera, float aspect) {
  glm::mat4 view = glm::lookAt(camera.position, camera.target, camera.up);
  glm::mat4 projection;
  if (camera.projection == Projection::Orthographic) {
    float half_h = camera.fovy * 0.5f;
    float half_w = half_h * aspect;
    projection = glm::ortho(-half_w, half_w, -half_h, half_h, camera.near_plane, camera.far_plane);
  } else {
    projection = glm::perspective(camera.fovy, aspect, camera.near_plane, camera.far_plane);
  }
  return projection * view;
}

}  // namespace vt
