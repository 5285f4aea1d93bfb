// A whole match as the soak plays it: the 256 x 256 free game with three rivals and
// side 0 played by the rivals' think step, measured after 10 minutes of play. The
// target is 2,000 steps a second (40 times real time at 50 steps a second).
// And the wait before it: the free game's set-up, whose rivals' starts are to cost
// under 0.1 s beyond the generation of the world they are placed on (its peer).
#include <benchmark/benchmark.h>

#include "economy/soak_match.h"
#include "game/step.h"
#include "game/world.h"
#include "mapgen/sample_world.h"

namespace {

constexpr std::uint64_t WARM_UP_STEPS = 10 * 60 * 50;

void play(vt::Game& game, vt::AiPlayer& player, std::uint64_t steps) {
  for (std::uint64_t i = 0; i < steps; ++i) {
    player.think(game);
    vt::step_game(game, {}, 1);
  }
}

void BM_FreeGameStepAfterTenMinutes(benchmark::State& state) {
  vt::Game game = vt::soak_match(1, 256, 256, 3, true);
  vt::AiPlayer player(game);
  play(game, player, WARM_UP_STEPS);
  for (auto _ : state) play(game, player, 1);
  state.SetItemsProcessed(state.iterations());
  state.counters["units"] = static_cast<double>(game.ents.size());
}
BENCHMARK(BM_FreeGameStepAfterTenMinutes)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The 256 x 256 free game with its surface band, set up with three rivals who each
// look for clear ground with ore beside their spot (argument 1): what a player waits
// for. Its peer (argument 0) runs the same generator steps (base map, dwarf
// colonies, wilds with their rivers, surface band) without anybody's start.
void BM_FreeGameSetUp256(benchmark::State& state) {
  const bool starts = state.range(0) != 0;
  state.SetLabel(starts ? "three rivals' starts" : "the world alone");
  std::uint32_t seed = 1;
  for (auto _ : state) {
    vt::SampleWorldOptions o{.seed = seed++, .width = 256, .height = 256};
    o.dwarves = o.wilds = o.surface = o.rivers = true;
    vt::Game game = starts ? vt::soak_match(o.seed, 256, 256, 3, true) : vt::generate_sample_world(o);
    benchmark::DoNotOptimize(game.map.t.data());
  }
}
BENCHMARK(BM_FreeGameSetUp256)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
