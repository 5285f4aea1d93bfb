// The tap recogniser and the one-finger taps it is fed with; the two-finger pinch
// and what it does to the camera.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "app/camera_controls.h"
#include "app/touch_input.h"
#include "platform/input.h"

namespace vt {
namespace {

TEST(AppTouchInput, TapRecogniser) {
  TapState s;
  // Doubles wanted: the first tap waits.
  EXPECT_TRUE(tap_gesture(s, {100.0f, 100.0f, 1.0}, true, 1.0f).empty());
  ASSERT_TRUE(s.pending);
  // A second tap 0.2 s later and 20 px away is a double tap; nothing else changes.
  auto out = tap_gesture(s, {112.0f, 116.0f, 1.2}, true, 1.0f);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].double_tap);
  EXPECT_FALSE(s.pending);
  EXPECT_EQ(s.last->x, 100.0f) << "the last tap stays the first";

  // Too far apart (31 px at factor 1, but within 30 x 2 at factor 2).
  tap_gesture(s, {0.0f, 0.0f, 2.0}, true, 1.0f);
  out = tap_gesture(s, {31.0f, 0.0f, 2.1}, true, 1.0f);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(out[0].double_tap) << "the pending tap leaves as a single tap";
  EXPECT_EQ(out[0].x, 0.0f);
  EXPECT_EQ(s.pending->x, 31.0f);
  EXPECT_TRUE(tap_gesture(s, {60.0f, 0.0f, 2.2}, true, 2.0f)[0].double_tap);

  // Too late: past 0.3 s is no double tap.
  tap_gesture(s, {0.0f, 0.0f, 3.0}, true, 1.0f);
  EXPECT_FALSE(tap_gesture(s, {0.0f, 0.0f, 3.31}, true, 1.0f)[0].double_tap);

  // The pending tap leaves after 0.35 s, or at once when doubles are no longer wanted.
  EXPECT_FALSE(flush_pending_tap(s, 3.6, true));
  EXPECT_TRUE(flush_pending_tap(s, 3.67, true));
  tap_gesture(s, {5.0f, 5.0f, 4.0}, true, 1.0f);
  EXPECT_TRUE(flush_pending_tap(s, 4.01, false));

  // Doubles not wanted: the pending tap and the new one both leave at once.
  tap_gesture(s, {5.0f, 5.0f, 5.0}, true, 1.0f);
  out = tap_gesture(s, {6.0f, 6.0f, 5.1}, false, 1.0f);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[1].double_tap);
  EXPECT_FALSE(s.pending);
  EXPECT_EQ(s.last->x, 6.0f);
}

TEST(AppTouchInput, OneFingerTapsAndDrags) {
  PointerState p;
  Input in;
  const auto frame = [&](std::vector<Touch> touches, double now) {
    in.touches = std::move(touches);
    return finger_taps(p, in, now);
  };
  EXPECT_TRUE(frame({{1, TouchPhase::Started, 50.0f, 50.0f}}, 0.0).empty());
  const auto taps = frame({{1, TouchPhase::Ended, 54.0f, 52.0f}}, 0.2);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].x, 54.0f);
  EXPECT_EQ(p.gesture, 0);

  frame({{2, TouchPhase::Started, 50.0f, 50.0f}}, 1.0);
  frame({{2, TouchPhase::Moved, 90.0f, 50.0f}}, 1.1);
  EXPECT_TRUE(frame({{2, TouchPhase::Ended, 50.0f, 50.0f}}, 1.2).empty()) << "a drag that came back is no tap";

  frame({{3, TouchPhase::Started, 50.0f, 50.0f}}, 2.0);
  EXPECT_TRUE(frame({{3, TouchPhase::Ended, 50.0f, 50.0f}}, 2.6).empty()) << "held too long";

  frame({{4, TouchPhase::Started, 50.0f, 50.0f}}, 3.0);
  frame({{4, TouchPhase::Stationary, 50.0f, 50.0f}, {5, TouchPhase::Started, 80.0f, 80.0f}}, 3.05);
  EXPECT_TRUE(frame({{4, TouchPhase::Ended, 50.0f, 50.0f}, {5, TouchPhase::Ended, 80.0f, 80.0f}}, 3.1).empty())
      << "two fingers make a gesture, not taps";
}

TEST(AppTouchInput, TwoFingersSpreadTurnAndMove) {
  PointerState p;
  Input in;
  const auto frame = [&](std::vector<Touch> touches) {
    in.touches = std::move(touches);
    return two_finger_gesture(p, in);
  };
  EXPECT_FALSE(frame({{1, TouchPhase::Started, 100.0f, 100.0f}}));
  EXPECT_FALSE(frame({{1, TouchPhase::Stationary, 100.0f, 100.0f}, {2, TouchPhase::Started, 200.0f, 100.0f}}))
      << "the second finger lands: nothing to compare yet";

  // Spread to twice the distance about the same centre.
  auto pinch = frame({{1, TouchPhase::Moved, 50.0f, 100.0f}, {2, TouchPhase::Moved, 250.0f, 100.0f}});
  ASSERT_TRUE(pinch);
  EXPECT_FLOAT_EQ(pinch->scale, 2.0f);
  EXPECT_FLOAT_EQ(pinch->rotation, 0.0f);
  EXPECT_FLOAT_EQ(pinch->x, 150.0f);
  EXPECT_FLOAT_EQ(pinch->old_x, 150.0f);

  // A quarter turn anticlockwise as the player sees it (screen y grows downwards).
  pinch = frame({{1, TouchPhase::Moved, 150.0f, 200.0f}, {2, TouchPhase::Moved, 150.0f, 0.0f}});
  ASSERT_TRUE(pinch);
  EXPECT_NEAR(pinch->rotation, -3.14159265f / 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(pinch->scale, 1.0f);

  // Both fingers slide: a move of the centre alone.
  pinch = frame({{1, TouchPhase::Moved, 170.0f, 230.0f}, {2, TouchPhase::Moved, 170.0f, 30.0f}});
  ASSERT_TRUE(pinch);
  EXPECT_FLOAT_EQ(pinch->x - pinch->old_x, 20.0f);
  EXPECT_FLOAT_EQ(pinch->y - pinch->old_y, 30.0f);
  EXPECT_FLOAT_EQ(pinch->scale, 1.0f);
  EXPECT_FLOAT_EQ(pinch->rotation, 0.0f);

  // A turn across the line's half-turn reads as the small turn it is.
  frame({{1, TouchPhase::Moved, 100.0f, 101.0f}, {2, TouchPhase::Moved, 0.0f, 100.0f}});
  pinch = frame({{1, TouchPhase::Moved, 100.0f, 99.0f}, {2, TouchPhase::Moved, 0.0f, 100.0f}});
  ASSERT_TRUE(pinch);
  EXPECT_LT(std::abs(pinch->rotation), 0.05f);

  EXPECT_FALSE(frame({{1, TouchPhase::Moved, 0.0f, 0.0f}, {2, TouchPhase::Moved, 9.0f, 9.0f},
                      {3, TouchPhase::Started, 5.0f, 5.0f}}))
      << "three fingers are no pinch";
  EXPECT_FALSE(p.pair);
}

// The camera follows the fingers: the ground under their old centre comes under
// the new one, the zoom follows the spread and the yaw the turn.
TEST(AppTouchInput, PinchMovesTurnsAndZoomsTheCamera) {
  const glm::vec2 window{1280.0f, 800.0f};
  const Cam start{.tx = 30.0f, .tz = 30.0f, .yaw = 0.785f, .pitch = 0.9f, .zoom = 20.0f,
                  .view_x = 30.0f, .view_z = 30.0f, .view_set = 1};
  struct Case {
    const char* what;
    Pinch pinch;
    float zoom;
  };
  const Case cases[] = {
      {"pan", {1.0f, 0.0f, 700.0f, 450.0f, 600.0f, 400.0f}, 20.0f},
      {"spread", {2.0f, 0.0f, 640.0f, 400.0f, 640.0f, 400.0f}, 10.0f},
      {"pinch past the far limit", {0.2f, 0.0f, 640.0f, 400.0f, 640.0f, 400.0f}, 45.0f},
      {"turn and move", {1.0f, 0.5f, 500.0f, 300.0f, 520.0f, 320.0f}, 20.0f},
      {"a vanishing spread", {0.0f, 0.0f, 640.0f, 400.0f, 640.0f, 400.0f}, 45.0f},
  };
  for (const Case& c : cases) {
    Cam cam = start;
    const glm::vec2 held = ground_point(cam, {c.pinch.old_x, c.pinch.old_y}, window);
    pinch_camera(cam, c.pinch, window);
    EXPECT_FLOAT_EQ(cam.zoom, c.zoom) << c.what;
    EXPECT_FLOAT_EQ(cam.yaw, start.yaw + c.pinch.rotation) << c.what;
    const glm::vec2 now = ground_point(cam, {c.pinch.x, c.pinch.y}, window);
    EXPECT_NEAR(now.x, held.x, 1e-3f) << c.what;
    EXPECT_NEAR(now.y, held.y, 1e-3f) << c.what;
  }

  // Fingers turning the view keep what lies under each finger there (the world
  // turns with them).
  Cam cam = start;
  const glm::vec2 a_before = ground_point(cam, {540.0f, 400.0f}, window);
  PointerState p;
  Input in;
  in.touches = {{1, TouchPhase::Started, 540.0f, 400.0f}, {2, TouchPhase::Started, 740.0f, 400.0f}};
  two_finger_gesture(p, in);
  const float c = 100.0f * std::cos(0.2f), s = 100.0f * std::sin(0.2f);
  in.touches = {{1, TouchPhase::Moved, 640.0f - c, 400.0f + s}, {2, TouchPhase::Moved, 640.0f + c, 400.0f - s}};
  const auto turn = two_finger_gesture(p, in);
  ASSERT_TRUE(turn);
  pinch_camera(cam, *turn, window);
  const glm::vec2 a_after = ground_point(cam, {640.0f - c, 400.0f + s}, window);
  EXPECT_LT(glm::length(a_after - a_before), 0.5f) << "the ground under a finger moved away from it";
}

}  // namespace
}  // namespace vt
