#pragma once
// The rally flag and the assault on the heroes' gate.
#include <cstddef>

namespace vt {
struct Game;
// One step of a creature moving toward a rally or attack tile and fighting on the way.
void follow_flag(Game& game, std::size_t unit, std::size_t flag_tile, float dt);
// One blow at the heroes' gate.
void strike_gate(Game& game, std::size_t unit);
}  // namespace vt
