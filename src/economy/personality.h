#pragma once
// Personality and mood: the steps a creature's own nature adds to its behaviour.
#include <cstddef>

namespace vt {
struct Game;
void restless_step(Game& game, std::size_t unit, float dt);
void mood_step(Game& game, std::size_t unit);
void creature_ability_step(Game& game, std::size_t unit);
}  // namespace vt
