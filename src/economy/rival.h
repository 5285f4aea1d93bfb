#pragma once
// Rival masters and their hearts.
#include <cstddef>

namespace vt {

struct Game;

// One tick of a unit marching on its `target` side. False when it has no target or
// the target is gone.
bool march_on_target(Game& game, std::size_t unit, float dt);

}  // namespace vt
