// A world at its unit cap, as the largest save the Load takes holds it: a generated
// 256 x 256 map with WORLD_UNIT_MAX units of one kind spread over its open ground,
// saved, loaded as the game loads a save, and played. The time is that of a game
// second (50 steps); the goal is a tenth of a wall second at most.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/step.h"
#include "game/units.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"

namespace {

struct Crowd {
  const char* name;
  vt::CreatureKind kind;
  bool hero;
};
// Heroes march on the core and fight, Workers dig and haul, creatures want beds and food;
// every Fairy mends the heroes about it each step; Thieves search the map for gold.
const Crowd CROWDS[] = {
    {"knights", vt::CreatureKind::Knight, true},
    {"workers", vt::CreatureKind::Worker, false},
    {"ogres", vt::CreatureKind::Ogre, false},
    {"fairies", vt::CreatureKind::Fairy, true},
    {"thieves", vt::CreatureKind::Thief, true},
};

std::string crowded_save(const Crowd& crowd) {
  vt::MapGenOptions options;
  options.hero_gate = true;
  vt::Game game = vt::new_game(vt::generate_map(1, 256, 256, options), 1);
  std::vector<std::uint64_t> open;
  for (std::uint64_t i = 0; i < game.map.t.size(); ++i)
    if (vt::is_walkable_tile(game.map.t[i])) open.push_back(i);
  for (std::size_t placed = 0; !vt::world_full(game) && !open.empty(); ++placed) {
    const auto [x, y] = vt::tile_xy(open[placed * 7919 % open.size()]);
    vt::spawn_unit(game, crowd.kind, crowd.hero, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 3);
  }
  return vt::save_game_text(game);
}

void BM_GameSecondAtUnitCap(benchmark::State& state) {
  const Crowd& crowd = CROWDS[state.range(0)];
  const std::string text = crowded_save(crowd);
  auto loaded = vt::read_checked_save(text);
  if (!loaded) {
    state.SkipWithError(loaded.error().c_str());
    return;
  }
  vt::Game game = std::move(loaded->game);
  for (auto _ : state)
    for (int step = 0; step < 50; ++step) vt::step_game(game, {}, 1);
  state.SetLabel(crowd.name);
  state.counters["units"] = static_cast<double>(game.ents.size());
  state.counters["save_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_GameSecondAtUnitCap)->DenseRange(0, std::size(CROWDS) - 1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
