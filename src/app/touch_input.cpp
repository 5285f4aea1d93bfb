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
    if (state.pending) out.push_back(single(*state.pending));
    out.push_back(single(tap));
    state.pending.reset();
    state.last = tap;
    return out;
  }
  if (state.pending) {
    const TapPoint& p = *state.pending;
    const float reach = DOUBLE_TAP_PIXELS * pixel_factor;
    if (tap.time - p.time < DOUBLE_TAP_SECONDS && std::hypot(tap.x - p.x, tap.y - p.y) <= reach) {
      state.pending.reset();
      out.push_back(TapEvent{true, tap.x, tap.y});
      return out;
    }
    out.push_back(single(p));
  }
  state.pending = tap;
  state.last = tap;
  return out;
}

std::optional<TapEvent> flush_pending_tap(TapState& state, double now, bool want_double) {
  if (!state.pending || (want_double && now - state.pending->time < PENDING_TAP_SECONDS)) return std::nullopt;
  const TapEvent tap = single(*state.pending);
  state.pending.reset();
  return tap;
}

std::vector<TapPoint> finger_taps(PointerState& pointer, const Input& in, double now) {
  std::vector<TapPoint> taps;
  std::size_t held = 0;
  for (const Touch& t : in.touches)
    if (t.phase != TouchPhase::Ended) ++held;
  if (held > 1) {
    pointer.gesture = 2;
    pointer.finger.reset();
  }
  for (const Touch& t : in.touches) {
    if (t.phase == TouchPhase::Started && held == 1 && pointer.gesture == 0) {
      pointer.finger = FingerDown{t.id, t.x, t.y, now};
      pointer.gesture = 1;
    }
    if (!pointer.finger || pointer.finger->id != t.id) continue;
    if (std::abs(t.x - pointer.finger->x) + std::abs(t.y - pointer.finger->y) > TAP_SLOP) pointer.finger->moved = true;
    if (t.phase == TouchPhase::Ended) {
      if (!pointer.finger->moved && now - pointer.finger->time <= TAP_SECONDS) taps.push_back({t.x, t.y, now});
      pointer.finger.reset();
    }
  }
  if (held == 0) {
    pointer.gesture = 0;
    pointer.finger.reset();
  }
  return taps;
}

}  // namespace vt
