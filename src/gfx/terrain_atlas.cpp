#include "gfx/terrain_atlas.h"

namespace vt {

// The drawing layer stores a float colour c as trunc(c * 255); for c = byte / 255
// that gives the byte back for all 256 values, so the painters write bytes directly.
RgbaImage terrain_atlas() {
  RgbaImage atlas = blank_atlas_image();
  paint_ground_cells(atlas);
  paint_sprite_cells(atlas);
  paint_later_cells(atlas);
  paint_tool_icons(atlas);
  return atlas;
}

}  // namespace vt
