#pragma once
namespace vt {
struct Game;
// The per-tick update of every living unit: timers, behaviours, the final death sweep.
void update_units(Game& game);
}  // namespace vt
