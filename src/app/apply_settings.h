#pragma once
// Pushes the settings into where the rest of the program reads them each frame:
// the current language, the fixed interface scale, the 3D view's options and the
// audio levels. The other settings are read where they are used.
namespace vt {

struct RenderCache;
struct Settings;

// A changed wall detail rebuilds every chunk mesh; the same one rebuilds nothing.
void apply_settings(const Settings& settings, RenderCache& cache);

}  // namespace vt
