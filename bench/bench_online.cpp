// The lockstep checksum of a large world: a 256 x 256 map with 300 units and three
// parked sides; computed at most once per ten turns and per received checksum.
#include <benchmark/benchmark.h>

#include "game/sides.h"
#include "game/units.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "online/world_checksum.h"

namespace vt {
namespace {

const Game& large_world() {
  static const Game game = [] {
    MapGenOptions options;
    options.hero_gate = true;
    Game g = new_game(generate_map(11, 256, 256, options), 11);
    std::uint8_t side = 2;
    for (TilePos at : {TilePos{40, 40}, TilePos{215, 40}, TilePos{40, 215}}) add_side(g, side++, at.x, at.y);
    const TilePos c = g.map.core;
    while (g.ents.size() < 300) {
      const auto i = static_cast<float>(g.ents.size());
      spawn_unit(g, CreatureKind::Worker, false, static_cast<float>(c.x) + 0.01f * i, static_cast<float>(c.y), 1);
    }
    return g;
  }();
  return game;
}

void BM_WorldChecksum(benchmark::State& state) {
  const Game& g = large_world();
  for (auto _ : state) benchmark::DoNotOptimize(world_checksum(g));
  state.counters["units"] = static_cast<double>(g.ents.size());
}
BENCHMARK(BM_WorldChecksum)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt
