#pragma once
// Units leaving the dungeon, the hand's slap, and the work factor of a room's level.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/map.h"

namespace vt {
struct Game;
struct Ent;

// The unit sets off for the nearest portal on foot (flyers walk too), with job
// Leave; when no portal can be reached it vanishes at once.
void start_leaving(Game& game, std::size_t unit);
// A slap of the master's hand: 15 hit points, 7.5 through a shield; it may kill.
void slap_damage(Game& game, std::size_t unit);
// The work-rate factor of a tile of this kind for a side with these room levels:
// 1 + 0.25 x (level - 1) for a room kind, 1 for anything else.
float room_efficiency(const std::vector<std::uint8_t>& levels, TileKind kind);
// The small puff where a unit vanishes from the world.
void vanish_puff(Game& game, float x, float y);
}  // namespace vt
