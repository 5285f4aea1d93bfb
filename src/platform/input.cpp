/*
 * Folds SDL events into an Input snapshot and translates keys between SDL codes, Key numbers and
 * names. For a new frame begin_input_frame drops what belonged to the last one, then
 * apply_sdl_event adds events one at a time in arrival order, because the result of one event
 * depends on the state left by those before it. event_waits_for_next_frame changes nothing itself:
 * the caller has to ask it before applying a press and hold the event back when it answers true.
 * Names and SDL codes outside the letters and digits come from one table, so both translations
 * stay in step.
 */
#include "platform/input_sdl.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "platform/os.h"

namespace vt {

namespace {

struct KeyRow {
  Key key;
  std::string_view name;
  SDL_Keycode sym;
};

// Letters and digits are added by rule in key_rows(); this lists the rest.
constexpr KeyRow OTHER_KEYS[] = {
    {Key::Space, "Space", SDLK_SPACE},
    {Key::Apostrophe, "'", SDLK_QUOTE},
    {Key::Comma, ",", SDLK_COMMA},
    {Key::Minus, "-", SDLK_MINUS},
    {Key::Period, ".", SDLK_PERIOD},
    {Key::Slash, "/", SDLK_SLASH},
    {Key::Semicolon, ";", SDLK_SEMICOLON},
    {Key::Equal, "=", SDLK_EQUALS},
    {Key::LeftBracket, "[", SDLK_LEFTBRACKET},
    {Key::Backslash, "\\", SDLK_BACKSLASH},
    {Key::RightBracket, "]", SDLK_RIGHTBRACKET},
    {Key::GraveAccent, "`", SDLK_BACKQUOTE},
    {Key::Escape, "Escape", SDLK_ESCAPE},
    {Key::Enter, "Enter", SDLK_RETURN},
    {Key::Tab, "Tab", SDLK_TAB},
    {Key::Backspace, "Backspace", SDLK_BACKSPACE},
    {Key::Insert, "Insert", SDLK_INSERT},
    {Key::Delete, "Delete", SDLK_DELETE},
    {Key::Right, "Right", SDLK_RIGHT},
    {Key::Left, "Left", SDLK_LEFT},
    {Key::Down, "Down", SDLK_DOWN},
    {Key::Up, "Up", SDLK_UP},
    {Key::PageUp, "PageUp", SDLK_PAGEUP},
    {Key::PageDown, "PageDown", SDLK_PAGEDOWN},
    {Key::Home, "Home", SDLK_HOME},
    {Key::End, "End", SDLK_END},
    {Key::CapsLock, "CapsLock", SDLK_CAPSLOCK},
    {Key::ScrollLock, "ScrollLock", SDLK_SCROLLLOCK},
    {Key::NumLock, "NumLock", SDLK_NUMLOCKCLEAR},
    {Key::PrintScreen, "PrintScreen", SDLK_PRINTSCREEN},
    {Key::Pause, "Pause", SDLK_PAUSE},
    {Key::F1, "F1", SDLK_F1},
    {Key::F2, "F2", SDLK_F2},
    {Key::F3, "F3", SDLK_F3},
    {Key::F4, "F4", SDLK_F4},
    {Key::F5, "F5", SDLK_F5},
    {Key::F6, "F6", SDLK_F6},
    {Key::F7, "F7", SDLK_F7},
    {Key::F8, "F8", SDLK_F8},
    {Key::F9, "F9", SDLK_F9},
    {Key::F10, "F10", SDLK_F10},
    {Key::F11, "F11", SDLK_F11},
    {Key::F12, "F12", SDLK_F12},
    {Key::Kp0, "Num0", SDLK_KP_0},
    {Key::Kp1, "Num1", SDLK_KP_1},
    {Key::Kp2, "Num2", SDLK_KP_2},
    {Key::Kp3, "Num3", SDLK_KP_3},
    {Key::Kp4, "Num4", SDLK_KP_4},
    {Key::Kp5, "Num5", SDLK_KP_5},
    {Key::Kp6, "Num6", SDLK_KP_6},
    {Key::Kp7, "Num7", SDLK_KP_7},
    {Key::Kp8, "Num8", SDLK_KP_8},
    {Key::Kp9, "Num9", SDLK_KP_9},
    {Key::KpDecimal, "Num.", SDLK_KP_PERIOD},
    {Key::KpDivide, "Num/", SDLK_KP_DIVIDE},
    {Key::KpMultiply, "Num*", SDLK_KP_MULTIPLY},
    {Key::KpSubtract, "Num-", SDLK_KP_MINUS},
    {Key::KpAdd, "Num+", SDLK_KP_PLUS},
    {Key::KpEnter, "NumEnter", SDLK_KP_ENTER},
    {Key::KpEqual, "Num=", SDLK_KP_EQUALS},
    {Key::LeftShift, "Shift", SDLK_LSHIFT},
    {Key::LeftControl, "Ctrl", SDLK_LCTRL},
    {Key::LeftAlt, "Alt", SDLK_LALT},
    {Key::LeftSuper, "Super", SDLK_LGUI},
    {Key::RightShift, "RightShift", SDLK_RSHIFT},
    {Key::RightControl, "RightCtrl", SDLK_RCTRL},
    {Key::RightAlt, "RightAlt", SDLK_RALT},
    {Key::RightSuper, "RightSuper", SDLK_RGUI},
    {Key::Menu, "Menu", SDLK_APPLICATION},
};

constexpr std::string_view LETTER_NAMES[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::string_view DIGIT_NAMES[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Names indexed by key code, built once.
const std::array<std::string_view, KEY_CODE_COUNT>& names_by_code() {
  // The static is filled on the first call and shared afterwards. Its views point at string
  // literals, so names handed out stay valid. Codes without a key, 511 among them, keep an empty
  // name.
  static const auto table = [] {
    std::array<std::string_view, KEY_CODE_COUNT> t{};
    for (int i = 0; i < 26; ++i) t[static_cast<std::size_t>(Key::A) + i] = LETTER_NAMES[i];
    for (int i = 0; i < 10; ++i) t[static_cast<std::size_t>(Key::Digit0) + i] = DIGIT_NAMES[i];
    for (const KeyRow& row : OTHER_KEYS) t[static_cast<std::size_t>(row.key)] = row.name;
    return t;
  }();
  return table;
}

// Files dropped on the window are read whole; anything beyond this is refused
// rather than allocated (no file the game opens comes near it).
constexpr std::uintmax_t MAX_DROPPED_FILE_BYTES = 256u << 20;

// Fills either bytes or error, with path set in both cases. When the size can't be found, the read
// is still tried, so that the error text comes from os::read_file. A file of exactly 256 MiB is
// accepted.
DroppedFile read_dropped_file(const char* path) {
  DroppedFile file;
  file.path = path;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > MAX_DROPPED_FILE_BYTES) {
    file.error = "file too large";
    return file;
  }
  auto bytes = os::read_file(file.path);
  if (bytes)
    file.bytes = std::move(*bytes);
  else
    file.error = bytes.error();
  return file;
}

// The result indexes the per-button arrays of Input, so it must stay below MOUSE_BUTTON_COUNT.
// Further buttons give -1, which callers must test before indexing.
int mouse_index(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return static_cast<int>(MouseButton::Left);
    case SDL_BUTTON_MIDDLE: return static_cast<int>(MouseButton::Middle);
    case SDL_BUTTON_RIGHT: return static_cast<int>(MouseButton::Right);
    default: return -1;
  }
}

Touch* find_touch(Input& in, std::uint64_t id) {
  for (Touch& t : in.touches)
    if (t.id == id && t.phase != TouchPhase::Ended) return &t;
  return nullptr;
}

}  // namespace

std::string_view key_name(Key key) {
  auto code = static_cast<std::size_t>(key);
  return code < KEY_CODE_COUNT ? names_by_code()[code] : std::string_view{};
}

Key key_from_name(std::string_view name) {
  // Unused codes hold empty names in the table, so an empty name would otherwise match the first
  // gap, code 0.
  if (name.empty()) return Key::Unknown;
  const auto& table = names_by_code();
  for (std::size_t code = 0; code < KEY_CODE_COUNT; ++code)
    if (table[code] == name) return static_cast<Key>(code);
  return Key::Unknown;
}

Key key_from_sdl(SDL_Keycode sym) {
  // Letters and digits run without gaps in both numberings, so the distance from the first one
  // carries over: SDLK_c is 2 past SDLK_a and gives 65 + 2 = 67, Key::C.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (sym - SDLK_0));
  for (const KeyRow& row : OTHER_KEYS)
    if (row.sym == sym) return row.key;
  return Key::Unknown;
}

void begin_input_frame(Input& in) {
  in.keys_pressed.reset();
  in.keys_repeated.reset();
  in.keys_released.reset();
  in.text.clear();
  for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) {
    in.mouse_pressed[b] = in.mouse_released[b] = false;
    in.mouse_press[b].reset();
    in.mouse_release[b].reset();
  }
  in.wheel_x = in.wheel_y = 0.0f;
  in.dropped.clear();
  // Ended touches must go before the phases are reset; the other way round they would turn
  // Stationary and stay in the list with no finger behind them. A finger that sends no event this
  // frame is left Stationary.
  std::erase_if(in.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : in.touches) t.phase = TouchPhase::Stationary;
}

// For down, up, down of one button within a frame, the second down gives true, as both flags are
// set by then. A release never waits here, nor does a press made up from a touch, which
// apply_sdl_event ignores anyway.
bool event_waits_for_next_frame(const Input& in, const SDL_Event& e) {
  if (e.type != SDL_MOUSEBUTTONDOWN || e.button.which == SDL_TOUCH_MOUSEID) return false;
  const int b = mouse_index(e.button.button);
  return b >= 0 && in.mouse_pressed[b] && in.mouse_released[b];
}

void apply_sdl_event(Input& in, const SDL_Event& e, std::optional<double> at) {
  switch (e.type) {
    // begin_input_frame doesn't clear quit, so the request outlasts the frame it arrived in.
    case SDL_QUIT: in.quit = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) in.quit = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key = key_from_sdl(e.key.keysym.sym);
      // Keys without a code would otherwise all share bit 511 and look like one key.
      if (key == Key::Unknown) break;
      auto code = static_cast<std::size_t>(key);
      if (e.type == SDL_KEYDOWN) {
        // A held key sends further key-down events with repeat set: the first one marks both
        // pressed and repeated, later ones only repeated.
        in.keys_repeated.set(code);
        if (!e.key.repeat) in.keys_pressed.set(code);
        in.keys_down.set(code);
      } else {
        // keys_pressed is left alone, so a tap shorter than a frame still shows as pressed and
        // released although keys_down is already clear.
        in.keys_down.reset(code);
        in.keys_released.set(code);
      }
      break;
    }
    // Appended, as one frame can bring several text events.
    case SDL_TEXTINPUT: in.text += e.text.text; break;
    case SDL_MOUSEMOTION:
      // The mouse SDL makes up from touches would take the game out of touch mode
      // and act on every tap twice; the touches themselves are read below.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.mouse_x = static_cast<float>(e.motion.x);
      in.mouse_y = static_cast<float>(e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = mouse_index(e.button.button);
      // This test has to come before the arrays are indexed with b.
      if (b < 0 || e.button.which == SDL_TOUCH_MOUSEID) break;
      in.mouse_x = static_cast<float>(e.button.x);
      in.mouse_y = static_cast<float>(e.button.y);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      in.mouse_down[b] = down;
      (down ? in.mouse_pressed : in.mouse_released)[b] = true;
      // The event's own time: the frame may have begun well before the press.
      const double age =
          static_cast<double>(static_cast<std::int64_t>(SDL_GetTicks()) - static_cast<std::int64_t>(e.button.timestamp)) /
          1000.0;
      // Ticks are milliseconds. With in.time at 5.0, ticks at 5000 and an event stamped 4980, the
      // age is 0.02 and the press is dated 4.98. The signed casts let a stamp ahead of the clock
      // give a negative age, which counts as 0, and the outer limit keeps the time from going
      // below 0.
      const double time = at ? *at : std::max(in.time - std::max(age, 0.0), 0.0);
      // The keys as they stand at this event, not at the frame's end: the events are
      // applied in the order they came.
      (down ? in.mouse_press : in.mouse_release)[b] = ButtonPress{in.mouse_x, in.mouse_y, time, shift_down(in)};
      break;
    }
    case SDL_MOUSEWHEEL: {
      // SDL reports reversed values when the system flips scrolling; the sign undoes that. Events
      // add up, so fractions of a notch aren't lost.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      in.wheel_x += e.wheel.preciseX * flip;
      in.wheel_y += e.wheel.preciseY * flip;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touch positions as fractions of the window.
      auto id = static_cast<std::uint64_t>(e.tfinger.fingerId);
      // In a window 800 units wide, x = 0.25 becomes 200, so in.width and in.height must be
      // current before touch events are applied.
      float x = e.tfinger.x * in.width, y = e.tfinger.y * in.height;
      Touch* t = find_touch(in, id);
      // An id with no live entry starts one, whatever the event type. A touch that starts and then
      // moves in the same frame stays Started, so the start isn't hidden; one that also lifts
      // shows only as Ended.
      if (!t) {
        in.touches.push_back({id, TouchPhase::Started, x, y});
        t = &in.touches.back();
      } else if (t->phase != TouchPhase::Started) {
        t->phase = TouchPhase::Moved;
      }
      t->x = x;
      t->y = y;
      if (e.type == SDL_FINGERUP) t->phase = TouchPhase::Ended;
      break;
    }
    case SDL_DROPFILE:
      if (e.drop.file) {
        // DroppedFile copies the path into its own string, so SDL's buffer, which the receiver has
        // to free, can be released right after.
        in.dropped.push_back(read_dropped_file(e.drop.file));
        SDL_free(e.drop.file);
      }
      break;
    default: break;
  }
}

}  // namespace vt
