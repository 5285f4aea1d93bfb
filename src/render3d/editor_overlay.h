#pragma once
// What the campaign editor's map view wants drawn over the painted world: the tile
// under the pointer, the rectangle being dragged (with the tiles inside it marked
// while terrain is painted), in one colour. Drawn by the same markers pass as the
// game's pointer overlay.
#include <array>
#include <cstdint>
#include <vector>

#include "render3d/pointer_overlay.h"

namespace vt {

struct EditorOverlay {
  bool hover = false;
  std::int32_t hover_x = 0, hover_y = 0;
  bool rect = false;
  std::int32_t rect_x0 = 0, rect_y0 = 0, rect_x1 = 0, rect_y1 = 0;  // any order
  bool circle = false;
  float circle_x = 0.0f, circle_z = 0.0f, circle_radius = 0.0f;
  std::array<float, 4> colour{0.4f, 0.85f, 1.0f, 1.0f};
  bool highlight = false;  // mark every tile inside the rectangle
  std::vector<OverlayLine> lines;  // zone outlines
  std::vector<OverlayBox> boxes;   // tiles of tile-list zones
};

// The same picture in the game's overlay form.
inline PointerOverlay pointer_overlay_of(const EditorOverlay& e) {
  PointerOverlay o;
  if (e.hover) o.hover = std::array{e.hover_x, e.hover_y};
  if (e.rect) o.drag = std::array{e.rect_x0, e.rect_y0, e.rect_x1, e.rect_y1};
  if (e.circle) o.area = std::array{e.circle_x, e.circle_z, e.circle_radius};
  o.colour = e.colour;
  o.mark_all = e.highlight;
  o.lines = e.lines;
  o.boxes = e.boxes;
  return o;
}

}  // namespace vt
