#pragma once
// The tiles the current objective asks the player to dig or claim, for the screen to
// show while it stands. An objective is only a text; what ends it is the trigger whose
// script sets the next one. So the tiles are those of the zones of the triggers that
// still wait (enabled, not yet fired), watch a zone being dug or claimed, and set an
// objective when they fire: the tiles still to dig (solid), or still to claim (not
// the player's). Other zones stay unshown, so a mission's hidden places keep hidden.
// Read only: the world does not change. The work is kept with the script state
// (objective_cache.h, objective_work.h) and spread over frames at a fixed share a
// frame, which holds the looks at the covered tiles: a tile dug or claimed stops
// showing within a few frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world.h"

namespace vt {

// Tile indices, ascending, no tile twice, the first `most` of them; empty without a
// script or an objective. Valid until the next call for the same world. Each call is
// a frame's share of the work.
const std::vector<std::uint64_t>& objective_tiles(const Game& game, std::size_t most = SIZE_MAX);

// Nothing is left to do for the tiles to show as the world's triggers now stand: every
// trigger looked at, every marker's flags read since they last changed, every zone
// counted as they ask, and the counts added up. Reads every flag: for tests and tools.
bool objective_tiles_settled(const Game& game);

}  // namespace vt
