#pragma once
// Which Dig marks the Workers of the current side can ever reach. A Worker digs a
// marked tile from an orthogonal neighbour it can walk to, and a dug tile becomes
// ground to walk on, so a mark is within reach when it touches the ground the
// Workers walk on or another mark within reach. The rest wait for ever: the player
// is told instead of being left to watch idle Workers.
#include <cstddef>
#include <span>
#include <vector>

#include "game/world.h"

namespace vt {

// The tiles of `marks` (indices, checked against the map) that no living Worker of
// the current side can reach, in the order given: from where it stands, or, while it
// is in the hand, from any walkable ground of the team it can be dropped on. Reads
// the marks of the current team as the map holds them; without a Worker every mark
// is out of reach.
std::vector<std::size_t> unreachable_dig_marks(const Game& game, std::span<const std::size_t> marks);

// Whether the tile just dug leaves the tunnel short of a portal the team does not
// hold: the tile lies within two tiles of the portal, no walkable ground touches the
// portal's sides (the Workers claim a portal from ground beside it, not from a
// corner) and none of the team's marks lies around it to close the gap.
bool stops_short_of_portal(const Game& game, std::size_t dug);

// Whether the wall just reinforced is all that parts the team's ground from a portal
// nobody holds: beyond it lies open ground of nobody's that leads to the portal and
// nowhere touches the team's own. The Workers reinforce every wall beside their
// floor, the one before a portal's room too, and the portal then stays out of reach
// though it is a tile away: the player is told to mark that wall.
bool walls_off_portal(const Game& game, std::size_t wall);

}  // namespace vt
