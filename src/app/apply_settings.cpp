/*
 * Copies a Settings record out to the globals and the render cache that drawing and sound use, at
 * start-up and again after a change. The change step clears its flag before applying, so one
 * change is applied and saved once.
 */
#include "app/apply_settings.h"

#include "app/app_state.h"
#include "audio/state.h"
#include "i18n/i18n.h"
#include "render3d/render_cache.h"
#include "storage/settings.h"
#include "ui/ui_values.h"

namespace vt {

void apply_settings(const Settings& settings, RenderCache& cache) {
  choose_language(settings.language);
  UI_FACTOR = settings.ui_factor;
  cache.outlines = settings.outlines;
  set_wall_detail(cache.chunks, settings.wall_detail);
  cache.max_lights = settings.max_lights;
  const std::uint32_t rows = settings.pixel_rows;
  // Only 270, 360 and 480 pass. A stored 400 makes the cache use 360, while the setting itself
  // keeps its value.
  cache.pixel_rows = rows == 270 || rows == 360 || rows == 480 ? rows : 360;
  set_audio_levels(settings.music_volume, settings.volume, settings.muted);
}

void apply_stored_settings(AppState& app) {
  StartupSettings startup = load_startup_settings();
  app.settings = std::move(startup.settings);
  app.lang_pick = startup.needs_language_pick;
  app.hud.text_entry_mode = app.lang_pick;
  apply_settings(app.settings, app.render_cache);
  app.hud.hidden = false;
}

void commit_changed_settings(AppState& app) {
  if (!app.settings_changed) return;
  app.settings_changed = false;
  apply_settings(app.settings, app.render_cache);
  save_settings(app.settings);
  copy_settings_into_world(app);
}

void copy_settings_into_world(AppState& app) {
  app.game.hints_on = app.settings.hints;
  app.game.popups_on = app.settings.debug_command_markers;
}

}  // namespace vt
