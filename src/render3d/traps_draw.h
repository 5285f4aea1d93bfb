#pragma once
// Traps, doors and boulders in the 3D view: crates on the floor and carried, the
// armed models, the rolling boulders, and the second pass of planned sites,
// revealed-trap markers and trap glows.
#include <cstddef>

#include "map/map.h"

namespace vt {

// Whether a door on tile i turns its leaf to span z: only when both the west and
// the east neighbour exist and are not solid (a passage running east-west).
bool door_spans_z(const Map& map, std::size_t i);

}  // namespace vt
