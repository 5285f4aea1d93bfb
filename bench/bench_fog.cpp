#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/world.h"
#include "map/fog.h"

namespace {

// A 256 x 256 world, a third of it earth, with 300 of the player's units and 30
// towers spread over it: the load of a late, large match.
vt::Game crowded_world() {
  vt::set_map_size(256, 256);
  vt::Map map;
  map.w = map.h = 256;
  map.t.assign(256 * 256, vt::Tile{.k = vt::TileKind::Floor});
  std::uint32_t x = 2463534242u;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (vt::Tile& t : map.t)
    if (next() % 3 == 0) t.k = vt::TileKind::Earth;
  map.core = {128, 128};
  map.portals = {{100, 100}};
  vt::Game game = vt::new_game(std::move(map), 1);
  game.ents.clear();
  for (int i = 0; i < 300; ++i)
    vt::spawn_unit(game, vt::CreatureKind::Kobold, false, static_cast<float>(next() % 256) + 0.5f,
                   static_cast<float>(next() % 256) + 0.5f, 1);
  for (int i = 0; i < 30; ++i) {
    vt::Tower tower;
    tower.tile = next() % (256 * 256);
    tower.kind = static_cast<vt::TowerKind>(i % 4);
    game.towers.push_back(tower);
  }
  vt::reset_fog(game);
  return game;
}

void BM_UpdateVision(benchmark::State& state) {
  vt::Game game = crowded_world();
  for (auto _ : state) {
    game.fog_t = 0.0f;  // recompute on every call
    vt::update_vision(game, 0.02f);
    benchmark::DoNotOptimize(game.map.visible.data());
  }
}
BENCHMARK(BM_UpdateVision)->Unit(benchmark::kMicrosecond);

}  // namespace
