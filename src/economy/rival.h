#pragma once
// Rival masters and hearts.
#include <cstddef>

namespace vt {
struct Game;
// One step of a unit marching on its target side; false when it has nothing to march on.
bool march_on_target(Game& game, std::size_t unit, float dt);
}  // namespace vt
