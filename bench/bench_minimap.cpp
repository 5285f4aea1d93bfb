// The minimap refresh of a 256 x 256 map: recolouring every tile, and recolouring
// plus the texture upload. It runs at most four times a second. The upload needs a
// display (xvfb-run on a headless machine).
#include <benchmark/benchmark.h>

#include "map/map.h"
#include "platform/window.h"
#include "ui/draw_log.h"
#include "ui/hud_layout.h"
#include "ui/hud_minimap.h"

namespace {

vt::Map big_map() {
  vt::set_map_size(256, 256);
  vt::Map map;
  map.w = map.h = 256;
  map.t.resize(256 * 256);
  for (std::size_t i = 0; i < map.t.size(); ++i) map.t[i].k = static_cast<vt::TileKind>(i % vt::TILE_KIND_COUNT);
  map.explored.assign(map.t.size(), 1);
  map.visible.assign(map.t.size(), 0);
  return map;
}

void BM_MinimapRecolour256(benchmark::State& state) {
  const vt::Map map = big_map();
  vt::HudLayout layout;
  vt::DrawLog log = vt::record_only_log();
  const vt::ScopedDrawLog recording(log);
  double now = 0.0;
  for (auto _ : state) {
    now += 1.0;
    vt::refresh_minimap(layout, map, now);
    benchmark::DoNotOptimize(layout.minimap_pixels.data());
  }
}
BENCHMARK(BM_MinimapRecolour256)->Unit(benchmark::kMicrosecond);

void BM_MinimapRecolourUpload256(benchmark::State& state) {
  vt::WindowConfig config;
  config.title = "bench_minimap";
  config.high_dpi = false;
  config.hidden = true;
  if (auto opened = vt::open_window(config); !opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  const vt::Map map = big_map();
  vt::HudLayout layout;
  double now = 0.0;
  for (auto _ : state) {
    now += 1.0;
    vt::refresh_minimap(layout, map, now);
  }
  if (layout.minimap_texture) vt::destroy_texture(*layout.minimap_texture);
  vt::close_window();
}
BENCHMARK(BM_MinimapRecolourUpload256)->Unit(benchmark::kMicrosecond);

}  // namespace
