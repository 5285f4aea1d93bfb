#pragma once
// The settings page's options: which field each option id steps, how one step
// changes it and the text its row shows. The page draws from these tables; the
// dispatch steps through them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/settings.h"

namespace vt {

inline constexpr std::size_t OPTION_COUNT = 26;
inline constexpr std::size_t SETTING_TAB_COUNT = 6;  // five option tabs, then the keys tab

// The option ids of tabs 0 to 4 in display order.
inline constexpr std::array<std::uint8_t, OPTION_COUNT> SETTING_ROWS = {
    0, 1, 2, 25, 3, 24, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 21, 22, 23, 14, 15, 16, 17, 18, 19,
};
inline constexpr std::array<std::uint8_t, 5> SETTING_TAB_ROWS = {6, 5, 5, 4, 6};
inline constexpr std::array<std::uint8_t, 5> SETTING_TAB_START = {0, 6, 11, 16, 20};

inline constexpr std::array<std::string_view, SETTING_TAB_COUNT> SETTING_TABS = {
    "set.tab.sound", "set.tab.camera", "set.tab.graphics", "set.tab.game", "set.tab.debug", "set.tab.keys",
};

// Label key by option id.
inline constexpr std::array<std::string_view, OPTION_COUNT> SETTING_LABELS = {
    "set.language",          "set.volume",           "set.music",       "set.mute",
    "set.rotate_speed",      "set.pan_speed",        "set.zoom_speed",  "set.edge_scroll",
    "set.invert",            "set.outlines",         "set.wall_detail", "set.lights",
    "set.ui_scale",          "set.render_scale",     "set.debug_fps",   "set.debug_frame_time",
    "set.debug_ping",        "set.debug_trigger_zones", "set.debug_command_markers", "set.debug_path_lines",
    "set.game_speed",        "set.hints",            "set.events",      "set.touch_ui",
    "set.voice",             "set.track",
};

// Changes the option's field by one step in direction `dir` (-1 or +1).
void step_option(std::uint8_t option, Settings& settings, std::int32_t dir);

// The value text of an option's row; empty for the language row, which shows
// the language button instead.
std::string option_value_text(std::uint8_t option, const Settings& settings);

// The music the player can choose: "" (automatic), then the title, build, torture,
// temple and surface songs in table order.
std::vector<std::string_view> track_list();

// What the track row shows for a song name: the module title, or the song's name
// when the title is only the game's name; "val.track_auto" for no known song.
std::string track_display_name(std::string_view track);

// A module's title (the 20 bytes after its XM header id, Latin-1) with the game's
// name taken off the front; the song name when nothing else is left.
std::string module_display_title(std::span<const std::uint8_t> module, std::string_view song_name);

}  // namespace vt
