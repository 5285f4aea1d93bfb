#pragma once
// The hand cursors that follow the pointer in play: five 16 x 16 pictures side by
// side, painted from letter templates (no image file).
#include <array>
#include <span>
#include <string_view>

#include "platform/png.h"

namespace vt {

inline constexpr int CURSOR_CELL = 16;
inline constexpr int CURSOR_CELLS = 5;

// Paints one 16-row template into cell `cell` of an image 16 pixels high. Only the
// seven palette letters paint; every other character leaves the pixel as it was.
// With `mirror` the picture is flipped left to right.
void paint_ascii_sprite(RgbaImage& image, int cell, std::span<const std::string_view> rows, bool mirror);

// The 80 x 16 cursor sheet: pointing hand, open hand, fist, open hand swinging
// (mirrored, with motion lines) and fist striking (with sparks). The start-up
// turns it into the texture CURSOR_SHEET.
RgbaImage paint_cursor_sheet();

}  // namespace vt
