#pragma once
// A font whose presence tables the test chooses: no atlas pixels, only the bytes
// that glyph lookup reads.
#include <initializer_list>

#include "gfx/font_atlas.h"
#include "ui/glyphs.h"
#include "ui/text.h"

namespace vt::testing {

// Unicode cells and CP437 cells present.
inline BitmapFont presence_font(std::initializer_list<char32_t> unicode, std::initializer_list<int> cp437) {
  BitmapFont font;
  font.unicode_present.assign(UNICODE_CELLS, 0);
  for (char32_t c : unicode) font.unicode_present[static_cast<std::size_t>(*unicode_sheet_cell(c))] = 1;
  for (int n : cp437) font.cp437_present[static_cast<std::size_t>(n)] = 1;
  return font;
}

// Every cell of both sheets present.
inline BitmapFont full_font() {
  BitmapFont font;
  font.unicode_present.assign(UNICODE_CELLS, 1);
  font.cp437_present.fill(1);
  return font;
}

}  // namespace vt::testing
