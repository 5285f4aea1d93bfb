// Writing and reading the save of a large game: a 256 x 256 map with three rival
// masters (sides 2, 3 and 4) after 30 minutes of play. Reading is the whole load of a
// save document (read_save: the reading, the checks and the preparation of the world).
#include <benchmark/benchmark.h>

#include <string>

#include "game/sides.h"
#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "savegame/save_doc.h"

namespace vt {
namespace {

const Game& late_game() {
  static const Game game = [] {
    MapGenOptions options;
    options.hero_gate = true;
    Game g = new_game(generate_map(11, 256, 256, options), 11);
    const TilePos c = g.map.core;
    const TilePos rivals[] = {{40, 40}, {215, 40}, {40, 215}};
    std::uint8_t side = 2;
    for (TilePos at : rivals) {
      add_side(g, side, at.x, at.y);
      Rival r;
      r.side = side++;
      r.core = at;
      g.rivals.push_back(r);
    }
    add_workers(g, 12);
    step_game(g, {Command{act::Dig{Rect{c.x - 14, c.y - 14, c.x + 16, c.y + 16}}, g.command_seq++, g.local_side}},
              30 * 60 * 50);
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
