#pragma once
// Liquid channels of the world mesh.
#include <cstdint>

#include <glm/vec3.hpp>

#include "map/map.h"

namespace vt {

// Water, Lava, Bridge, LavaBridge, Drawbridge and Obsidian: tiles over a liquid bed.
bool is_liquid_bed(TileKind k);

// The flow direction a liquid surface carries in its normal: along +x when more
// liquid-bed tiles lie within 3 tiles across than along; otherwise along +z.
glm::vec3 liquid_flow(const Map& map, std::int32_t x, std::int32_t y);

}  // namespace vt
