// A whole match as the soak plays it: the 256 x 256 free game with three rivals and
// side 0 played by the rivals' think step, measured after 10 minutes of play. The
// target is 2,000 steps a second (40 times real time at 50 steps a second).
#include <benchmark/benchmark.h>

#include "economy/soak_match.h"
#include "game/step.h"
#include "game/world.h"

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

}  // namespace
