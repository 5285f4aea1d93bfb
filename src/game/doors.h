#pragma once
#include <cstddef>

namespace vt {
struct Game;
// A unit whose path leads onto an armed door batters it. True when the tile holds
// an armed door (the unit spends the tick there), false when it may move on.
bool attack_door(Game& game, std::size_t unit, std::size_t tile, float dt);
struct Ent;
// Whether the door on `tile` is the unit's own: it serves the unit's side or an
// ally of it (heroes own none). Own units pass it unless it is locked; any other
// unit batters it while it is armed. The door's side is its trap's, else the
// tile owner's, else the player's.
bool own_door(const Game& game, const Ent& u, std::size_t tile);
}  // namespace vt
