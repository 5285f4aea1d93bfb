#include "gfx/unit_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx_test_support.h"

namespace vt {
namespace {

using test::opaque;
using test::pixel;
using test::TRANSPARENT;

std::string row_text(const UnitTemplate& t, int r) { return std::string(t[r].begin(), t[r].end()); }

constexpr int WORKER = 0, MAGE = 3, KNIGHT = 5, INQUISITOR = 30;

const RgbaImage& sheet() {
  static const RgbaImage image = unit_sprites();
  return image;
}

TEST(UnitSheet, FacingsMoveEraseAndCoverEyes) {
  struct Case { int kind, facing, row; const char* text; };
  const Case cases[] = {
      {WORKER, 0, 3, ".koeooeok."},
      {WORKER, 1, 3, ".kooeooek."},      // both eyes slide right
      {WORKER, 2, 3, "..kooooek."},      // squeezed, left eye painted over with the body colour
      {MAGE, 2, 4, "...kfPek.y"},        // skin only on the left: the erased eye takes the body letter
      {INQUISITOR, 4, 3, "..kRrrRk.."},  // the back of the head continues the hood
      {INQUISITOR, 4, 0, "...kRRk..."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(row_text(facing_template(c.kind, c.facing), c.row), c.text) << c.kind << "/" << c.facing;
}

TEST(UnitSheet, CenterTemplateDropsTheMiddleColumn) {
  UnitTemplate t;
  for (auto& row : t) row.fill('.');
  UnitTemplate empty = t;
  center_template(empty);
  EXPECT_EQ(empty, t);  // nothing occupied: unchanged

  t[0] = {'.', '.', 'a', 'b', 'c', 'd', 'e', '.', '.', '.'};  // span 2..6, middle column 4
  center_template(t);
  EXPECT_EQ(row_text(t, 0), "...abde...");
}

TEST(UnitSheet, KnightShoulderMarksSitOnItsWidestRow) {
  const int x0 = unit_cell_x(KNIGHT), y0 = unit_cell_y(0, 1);
  EXPECT_EQ(pixel(sheet(), x0 + 2, y0 + 6), opaque(196, 126, 60));
  EXPECT_EQ(pixel(sheet(), x0 + 10, y0 + 6), opaque(196, 126, 60));
  EXPECT_EQ(pixel(sheet(), x0 + 2, y0 + 7), opaque(117, 75, 36));  // dark bronze, truncated 117.6
  EXPECT_EQ(pixel(sheet(), x0 + 10, y0 + 7), TRANSPARENT);        // nothing below the last mark
}

TEST(UnitSheet, HelmetsGrowHornsOrPlumes) {
  const RgbaImage& s = sheet();
  const auto silver = opaque(208, 214, 228), horn = opaque(232, 222, 200);
  const int wx = unit_cell_x(WORKER), wy = unit_cell_y(0, 2);
  for (int c : {1, 4, 5, 6, 7, 10}) EXPECT_EQ(pixel(s, wx + c, wy + 2), silver) << c;
  for (int c : {2, 3, 8, 9}) EXPECT_EQ(pixel(s, wx + c, wy + 2), TRANSPARENT) << c;
  for (int r : {1, 2})
    for (int c : {0, 11}) EXPECT_EQ(pixel(s, wx + c, wy + r), horn) << r << "," << c;

  const int kx = unit_cell_x(KNIGHT), ky = unit_cell_y(0, 2);
  EXPECT_EQ(pixel(s, kx + 5, ky + 0), opaque(200, 40, 40));  // plume above the helmet's middle
  for (int c = 0; c < 12; ++c)
    if (c != 5) {
      EXPECT_EQ(pixel(s, kx + c, ky + 0), TRANSPARENT) << c;
    }
}

TEST(UnitSheet, FlashRowIsTheSilhouetteOfTheColourRow) {
  const RgbaImage& s = sheet();
  ASSERT_EQ(s.width, 372);
  ASSERT_EQ(s.height, 600);
  for (int pair = 0; pair < 25; ++pair)
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < s.width; ++x) {
        const auto colour = pixel(s, x, 24 * pair + y), flash = pixel(s, x, 24 * pair + 12 + y);
        ASSERT_EQ(flash, colour[3] ? opaque(255, 255, 255) : TRANSPARENT) << x << "," << 24 * pair + y;
        if (!colour[3]) {
          ASSERT_EQ(colour, TRANSPARENT);
        }
      }
}

// Any change to a template, a colour or a decoration rule shows up here.
TEST(UnitSheet, StableImage) { EXPECT_EQ(test::fnv1a64(sheet().pixels), 16306679611726055501ull); }

}  // namespace
}  // namespace vt
