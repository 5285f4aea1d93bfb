#include "storage/settings.h"

#include <cmath>

#include "json/json.h"
#include "storage/store.h"

namespace vt {

namespace {

// Settings floats must be numbers: unlike the world record, a null is no value here.
bool read_strict_f32(json::Reader& r, float& out) {
  if (r.peek() == 'n') return r.invalid_type("f32");
  return json::read_json(r, out);
}

// A setting that is not a finite number has no JSON form; it is written as null,
// which the reader then rejects, so the defaults come back.
void write_f32_or_null(json::Writer& w, std::string_view key, float value) {
  w.key(key);
  if (std::isfinite(value)) {
    w.f32_value(value);
  } else {
    w.null_value();
  }
}

bool read_json(json::Reader& r, Settings& s) {
  return json::read_record(
      r, "Settings",
      {
          json::defaulted("language", s.language),
          json::defaulted<read_strict_f32>("volume", s.volume),
          json::defaulted<read_strict_f32>("music_volume", s.music_volume),
          json::defaulted("muted", s.muted),
          json::defaulted("voice", s.voice),
          json::defaulted("music_track", s.music_track),
          json::defaulted<read_strict_f32>("rotate_speed", s.rotate_speed),
          json::defaulted<read_strict_f32>("pan_speed", s.pan_speed),
          json::defaulted<read_strict_f32>("zoom_speed", s.zoom_speed),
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
          json::defaulted<read_strict_f32>("game_speed", s.game_speed),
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
