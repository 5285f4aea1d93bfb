#pragma once
// What the frame loop wants drawn for the tool in use: the tile under the pointer,
// a drag rectangle, a spell's circle. Filled every frame, read by the markers pass.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/batch.h"

namespace vt {

// Outlines and flat marks drawn on the map with the markers (the editor's zones).
struct OverlayLine {
  glm::vec3 a{0.0f}, b{0.0f};
  float width = 0.08f;
  Color colour;
};
struct OverlayBox {
  glm::vec3 centre{0.0f}, size{0.0f};
  Color colour;
};

struct PointerOverlay {
  std::optional<std::array<std::int32_t, 2>> hover;  // tile (x, y)
  std::optional<std::array<std::int32_t, 4>> drag;   // corner tiles (x0, y0, x1, y1), any order
  std::optional<std::array<float, 3>> area;          // centre x, centre z, radius
  std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
  bool dig_look = false;  // the rectangle selects rock to dig
  bool mark_all = false;  // every tile inside the rectangle is marked (the editor's terrain brush)
  std::vector<OverlayLine> lines;
  std::vector<OverlayBox> boxes;
  // Tiles the current objective points at (indices): a pulsing skin over rock, an
  // outline on open ground.
  std::vector<std::uint64_t> objective_tiles;
};

}  // namespace vt
