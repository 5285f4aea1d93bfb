// Four masters' economy steps on a 256 x 256 map with 200 creatures each: the step
// every living side runs every tick. The peer recounts each side's rooms from the
// whole map, as a side's step alone does, to show what the shared census saves.
#include <benchmark/benchmark.h>

#include "campaign/tool_unlock.h"
#include "game/economy.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"

namespace {

constexpr std::uint8_t SIDES[] = {0, 2, 3, 4};

vt::Game four_masters() {
  vt::Game game = vt::new_game(vt::earth_pocket_map(1, 256, 256), 1);
  game.gate_on = false;
  for (std::uint8_t side : {2, 3, 4}) vt::add_side(game, side, 40 * side, 40 * side);
  for (std::uint8_t side : SIDES) {
    vt::swap_in_side(game, side);
    vt::unlock_tools(game, vt::UNLOCK_FREE_GAME, 0);
    for (int i = 0; i < 200; ++i) {
      vt::spawn_unit(game, static_cast<vt::CreatureKind>(1 + i % 4), false, 128.5f, 128.5f, 1);
      game.ents.back().side = side;
    }
  }
  vt::swap_in_side(game, 0);
  return game;
}

void run(benchmark::State& state, bool shared_census) {
  vt::Game game = four_masters();
  for (auto _ : state) {
    game.time += vt::TICK;
    const vt::RoomCensus census = vt::count_rooms_by_team(game.map.t);
    for (std::uint8_t side : SIDES) {
      vt::swap_in_side(game, side);
      if (shared_census) {
        vt::run_economy(game, census);
      } else {
        vt::run_economy(game);
      }
    }
    game.messages.clear();
    benchmark::DoNotOptimize(game.gold);
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EconomyFourSides(benchmark::State& state) { run(state, true); }
void BM_EconomyFourSidesRecounting(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_EconomyFourSides)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_EconomyFourSidesRecounting)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
