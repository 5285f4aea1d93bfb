#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/ambience_sounds.h"
#include "app/app_commands.h"
#include "app/apply_settings.h"
#include "app/briefing_voice.h"
#include "app/camera_controls.h"
#include "app/game_input.h"
#include "app/match_end.h"
#include "app/mission_start.h"
#include "app/music_mood.h"
#include "app/online_frame.h"
#include "app/pointer_input.h"
#include "app/profile_step.h"
#include "app/progress_store.h"
#include "app/render_frame.h"
#include "app/save_files.h"
#include "app/snowfall.h"
#include "app/speaker_once.h"
#include "app/window_icon.h"
#include "app/world_step.h"
#include "audio/output.h"
#include "audio/state.h"
#include "campaign/demo.h"
#include "game/commands.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "menu/menu_dispatch.h"
#include "economy/free_game.h"
#include "platform/input.h"
#include "platform/os.h"
#include "platform/window.h"
#include "render3d/chunk_cache.h"
#include "render3d/season.h"
#include "render3d/unit_smoothing.h"
#include "script/mscript.h"
#include "storage/file_dialog.h"
#include "storage/store.h"
#include "ui/hud_button.h"
#include "ui/hud_message_log.h"
#include "ui/hud_tools.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"
#include "xm/songs.h"

namespace vt {

namespace {

WindowConfig window_config(const AppOptions& options) {
  WindowConfig config;
  config.title = "Vellorinthas";
  config.width = options.width;
  config.height = options.height;
  config.high_dpi = true;
  config.resizable = true;
  config.samples = 1;
  for (int size : {16, 32, 64}) config.icons.push_back(paint_window_icon(size));
  config.batch_vertices = 40000;
  config.batch_indices = 60000;
  config.hidden = options.hidden;
  return config;
}

// A dialog that could not be shown at all points the player to dropping the file
// instead; a chosen file that could not be read says why.
void take_files(AppState& app, const Input& in) {
  if (const auto error = take_file_dialog_error()) set_status(app, tr_args("save.err_read", {*error}));
  take_frame_files(app, take_file_dialog_result(), in.dropped);
  if (take_file_dialog_unavailable()) set_status(app, tr("save.no_dialog"));
}

void play_frame_sounds(AppState& app) {
  std::vector<SoundEvent> events = std::move(app.game.sounds);
  app.game.sounds.clear();
  for (const SoundPlay& p : due_sounds(events, app.camera, app.time, app.sound_last_played))
    play_sfx(p.id, p.volume, p.pan);
}

// The title music plays on exactly the pages that keep the profile tracker still:
// the title menu and the pages reached from it.
void play_music_mood(AppState& app) {
  const MusicFrame frame{.menu = page_stops_tracker(app.menu.page), .fixed = fixed_track(app.settings.music_track),
                         .requested = requested_music(), .current = app.music_category};
  const std::uint8_t mood = frame.menu ? 0 : music_mood(app.game, app.camera.view_x, app.camera.view_z);
  if (const auto pick = choose_music(frame, mood, app.music_counters)) {
    play_music(pick->song, pick->fade);
    app.music_category = pick->category;
  }
}

constexpr std::string_view SPOKEN_PREFIXES[] = {"hint.", "msg.wave_warn"};
constexpr std::string_view SPOKEN_KEYS[] = {
    "msg.brawl", "msg.alarm", "msg.trap_made", "msg.researched", "msg.rune_chest", "msg.altar_gift",
    "msg.payday_soon", "msg.mission_won", "msg.spring_taken", "msg.mission_start", "msg.revenant_rises",
    "msg.altar_blessing", "msg.creature_freed",
};

bool spoken(std::string_view key) {
  return std::ranges::any_of(SPOKEN_PREFIXES, [&](std::string_view p) { return key.starts_with(p); }) ||
         std::ranges::find(SPOKEN_KEYS, key) != std::end(SPOKEN_KEYS);
}

void take_messages(AppState& app) {
  for (Message& m : app.game.messages) {
    name_speaker_once(m.key, m.args);
    std::string said = app.settings.voice && spoken(m.key) ? tr_args(m.key, m.args) : std::string();
    // A repeat refreshes its line and is not spoken again.
    if (!add_to_feed(app.hud, FeedEntry{std::move(m.key), std::move(m.args), app.time}) && !said.empty())
      queue_babble(app.babble_queue, said, app.time, 12);
  }
  app.game.messages.clear();
  const float volume = app.settings.muted ? 0.0f : std::max(app.settings.volume, 0.0f) * 0.75f;
  for (const Blip& b : take_due_blips(app.babble_queue, app.time)) play_sfx(b.id, volume, 0.0f);
}

void measure_time(AppState& app, const Input& in) {
  const auto dt = static_cast<float>(in.frame_time);
  app.time = in.time;
  const float ms = dt * 1000.0f, fps = 1.0f / std::max(dt, 0.001f);
  app.fps_avg = app.fps_avg > 0.0f ? app.fps_avg + (fps - app.fps_avg) * 0.08f : fps;
  app.ms_avg = app.ms_avg > 0.0f ? app.ms_avg + (ms - app.ms_avg) * 0.08f : ms;
  app.frame_ms[app.frame_ms_index] = ms;
  app.frame_ms_index = (app.frame_ms_index + 1) % app.frame_ms.size();
}

}  // namespace

std::uint32_t next_demo_seed(std::uint32_t seed) { return (seed * 1103515245u + 12345u) | 1u; }

std::uint32_t clock_seed(std::int64_t unix_ms) { return static_cast<std::uint32_t>(unix_ms) | 1u; }

NewWorld new_free_game(const Settings& settings, std::uint32_t seed) {
  NewWorld w;
  w.game = new_skirmish(settings, seed);
  w.camera = opening_cam(w.game.map);
  return w;
}

NewWorld title_world(std::uint32_t seed) {
  DemoWorld demo = demo_world(seed);
  const DemoView& v = demo.view;
  Cam cam{.tx = v.target_x, .tz = v.target_z, .yaw = v.yaw, .pitch = v.pitch, .zoom = v.zoom,
          .view_x = v.target_x, .view_z = v.target_z, .view_set = 1};
  return {std::move(demo.game), cam};
}

void replace_world(AppState& app, NewWorld world) {
  app.game = std::move(world.game);
  app.camera = sane_camera(world.camera, opening_cam(app.game.map));
  reset_match_records(app);  // a loaded or continued game is booked afresh
  profile_world_replaced(app.profile_tracker);  // a later save's counters are not this world's growth
  // A match starts with the Hand in the player's grip: a tool left chosen in the
  // match before (Attack, Dig...) would answer the first click on the new map, which
  // the player meant for the Hand; a stroke started there belongs to the old map.
  app.hud.selected_tool = TOOL_LIST[HAND_TOOL];
  app.input.press_tile.reset();
  app.autosave_fast = app.autosave_slow = 0.0f;
  app.hud.feed.clear();
  close_match_panels(app.hud);
  app.menu.running_mission.reset();
  copy_settings_into_world(app);
  invalidate_chunks(app.render_cache.chunks);
}

std::optional<std::vector<std::uint8_t>> chosen_file(std::optional<std::vector<std::uint8_t>> picked,
                                                     std::span<const DroppedFile> dropped) {
  const auto last = std::ranges::find_if(dropped.rbegin(), dropped.rend(),
                                         [](const DroppedFile& f) { return !f.bytes.empty(); });
  if (last != dropped.rend()) return last->bytes;
  return picked;
}

void take_frame_files(AppState& app, std::optional<std::vector<std::uint8_t>> picked,
                      std::span<const DroppedFile> dropped) {
  // A drop that could not be read says why, as a file that does not load does; a
  // file taken after it replaces the text with its own outcome.
  for (const DroppedFile& f : dropped)
    if (f.bytes.empty() && !f.error.empty()) set_status(app, tr_args("save.err_read", {f.error}));
  const std::optional<std::vector<std::uint8_t>> file = chosen_file(std::move(picked), dropped);
  if (file) take_picked_file(app, {reinterpret_cast<const char*>(file->data()), file->size()});
}

float frame_dt(double frame_time) { return std::min(static_cast<float>(frame_time), 0.1f); }

void app_frame(AppState& app, const Input& in) {
  top_up_audio();
  measure_time(app, in);
  show_pending_text(app);
  const float dt = frame_dt(in.frame_time);
  ++app.frames;

  if (!in.touches.empty()) app.touch_seen = true;
  if (mouse_pressed(in, MouseButton::Left) || mouse_pressed(in, MouseButton::Right)) app.touch_seen = false;
  TOUCH_MODE = app.settings.touch_ui == 1 ? true : app.settings.touch_ui == 2 ? false : app.touch_seen;
  PIXEL_ROWS = pixel_rows_for(ui_window(), app.render_cache.pixel_rows, app.settings.ui_factor);
  if (in.mouse_x != 0.0f || in.mouse_y != 0.0f) app.mouse_moved = true;

  // The open editor replaces the whole game frame; a test play runs the game frame.
  if (app.editor && !app.test_play) {
    editor_frame(app, in, dt, app.time);
    end_ui_pass();
    return;
  }

  take_files(app, in);
  cloud_frame(app);

  app.settings_view = app.settings;
  if (key_capture_input(app, in)) {
    // The page only waits for a key: it is drawn and nothing behind it runs, so
    // neither the world nor its sounds go on while the player chooses.
    commit_changed_settings(app);
    render_frame(app, {in.mouse_x, in.mouse_y}, TOUCH_MODE, app.time);
    end_ui_pass();
    return;
  }
  // The click that closes the language picker or the help overlay is theirs alone:
  // the menu button under it must not be pressed in the same frame.
  const bool overlay_up = app.lang_pick || app.hud.hidden;
  overlay_scroll(app, in);
  touch_frame(app, in);
  game_keys(app, in);
  pointer_frame(app, in, dt);
  menu_input(app, in, overlay_up);  // after the HUD's clicks, so a click that closes a page stays the page's

  // A mission script's Camera statement moves the view before this frame's update.
  if (const auto to = take_script_camera(app.game)) {
    app.camera.tx = to->first;
    app.camera.tz = to->second;
  }
  const auto w = static_cast<float>(MAP_SIZE.w), h = static_cast<float>(MAP_SIZE.h);
  app.camera.tx = std::clamp(app.camera.tx, 0.0f, w);
  app.camera.tz = std::clamp(app.camera.tz, 0.0f, h);
  app.camera.view_x = std::clamp(app.camera.view_x, 0.0f, w);
  app.camera.view_z = std::clamp(app.camera.view_z, 0.0f, h);
  // A mission script's Camera statement moves the camera once.
  if (app.game.script && app.game.script->camera_to) {
    std::tie(app.camera.tx, app.camera.tz) = *app.game.script->camera_to;
    app.game.script->camera_to.reset();
  }
  ease_cam_view(app.camera, dt);

  commit_changed_settings(app);

  // The demo battle behind the title menu keeps running; every menu page pauses a
  // local game.
  const bool covered = app.menu.page.has_value() || app.lang_pick || app.hud.hidden;
  step_world(app, dt, covered);
  if (dt > 0.0f) ease_unit_positions(app.game.ents, dt);
  let_snow_fall(app.game, app.camera, current_season(), snow_rng());
  lobby_frame(app);
  book_match_end(app);  // also while a page covers the game: the end is booked when it happens
  set_end_screen_fields(app);

  play_frame_sounds(app);
  if (app.game.state == STATE_PLAYING)
    for (const SoundPlay& p : due_ambience(app.game, app.camera.view_x, app.camera.view_z, app.time, app.ambience))
      play_sfx(p.id, p.volume, p.pan);
  play_music_mood(app);
  profile_frame(app, dt);
  briefing_voice(app);
  take_messages(app);

  render_frame(app, {in.mouse_x, in.mouse_y}, TOUCH_MODE, app.time);
  end_ui_pass();
}

void set_up_state(AppState& app, const AppOptions& options) {
  app.sound_last_played.fill(-1.0);
  app.music_counters.clear();
  app.music_category = 255;
  if (const auto text = store_get("vt.session")) app.cloud.session = read_session(*text);
  load_stored_profile(app);
  apply_stored_settings(app);
  app.continue_available = store_get("vt.autosave").has_value();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count();
  app.demo_seed = options.seed.value_or(clock_seed(ms));
  replace_world(app, title_world(app.demo_seed));
  // The campaign map shows what earlier runs won, and the next mission starts with
  // the creatures they carried.
  app.menu.progress = load_campaign_progress();
  // The lobby opens on the co-op campaign chosen last, the league included.
  if (const auto source = store_get(STORE_KEY_COOP_SOURCE)) restore_coop_source(app.menu, *source);
  app.settings_view = app.settings;
  app.input = PointerState{};
}

std::expected<void, std::string> set_up_app(AppState& app, const AppOptions& options) {
  if (auto opened = open_window(window_config(options)); !opened) return std::unexpected(opened.error());
  app.textures = make_texture_set();
  auto cache = make_render_cache();
  if (!cache) {
    close_window();
    return std::unexpected(cache.error());
  }
  app.render_cache = std::move(*cache);
  set_up_state(app, options);
  start_audio();
  return {};
}

void close_app(AppState& app) {
  release_ui_pass();
  release_render_cache(app.render_cache);
  destroy_texture_set(app.textures);
  close_window();
}

}  // namespace vt
