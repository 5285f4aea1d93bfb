#pragma once
// A small world for the simulation tests: rock with a dug pocket of Floor around
// a player core at (30, 30) on a 64 x 64 map.
#include "game/world.h"

namespace vt::testing {

inline Map pocket_map() {
  set_map_size(64, 64);
  Map map;
  map.w = map.h = 64;
  map.t.assign(64 * 64, Tile{});
  for (std::int32_t y = 25; y < 38; ++y)
    for (std::int32_t x = 24; x < 38; ++x) map.t[tile_index(x, y)].k = TileKind::Floor;
  map.core = {30, 30};
  for (std::int32_t y = 30; y < 33; ++y)
    for (std::int32_t x = 30; x < 33; ++x) map.t[tile_index(x, y)] = Tile{.k = TileKind::Core, .o = Side::Player};
  return map;
}

}  // namespace vt::testing
