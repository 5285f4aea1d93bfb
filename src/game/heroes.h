#pragma once
// Heroes: their behaviour.
#include <cstddef>

namespace vt {
struct Game;
// One step of a hero's behaviour.
void hero_ai(Game& game, std::size_t unit, float dt);
}  // namespace vt
