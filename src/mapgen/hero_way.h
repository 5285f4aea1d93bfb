#pragma once
// The heroes' way from where they come to the player's Soul Core. Each step that
// makes a map keeps its own ground passable, yet together they can shut a gate off
// from the core: a river whose bridges both land in rock pockets, a second river, a
// surface band. Heroes that can dig no way to the core stand where they came for
// good, and a goal that waits for them never ends. So a generated world is checked
// last, and where no digging route exists the cheapest crossing is opened as a ford
// of earth through the rock, water or lava, which heroes dig like any other. A map
// with a way keeps every tile, so worlds that were sound stay as they were.
#include <cstddef>

#include "map/map.h"

namespace vt {

struct Game;

// Opens a digging route from the tile `from` to a tile beside the Player's core when
// there is none; the number of tiles changed (0 when a route existed, or when the
// core cannot be reached even so: no core, or towers all round it). The map's two
// outer rings of rock stay closed.
std::size_t open_way_to_core(Map& map, std::size_t from);

// The same from the middle of the block waves leave from (the gate's, or the corner's
// of a map without one).
std::size_t open_way_from_gate(Game& game);

}  // namespace vt
