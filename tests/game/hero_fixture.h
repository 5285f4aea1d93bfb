#pragma once
// A world for the hero tests: the pocket fixture with its floor claimed by the
// Player, a corridor of earth east of it (x 38..49) and the heroes' gate at
// (50, 29)..(52, 31).
#include <cstdint>

#include "game/rng.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt::testing {

inline Game gate_world(std::uint32_t seed = 3) {
  Map map = pocket_map();
  for (Tile& t : map.t)
    if (t.k == TileKind::Floor) t.o = Side::Player;
  for (std::int32_t y = 25; y < 38; ++y)
    for (std::int32_t x = 38; x < 50; ++x) map.t[tile_index(x, y)] = Tile{.k = TileKind::Earth, .h = 3.0f};
  for (std::int32_t y = 29; y < 32; ++y)
    for (std::int32_t x = 50; x < 53; ++x) map.t[tile_index(x, y)] = Tile{.k = TileKind::Gate, .o = Side::Hero};
  map.gate = {50, 29};
  return new_game(std::move(map), seed);
}

// How many generator steps lead from `before` to `after` (-1: none within 100000).
inline int draws_between(std::uint32_t before, std::uint32_t after) {
  for (int k = 0; k <= 100000; ++k) {
    if (before == after) return k;
    xorshift32(before);
  }
  return -1;
}

}  // namespace vt::testing
