#include <benchmark/benchmark.h>

#include "gfx/terrain_atlas.h"

// The atlas is painted once at start-up, before the first frame; it should stay
// well under 20 ms so start-up never stalls on it.
static void BM_PaintTerrainAtlas(benchmark::State& state) {
  for (auto _ : state) {
    vt::RgbaImage atlas = vt::terrain_atlas();
    benchmark::DoNotOptimize(atlas.pixels.data());
  }
}
BENCHMARK(BM_PaintTerrainAtlas)->Unit(benchmark::kMillisecond);
