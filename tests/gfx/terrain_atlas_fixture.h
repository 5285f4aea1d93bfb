#pragma once
// The painted atlas shared by the atlas tests: painted once, read by cell.
#include "gfx/terrain_atlas.h"

namespace vt::test {

inline const RgbaImage& painted_atlas() {
  static const RgbaImage image = terrain_atlas();
  return image;
}

inline Rgba8 px(int cell, int x, int y) { return get_cell_pixel(painted_atlas(), cell, x, y); }

constexpr Rgba8 CLEAR{0, 0, 0, 0};

}  // namespace vt::test
