#pragma once
// What the frame loop wants drawn for the tool in use: the tile under the pointer,
// a drag rectangle, a spell's circle. Filled every frame, read by the markers pass.
#include <array>
#include <cstdint>
#include <optional>

namespace vt {

struct PointerOverlay {
  std::optional<std::array<std::int32_t, 2>> hover;  // tile (x, y)
  std::optional<std::array<std::int32_t, 4>> drag;   // corner tiles (x0, y0, x1, y1), any order
  std::optional<std::array<float, 3>> area;          // centre x, centre z, radius
  std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
  bool dig_look = false;  // the rectangle selects rock to dig
};

}  // namespace vt
