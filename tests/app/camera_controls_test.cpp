// The orbit camera under keys, edge, wheel and the middle and right buttons: what
// one frame of input does to it, and the right click it hands back.
#include <gtest/gtest.h>

#include <cmath>

#include "app/camera_controls.h"
#include "platform/input.h"
#include "storage/settings.h"

namespace vt {
namespace camera_controls_test {  // named: its helpers stay inside it in a batch

constexpr glm::vec2 WINDOW{1280.0f, 800.0f};

Cam start_cam() {
  return Cam{.tx = 30.0f, .tz = 30.0f, .yaw = 0.0f, .pitch = 0.9f, .zoom = 20.0f,
             .view_x = 30.0f, .view_z = 30.0f, .view_set = 1};
}

Input pointer_at(float x, float y) {
  Input in;
  in.width = WINDOW.x;
  in.height = WINDOW.y;
  in.mouse_x = x;
  in.mouse_y = y;
  return in;
}

void hold(Input& in, Key k) { in.keys_down[static_cast<std::size_t>(k)] = true; }

// One frame of 0.1 s: the settings' pan speed 1.25 at zoom 20 moves 2.5 tiles; the
// rotation speed 1 turns 0.18 rad. Yaw 0 looks towards -z, so forward is (0, -1)
// and right is (1, 0).
TEST(AppCameraControls, KeysEdgeAndWheelAndNothingUnderACover) {
  struct Case {
    const char* what;
    Input in;
    CameraFrame frame;
    float dx, dz, dyaw, dpitch, zoom;
  };
  const auto keys = [](std::initializer_list<Key> ks) {
    Input in = pointer_at(640.0f, 400.0f);
    for (Key k : ks) hold(in, k);
    return in;
  };
  const auto wheel = [](float notches) {
    Input in = pointer_at(640.0f, 400.0f);
    in.wheel_y = notches;
    return in;
  };
  const CameraFrame normal{.dt = 0.1f, .mouse_moved = true};
  const CameraFrame covered{.dt = 0.1f, .mouse_moved = true, .covered = true};
  const Case cases[] = {
      {"W forward", keys({Key::W}), normal, 0.0f, -2.5f, 0.0f, 0.0f, 20.0f},
      {"Down arrow back", keys({Key::Down}), normal, 0.0f, 2.5f, 0.0f, 0.0f, 20.0f},
      {"A left", keys({Key::A}), normal, -2.5f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"Right arrow right", keys({Key::Right}), normal, 2.5f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"pointer at the left edge", pointer_at(3.0f, 400.0f), normal, -2.5f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"pointer at the top edge", pointer_at(640.0f, 2.0f), normal, 0.0f, -2.5f, 0.0f, 0.0f, 20.0f},
      {"edge before the mouse ever moved", pointer_at(3.0f, 400.0f), {.dt = 0.1f}, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"pointer outside the window", pointer_at(-3.0f, 400.0f), normal, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"Q turns left", keys({Key::Q}), normal, 0.0f, 0.0f, 0.18f, 0.0f, 20.0f},
      {"E turns right", keys({Key::E}), normal, 0.0f, 0.0f, -0.18f, 0.0f, 20.0f},
      {"R tilts up", keys({Key::R}), normal, 0.0f, 0.0f, 0.0f, 0.108f, 20.0f},
      {"F tilts down", keys({Key::F}), normal, 0.0f, 0.0f, 0.0f, -0.108f, 20.0f},
      {"wheel up zooms in", wheel(1.0f), normal, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f * 0.88f},
      {"wheel down zooms out", wheel(-1.0f), normal, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f / 0.88f},
      {"wheel over the HUD", wheel(1.0f), {.dt = 0.1f, .over_ui = true}, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"keys under a page or overlay", keys({Key::W, Key::Q, Key::R}), covered, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"edge under a page or overlay", pointer_at(3.0f, 400.0f), covered, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f},
      {"wheel under a page or overlay", wheel(1.0f), covered, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f},
  };
  const Settings settings;
  for (const Case& c : cases) {
    Cam cam = start_cam();
    PointerState pointer;
    control_camera(cam, pointer, c.in, settings, c.frame);
    if (c.in.wheel_y == 0.0f) {  // the wheel moves the target to keep the point under the pointer
      EXPECT_NEAR(cam.tx - 30.0f, c.dx, 1e-4f) << c.what;
      EXPECT_NEAR(cam.tz - 30.0f, c.dz, 1e-4f) << c.what;
    }
    EXPECT_NEAR(cam.yaw, c.dyaw, 1e-5f) << c.what;
    EXPECT_NEAR(cam.pitch - 0.9f, c.dpitch, 1e-5f) << c.what;
    EXPECT_FLOAT_EQ(cam.zoom, c.zoom) << c.what;
  }

  // At the far limit the wheel out changes nothing, the target included.
  Cam far = start_cam();
  far.zoom = CAM_MAX_ZOOM;
  PointerState pointer;
  control_camera(far, pointer, wheel(-1.0f), settings, normal);
  EXPECT_EQ(far.zoom, CAM_MAX_ZOOM);
  EXPECT_EQ(far.tx, 30.0f);
  EXPECT_EQ(far.tz, 30.0f);
}

// A right click is taken at the press point; up to 5 pixels of wandering is still a
// click, more is a pan. At a low frame rate the press and the release share a frame.
TEST(AppCameraControls, RightClickWithinFivePixelsAndPanBeyond) {
  const Settings settings;
  struct Case {
    const char* what;
    glm::vec2 up;
    bool one_frame;
    bool over_ui;
    bool click;
  };
  const Case cases[] = {
      {"no movement", {500.0f, 300.0f}, false, false, true},
      {"exactly 5 pixels", {503.0f, 302.0f}, false, false, true},
      {"6 pixels pans", {503.0f, 303.0f}, false, false, false},
      {"press and release in one slow frame", {501.0f, 300.0f}, true, false, true},
      {"one slow frame that dragged", {560.0f, 300.0f}, true, false, false},
      {"released over the HUD", {500.0f, 300.0f}, false, true, false},
  };
  for (const Case& c : cases) {
    Cam cam = start_cam();
    PointerState pointer;
    const glm::vec2 aimed = ground_point(cam, {500.0f, 300.0f}, WINDOW);
    // The pointer has already gone on by the time a slow frame reads it.
    Input in = pointer_at(c.one_frame ? 900.0f : 500.0f, 300.0f);
    in.mouse_pressed[2] = true;
    in.mouse_press[2] = ButtonPress{500.0f, 300.0f, 1.0};
    in.mouse_down[2] = !c.one_frame;
    if (c.one_frame) {
      in.mouse_released[2] = true;
      in.mouse_release[2] = ButtonPress{c.up.x, c.up.y, 1.1};
    }
    CameraResult out = control_camera(cam, pointer, in, settings, {.dt = 0.3f, .over_ui = c.over_ui});
    if (!c.one_frame) {
      EXPECT_FALSE(out.right_click) << c.what;
      in = pointer_at(c.up.x, c.up.y);
      in.mouse_released[2] = true;
      out = control_camera(cam, pointer, in, settings, {.dt = 0.3f, .over_ui = c.over_ui});
    }
    EXPECT_EQ(out.right_click.has_value(), c.click) << c.what;
    EXPECT_FALSE(pointer.right_pressed) << c.what;
    if (out.right_click) {
      EXPECT_NEAR(out.right_click->x, aimed.x, 1e-4f) << c.what;
      EXPECT_NEAR(out.right_click->y, aimed.y, 1e-4f) << c.what;
    } else if (!c.over_ui) {
      EXPECT_NE(cam.tx, 30.0f) << c.what << ": a drag pans";
    }
  }
}

// The middle button's double click is timed by the presses themselves: two quick
// presses a slow frame apart still reset the view, a third does not.
TEST(AppCameraControls, MiddleDoubleClickByThePressTimes) {
  const Settings settings;
  Cam cam = start_cam();
  PointerState pointer;
  const auto press = [&](double pressed_at, double frame_time) {
    Input in = pointer_at(400.0f, 300.0f);
    in.time = frame_time;
    in.mouse_pressed[1] = in.mouse_released[1] = true;
    in.mouse_press[1] = ButtonPress{400.0f, 300.0f, pressed_at};
    control_camera(cam, pointer, in, settings, {.dt = 0.1f, .time = frame_time});
  };
  press(1.00, 1.20);
  cam.yaw = 2.0f;
  press(1.30, 1.70);  // the frames are 0.5 s apart, the presses 0.3 s
  EXPECT_FLOAT_EQ(cam.yaw, CAM_RESET_YAW);
  EXPECT_FLOAT_EQ(cam.pitch, CAM_RESET_PITCH);
  cam.yaw = 2.0f;
  press(1.40, 1.90);
  EXPECT_FLOAT_EQ(cam.yaw, 2.0f) << "the third press starts afresh";
}

}  // namespace camera_controls_test
}  // namespace vt
