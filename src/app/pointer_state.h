#pragma once
// The main routine's record of the pointer across frames: the middle-button
// rotation and its double click, the right-button pan, the tap recogniser, the
// tile where a rectangle stroke started and the minimap drag.
#include <cstdint>
#include <optional>

namespace vt {

struct TapPoint {
  float x = 0.0f, y = 0.0f;
  double time = 0.0;
};

struct TapState {
  std::optional<TapPoint> last;
  std::optional<TapPoint> pending;
};

// The one finger on the screen: where and when it came down, and whether it has
// wandered too far to be a tap.
struct FingerDown {
  std::uint64_t id = 0;
  float x = 0.0f, y = 0.0f;
  double time = 0.0;
  bool moved = false;
};

// Two fingers held together: which they are and where the last frame saw them.
struct FingerPair {
  std::uint64_t a = 0, b = 0;
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
};

struct TileXYi {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const TileXYi&, const TileXYi&) = default;
};

struct PointerState {
  double last_middle_press = -1.0;  // -1 after a double click
  bool rotating = false;
  float rotate_x = 0.0f, rotate_y = 0.0f;
  bool right_pressed = false, right_moved = false;
  float right_press_x = 0.0f, right_press_y = 0.0f;
  float right_last_x = 0.0f, right_last_y = 0.0f;
  TapState tap;
  std::optional<TileXYi> press_tile;  // where a rectangle stroke started
  std::uint8_t gesture = 0;           // 0 idle, 1 one finger held, 2 several
  std::optional<FingerDown> finger;
  std::optional<FingerPair> pair;  // the two fingers that move, turn and zoom the view
  bool minimap_drag = false;
};

}  // namespace vt
