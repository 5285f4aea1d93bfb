#pragma once
// Creatures that leave, hazards and slaps.
#include <cstddef>
namespace vt {
struct Game;
// The damage of a slap of the master's hand on the unit at this index.
void slap_damage(Game& game, std::size_t unit);
}  // namespace vt
