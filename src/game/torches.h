#pragma once
#include <cstddef>

#include "game/records.h"
#include "map/map.h"

namespace vt {
struct Game;
// Rebuilds the torches for the current side when a world is built: drops the ones
// whose tile no longer fits, then places torches around every tile of its team.
void refresh_torches(Game& game);
// The torches of a world: spaced three and a half tiles apart at least, so a map of
// 256 x 256 tiles has room for fewer, and none has more than its tiles; past this many
// no torch is set.
inline constexpr std::size_t TORCH_MAX = 8192;

// Adds wall torches around a tile and a standing torch on it, keeping them spaced.
void place_torches(Game& game, std::size_t tile);
// The point a torch's flame burns at: its tile centre, moved onto the wall face.
std::pair<float, float> torch_position(const Torch& torch);
// False for a standing torch on the tile and for a wall torch facing into it: a
// wall raised there would bury them.
bool torch_clear_of(const Torch& torch, std::size_t tile);
// Whether a standing torch may stand on a tile of this kind (floor and most rooms).
bool standing_torch_fits(TileKind kind);
}  // namespace vt
