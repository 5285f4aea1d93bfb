#pragma once
// Ambience sampling: a sparse grid of tiles around the camera's target point tells
// how much of the view lies under open sky and how many mushroom groves are near,
// which decides the rain, wind and grove ambience.
#include <cstddef>
#include <cstdint>

#include "game/world.h"

namespace vt {

using TileTest = bool (*)(const Game& game, std::size_t tile);

// Under open sky; an index past the map's sky flags (which may be empty) is not.
bool is_sky_tile(const Game& game, std::size_t tile);
// A mushroom grove.
bool is_grove_tile(const Game& game, std::size_t tile);

// Counts the tiles passing `test` on every second tile in both directions from
// -r to r around (x, y) (truncated to a tile). Points outside the map are skipped.
std::uint32_t count_tiles_around(float x, float y, std::int32_t r, const Game& game, TileTest test);

}  // namespace vt
