#pragma once
// How a unit's end plays out: a boss pays a reward, a wild beast may be tamed, a
// beaten hero may be taken prisoner, everybody else dies.
#include <cstddef>

namespace vt {
struct Game;
// The unit at this index of `ents` has run out of hit points.
void kill_unit(Game& game, std::size_t unit);
// The unit falls into lava and dies at once.
void burn_unit(Game& game, std::size_t unit);
// Shifts a unit by (dx, dy) when it may stand there; a walker pushed into lava burns.
void push_unit(Game& game, std::size_t unit, float dx, float dy);
}  // namespace vt
