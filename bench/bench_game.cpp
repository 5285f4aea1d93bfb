#include <benchmark/benchmark.h>

#include "game/step.h"
#include "game/world.h"

namespace {

// A 256 x 256 world: rock with a large dug cavern, a core and 300 units.
vt::Game big_world() {
  vt::set_map_size(256, 256);
  vt::Map map;
  map.w = map.h = 256;
  map.t.assign(256 * 256, vt::Tile{});
  for (std::int32_t y = 8; y < 248; ++y)
    for (std::int32_t x = 8; x < 248; ++x) map.t[vt::tile_index(x, y)].k = vt::TileKind::Floor;
  map.core = {120, 120};
  vt::Game game = vt::new_game(std::move(map), 7);
  for (int i = 0; i < 296; ++i)
    vt::spawn_unit(game, static_cast<vt::CreatureKind>(1 + i % 12), false, 10.5f + static_cast<float>(i % 200),
                   10.5f + static_cast<float>(i / 200) * 5.0f, 1);
  return game;
}

void BM_StepGame(benchmark::State& state) {
  vt::Game game = big_world();
  for (auto _ : state) {
    vt::step_game(game, {}, 1);
    benchmark::DoNotOptimize(game.tick);
  }
}
BENCHMARK(BM_StepGame)->Unit(benchmark::kMicrosecond);

}  // namespace
