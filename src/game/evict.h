#pragma once
#include <cstddef>
#include <span>

#include "map/map.h"

namespace vt {
struct Game;
// The tile changed under the units standing on it: on lava and lava bridges they
// burn, elsewhere they step to the first walkable neighbour (N, E, S, W, then the
// diagonals) or burn when there is none. Flyers stay where they are.
void evict_units(Game& game, std::size_t tile);
// What evict_units after every step of a sweep would have done, where step k changed
// tiles[k] from before[k] to what kept the unit from standing there, and the map holds
// what the sweep left. A unit pushed onto a tile a later step changes is pushed on from
// there, so one step after another it may ride a long way; here each step's outcome is
// found once, in reverse order, and each unit moved (or burnt) once: the work grows
// with the steps and the units, not with their product. A hero caught counts as
// drowned once. Returns the number of units burnt.
std::size_t evict_units_after_sweep(Game& game, std::span<const std::size_t> tiles, std::span<const Tile> before);
}  // namespace vt
