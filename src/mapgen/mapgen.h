#pragma once
// The base level of every generated match or mission: earth inside a rock border
// two tiles wide, rock pockets, ore veins, caverns, optional treasure caves, the
// player's core near the west edge, the creature portals and the heroes' gate.
// Rivers are cut into such a map afterwards.
//
// Each generator here draws from an xorshift32 state of its own seeded from the
// caller's seed, in a fixed order, so the same seed, size and options give the same
// map on every build.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/map.h"

namespace vt {

// The smallest and largest side of a generated map.
inline constexpr std::size_t MIN_GEN_SIDE = 64;
inline constexpr std::size_t MAX_GEN_SIDE = 256;

struct MapGenOptions {
  std::optional<std::uint32_t> portal_count;  // absent: one portal per 4096 tiles, at least 1
  std::optional<std::uint32_t> cave_count;    // guarded treasure caves; absent or 0: none
  std::optional<std::int32_t> core_row;       // top row of the player's core; absent: drawn
  bool hero_gate = false;                     // build the gate and make sure heroes can dig to the core
};

// Sets MAP_SIZE to the clamped size and returns the new map. With a heroes' gate,
// attempts are repeated with derived seeds until a dig path leads from the gate to
// the core.
Map generate_map(std::uint32_t seed, std::size_t width, std::size_t height, const MapGenOptions& options);

// One river of water or lava across the map, with evenly spaced bridges.
struct RiverSpec {
  float at = 0.5f;           // middle line as a fraction of the cross size
  std::int32_t width = 3;    // tiles across
  std::uint32_t bridges = 0;
  bool lava = false;         // Lava crossed by LavaBridge instead of Water crossed by Bridge
  bool vertical = false;     // runs top to bottom instead of left to right
  friend bool operator==(const RiverSpec&, const RiverSpec&) = default;
};

// Cuts the river into `map` (sparing every master's ground, the core, portals and
// gate) and returns the tile indices that became bridges, in the order laid.
std::vector<std::size_t> carve_river(Map& map, const RiverSpec& spec, std::uint32_t seed);

}  // namespace vt
