#pragma once
#include <cstddef>

namespace vt {
struct Game;
// A tile is dug out: it becomes Floor (a grove Mushroom becomes Grove), loses its
// owner, marks and torches, and counts as dug for the statistics.
void dig_tile(Game& game, std::size_t tile);
}  // namespace vt
