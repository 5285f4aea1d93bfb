/*
 * Turns raw touches into taps and two-finger pinches, with PointerState and TapState carried
 * between frames. finger_taps recognises short, still touches; tap_gesture sorts taps into single
 * and double, holding one back while a partner may follow; flush_pending_tap releases a held tap
 * that stayed alone. two_finger_gesture compares the current pair of fingers with the pair stored
 * on the frame before.
 */
#include "app/touch_input.h"

#include <cmath>

#include "platform/input.h"

namespace vt {

namespace {

TapEvent single(const TapPoint& p) { return TapEvent{false, p.x, p.y}; }

}  // namespace

std::vector<TapEvent> tap_gesture(TapState& state, TapPoint tap, bool want_double, float pixel_factor) {
  std::vector<TapEvent> out;
  if (!want_double) {
    // A tap held back while doubles were wanted goes out first, so taps keep their order.
    if (state.pending) out.push_back(single(*state.pending));
    out.push_back(single(tap));
    state.pending.reset();
    state.last = tap;
    return out;
  }
  if (state.pending) {
    const TapPoint& p = *state.pending;
    const float reach = DOUBLE_TAP_PIXELS * pixel_factor;
    // With a pixel factor of 2 the reach is 60, so a second tap 0.2 s later and 50 units away
    // makes a double, reported at the second position.
    if (tap.time - p.time < DOUBLE_TAP_SECONDS && std::hypot(tap.x - p.x, tap.y - p.y) <= reach) {
      state.pending.reset();
      out.push_back(TapEvent{true, tap.x, tap.y});
      return out;
    }
    // Too late or too far to pair: the old tap becomes a single and the new one waits in its
    // place.
    out.push_back(single(p));
  }
  state.pending = tap;
  state.last = tap;
  return out;
}

std::optional<TapEvent> flush_pending_tap(TapState& state, double now, bool want_double) {
  // The 0.35 s wait outlasts the 0.3 s double-tap window, so a tap is not released while it could
  // still pair.
  if (!state.pending || (want_double && now - state.pending->time < PENDING_TAP_SECONDS)) return std::nullopt;
  const TapEvent tap = single(*state.pending);
  state.pending.reset();
  return tap;
}

std::optional<Pinch> two_finger_gesture(PointerState& pointer, const Input& in) {
  std::vector<const Touch*> held;
  for (const Touch& t : in.touches)
    if (t.phase != TouchPhase::Ended) held.push_back(&t);
  if (held.size() != 2) {
    pointer.pair.reset();
    return std::nullopt;
  }
  const Touch& a = *held[0];
  const Touch& b = *held[1];
  const std::optional<FingerPair> last = pointer.pair;
  // Stored before the comparison, so a new pair yields nothing now but serves as the next frame's
  // reference.
  pointer.pair = FingerPair{a.id, b.id, a.x, a.y, b.x, b.y};
  if (!last || last->a != a.id || last->b != b.id) return std::nullopt;
  const float old_dx = last->bx - last->ax, old_dy = last->by - last->ay;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float old_len = std::hypot(old_dx, old_dy), len = std::hypot(dx, dy);
  Pinch p;
  p.scale = old_len > 0.0f ? len / old_len : 1.0f;
  // Angles on the screen, whose y grows downwards: a turn the player sees as
  // clockwise is positive, the way the yaw has to grow for the ground to turn with
  // the fingers. The difference is folded into -pi .. pi, so a line crossing the
  // horizontal does not read as a whole turn.
  float turn = std::atan2(dy, dx) - std::atan2(old_dy, old_dx);
  constexpr float PI = 3.14159265f;
  // For example, a line going from 3.1 to -3.1 radians gives -6.2, which folds to about 0.08.
  if (turn > PI) turn -= 2.0f * PI;
  if (turn < -PI) turn += 2.0f * PI;
  p.rotation = old_len > 0.0f && len > 0.0f ? turn : 0.0f;
  p.x = (a.x + b.x) * 0.5f;
  p.y = (a.y + b.y) * 0.5f;
  p.old_x = (last->ax + last->bx) * 0.5f;
  p.old_y = (last->ay + last->by) * 0.5f;
  return p;
}

std::vector<TapPoint> finger_taps(PointerState& pointer, const Input& in, double now) {
  std::vector<TapPoint> taps;
  std::size_t held = 0;
  for (const Touch& t : in.touches)
    if (t.phase != TouchPhase::Ended) ++held;
  if (held > 1) {
    // Stays 2 until every finger is lifted, so the finger left over from a pinch cannot start a
    // tap.
    pointer.gesture = 2;
    pointer.finger.reset();
  }
  for (const Touch& t : in.touches) {
    if (t.phase == TouchPhase::Started && held == 1 && pointer.gesture == 0) {
      pointer.finger = FingerDown{t.id, t.x, t.y, now};
      pointer.gesture = 1;
    }
    if (!pointer.finger || pointer.finger->id != t.id) continue;
    // Sums both axes, so 7 across and 6 down is 13 and exceeds the slop; moving back does not
    // clear the mark.
    if (std::abs(t.x - pointer.finger->x) + std::abs(t.y - pointer.finger->y) > TAP_SLOP) pointer.finger->moved = true;
    if (t.phase == TouchPhase::Ended) {
      if (!pointer.finger->moved && now - pointer.finger->time <= TAP_SECONDS) taps.push_back({t.x, t.y, now});
      pointer.finger.reset();
    }
  }
  // Must follow the loop: a lifted finger no longer counts as held, yet its tap still needs the
  // stored start.
  if (held == 0) {
    pointer.gesture = 0;
    pointer.finger.reset();
  }
  return taps;
}

}  // namespace vt
