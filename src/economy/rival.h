#pragma once
// Rival masters and their hearts.
#include <cstddef>

namespace vt {

struct Game;

// One tick of a unit marching on its `target` side. False when it has no target or
// the target is gone.
bool march_on_target(Game& game, std::size_t unit, float dt);

// The world tick's care of rival `rival` (alive), with the base side current: its
// side gets an economy when it has none, and a rival whose core has fallen is
// defeated. False when the rival is out of play for the rest of the tick.
bool rival_upkeep(Game& game, std::size_t rival);
// A co-op partner's gifts of gold to the masters short of it.
void partner_gifts(Game& game, std::size_t rival);

}  // namespace vt
