#pragma once
// The rival masters' thinking.
#include <cstddef>

namespace vt {
struct Game;
// One think step of rival `rival`, with its side swapped in.
void rival_think(Game& game, std::size_t rival);
}  // namespace vt
