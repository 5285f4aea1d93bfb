#pragma once
// A whole generated world with every generator step switchable. With fortresses
// the steps run in the order of a mission's set-up (base map with the heroes' gate,
// listed rivers, fortresses, dwarf colonies, wilds without rivers, surface); without,
// in the order of a match start (base map, dwarf colonies, wilds with their random
// rivers, surface). The developer tools and benchmarks use it to look at and time
// the generators together.
#include <cstddef>
#include <cstdint>

#include "mapgen/fortress.h"
#include "game/world.h"

namespace vt {

struct SampleWorldOptions {
  std::uint32_t seed = 1;
  std::size_t width = 96, height = 80;
  std::uint32_t fortresses = 0;  // 0..4 fixed demonstration layouts
  bool dwarves = false;
  bool wilds = false;
  bool surface = false;
  bool rivers = false;  // two listed rivers with fortresses, else the wilds' random rivers
};

// The i-th demonstration fortress (i below 4) for a map of the given size.
FortLayout sample_fort_layout(std::uint32_t i, std::int32_t map_w, std::int32_t map_h);

Game generate_sample_world(const SampleWorldOptions& options);

}  // namespace vt
