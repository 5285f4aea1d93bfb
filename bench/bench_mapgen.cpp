#include <benchmark/benchmark.h>

#include "mapgen/mapgen.h"
#include "mapgen/sample_world.h"

namespace {

// The largest world with every generator step: base map with the heroes' gate,
// four fortresses, dwarf colonies, wilds with rivers, groves and dens, surface.
void BM_GenerateFullWorld256(benchmark::State& state) {
  std::uint32_t seed = 1;
  for (auto _ : state) {
    vt::SampleWorldOptions o;
    o.seed = seed++;
    o.width = o.height = 256;
    o.fortresses = 4;
    o.dwarves = o.wilds = o.surface = o.rivers = true;
    vt::Game game = vt::generate_sample_world(o);
    benchmark::DoNotOptimize(game.map.t.data());
  }
}
BENCHMARK(BM_GenerateFullWorld256)->Unit(benchmark::kMillisecond);

// The base level alone, for comparison: most of the time above goes to the later steps.
void BM_GenerateBaseMap256(benchmark::State& state) {
  std::uint32_t seed = 1;
  vt::MapGenOptions options;
  options.hero_gate = true;
  for (auto _ : state) {
    vt::Map map = vt::generate_map(seed++, 256, 256, options);
    benchmark::DoNotOptimize(map.t.data());
  }
}
BENCHMARK(BM_GenerateBaseMap256)->Unit(benchmark::kMillisecond);

}  // namespace
