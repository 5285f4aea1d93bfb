#pragma once
// A whole generated world with every generator step switchable, in the order a
// match start runs them: base map with the heroes' gate, world record, knight
// fortresses, dwarf colonies, wilds, surface. The developer tools and benchmarks
// use it to look at and time the generators together.
#include <cstddef>
#include <cstdint>

#include "fortress.h"
#include "game/world.h"

namespace vt {

struct SampleWorldOptions {
  std::uint32_t seed = 1;
  std::size_t width = 96, height = 80;
  std::uint32_t fortresses = 0;  // 0..4 fixed demonstration layouts
  bool dwarves = false;
  bool wilds = false;
  bool surface = false;
  bool rivers = false;  // the wilds' random rivers; without wilds, one river across the middle
};

// The i-th demonstration fortress (i below 4) for a map of the given size.
FortLayout sample_fort_layout(std::uint32_t i, std::int32_t map_w, std::int32_t map_h);

Game generate_sample_world(const SampleWorldOptions& options);

}  // namespace vt
