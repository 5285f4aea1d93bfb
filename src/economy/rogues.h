#pragma once
// Thieves and rangers among the heroes.
#include <cstddef>

namespace vt {

struct Game;

// True when the thief's tick is spent; false hands him to the ordinary hero rules.
bool thief_step(Game& game, std::size_t unit, float dt);
// Lays a snare where it may; the ordinary hero rules run after it either way.
void ranger_step(Game& game, std::size_t unit);
// Once per tick while snares lie: a snare catches the first creature on it.
void snares_tick(Game& game);

}  // namespace vt
