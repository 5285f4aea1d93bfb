#pragma once
#include <cstddef>

namespace vt {
struct Game;
// A unit whose path leads onto an armed door batters it. True when the tile holds
// an armed door (the unit spends the tick there), false when it may move on.
bool attack_door(Game& game, std::size_t unit, std::size_t tile, float dt);
}  // namespace vt
