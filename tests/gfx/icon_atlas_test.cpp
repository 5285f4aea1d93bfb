/*
 * Checks how an icon canvas of ramps and shades becomes RGBA pixels, and how the finished icons
 * are laid out in their atlas. Small tests set a few canvas pixels, convert them through render
 * and compare the result with colours looked up in the ramp table. The last test builds the whole
 * atlas, compares one cell with its painter's own output and then hashes everything.
 */
#include "gfx/icon_atlas.h"

#include <gtest/gtest.h>

#include "gfx/icon_painters.h"
#include "gfx_test_support.h"

namespace vt {
namespace {

using test::opaque;
using test::pixel;
using test::TRANSPARENT;

constexpr std::uint8_t AUTO = ICON_SHADE_AUTO;

// Converts one canvas into a 32 x 32 image.
RgbaImage render(const IconCanvas& canvas) {
  RgbaImage image{ICON_SIZE, ICON_SIZE, std::vector<std::uint8_t>(ICON_SIZE * ICON_SIZE * 4, 0)};
  icon_canvas_to_image(canvas, image, 0, 0);
  return image;
}

std::array<std::uint8_t, 4> shade_of(IconRamp ramp, int shade) {
  // Ramp numbers start at 1 because 0 marks an unpainted pixel, hence the - 1 into the table.
  const IconRgb c = ICON_RAMPS[static_cast<int>(ramp) - 1][shade];
  return opaque(c.r, c.g, c.b);
}

const auto OUTLINE = opaque(18, 12, 16);

IconCanvas cleared() {
  IconCanvas c;
  c.clear();
  return c;
}

TEST(IconAtlas, LonePixelGetsShadeOneAndAnOutline) {
  IconCanvas c = cleared();
  c.set(5, 5, IconRamp::Steel, AUTO);
  const RgbaImage im = render(c);
  EXPECT_EQ(pixel(im, 5, 5), shade_of(IconRamp::Steel, 1));
  for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) EXPECT_EQ(pixel(im, x, y), OUTLINE);
  EXPECT_EQ(pixel(im, 4, 4), TRANSPARENT);  // diagonal neighbours get no outline
}

TEST(IconAtlas, SquareIsLitFromTheTopLeft) {
  IconCanvas c = cleared();
  for (int y = 10; y < 13; ++y)
    for (int x = 10; x < 13; ++x) c.set(x, y, IconRamp::Gold, AUTO);
  const RgbaImage im = render(c);
  // The table fits a start of 1, plus one for each open side above or to the left, minus one for
  // each below or to the right, held at 0. The top left corner gives 1 + 1 + 1 = 3, the bottom
  // right 1 - 1 - 1 = -1, so 0.
  const int expected[3][3] = {{3, 2, 1}, {2, 1, 0}, {1, 0, 0}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pixel(im, 10 + x, 10 + y), shade_of(IconRamp::Gold, expected[y][x])) << x << "," << y;
}

TEST(IconAtlas, FixedShadesAndGlowRamps) {
  IconCanvas c = cleared();
  c.set(10, 10, IconRamp::White, AUTO);  // glow: no outline around it
  c.set(20, 10, IconRamp::Fire, 3);
  c.set(11, 10, IconRamp::Steel, 2);     // steel touching the glow keeps its own outline
  c.set(25, 25, IconRamp::Brown, 7);     // shades above 3 are capped
  const RgbaImage im = render(c);
  // White gets the shade of a lone pixel although steel touches it, so a neighbour of another ramp
  // counts as an open side.
  EXPECT_EQ(pixel(im, 10, 10), shade_of(IconRamp::White, 1));
  EXPECT_EQ(pixel(im, 20, 10), shade_of(IconRamp::Fire, 3));
  EXPECT_EQ(pixel(im, 11, 10), shade_of(IconRamp::Steel, 2));
  EXPECT_EQ(pixel(im, 25, 25), shade_of(IconRamp::Brown, 3));
  EXPECT_EQ(pixel(im, 9, 10), TRANSPARENT);
  EXPECT_EQ(pixel(im, 10, 9), TRANSPARENT);
  EXPECT_EQ(pixel(im, 11, 9), OUTLINE);
  EXPECT_EQ(pixel(im, 12, 10), OUTLINE);
  for (auto [x, y] : {std::pair{19, 10}, {21, 10}, {20, 9}, {20, 11}}) EXPECT_EQ(pixel(im, x, y), TRANSPARENT);
}

TEST(IconAtlas, CanvasEdgeOutlinesFromInsideOnly) {
  IconCanvas c = cleared();
  c.set(0, 0, IconRamp::Stone, AUTO);
  c.set(31, 31, IconRamp::Stone, AUTO);
  const RgbaImage im = render(c);
  // Each corner pixel has just two neighbours inside the canvas, and both must get the outline.
  EXPECT_EQ(pixel(im, 1, 0), OUTLINE);
  EXPECT_EQ(pixel(im, 0, 1), OUTLINE);
  EXPECT_EQ(pixel(im, 30, 31), OUTLINE);
  EXPECT_EQ(pixel(im, 31, 30), OUTLINE);
}

TEST(IconAtlas, AtlasCellsAndSpareCells) {
  const RgbaImage atlas = build_icon_atlas();
  ASSERT_EQ(atlas.width, 256);
  ASSERT_EQ(atlas.height, 128);
  // This block is columns 4 to 7 of the last row of cells, numbers 28 to 31 at eight cells a row.
  for (int y = 96; y < 128; ++y)
    for (int x = 128; x < 256; ++x) ASSERT_EQ(pixel(atlas, x, y), TRANSPARENT) << x << "," << y;
  // Each icon lands in its own cell: cell 9 (traps) is the traps painter's picture.
  IconCanvas c = cleared();
  // Cell 9 is column 1 of row 1, so its top left pixel is (32, 32).
  paint_icon_traps(c);
  const RgbaImage traps = render(c);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(pixel(atlas, 32 + x, 32 + y), pixel(traps, x, y));
  // Any change to a painter, a shape rule or the shading shows up here.
  EXPECT_EQ(test::fnv1a64(atlas.pixels), 3283092427728418448ull);
}

}  // namespace
}  // namespace vt
