#pragma once
// How a unit's end plays out: a boss pays a reward, a wild beast may be tamed, a
// beaten hero may be taken prisoner, everybody else dies.
#include <cstddef>
#include <span>

namespace vt {
struct Game;
// The unit at this index of `ents` has run out of hit points.
void kill_unit(Game& game, std::size_t unit);
// The unit falls into lava and dies at once.
void burn_unit(Game& game, std::size_t unit);
// burn_unit for each of `units` in their order, walking the map and the unit list once
// for all of them rather than once for each.
void burn_units(Game& game, std::span<const std::size_t> units);
// Shifts a unit by (dx, dy) when it may stand there; a walker pushed into lava burns.
void push_unit(Game& game, std::size_t unit, float dx, float dy);
}  // namespace vt
