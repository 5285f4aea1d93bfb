#include "app/apply_settings.h"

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
  cache.pixel_rows = rows == 270 || rows == 360 || rows == 480 ? rows : 360;
  set_audio_levels(settings.music_volume, settings.volume, settings.muted);
}

}  // namespace vt
