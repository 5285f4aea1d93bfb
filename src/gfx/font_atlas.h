#pragma once
// The pixel font: two embedded glyph sheets (a Unicode sheet in five bands and a
// code-page-437 sheet) merged into one white-on-transparent atlas of 6 x 8 cells,
// with a presence byte per cell so that looking a glyph up is one byte read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/png.h"

namespace vt {

// The two embedded sheets: the Unicode sheet (480 x 384) and the CP437 sheet (96 x 128).
inline constexpr std::array<std::string_view, 2> FONT_PNGS = {"font/unicode.png", "font/cp437.png"};

inline constexpr int GLYPH_W = 6;
inline constexpr int GLYPH_H = 8;
inline constexpr int UNICODE_SHEET_COLUMNS = 80;
inline constexpr int UNICODE_SHEET_ROWS = 48;
inline constexpr int UNICODE_CELLS = UNICODE_SHEET_COLUMNS * UNICODE_SHEET_ROWS;  // 3840
inline constexpr int UNICODE_SHEET_WIDTH = UNICODE_SHEET_COLUMNS * GLYPH_W;      // 480
inline constexpr int CP437_CELLS = 256;

struct BitmapFont {
  std::vector<std::uint8_t> unicode_present;     // 3840 bytes, cell i at column i % 80, row i / 80
  std::array<std::uint8_t, CP437_CELLS> cp437_present{};
  RgbaImage atlas;                                // 576 x 384; becomes the font texture
};

// True when any of the 6 x 8 pixels (x..x+5, y..y+7) has a non-zero alpha. Pixels
// whose index y' * width + x' is not below `pixel_count` count as empty.
bool glyph_cell_present(std::span<const std::uint8_t> rgba, std::size_t pixel_count, int width, int x, int y);

// The Unicode-sheet cell index of a code point, or none when no band holds it
// (U+0300..U+030F and everything outside the five bands).
std::optional<int> unicode_sheet_cell(char32_t code);

// Merges two decoded sheets into the atlas and fills the presence tables. A sheet
// pixel becomes opaque white when its alpha is above 128 and, on the CP437 sheet
// only, its red is above 128 too. Fails on sheets that do not fit the layout.
std::expected<BitmapFont, std::string> font_from_sheets(const RgbaImage& unicode_sheet, const RgbaImage& cp437_sheet);

// Decodes the two sheets (in FONT_PNGS order) and merges them; an error names the
// sheet that failed to decode.
std::expected<BitmapFont, std::string> font_from_pngs(std::span<const std::uint8_t> unicode_png,
                                                      std::span<const std::uint8_t> cp437_png);

// Builds the font from the embedded FONT_PNGS. The sheets are part of the program,
// so a failure is a broken build: it stops the program with "Vellorinthas: font: "
// and the error.
BitmapFont build_font_atlas();

}  // namespace vt
