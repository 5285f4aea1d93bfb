#pragma once
// Pushes the settings into where the rest of the program reads them each frame:
// the current language, the fixed interface scale, the 3D view's options and the
// audio levels. The other settings are read where they are used. Also the two
// moments the main routine does it: at start-up and after a frame that changed them.
namespace vt {

struct AppState;
struct RenderCache;
struct Settings;

// A changed wall detail rebuilds every chunk mesh; the same one rebuilds nothing.
void apply_settings(const Settings& settings, RenderCache& cache);

// Start-up: the stored settings, or the defaults with the stored language (with
// neither, the language picker opens), applied; the help overlay closed.
void apply_stored_settings(AppState& app);

// The frame's settings step: when keys, clicks or the language picker changed the
// settings they are applied, stored and copied into the world.
void commit_changed_settings(AppState& app);

// The two settings the world record keeps a copy of: hints and the command markers.
void copy_settings_into_world(AppState& app);

}  // namespace vt
