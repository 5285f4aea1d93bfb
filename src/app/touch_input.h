#pragma once
// Touch input in the shape the game needs: a short touch that stays in place is a
// tap, and the tap recogniser tells single taps from double taps (the hand slaps
// with a double tap) without holding back single taps when doubles are not wanted.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/pointer_state.h"

namespace vt {

struct Input;

inline constexpr double DOUBLE_TAP_SECONDS = 0.3, PENDING_TAP_SECONDS = 0.35;
inline constexpr float DOUBLE_TAP_PIXELS = 30.0f;  // times the UI pixel factor
// A touch longer or farther than this is a drag, not a tap (logical units, seconds).
inline constexpr float TAP_SLOP = 12.0f;
inline constexpr double TAP_SECONDS = 0.5;

struct TapEvent {
  bool double_tap = false;
  float x = 0.0f, y = 0.0f;  // logical window units
};

// One tap into the recogniser. `want_double`: the hand is selected and no page is
// open. `pixel_factor` widens the double-tap distance with the UI pixels.
std::vector<TapEvent> tap_gesture(TapState& state, TapPoint tap, bool want_double, float pixel_factor);

// The pending tap, once 0.35 s have passed since it or at once when double taps
// are no longer wanted.
std::optional<TapEvent> flush_pending_tap(TapState& state, double now, bool want_double);

// One frame's change of two fingers held together: they move, turn and zoom the
// view (a pinch). Centres are in logical window units.
struct Pinch {
  float scale = 1.0f;     // the fingers' distance now over their distance before
  float rotation = 0.0f;  // radians the line between them turned, clockwise as seen on screen
  float x = 0.0f, y = 0.0f;          // their centre now
  float old_x = 0.0f, old_y = 0.0f;  // their centre before
};

// The pinch of this frame while exactly two fingers are held: none in the frame the
// second finger lands (there is nothing to compare yet) and none with one finger or
// three.
std::optional<Pinch> two_finger_gesture(PointerState& pointer, const Input& in);

// The frame's raw touches to taps of one finger: a touch that ends within
// TAP_SECONDS of its start and TAP_SLOP of where it began. A second finger ends
// the finger's chance to tap (it is a gesture).
std::vector<TapPoint> finger_taps(PointerState& pointer, const Input& in, double now);

}  // namespace vt
