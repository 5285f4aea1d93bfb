#pragma once
// The orbit camera of the 3D view: an orthographic camera circling a point on the
// ground. The main routine moves the control point (tx, tz); the view point that
// is actually drawn eases after it.
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/camera.h"

namespace vt {

struct Map;

struct Cam {
  float tx = 0.0f;     // control point x (tiles), kept inside the map by the controls
  float tz = 0.0f;     // control point z (the map's y)
  float yaw = 0.785f;  // about the vertical axis, radians
  float pitch = 0.6155f;  // elevation above the ground plane, radians, [0.35, 1.45]
  float zoom = 18.0f;     // visible world height in tiles, [6, 45]
  float view_x = 0.0f;    // the eased view point the frame looks at
  float view_z = 0.0f;
  std::uint8_t view_set = 0;  // the eased point has been placed at least once
};

inline constexpr float CAM_DISTANCE = 60.0f;
inline constexpr float CAM_NEAR = 1.0f;
inline constexpr float CAM_FAR = 200.0f;

// The camera as a new world opens it: over the centre of the core, already there.
Cam opening_cam(const Map& map);

// Moves the view point after the control point: a jump when far off or never
// placed, else the fraction clamp(1 - e^(-28 dt), 0, 1) of the way.
void ease_cam_view(Cam& cam, float dt);

// The unit vector from the camera target towards the camera. The 3D frame stores
// it once per frame in CAMERA_DIR for the camera-facing figures.
glm::vec3 camera_dir(const Cam& cam);
extern thread_local glm::vec3 CAMERA_DIR;  // (0, 1, 0) before the first frame

// The drawing layer's camera for a window of W x H logical units: a portrait window
// keeps `zoom` tiles across instead of up.
Camera3D orbit_camera(const Cam& cam, float window_w, float window_h);

}  // namespace vt
