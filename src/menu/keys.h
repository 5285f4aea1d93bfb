#pragma once
// Key bindings, the read side: which key each bindable action has. The settings'
// `keys` map holds only the bindings the player changed (action name -> key name);
// every other action keeps its default. Key names are the window layer's own
// (platform/input.h); KEY_NAMES lists the keys that may be bound.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/research.h"
#include "platform/input.h"

namespace vt {

using KeyMap = std::map<std::string, std::string, std::less<>>;

inline constexpr std::uint16_t NO_KEY = 511;

enum class NamedAction : std::uint8_t {
  CamForward = 1, CamBack, CamLeft, CamRight, RotateLeft, RotateRight, TiltUp, TiltDown, Pause, Mute, VolumeUp,
  VolumeDown, Outlines, Help,
};
inline constexpr std::size_t NAMED_ACTION_COUNT = 14;

// A tool slot (the tool's id) or a named action.
struct BindAction {
  bool named = false;
  std::uint8_t n = 0;  // tool id 0..51, or the NamedAction number 1..14
  static constexpr BindAction tool_slot(std::size_t id) { return {false, static_cast<std::uint8_t>(id)}; }
  static constexpr BindAction action(NamedAction a) { return {true, static_cast<std::uint8_t>(a)}; }
  friend constexpr bool operator==(const BindAction&, const BindAction&) = default;
};

struct NamedActionRow {
  std::string_view name;  // the settings name; the label key is "key." + name
  Key default_key;
};
// Indexed by NamedAction number - 1.
inline constexpr std::array<NamedActionRow, NAMED_ACTION_COUNT> NAMED_ACTIONS = {{
    {"cam_forward", Key::W},
    {"cam_back", Key::S},
    {"cam_left", Key::A},
    {"cam_right", Key::D},
    {"rotate_left", Key::Q},
    {"rotate_right", Key::E},
    {"tilt_up", Key::R},
    {"tilt_down", Key::F},
    {"pause", Key::P},
    {"mute", Key::M},
    {"volume_up", Key::Equal},
    {"volume_down", Key::Minus},
    {"outlines", Key::G},
    {"help", Key::H},
}};

// The keys of tool slots 0..20; later slots have none.
inline constexpr std::array<Key, 21> DEFAULT_TOOL_KEYS = {
    Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6, Key::Digit7,
    Key::Digit8, Key::Digit9, Key::Digit0, Key::X,      Key::V,      Key::K,      Key::J,
    Key::B,      Key::C,      Key::T,      Key::U,      Key::Y,      Key::O,      Key::N,
};

// The 82 keys that can be bound, in their fixed order; each is known by the window
// layer's name for it.
inline constexpr std::array<Key, 82> KEY_NAMES = {
    Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I, Key::J, Key::K, Key::L, Key::M,
    Key::N, Key::O, Key::P, Key::Q, Key::R, Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z,
    Key::Digit0, Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6, Key::Digit7,
    Key::Digit8, Key::Digit9,
    Key::Space,
    Key::Minus, Key::Equal, Key::Comma, Key::Period, Key::Slash, Key::Semicolon, Key::Apostrophe,
    Key::LeftBracket, Key::RightBracket, Key::Backslash,
    Key::Tab, Key::Backspace, Key::Enter, Key::Insert, Key::Delete, Key::Home, Key::End, Key::PageUp, Key::PageDown,
    Key::F1, Key::F2, Key::F3, Key::F4, Key::F6, Key::F7, Key::F8, Key::F9, Key::F10,
    Key::Kp0, Key::Kp1, Key::Kp2, Key::Kp3, Key::Kp4, Key::Kp5, Key::Kp6, Key::Kp7, Key::Kp8, Key::Kp9,
    Key::KpAdd, Key::KpSubtract, Key::KpMultiply, Key::KpDivide,
    Key::LeftShift, Key::LeftControl, Key::LeftAlt,
};

// Tool slots 0..51, then the named actions 1..14.
std::vector<BindAction> bindable_actions();
// "tool" + the slot number, or the named action's settings name.
std::string bind_action_name(BindAction action);
// The bound key code, or the default when the map has no entry naming a bindable key.
std::uint16_t key_binding(const KeyMap& keys, BindAction action);
// "-" for no key, the key's name for a bindable key, "?" for any other code.
std::string_view key_name(std::uint16_t code);
// Every action back on its default key: an empty map names none, so each falls back.
inline void reset_key_bindings(KeyMap& keys) { keys.clear(); }
// Gives `action` the bindable key `code`. Another action holding that key takes the
// key `action` had, so the two swap. When `action` had no key (a tool slot past the
// defaults), the other action cannot be left keyless - the stored form has no "no
// key" - so it takes the first key of KEY_NAMES that no action holds; every key
// still does one thing.
void rebind_key(KeyMap& keys, BindAction action, std::uint16_t code);
// The name the player sees: the tool's label for a slot (its full name where another
// action shares the label), "key.<name>" for the rest.
std::string bind_action_label(BindAction action);

}  // namespace vt
