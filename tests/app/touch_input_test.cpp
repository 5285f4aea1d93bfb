// The tap recogniser and the one-finger taps it is fed with.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vt
