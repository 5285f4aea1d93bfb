#pragma once
// The player's way to a portal: creatures come only through a portal the player's
// Workers claim, so a mission whose rivers or rock cut every free portal off from the
// player's ground by digging could never field a creature without bridges nobody can
// start (the far bank is nobody's) or a master who knows to build them.
#include <cstddef>
#include <vector>

#include "map/map.h"

namespace vt {

// Whether the player's Workers can reach a free portal (nobody's or the player's) from
// the player's ground by walking and digging, over ground no other side holds.
bool portal_within_dig(const Map& map);

// When no free portal is within dig, the cheapest way to the nearest one that crosses
// the fewest tiles of water, lava and rock has those tiles turned to plain earth:
// a ford the Workers dig through. Maps where a portal is within dig are left alone.
// Returns the number of tiles changed.
std::size_t open_way_to_portal(Map& map);

// The tiles of the shortest way the player's Workers walk and dig from the player's
// ground to the nearest free portal (the portal tile last), or none when no free
// portal is within dig.
std::vector<std::size_t> way_to_portal(const Map& map);

// Marks the way to the nearest free portal and the tiles beside it explored, so the
// player sees from the start where the Workers can dig to a portal: unexplored
// ground looks alike, and a portal seen across unexplored ground gives no hint which
// tiles are earth and which are rock. Returns the number of tiles newly explored.
std::size_t show_way_to_portal(Map& map);

}  // namespace vt
