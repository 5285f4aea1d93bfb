#pragma once
// The user's configuration: language, sound, camera, graphics, interface, debug
// read-outs, the last choices of the new-game page and the key bindings. It is
// stored as compact JSON under the store key "vt.settings".
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct Settings {
  std::string language = "en";
  float volume = 0.7f;
  float music_volume = 0.6f;
  bool muted = false;
  bool voice = true;
  std::string music_track;  // empty: the game picks the music
  float rotate_speed = 1.0f;
  float pan_speed = 1.25f;
  float zoom_speed = 1.0f;
  bool edge_scroll = true;
  bool invert_mouse = false;
  bool outlines = true;
  std::uint8_t wall_detail = 2;
  std::uint8_t max_lights = 24;
  std::uint8_t ui_factor = 0;  // 0 automatic, else the fixed factor
  std::uint8_t render_scale = 1;
  std::uint16_t pixel_rows = 360;
  std::uint8_t touch_ui = 0;  // 0 automatic, 1 on, 2 off
  bool debug_fps = false;
  bool debug_frame_time = false;
  bool debug_ping = false;
  bool debug_trigger_zones = false;
  bool debug_command_markers = false;
  bool debug_path_lines = false;
  float game_speed = 1.0f;
  bool hints = true;
  std::uint8_t difficulty = 1;
  std::uint64_t map_w = 64;
  std::uint64_t match_size = 128;
  std::uint64_t map_h = 64;
  bool surface = false;
  bool events = true;
  // Bindable action name -> key name, ordered byte-wise by action.
  std::map<std::string, std::string, std::less<>> keys;

  bool operator==(const Settings&) const = default;
};

Settings default_settings();
Settings clone_settings(const Settings& settings);

// Compact JSON with every member, in declaration order.
std::string write_settings(const Settings& settings);

// Strict reader of the object or array form; any error rejects the whole text. A real
// setting beyond the range its consumer works with is brought into that range, so what
// this reads, write_settings writes back in a form it reads again; so are the map
// sides (map_w, map_h 64 to 256, match_size 80 to 256).
std::expected<Settings, std::string> read_settings(std::string_view text);

// Stores the settings under "vt.settings".
void save_settings(const Settings& settings);

// The settings at start-up: the stored record, or the defaults with the language
// from "vt.lang". `needs_language_pick` tells whether neither key had anything,
// so the player should be asked for a language.
struct StartupSettings {
  Settings settings;
  bool needs_language_pick = false;
};
StartupSettings load_startup_settings();

}  // namespace vt
