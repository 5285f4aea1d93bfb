/*
 * Turns held keys, the mouse and two-finger gestures into changes of the orbit camera. Zooming and
 * pinching measure a ground point before and after the change and shift the view by the
 * difference, which pins that point to the screen. PointerState carries a middle or right drag
 * from frame to frame, so control_camera has to see the press, the frames between and the release
 * in order.
 */
#include "app/camera_controls.h"

#include <algorithm>
#include <cmath>

#include "menu/keys.h"
#include "platform/input.h"
#include "render3d/picking.h"
#include "storage/settings.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

bool bound_down(const Input& in, const Settings& s, NamedAction a) {
  // The range test comes before the array read, so a binding with a code outside the key table
  // counts as not held.
  const std::uint16_t code = key_binding(s.keys, BindAction::action(a));
  return code < KEY_CODE_COUNT && in.keys_down[code];
}

// Moves the target and the drawn view point together, so the point under the
// pointer or the fingers stays there now and not only once the view has eased.
void shift_view(Cam& cam, glm::vec2 by) {
  cam.tx += by.x;
  cam.tz += by.y;
  cam.view_x += by.x;
  cam.view_z += by.y;
}

}  // namespace

glm::vec2 ground_point(const Cam& cam, glm::vec2 p, glm::vec2 window) {
  const Ray ray = screen_ray(cam, p, window);
  // The downward slope is held to at least 0.001, so a level or rising ray gives a distant point
  // instead of a division by zero or a point behind the camera. From height 10, a slope of -0.5
  // gives t = 20 and a slope of +0.2 gives t = 10000.
  const float t = -ray.origin.y / std::min(ray.dir.y, -0.001f);
  return {ray.origin.x + ray.dir.x * t, ray.origin.z + ray.dir.z * t};
}

void middle_press(Cam& cam, PointerState& pointer, double time) {
  // A negative time means that no first press is waiting.
  if (pointer.last_middle_press >= 0.0 && time - pointer.last_middle_press < DOUBLE_CLICK_SECONDS) {
    cam.yaw = CAM_RESET_YAW;
    cam.pitch = CAM_RESET_PITCH;
    pointer.last_middle_press = -1.0;
  } else {
    pointer.last_middle_press = time;
  }
}

void wheel_zoom(Cam& cam, float notches, float zoom_speed, glm::vec2 p, glm::vec2 window) {
  if (notches == 0.0f) return;
  const glm::vec2 before = ground_point(cam, p, window);
  // One step is taken per call and only the sign of notches counts. At zoom_speed 1 a zoom of 20
  // becomes 17.6 going in and about 22.7 going out.
  const float f = std::pow(0.88f, zoom_speed);
  const float zoom = notches > 0.0f ? cam.zoom * f : cam.zoom / f;
  cam.zoom = std::clamp(zoom, CAM_MIN_ZOOM, CAM_MAX_ZOOM);
  shift_view(cam, before - ground_point(cam, p, window));
}

void pinch_camera(Cam& cam, const Pinch& pinch, glm::vec2 window) {
  const glm::vec2 centre{pinch.x, pinch.y};
  // The move is measured at the old zoom and yaw. Only then is the held point taken, so the last
  // shift undoes just the drift that zooming and turning cause.
  shift_view(cam, ground_point(cam, {pinch.old_x, pinch.old_y}, window) - ground_point(cam, centre, window));
  const glm::vec2 held = ground_point(cam, centre, window);
  // Spreading the fingers to twice the distance (scale 2) takes zoom 20 to 10. The floor of 0.01
  // keeps a scale of zero from dividing.
  cam.zoom = std::clamp(cam.zoom / std::max(pinch.scale, 0.01f), CAM_MIN_ZOOM, CAM_MAX_ZOOM);
  cam.yaw += pinch.rotation;
  shift_view(cam, held - ground_point(cam, centre, window));
}

CameraResult control_camera(Cam& cam, PointerState& pointer, const Input& in, const Settings& s,
                            const CameraFrame& frame) {
  CameraResult out;
  if (frame.covered) return out;  // a page or an overlay over the game holds the view still
  const glm::vec2 window{in.width, in.height};
  const glm::vec2 mouse{in.mouse_x, in.mouse_y};
  // Panning speeds up with the zoom distance, so the ground crosses the screen at a similar pace
  // near and far.
  const float speed = std::max(s.pan_speed, 0.25f) * cam.zoom * frame.dt;
  // The viewing direction on the ground: from the camera towards its target.
  const glm::vec2 forward{-std::sin(cam.yaw), -std::cos(cam.yaw)};
  // At yaw 0 forward is (0, -1) and right is (1, 0).
  const glm::vec2 right{-forward.y, forward.x};
  glm::vec2 move{0.0f};
  if (bound_down(in, s, NamedAction::CamForward) || key_down(in, Key::Up)) move += forward;
  if (bound_down(in, s, NamedAction::CamBack) || key_down(in, Key::Down)) move -= forward;
  if (bound_down(in, s, NamedAction::CamLeft) || key_down(in, Key::Left)) move -= right;
  if (bound_down(in, s, NamedAction::CamRight) || key_down(in, Key::Right)) move += right;
  if (s.edge_scroll && frame.mouse_moved && !TOUCH_MODE && mouse.x >= 0.0f && mouse.y >= 0.0f &&
      mouse.x <= window.x && mouse.y <= window.y) {
    if (mouse.x < 6.0f) move -= right;
    if (mouse.x > window.x - 6.0f) move += right;
    if (mouse.y < 6.0f) move += forward;
    if (mouse.y > window.y - 6.0f) move -= forward;
  }
  // Only the target moves here, unlike in shift_view, so the drawn view point eases after it.
  cam.tx += move.x * speed;
  cam.tz += move.y * speed;

  const float r = 1.8f * frame.dt * s.rotate_speed;
  if (bound_down(in, s, NamedAction::RotateLeft)) cam.yaw += r;
  if (bound_down(in, s, NamedAction::RotateRight)) cam.yaw -= r;
  if (bound_down(in, s, NamedAction::TiltUp)) cam.pitch += 0.6f * r;
  if (bound_down(in, s, NamedAction::TiltDown)) cam.pitch -= 0.6f * r;

  if (mouse_pressed(in, MouseButton::Middle)) {
    // The press's own time and point: two quick presses inside slow frames are
    // still a double click, and the turn starts where the button went down.
    const ButtonPress press = press_point(in, MouseButton::Middle);
    middle_press(cam, pointer, press.time);
    pointer.rotating = true;
    pointer.rotate_x = press.x;
    pointer.rotate_y = press.y;
  }
  // This runs on the press frame too, measuring from the press point to the mouse. On the release
  // frame the last movement is applied before the turn ends. A drag of 100 pixels at rotate_speed
  // 1 turns the yaw by 0.8 radians.
  if (pointer.rotating) {
    const float sign = s.invert_mouse ? -1.0f : 1.0f;
    cam.yaw -= (mouse.x - pointer.rotate_x) * 0.008f * s.rotate_speed * sign;
    cam.pitch += (mouse.y - pointer.rotate_y) * 0.005f * s.rotate_speed * sign;
    pointer.rotate_x = mouse.x;
    pointer.rotate_y = mouse.y;
    if (!mouse_down(in, MouseButton::Middle)) pointer.rotating = false;
  }
  cam.pitch = std::clamp(cam.pitch, CAM_MIN_PITCH, CAM_MAX_PITCH);

  if (!frame.over_ui && in.wheel_y != 0.0f) wheel_zoom(cam, in.wheel_y, s.zoom_speed, mouse, window);

  if (mouse_pressed(in, MouseButton::Right)) {
    const ButtonPress press = press_point(in, MouseButton::Right);
    pointer.right_pressed = true;
    pointer.right_moved = false;
    pointer.right_press_x = pointer.right_last_x = press.x;
    pointer.right_press_y = pointer.right_last_y = press.y;
  }
  if (pointer.right_pressed) {
    // A release inside this frame is measured where the button went up.
    const bool released = mouse_released(in, MouseButton::Right) || !mouse_down(in, MouseButton::Right);
    const ButtonPress up = release_point(in, MouseButton::Right);
    const glm::vec2 at = released ? glm::vec2{up.x, up.y} : mouse;
    // The horizontal and vertical distances are added, so 3 and 3 pixels make 6 and count as a
    // drag. Once set, right_moved stays set until the next press, so coming back to the start does
    // not make it a click.
    const float moved = std::abs(at.x - pointer.right_press_x) + std::abs(at.y - pointer.right_press_y);
    if (moved > RIGHT_DRAG_PIXELS) pointer.right_moved = true;
    if (pointer.right_moved) {
      const glm::vec2 from = ground_point(cam, {pointer.right_last_x, pointer.right_last_y}, window);
      const glm::vec2 to = ground_point(cam, at, window);
      cam.tx += from.x - to.x;
      cam.tz += from.y - to.y;
    }
    pointer.right_last_x = at.x;
    pointer.right_last_y = at.y;
    if (released) {
      const glm::vec2 press{pointer.right_press_x, pointer.right_press_y};
      // The click is reported where the button went down, not where it came up.
      if (!pointer.right_moved && !frame.over_ui) out.right_click = ground_point(cam, press, window);
      pointer.right_pressed = false;
    }
  }
  return out;
}

Cam sane_camera(const Cam& cam, const Cam& fallback) {
  const bool finite = std::isfinite(cam.tx) && std::isfinite(cam.tz) && std::isfinite(cam.yaw) &&
                      std::isfinite(cam.pitch) && std::isfinite(cam.zoom);
  // This has to come before the clamps, because clamping does not repair a NaN.
  if (!finite) return fallback;
  Cam out = cam;
  out.pitch = std::clamp(cam.pitch, CAM_MIN_PITCH, CAM_MAX_PITCH);
  out.zoom = std::clamp(cam.zoom, CAM_MIN_ZOOM, CAM_MAX_ZOOM);
  return out;
}

}  // namespace vt
