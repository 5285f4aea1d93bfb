#pragma once
// The input of one frame: a snapshot the window layer fills before the frame
// function runs. Positions are in logical window units (window pixels divided
// by the display's scale factor).
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Key codes are stable 16-bit numbers (they are stored in key bindings by name,
// never by number, but the numbers must not collide). 511 means no key.
enum class Key : std::uint16_t {
  Space = 32, Apostrophe = 39, Comma = 44, Minus = 45, Period = 46, Slash = 47,
  Digit0 = 48, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Semicolon = 59, Equal = 61,
  A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftBracket = 91, Backslash = 92, RightBracket = 93, GraveAccent = 96,
  Escape = 256, Enter, Tab, Backspace, Insert, Delete, Right, Left, Down, Up, PageUp, PageDown, Home, End,
  CapsLock = 280, ScrollLock, NumLock, PrintScreen, Pause,
  F1 = 290, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Kp0 = 320, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
  KpDecimal = 330, KpDivide, KpMultiply, KpSubtract, KpAdd, KpEnter, KpEqual,
  LeftShift = 340, LeftControl, LeftAlt, LeftSuper, RightShift, RightControl, RightAlt, RightSuper, Menu,
  Unknown = 511,
};
inline constexpr std::size_t KEY_CODE_COUNT = 512;

// The name of a key for binding and display: "A", "0", "Space", "-", "Enter",
// "F1", "Num0", "Num+", "Shift" (left), "RightShift", "Up" ...; "" for Unknown.
std::string_view key_name(Key key);
// The key of a name given by key_name (exact match); Unknown when none.
Key key_from_name(std::string_view name);

enum class MouseButton : std::uint8_t { Left, Middle, Right };
inline constexpr int MOUSE_BUTTON_COUNT = 3;

enum class TouchPhase : std::uint8_t { Started, Moved, Stationary, Ended };

struct Touch {
  std::uint64_t id = 0;
  TouchPhase phase = TouchPhase::Started;
  float x = 0.0f, y = 0.0f;  // logical units
};

// A file dropped on the window. When it could not be read, `error` says why and
// `bytes` is empty.
struct DroppedFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

// Where and when a mouse button went down or up (logical units, the window clock),
// and whether a Shift key was held at that moment: a Shift let go later in the same
// frame, or a click held over to the next frame, still counts as held.
struct ButtonPress {
  float x = 0.0f, y = 0.0f;
  double time = 0.0;
  bool shift = false;
};

struct Input {
  std::bitset<KEY_CODE_COUNT> keys_down;
  std::bitset<KEY_CODE_COUNT> keys_pressed;   // went down this frame (not repeats)
  std::bitset<KEY_CODE_COUNT> keys_repeated;  // went down or auto-repeated this frame
  std::bitset<KEY_CODE_COUNT> keys_released;
  std::string text;  // characters typed this frame, UTF-8

  bool mouse_down[MOUSE_BUTTON_COUNT] = {};
  bool mouse_pressed[MOUSE_BUTTON_COUNT] = {};
  bool mouse_released[MOUSE_BUTTON_COUNT] = {};
  float mouse_x = 0.0f, mouse_y = 0.0f;
  // This frame's press of each button, none when it did not go down. A slow frame
  // can hold a press and its release: the click still belongs where and when the
  // button went down, not where the pointer is at the end of the frame.
  std::optional<ButtonPress> mouse_press[MOUSE_BUTTON_COUNT];
  std::optional<ButtonPress> mouse_release[MOUSE_BUTTON_COUNT];  // the same for going up
  float wheel_x = 0.0f, wheel_y = 0.0f;  // notches this frame; y > 0 away from the user

  std::vector<Touch> touches;  // active touches, plus those that ended this frame

  float width = 1.0f, height = 1.0f;  // window size, logical units
  int pixel_width = 1, pixel_height = 1;  // drawing surface, physical pixels
  float dpi_scale = 1.0f;                 // physical pixels per logical unit

  std::vector<DroppedFile> dropped;

  double frame_time = 0.0;  // seconds since the previous frame (0 on the first)
  double time = 0.0;        // seconds since the window opened, monotonic
  bool quit = false;        // the window was closed
};

inline bool key_down(const Input& in, Key k) { return in.keys_down[static_cast<std::size_t>(k)]; }
inline bool key_pressed(const Input& in, Key k) { return in.keys_pressed[static_cast<std::size_t>(k)]; }
inline bool key_released(const Input& in, Key k) { return in.keys_released[static_cast<std::size_t>(k)]; }
inline bool mouse_down(const Input& in, MouseButton b) { return in.mouse_down[static_cast<int>(b)]; }
inline bool mouse_pressed(const Input& in, MouseButton b) { return in.mouse_pressed[static_cast<int>(b)]; }
inline bool mouse_released(const Input& in, MouseButton b) { return in.mouse_released[static_cast<int>(b)]; }
inline bool shift_down(const Input& in) { return key_down(in, Key::LeftShift) || key_down(in, Key::RightShift); }
// Where this frame's press of b happened: its recorded point, time and Shift, else
// (an input made without one) the pointer and keys now at the frame's time.
inline ButtonPress press_point(const Input& in, MouseButton b) {
  const std::optional<ButtonPress>& p = in.mouse_press[static_cast<int>(b)];
  return p ? *p : ButtonPress{in.mouse_x, in.mouse_y, in.time, shift_down(in)};
}
// Where this frame's release of b happened, else the pointer now.
inline ButtonPress release_point(const Input& in, MouseButton b) {
  const std::optional<ButtonPress>& p = in.mouse_release[static_cast<int>(b)];
  return p ? *p : ButtonPress{in.mouse_x, in.mouse_y, in.time, shift_down(in)};
}

// Clears the per-frame parts (presses, releases, text, wheel, drops, ended touches)
// and keeps what lasts (keys and buttons held, pointer, active touches, sizes).
void begin_input_frame(Input& in);

// The snapshot of the current frame, filled by poll_frame (window.h).
const Input& input();

}  // namespace vt
