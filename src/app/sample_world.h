#pragma once
// A small hand-laid world for the window, the developer tools and the benchmarks
// until maps are generated: a dug pocket around the core in rock and earth, with
// rooms, a portal, water, lava and ore.
#include <cstdint>

#include "map.h"

namespace vt {

// A map of w x h tiles (each at least 16), made the map in use (MAP_SIZE).
Map sample_map(std::uint32_t seed, std::uint32_t w, std::uint32_t h);

}  // namespace vt
