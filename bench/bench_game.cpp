/*
 * Times single simulation steps of a full-size world under two loads. big_world digs one open
 * cavern and puts units in it; furnished_world starts from that, swaps the units for others and
 * lays out rooms. Each benchmark builds its world once, outside the timed loop, and then advances
 * that same game by one step per iteration, so state carries over and later iterations time an
 * older world.
 */
#include <benchmark/benchmark.h>

#include "game/rules.h"
#include "game/step.h"
#include "game/world.h"

namespace {

// A 256 x 256 world: rock with a large dug cavern, a core and 300 units.
vt::Game big_world() {
  // tile_index is given no width, so the size is set before the first tile is addressed, and it
  // has to agree with map.w and map.h.
  vt::set_map_size(256, 256);
  vt::Map map;
  map.w = map.h = 256;
  map.t.assign(256 * 256, vt::Tile{});
  for (std::int32_t y = 8; y < 248; ++y)
    for (std::int32_t x = 8; x < 248; ++x) map.t[vt::tile_index(x, y)].k = vt::TileKind::Floor;
  map.core = {120, 120};
  vt::Game game = vt::new_game(std::move(map), 7);
  // The integer division i / 200 makes two rows: units 0 to 199 at y 10.5, the rest at 15.5, both
  // inside the dug square.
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

// The same cavern furnished and claimed, with 300 settled creatures that sleep, eat,
// train, study and pray in their rooms: the creature behaviour at full size.
vt::Game furnished_world() {
  using enum vt::TileKind;
  vt::Game game = big_world();
  game.ents.clear();
  for (vt::Tile& t : game.map.t)
    if (t.k == Floor) t.o = vt::Side::Player;
  // Corners are inclusive: 60 to 79 both ways is 20 x 20 = 400 tiles.
  struct Room {
    vt::TileKind kind;
    std::int32_t x0, y0, x1, y1;
  };
  constexpr Room rooms[] = {
      {Lair, 60, 60, 79, 79},      {Aerie, 160, 60, 169, 69},   {Farm, 100, 60, 119, 69},
      {Training, 60, 160, 79, 174}, {Library, 100, 160, 114, 169}, {Temple, 160, 160, 169, 169},
  };
  for (const Room& r : rooms)
    for (std::int32_t y = r.y0; y <= r.y1; ++y)
      for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        vt::Tile& t = game.map.t[vt::tile_index(x, y)];
        t.k = r.kind;
        t.f = r.kind == Farm ? 3.0f : 0.0f;
      }
  vt::recount_rooms(game);
  constexpr vt::CreatureKind kinds[] = {vt::CreatureKind::Kobold, vt::CreatureKind::Spider, vt::CreatureKind::Mage,
                                        vt::CreatureKind::Ogre,   vt::CreatureKind::Bat,    vt::CreatureKind::Priestess,
                                        vt::CreatureKind::Owl,    vt::CreatureKind::Cogling};
  for (int i = 0; i < 300; ++i) {
    // Five rows of 60, up to x 149.5 and y 122.5, fall between the two bands of rooms.
    const float x = 90.5f + static_cast<float>(i % 60), y = 90.5f + static_cast<float>(i / 60) * 8.0f;
    vt::spawn_unit(game, kinds[i % 8], false, x, y, 1 + static_cast<std::uint32_t>(i % 5));
  }
  game.gold = 1.0e6f;
  vt::step_game(game, {}, 500);  // let them spread into the rooms
  return game;
}

void BM_StepCreatures(benchmark::State& state) {
  vt::Game game = furnished_world();
  for (auto _ : state) {
    vt::step_game(game, {}, 1);
    benchmark::DoNotOptimize(game.tick);
  }
  state.SetItemsProcessed(state.iterations());  // items: steps
}
BENCHMARK(BM_StepCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace
