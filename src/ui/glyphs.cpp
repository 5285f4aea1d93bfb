/*
 * Finds a character's glyph in the atlas, trying the Unicode sheet first and then the
 * code-page-437 sheet that lies to its right.
 */
#include "ui/glyphs.h"

namespace vt {

std::optional<int> cp437_cell(char32_t code) {
  // The font's sheet has ò and ö the other way round from the code page.
  if (code == U'ò') return 148;
  if (code == U'ö') return 149;
  if (code == U'⌂') return 127;
  if (code >= 0x20 && code <= 0x7E) return static_cast<int>(code);
  // The search starts at 1 because the space at position 0 is only a filler.
  if (const std::size_t p = CP437_PICTOGRAPHS.find(code, 1); p != std::u32string_view::npos) return static_cast<int>(p);
  if (const std::size_t k = CP437_UPPER.find(code); k != std::u32string_view::npos) return 128 + static_cast<int>(k);
  return std::nullopt;
}

std::optional<GlyphCell> glyph_cell(const BitmapFont& font, char32_t code) {
  if (const std::optional<int> i = unicode_sheet_cell(code);
      i && static_cast<std::size_t>(*i) < font.unicode_present.size() && font.unicode_present[*i] != 0)
    return GlyphCell{static_cast<float>((*i % UNICODE_SHEET_COLUMNS) * GLYPH_W),
                     static_cast<float>((*i / UNICODE_SHEET_COLUMNS) * GLYPH_H)};
  const std::optional<int> n = cp437_cell(code);
  if (!n || font.cp437_present[*n] == 0) return std::nullopt;
  // Sixteen cells to a row: ò, cell 148, sits in column 4 of row 9.
  return GlyphCell{static_cast<float>(UNICODE_SHEET_WIDTH + (*n % 16) * GLYPH_W), static_cast<float>((*n / 16) * GLYPH_H)};
}

}  // namespace vt
