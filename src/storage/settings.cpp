#include "storage/settings.h"

#include <algorithm>
#include <cmath>

#include "json/json.h"
#include "storage/store.h"

namespace vt {

namespace {

// A setting that is not a finite number has no JSON form; it is written as null,
// which the reader then rejects, so the defaults come back. The reader never gives
// such a value (see REAL_RANGES), so only a record broken in memory gets here.
void write_f32_or_null(json::Writer& w, std::string_view key, float value) {
  w.key(key);
  if (std::isfinite(value)) {
    w.f32_value(value);
  } else {
    w.null_value();
  }
}

// The range each real setting's consumer works with. A real setting may be any JSON
// number (only null is refused), and numbers reach far beyond these ranges: 1e39 reads
// as an infinity, which has no JSON form to be saved in. A value read outside its range
// is therefore brought to the nearer end, so one unusable setting can never make the
// next start refuse the saved record and lose every other setting with it. The ranges
// are wider than the settings page offers; hand-edited values inside them stay.
struct RealRange {
  float Settings::*field;
  float lo, hi;
};
// Speed factors past this turn or move the camera further in a frame than it can show,
// and ask for more game time per frame than the step loop takes.
constexpr float MAX_SPEED_FACTOR = 10.0f;
constexpr RealRange REAL_RANGES[] = {
    {&Settings::volume, 0.0f, 1.0f},  // a gain: silent to full
    {&Settings::music_volume, 0.0f, 1.0f},
    {&Settings::rotate_speed, 0.0f, MAX_SPEED_FACTOR},
    {&Settings::pan_speed, 0.0f, MAX_SPEED_FACTOR},
    {&Settings::zoom_speed, 0.0f, MAX_SPEED_FACTOR},
    {&Settings::game_speed, 0.0f, MAX_SPEED_FACTOR},
};

// The map sides of a free game and of a room's match, as the new-game and lobby pages
// step them. A stored value outside is brought to the nearer end for the same reason
// as the reals, and because a new game builds its map from it: a side of 10^12 would
// ask for that many tiles.
struct SideRange {
  std::uint64_t Settings::*field;
  std::uint64_t lo, hi;
};
constexpr SideRange SIDE_RANGES[] = {
    {&Settings::map_w, 64, 256},
    {&Settings::map_h, 64, 256},
    {&Settings::match_size, 80, 256},
};

// The reader gives no NaN (null is refused, and numbers saturate to infinities).
void keep_values_in_range(Settings& s) {
  for (const RealRange& range : REAL_RANGES) s.*range.field = std::clamp(s.*range.field, range.lo, range.hi);
  for (const SideRange& range : SIDE_RANGES) s.*range.field = std::clamp(s.*range.field, range.lo, range.hi);
}

bool read_json(json::Reader& r, Settings& s) {
  return json::read_record(
      r, "Settings",
      {
          json::defaulted("language", s.language),
          json::defaulted<json::read_f32_saturating>("volume", s.volume),
          json::defaulted<json::read_f32_saturating>("music_volume", s.music_volume),
          json::defaulted("muted", s.muted),
          json::defaulted("voice", s.voice),
          json::defaulted("music_track", s.music_track),
          json::defaulted<json::read_f32_saturating>("rotate_speed", s.rotate_speed),
          json::defaulted<json::read_f32_saturating>("pan_speed", s.pan_speed),
          json::defaulted<json::read_f32_saturating>("zoom_speed", s.zoom_speed),
          json::defaulted("edge_scroll", s.edge_scroll),
          json::defaulted("invert_mouse", s.invert_mouse),
          json::defaulted("outlines", s.outlines),
          json::defaulted("wall_detail", s.wall_detail),
          json::defaulted("max_lights", s.max_lights),
          json::defaulted("ui_factor", s.ui_factor),
          json::defaulted("render_scale", s.render_scale),
          json::defaulted("pixel_rows", s.pixel_rows),
          json::defaulted("touch_ui", s.touch_ui),
          json::defaulted("debug_fps", s.debug_fps),
          json::defaulted("debug_frame_time", s.debug_frame_time),
          json::defaulted("debug_ping", s.debug_ping),
          json::defaulted("debug_trigger_zones", s.debug_trigger_zones),
          json::defaulted("debug_command_markers", s.debug_command_markers),
          json::defaulted("debug_path_lines", s.debug_path_lines),
          json::defaulted<json::read_f32_saturating>("game_speed", s.game_speed),
          json::defaulted("hints", s.hints),
          json::defaulted("difficulty", s.difficulty),
          json::defaulted("map_w", s.map_w),
          json::defaulted("match_size", s.match_size),
          json::defaulted("map_h", s.map_h),
          json::defaulted("surface", s.surface),
          json::defaulted("events", s.events),
          json::defaulted("keys", s.keys),
      });
}

}  // namespace

Settings default_settings() { return Settings{}; }

Settings clone_settings(const Settings& settings) { return settings; }

std::string write_settings(const Settings& s) {
  json::Writer w;
  w.begin_object();
  w.field("language", s.language);
  write_f32_or_null(w, "volume", s.volume);
  write_f32_or_null(w, "music_volume", s.music_volume);
  w.field("muted", s.muted);
  w.field("voice", s.voice);
  w.field("music_track", s.music_track);
  write_f32_or_null(w, "rotate_speed", s.rotate_speed);
  write_f32_or_null(w, "pan_speed", s.pan_speed);
  write_f32_or_null(w, "zoom_speed", s.zoom_speed);
  w.field("edge_scroll", s.edge_scroll);
  w.field("invert_mouse", s.invert_mouse);
  w.field("outlines", s.outlines);
  w.field("wall_detail", s.wall_detail);
  w.field("max_lights", s.max_lights);
  w.field("ui_factor", s.ui_factor);
  w.field("render_scale", s.render_scale);
  w.field("pixel_rows", s.pixel_rows);
  w.field("touch_ui", s.touch_ui);
  w.field("debug_fps", s.debug_fps);
  w.field("debug_frame_time", s.debug_frame_time);
  w.field("debug_ping", s.debug_ping);
  w.field("debug_trigger_zones", s.debug_trigger_zones);
  w.field("debug_command_markers", s.debug_command_markers);
  w.field("debug_path_lines", s.debug_path_lines);
  write_f32_or_null(w, "game_speed", s.game_speed);
  w.field("hints", s.hints);
  w.field("difficulty", s.difficulty);
  w.field("map_w", s.map_w);
  w.field("match_size", s.match_size);
  w.field("map_h", s.map_h);
  w.field("surface", s.surface);
  w.field("events", s.events);
  w.field("keys", s.keys);
  w.end_object();
  return w.take();
}

std::expected<Settings, std::string> read_settings(std::string_view text) {
  json::Reader r(text, json::Input::Bytes);
  Settings s = default_settings();
  if (!read_json(r, s) || !r.finish()) return std::unexpected(r.error_text());
  keep_values_in_range(s);
  return s;
}

void save_settings(const Settings& settings) { store_set(STORE_KEY_SETTINGS, write_settings(settings)); }

StartupSettings load_startup_settings() {
  if (std::optional<std::string> stored = store_get(STORE_KEY_SETTINGS)) {
    if (auto read = read_settings(*stored)) return {std::move(*read), false};
  }
  StartupSettings result{default_settings(), false};
  // A bare language code left by an installer or an older build; never written here.
  if (std::optional<std::string> lang = store_get(STORE_KEY_LANG)) {
    result.settings.language = std::move(*lang);
  } else {
    result.needs_language_pick = true;
  }
  return result;
}

}  // namespace vt
