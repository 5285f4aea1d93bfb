#pragma once
// Where the things stand that a mission's open goals count: the heroes' towers still
// to raze, the mana springs still to claim, the prisoners still to free, the shards
// still to take, the heroes' gate, the rival masters' cores, and once a Survive
// goal's waves are all in, the heroes it still waits for. A goal that says
// "2 left" is no help to a player who cannot find the two; the minimap marks them.
#include <cstdint>
#include <vector>

#include "game/world.h"

namespace vt {

// Tile indices, goal by goal in the mission's order, each place once; empty without a
// mission or once every counting goal is met. Places under the fog are listed too:
// the goal names them, so showing them gives nothing away.
std::vector<std::uint64_t> goal_places(const Game& game);

}  // namespace vt
