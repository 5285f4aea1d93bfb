#pragma once
// The orbit camera under the player's hands: keys pan and turn it, the mouse
// wheel zooms about the point under the pointer, the middle button turns it (a
// double click resets the angles), the right button pans; a right click that did
// not move is handed back for the hand to drop or unmark.
#include <optional>

#include <glm/vec2.hpp>

#include "app/pointer_state.h"
#include "app/touch_input.h"
#include "render3d/cam.h"

namespace vt {

struct Input;
struct Settings;

inline constexpr float CAM_MIN_ZOOM = 6.0f, CAM_MAX_ZOOM = 45.0f;
inline constexpr float CAM_MIN_PITCH = 0.35f, CAM_MAX_PITCH = 1.45f;
inline constexpr float CAM_RESET_YAW = 0.785f, CAM_RESET_PITCH = 0.6155f;
inline constexpr double DOUBLE_CLICK_SECONDS = 0.35;
inline constexpr float RIGHT_DRAG_PIXELS = 5.0f;

// Where the camera ray through window point p cuts the ground plane (height 0).
glm::vec2 ground_point(const Cam& cam, glm::vec2 p, glm::vec2 window);

// A middle-button press at `time`: a second one within DOUBLE_CLICK_SECONDS resets
// yaw and pitch and forgets the press, so a third does not reset again.
void middle_press(Cam& cam, PointerState& pointer, double time);

// Zooms by `notches` (positive away from the user, closer) keeping the ground
// point under p in place; the zoom stays within its range.
void wheel_zoom(Cam& cam, float notches, float zoom_speed, glm::vec2 p, glm::vec2 window);

// Two fingers move, turn and zoom the view: the ground point under the fingers'
// old centre comes under their new centre, the zoom follows their spread (within
// its range) and the yaw their turn, about the point under the new centre.
void pinch_camera(Cam& cam, const Pinch& pinch, glm::vec2 window);

// What one frame of camera input asks of the frame loop.
struct CameraResult {
  std::optional<glm::vec2> right_click;  // ground point of a right click that did not drag
};

struct CameraFrame {
  float dt = 0.0f;
  double time = 0.0;
  bool over_ui = false;      // the pointer is over the HUD
  bool mouse_moved = false;  // the mouse has moved since start (edge scrolling)
  bool covered = false;      // a menu page, the help overlay or the language picker is open
};

// One frame of keyboard and mouse camera control.
CameraResult control_camera(Cam& cam, PointerState& pointer, const Input& in, const Settings& settings,
                            const CameraFrame& frame);

// A non-finite camera (a broken save) becomes the map's opening camera; a finite
// one is brought inside the controls' ranges.
Cam sane_camera(const Cam& cam, const Cam& fallback);

}  // namespace vt
