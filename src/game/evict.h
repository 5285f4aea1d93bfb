#pragma once
#include <cstddef>

namespace vt {
struct Game;
// The tile changed under the units standing on it: on lava and lava bridges they
// burn, elsewhere they step to the first walkable neighbour (N, E, S, W, then the
// diagonals) or burn when there is none. Flyers stay where they are.
void evict_units(Game& game, std::size_t tile);
}  // namespace vt
