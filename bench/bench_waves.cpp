// The heroes' share of a step: the 256 x 256 world of bench_game with 300 units of
// the master and a champion wave of heroes marching from the gate, and the entry
// planner on a large territory.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "game/step.h"
#include "game/wave_clock.h"
#include "game/waves.h"
#include "game/world.h"

namespace {

vt::Game big_world_with_gate() {
  vt::set_map_size(256, 256);
  vt::Map map;
  map.w = map.h = 256;
  map.t.assign(256 * 256, vt::Tile{});
  for (std::int32_t y = 8; y < 248; ++y)
    for (std::int32_t x = 8; x < 248; ++x) map.t[vt::tile_index(x, y)] = vt::Tile{.k = vt::TileKind::Floor};
  // The master's ground: a claimed square around the core, earth between it and the gate.
  for (std::int32_t y = 90; y < 160; ++y)
    for (std::int32_t x = 90; x < 160; ++x) map.t[vt::tile_index(x, y)].o = vt::Side::Player;
  for (std::int32_t y = 100; y < 150; ++y)
    for (std::int32_t x = 160; x < 200; ++x) map.t[vt::tile_index(x, y)] = vt::Tile{.k = vt::TileKind::Earth, .h = 3.0f};
  for (std::int32_t y = 120; y < 123; ++y)
    for (std::int32_t x = 120; x < 123; ++x) map.t[vt::tile_index(x, y)] = vt::Tile{.k = vt::TileKind::Core, .o = vt::Side::Player};
  map.core = {120, 120};
  map.gate = {230, 120};
  vt::Game game = vt::new_game(std::move(map), 7);
  for (int i = 0; i < 296; ++i)
    vt::spawn_unit(game, static_cast<vt::CreatureKind>(1 + i % 12), false, 10.5f + static_cast<float>(i % 200),
                   10.5f + static_cast<float>(i / 200) * 5.0f, 1);
  return game;
}

void BM_StepGameWithWave(benchmark::State& state) {
  vt::Game game = big_world_with_gate();
  game.wave = 9;  // the tenth wave: a champion and the later kinds
  game.wave_timer = 0.02f;
  vt::step_game(game, {}, 1);
  for (auto _ : state) {
    vt::step_game(game, {}, 1);
    benchmark::DoNotOptimize(game.tick);
  }
  state.counters["heroes"] = static_cast<double>(
      std::count_if(game.ents.begin(), game.ents.end(), [](const vt::Ent& u) { return u.alive && u.hero; }));
}
BENCHMARK(BM_StepGameWithWave)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_PlanWaveEntries(benchmark::State& state) {
  vt::Game game = big_world_with_gate();
  for (auto _ : state) {
    vt::plan_wave_entries(game);
    benchmark::DoNotOptimize(game.planned_entries.data());
  }
}
BENCHMARK(BM_PlanWaveEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
