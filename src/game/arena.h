#pragma once
#include <cstddef>

namespace vt {
struct Game;
// One tick of a creature sparring on an Arena tile: pairs train together, gain
// experience quickly and take bruises, never below half their hit points. False
// when the Spar job ends.
bool arena_spar_step(Game& game, std::size_t unit, std::size_t job_tile, float dt);
}  // namespace vt
