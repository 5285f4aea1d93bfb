// Glyph lookup: the Unicode sheet first, then the code-page-437 sheet by the code
// page's layout.
#include <gtest/gtest.h>

#include "base/utf8.h"
#include "ui/glyphs.h"
#include "ui_test_font.h"

namespace vt {
namespace {

TEST(UiGlyphs, CellOfACodePoint) {
  // Present on the Unicode sheet: A, ò at row 15 col 2. Blank there: space, ☺, ⌂, ö, NBSP.
  const BitmapFont font = testing::presence_font({U'A', U'ò'}, {1, 127, 148, 149});
  struct Case {
    char32_t code;
    std::optional<GlyphCell> cell;
  };
  const Case cases[] = {
      {U'A', GlyphCell{6, 32}},        // row 4, column 1
      {U' ', std::nullopt},            // blank on both sheets
      {U'☺', GlyphCell{486, 0}},       // Unicode cell blank: CP437 cell 1
      {U'⌂', GlyphCell{570, 56}},      // CP437 cell 127
      {U'ö', GlyphCell{510, 72}},      // the font's own cell 149, not the code page's 148
      {U'ò', GlyphCell{12, 120}},      // present on the Unicode sheet, which wins
      {0x0301, std::nullopt},          // in no band and no table
      {0x1F600, std::nullopt},         // emoji
      {0x2800, std::nullopt},          // braille, beyond the sheet
      {0x00A0, std::nullopt},          // no-break space: CP437 cell 255, blank
  };
  for (const Case& c : cases) EXPECT_EQ(glyph_cell(font, c.code), c.cell) << static_cast<std::uint32_t>(c.code);

  const BitmapFont swapped = testing::presence_font({}, {148, 149});
  EXPECT_EQ(glyph_cell(swapped, U'ò'), (GlyphCell{504, 72}));
  EXPECT_EQ(glyph_cell(testing::presence_font({U'ö'}, {}), U'ö'), (GlyphCell{36, 120}));
}

TEST(UiGlyphs, CodePageTablesHaveTheirPlaces) {
  EXPECT_EQ(CP437_PICTOGRAPHS.size(), 32u);
  EXPECT_EQ(CP437_UPPER.size(), 128u);
  std::string upper;
  for (char32_t c : CP437_UPPER) utf8_append(upper, c);
  EXPECT_EQ(upper.size(), 318u);
  struct Case {
    char32_t code;
    std::optional<int> cell;
  };
  const Case cases[] = {{U'Ç', 128}, {U'ö', 149}, {U'ò', 148}, {U'▼', 31}, {U'▲', 30}, {U'☻', 2},
                        {U'♪', 13},  {U'≡', 240}, {U'█', 219}, {U'~', 126}, {0x00A0, 255}, {U'€', std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(cp437_cell(c.code), c.cell) << static_cast<std::uint32_t>(c.code);
}

}  // namespace
}  // namespace vt
