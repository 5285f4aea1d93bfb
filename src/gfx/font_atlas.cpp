/*
 * Merges two glyph sheets into one atlas and records which cells contain ink. Data flows from the
 * embedded PNG bytes through decoding and a size check to thresholded white pixels, and the
 * presence tables are then read off the finished atlas. Errors travel upward as strings until
 * build_font_atlas, which prints them and ends the program. Code points map to cells by arithmetic
 * alone, without consulting the presence tables.
 */
#include "gfx/font_atlas.h"

#include <algorithm>
#include <cstdlib>

#include "base/assets.h"
#include "platform/os.h"

namespace vt {

bool glyph_cell_present(std::span<const std::uint8_t> rgba, std::size_t pixel_count, int width, int x, int y) {
  // Takes the smaller limit, so a count larger than the buffer cannot cause a read past its end.
  pixel_count = std::min(pixel_count, rgba.size() / 4);
  for (int yy = y; yy < y + GLYPH_H; ++yy)
    for (int xx = x; xx < x + GLYPH_W; ++xx) {
      // Negative coordinates are skipped before the casts to size_t, which would turn them into
      // huge values.
      if (xx < 0 || yy < 0) continue;
      const std::size_t i = static_cast<std::size_t>(yy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(xx);
      if (i < pixel_count && rgba[i * 4 + 3] != 0) return true;
    }
  return false;
}

std::optional<int> unicode_sheet_cell(char32_t code) {
  struct Band { char32_t first, last, base; int column; };
  // Each column value starts a block 16 cells wide. The base 0x1F00 puts U+2000 at row 16 of
  // column 32, just below the 16 rows used by U+0600 to U+06FF.
  constexpr Band bands[] = {
      {0x0000, 0x02FF, 0x0000, 0},  {0x0310, 0x05FF, 0x0310, 16}, {0x0600, 0x06FF, 0x0600, 32},
      {0x2000, 0x21FF, 0x1F00, 32}, {0x2200, 0x24FF, 0x2200, 48}, {0x2500, 0x27FF, 0x2500, 64},
  };
  for (const Band& b : bands)
    if (code >= b.first && code <= b.last) {
      const int d = static_cast<int>(code - b.base);
      // U+2588 gives d = 136, so row 8 and cell 8 * 80 + 64 + 8 = 712.
      return (d / 16) * UNICODE_SHEET_COLUMNS + b.column + d % 16;
    }
  return std::nullopt;
}

std::expected<BitmapFont, std::string> font_from_sheets(const RgbaImage& uni, const RgbaImage& cp) {
  auto fits = [](const RgbaImage& im, int w, int h) {
    // The buffer length is checked along with the dimensions because the loops below index the
    // pixels directly.
    return im.width == w && im.height == h && im.pixels.size() == static_cast<std::size_t>(w) * h * 4;
  };
  if (!fits(uni, UNICODE_SHEET_WIDTH, UNICODE_SHEET_ROWS * GLYPH_H)) return std::unexpected("unicode sheet size");
  if (!fits(cp, 16 * GLYPH_W, 16 * GLYPH_H)) return std::unexpected("cp437 sheet size");

  BitmapFont font;
  RgbaImage& atlas = font.atlas;
  // The CP437 sheet sits to the right of the Unicode sheet, so its glyphs start at x = 480.
  atlas.width = UNICODE_SHEET_WIDTH + cp.width;
  atlas.height = std::max(uni.height, cp.height);
  atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
  auto set_white = [&](int x, int y) {
    std::fill_n(&atlas.pixels[(static_cast<std::size_t>(y) * atlas.width + x) * 4], 4, std::uint8_t{255});
  };
  for (int y = 0; y < uni.height; ++y)
    for (int x = 0; x < uni.width; ++x)
      if (uni.pixels[(static_cast<std::size_t>(y) * uni.width + x) * 4 + 3] > 128) set_white(x, y);
  // The CP437 sheet is tested on red as well: its dark pixels are not glyph ink.
  for (int y = 0; y < cp.height; ++y)
    for (int x = 0; x < cp.width; ++x) {
      const std::uint8_t* p = &cp.pixels[(static_cast<std::size_t>(y) * cp.width + x) * 4];
      if (p[3] > 128 && p[0] > 128) set_white(UNICODE_SHEET_WIDTH + x, y);
    }

  const std::size_t count = static_cast<std::size_t>(atlas.width) * atlas.height;
  // Presence is tested on the merged atlas, so a glyph whose pixels all missed the threshold
  // counts as absent. Cell 712 is tested at x = 432, y = 64.
  font.unicode_present.resize(UNICODE_CELLS);
  for (int i = 0; i < UNICODE_CELLS; ++i)
    font.unicode_present[i] = glyph_cell_present(atlas.pixels, count, atlas.width,
                                                 GLYPH_W * (i % UNICODE_SHEET_COLUMNS),
                                                 GLYPH_H * (i / UNICODE_SHEET_COLUMNS));
  for (int c = 0; c < CP437_CELLS; ++c)
    font.cp437_present[c] = glyph_cell_present(atlas.pixels, count, atlas.width,
                                               UNICODE_SHEET_WIDTH + GLYPH_W * (c % 16), GLYPH_H * (c / 16));
  return font;
}

std::expected<BitmapFont, std::string> font_from_pngs(std::span<const std::uint8_t> unicode_png,
                                                      std::span<const std::uint8_t> cp437_png) {
  auto uni = decode_png(unicode_png);
  if (!uni) return std::unexpected(std::string(FONT_PNGS[0]) + ": " + uni.error());
  auto cp = decode_png(cp437_png);
  if (!cp) return std::unexpected(std::string(FONT_PNGS[1]) + ": " + cp.error());
  return font_from_sheets(*uni, *cp);
}

BitmapFont build_font_atlas() {
  std::expected<BitmapFont, std::string> font = font_from_pngs(embedded_asset(FONT_PNGS[0]), embedded_asset(FONT_PNGS[1]));
  if (!font) {
    os::stderr_line("Vellorinthas: font: " + font.error());
    // std::exit does not return, so the dereference below is reached only with a valid font.
    std::exit(1);
  }
  return std::move(*font);
}

}  // namespace vt
