// Writing and reading the save of a living match: a 256 x 256 free game with three
// rival masters (sides 2, 3 and 4) and side 0 played by the rivals' think step, after
// 30 minutes of play, as the autosave meets it. Reading is the whole load of a save
// document (read_save: the reading, the checks and the preparation of the world).
#include <benchmark/benchmark.h>

#include <string>

#include "economy/soak_match.h"
#include "game/step.h"
#include "game/world.h"
#include "savegame/save_doc.h"

namespace vt {
namespace {

const Game& late_game() {
  static const Game game = [] {
    Game g = soak_match(1, 256, 256, 3, false);
    AiPlayer player(g);
    for (int tick = 0; tick < 30 * 60 * 50; ++tick) {
      player.think(g);
      step_game(g, {}, 1);
    }
    return g;
  }();
  return game;
}

void BM_SaveGameText(benchmark::State& state) {
  const Game& g = late_game();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = save_game_text(g);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["units"] = static_cast<double>(g.ents.size());
}
BENCHMARK(BM_SaveGameText)->Unit(benchmark::kMillisecond);

void BM_ReadSave(benchmark::State& state) {
  const std::string text = save_game_text(late_game());
  for (auto _ : state) {
    auto loaded = read_save(text);
    if (!loaded) state.SkipWithError(loaded.error().c_str());
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
