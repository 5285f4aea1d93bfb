/*
 * Maps an option id to the settings field it changes and to the text of its value. Both
 * step_option and option_value_text first ask toggle_field for a flag to flip or print, and reach
 * their own switch only when it returns null, so an on/off option needs a single case there.
 * Speeds and volumes stop at their bounds, while list choices wrap round. The music track is
 * stored as a song name and shown under the title read from its module.
 */
#include "menu/setting_options.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "i18n/i18n.h"
#include "ui/ui_values.h"
#include "xm/songs.h"

namespace vt {

namespace {

// Volumes and speeds live on whole hundredths: a stored 0.333 steps to 0.43, and
// the bounds hold whatever was stored.
float stepped_hundredths(float value, std::int32_t dir, float step, int lo, int hi) {
  // Rounding to an integer before the clamp keeps float error from piling up over many steps. For
  // example 0.95 stepped up by 0.1 gives 105, is held at 100 and is stored as 1.0.
  const int h = sat_cast<int>(std::round((value + static_cast<float>(dir) * step) * 100.0f));
  return static_cast<float>(std::clamp(h, lo, hi)) / 100.0f;
}

// One step through a fixed list; a value not in it stands at `unlisted`.
template <typename T, std::size_t N>
T stepped_choice(T value, const std::array<T, N>& list, std::size_t unlisted, std::int32_t dir) {
  const auto it = std::ranges::find(list, value);
  // With 360 as the `unlisted` position, a stored 300 pixel rows steps up to 480 and down to 270.
  const auto pos = static_cast<std::int64_t>(it != list.end() ? static_cast<std::size_t>(it - list.begin()) : unlisted);
  const auto n = static_cast<std::int64_t>(N);
  // The remainder of a negative number is negative in C++, so n is added and the remainder taken
  // again: from position 0 of 3, a step of -1 gives -1, then 2, the last entry.
  return list[static_cast<std::size_t>(((pos + dir) % n + n) % n)];
}

// n must not be 0, since it is the divisor. The language case returns early on an empty list, and
// the track list holds at least its "" entry.
std::size_t wrapped(std::size_t pos, std::int32_t dir, std::size_t n) {
  const auto size = static_cast<std::int64_t>(n);
  return static_cast<std::size_t>(((static_cast<std::int64_t>(pos) + dir) % size + size) % size);
}

// The flag an on/off option toggles, or none; S is Settings or const Settings.
template <typename S>
auto toggle_field(std::uint8_t option, S& s) -> decltype(&s.muted) {
  // The return type follows S: a const Settings yields a const bool pointer, so the drawing side
  // can read a flag but not flip it.
  switch (option) {
    case 3: return &s.muted;
    case 7: return &s.edge_scroll;
    case 8: return &s.invert_mouse;
    case 9: return &s.outlines;
    case 14: return &s.debug_fps;
    case 15: return &s.debug_frame_time;
    case 16: return &s.debug_ping;
    case 17: return &s.debug_trigger_zones;
    case 18: return &s.debug_command_markers;
    case 19: return &s.debug_path_lines;
    case 21: return &s.hints;
    case 22: return &s.events;
    case 24: return &s.voice;
    default: return nullptr;
  }
}

std::string on_off(bool on) { return tr(on ? "val.on" : "val.off"); }

// Rounds to the nearest whole percent, so a stored 0.666 reads 67%.
std::string percent(float value) { return std::to_string(sat_cast<int>(std::round(value * 100.0f))) + "%"; }

// Latin-1 bytes as UTF-8.
std::string latin1_text(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    // A zero byte ends the text, so the padding behind a short title is not copied.
    if (b == 0) break;
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // A byte from 0x80 up becomes two: the top two bits go into the lead byte, the low six into
      // the next. 0xE9 becomes 0xC3 0xA9.
      text.push_back(static_cast<char>(0xC0 | (b >> 6)));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(space);
  // For blank text the search gives npos, and substr from there would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::vector<std::string_view> track_list() {
  // The automatic entry comes first because step_option falls back to position 0 for a stored
  // track that is not in the list.
  std::vector<std::string_view> list{""};
  for (const SongEntry& song : SONGS) {
    switch (song.category) {
      case MusicCategory::title:
      case MusicCategory::build:
      case MusicCategory::mood_torture:
      case MusicCategory::mood_temple:
      case MusicCategory::surface: list.push_back(song.name); break;
      default: break;
    }
  }
  return list;
}

std::string module_display_title(std::span<const std::uint8_t> module, std::string_view song_name) {
  constexpr std::size_t title_at = 17, title_len = 20;
  // The length is cut to what the module holds: 17 bytes or fewer give an empty title, 30 bytes
  // give 13 characters.
  const std::span<const std::uint8_t> bytes =
      module.size() > title_at ? module.subspan(title_at, std::min(title_len, module.size() - title_at))
                               : std::span<const std::uint8_t>{};
  const std::string full = latin1_text(bytes);
  // The game's name goes from the front before the right end is trimmed, so a
  // title of nothing but "Vellorinthas - " loses it whole.
  std::string_view title = full;
  // On blank text the search gives npos; the min turns that into removing everything, as
  // remove_prefix must not go past the end.
  title.remove_prefix(std::min(title.size(), title.find_first_not_of(" \t\r\n\f\v")));
  constexpr std::string_view game = "Vellorinthas - ";
  while (title.starts_with(game)) title = trimmed(title.substr(game.size()));
  title = trimmed(title);
  return title.empty() ? std::string(song_name) : std::string(title);
}

std::string track_display_name(std::string_view track) {
  if (!track.empty()) {
    for (std::size_t i = 0; i < SONGS.size(); ++i)
      if (SONGS[i].name == track) return module_display_title(song_module(i), SONGS[i].name);
  }
  return tr("val.track_auto");
}

void step_option(std::uint8_t option, Settings& s, std::int32_t dir) {
  // A flag has two states, so either direction flips it.
  if (bool* flag = toggle_field(option, s)) {
    *flag = !*flag;
    return;
  }
  switch (option) {
    case 0: {
      const std::vector<LanguageEntry> list = language_list();
      if (list.empty()) return;
      // A stored language missing from the list counts as the first entry, and the step goes on
      // from there.
      const std::size_t pos = language_list_position(list, s.language).value_or(0);
      s.language = list[wrapped(pos, dir, list.size())].code;
      return;
    }
    case 1: s.volume = stepped_hundredths(s.volume, dir, 0.1f, 0, 100); return;
    case 2: s.music_volume = stepped_hundredths(s.music_volume, dir, 0.1f, 0, 100); return;
    // The speeds run from 0.25 to 2.5 and stop at both ends; a step up from 2.4 gives 2.5.
    case 4: s.rotate_speed = stepped_hundredths(s.rotate_speed, dir, 0.25f, 25, 250); return;
    case 5: s.pan_speed = stepped_hundredths(s.pan_speed, dir, 0.25f, 25, 250); return;
    case 6: s.zoom_speed = stepped_hundredths(s.zoom_speed, dir, 0.25f, 25, 250); return;
    case 10: s.wall_detail = stepped_choice<std::uint8_t, 3>(s.wall_detail, {1, 2, 3}, 0, dir); return;
    case 11: s.max_lights = stepped_choice<std::uint8_t, 3>(s.max_lights, {8, 16, 24}, 0, dir); return;
    case 12: s.ui_factor = stepped_choice<std::uint8_t, 4>(s.ui_factor, {0, 2, 3, 4}, 0, dir); return;
    case 13: s.pixel_rows = stepped_choice<std::uint16_t, 3>(s.pixel_rows, {270, 360, 480}, 1, dir); return;
    // Any speed other than exactly 2 goes to 2, whatever the direction.
    case 20: s.game_speed = s.game_speed == 2.0f ? 1.0f : 2.0f; return;
    case 23: s.touch_ui = stepped_choice<std::uint8_t, 3>(s.touch_ui, {0, 1, 2}, 0, dir); return;
    case 25: {
      const std::vector<std::string_view> list = track_list();
      const auto it = std::ranges::find(list, std::string_view(s.music_track));
      const std::size_t pos = it != list.end() ? static_cast<std::size_t>(it - list.begin()) : 0;
      s.music_track = std::string(list[wrapped(pos, dir, list.size())]);
      return;
    }
    default: return;
  }
}

std::string option_value_text(std::uint8_t option, const Settings& s) {
  if (const bool* flag = toggle_field(option, s)) return on_off(*flag);
  switch (option) {
    case 1: return percent(s.volume);
    case 2: return percent(s.music_volume);
    case 4: return percent(s.rotate_speed);
    case 5: return percent(s.pan_speed);
    case 6: return percent(s.zoom_speed);
    case 10: return tr(s.wall_detail == 1 ? "val.low" : s.wall_detail == 3 ? "val.high" : "val.medium");
    case 11: return std::to_string(s.max_lights);
    // A larger factor draws a larger interface, so 4 reads "large".
    case 12:
      switch (s.ui_factor) {
        case 2: return tr("val.small");
        case 3: return tr("val.medium");
        case 4: return tr("val.large");
        default: return tr("val.auto_plain");
      }
    case 13: return tr_args("set.pixel_rows_val", {std::to_string(s.pixel_rows)});
    case 20: return std::to_string(sat_cast<int>(s.game_speed)) + "x";
    case 23:
      if (s.touch_ui == 1) return tr("val.on");
      if (s.touch_ui == 2) return tr("val.off");
      // In the automatic setting the row also shows whether touch mode is on at present.
      return tr_args("val.auto_state", {on_off(TOUCH_MODE)});
    case 25: return track_display_name(s.music_track);
    default: return {};
  }
}

}  // namespace vt
