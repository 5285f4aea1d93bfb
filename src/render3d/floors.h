#pragma once
// Floors of the world mesh: a flat textured quad at height 0 darkened where rock
// closes in, grid outline strips, and gold rings inside upgraded rooms.
#include <cstdint>

#include "map/map.h"
#include "render3d/mesh_batch.h"

namespace vt {

inline constexpr ColorBytes ROOM_RING_COLOUR{255, 198, 63, 255};

// Unowned ground under open sky: no grid lines, no litter.
bool is_open_ground(const Map& map, std::size_t i);

// How many of the four tiles meeting at corner point (cx, cy) are solid or off the map.
int solid_around_corner(const Map& map, std::int32_t cx, std::int32_t cy);

// A flat strip from p to q (x, z pairs) at a height, 2 x half_width wide, uv 0,
// facing up: room rings and the thin lines of bridges.
void push_flat_strip(MeshBatch& batch, float px, float pz, float qx, float qz, float half_width, float height,
                     ColorBytes colour);

}  // namespace vt
