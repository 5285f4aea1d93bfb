#pragma once
// The tiles the current objective asks the player to dig or claim, for the screen to
// show while it stands. An objective is only a text; what ends it is the trigger whose
// script sets the next one. So the tiles are those of the zones of the triggers that
// still wait (enabled, not yet fired), watch a zone being dug or claimed, and set an
// objective when they fire: the tiles still to dig (solid), or still to claim (not
// the player's). Other zones stay unshown, so a mission's hidden places keep hidden.
// Read only: the world does not change. The work is kept with the script state
// (objective_cache.h) and spread over frames at a fixed share a frame: a frame looks at
// each covered tile once.
#include <cstdint>
#include <vector>

#include "game/world.h"

namespace vt {

// Tile indices, ascending, no tile twice; empty without a script or an objective. Valid
// until the next call for the same world.
const std::vector<std::uint64_t>& objective_tiles(const Game& game);

}  // namespace vt
