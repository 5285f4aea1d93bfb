/*
 * Checks the cursor sheet, a strip of five 16 x 16 cells painted from rows of letters. Most tests
 * paint a fresh sheet and probe single pixels, with the cell's left edge written as a multiple of
 * 16. One test calls the letter painter directly on a small image to pin down its palette, column
 * counting and mirroring.
 */
#include "gfx/cursor_sheet.h"

#include <gtest/gtest.h>

#include "gfx_test_support.h"

namespace vt {
namespace {

using test::opaque;
using test::pixel;
using test::TRANSPARENT;

TEST(CursorSheet, TemplateColoursAndEmptyPixels) {
  const RgbaImage s = paint_cursor_sheet();
  ASSERT_EQ(s.width, 80);
  ASSERT_EQ(s.height, 16);
  EXPECT_EQ(pixel(s, 11, 9), opaque(70, 100, 56));  // pointing hand row 9 "...Gk"
  EXPECT_EQ(pixel(s, 12, 9), opaque(20, 16, 18));
  EXPECT_EQ(pixel(s, 13, 9), TRANSPARENT);
  EXPECT_EQ(pixel(s, 0, 0), TRANSPARENT);
  EXPECT_EQ(pixel(s, 16 + 3, 0), opaque(20, 16, 18));  // open hand, not mirrored
}

TEST(CursorSheet, SwingingHandIsMirroredWithMotionLines) {
  const RgbaImage s = paint_cursor_sheet();
  // The thumb (template columns 0..2 of rows 6..8) lands at columns 13..15.
  EXPECT_EQ(pixel(s, 48 + 15, 6), opaque(20, 16, 18));
  // Mirroring sends column c to 15 - c, so template column 1 lands at 14.
  EXPECT_EQ(pixel(s, 48 + 14, 7), opaque(168, 206, 124));
  EXPECT_EQ(pixel(s, 48 + 14, 8), opaque(112, 152, 84));
  const int lines[][2] = {{0, 5}, {1, 5}, {0, 7}, {1, 7}, {2, 7}, {0, 9}, {1, 9}};
  for (const auto& l : lines) EXPECT_EQ(pixel(s, 48 + l[0], l[1]), opaque(255, 255, 255));
  const int sparks[][2] = {{0, 0}, {3, 0}, {2, 1}, {1, 2}, {4, 2}, {0, 3}, {2, 4}};
  for (const auto& p : sparks) EXPECT_EQ(pixel(s, 64 + p[0], p[1]), opaque(255, 220, 80));
  // Cell 2 is the same fist without sparks.
  EXPECT_EQ(pixel(s, 32, 0), TRANSPARENT);
  // The lowest spark is in row 4, so from row 5 down the two cells must match exactly.
  for (int y = 5; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(s, 32 + x, y), pixel(s, 64 + x, y));
}

TEST(CursorSheet, OnlyPaletteLettersPaintAndWideCharactersCountOnce) {
  // The fill of 7 is neither transparent nor a palette colour, which makes untouched pixels
  // recognisable.
  RgbaImage image{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 7)};
  const std::string_view rows[] = {"AHz.Fh{s", "\xC3\xA9k", "é\xE2\x82\xACy"};  // é, € are one column each
  paint_ascii_sprite(image, 0, rows, false);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(pixel(image, x, 0), (std::array<std::uint8_t, 4>{7, 7, 7, 7})) << x;
  EXPECT_EQ(pixel(image, 7, 0), opaque(255, 255, 255));
  // The k is the third byte of its row but the second character, so it belongs in column 1.
  EXPECT_EQ(pixel(image, 1, 1), opaque(20, 16, 18));
  EXPECT_EQ(pixel(image, 2, 2), opaque(255, 220, 80));
  paint_ascii_sprite(image, 0, rows, true);
  // Column 1 mirrors to 14, which the first, unmirrored call left alone.
  EXPECT_EQ(pixel(image, 14, 1), opaque(20, 16, 18));
}

TEST(CursorSheet, StableImage) { EXPECT_EQ(test::fnv1a64(paint_cursor_sheet().pixels), 9398771735507628100ull); }

}  // namespace
}  // namespace vt
