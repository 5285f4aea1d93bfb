#pragma once
#include <cstddef>

namespace vt {
struct Game;
// Moves a unit one tick along its path: walks, passes or batters doors, digs
// through walls where its side may. True when the tick was spent on the path.
bool step_along_path(Game& game, std::size_t unit, float dt);
}  // namespace vt
