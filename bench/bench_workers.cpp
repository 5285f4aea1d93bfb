// Workers at work: 40 Workers dig out and claim a large marked block on a 256 x 256
// map. The peer runs the same world without the dig order, so the difference is
// what the digging, claiming and delivering cost per step.
#include <benchmark/benchmark.h>

#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"

namespace {

vt::Game digging_world(bool dig) {
  vt::Game game = vt::new_game(vt::earth_pocket_map(1, 256, 256), 1);
  game.gate_on = false;  // the pocket has no heroes' gate: no waves disturb the workers
  vt::add_workers(game, 36);
  if (dig) vt::step_game(game, {vt::Command{vt::act::Dig{vt::Rect{88, 88, 168, 168}}, 0, 0}}, 0);
  // Past the first minute the dungeon has grown and the searches are longer.
  vt::step_game(game, {}, 3000);
  return game;
}

void run(benchmark::State& state, bool dig) {
  vt::Game game = digging_world(dig);
  for (auto _ : state) {
    vt::step_game(game, {}, 1);
    benchmark::DoNotOptimize(game.tick);
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WorkersDigging(benchmark::State& state) { run(state, true); }
void BM_WorkersIdle(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_WorkersDigging)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_WorkersIdle)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
