#include "gfx/icon_painters.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace icon_painters_test {  // named: its helpers stay apart from other test files' in a batch

constexpr IconInk STEEL{IconRamp::Steel, ICON_SHADE_AUTO};

IconCanvas cleared() {
  IconCanvas c;
  c.clear();
  return c;
}

// The painted pixels of a canvas as rows of '#' and '.', for readable comparisons.
std::string coverage(const IconCanvas& c, int x0, int x1, int y0, int y1) {
  std::string s;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) s += c.ramp(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

int painted(const IconCanvas& c) {
  int n = 0;
  for (int y = 0; y < ICON_SIZE; ++y)
    for (int x = 0; x < ICON_SIZE; ++x) n += c.ramp(x, y) != 0;
  return n;
}

TEST(IconPainters, ShapesOutsideTheCanvasAreClipped) {
  IconCanvas c = cleared();
  icon_disc(c, -10, -10, 3, STEEL);
  icon_rect(c, 40, 50, -5, 3, STEEL);
  icon_line(c, 40, 40, 50, 45, 2, STEEL);
  icon_px(c, -1, 32, STEEL);
  EXPECT_EQ(painted(c), 0);
  icon_rect(c, -3, 1, 30, 40, STEEL);
  EXPECT_EQ(painted(c), 4);
}

TEST(IconPainters, DiscsRingsAndCollapsedLines) {
  IconCanvas c = cleared();
  icon_disc(c, 5, 5, 1, STEEL);
  EXPECT_EQ(coverage(c, 3, 6, 3, 6), "....\n.##.\n.##.\n....\n");
  IconCanvas line = cleared();
  icon_line(line, 5, 5, 5, 5, 1, STEEL);  // both ends equal: the same disc
  EXPECT_EQ(line.bytes, c.bytes);
  IconCanvas ring = cleared();
  icon_ring(ring, 16, 16, 1, 2, STEEL);
  // The corner centres lie sqrt(4.5) away, outside the outer radius.
  EXPECT_EQ(coverage(ring, 13, 18, 13, 18), "......\n..##..\n.#..#.\n.#..#.\n..##..\n......\n");
}

TEST(IconPainters, ThinLinesAlongWholeColumns) {
  IconCanvas c = cleared();
  icon_line(c, 10, 2, 10, 20, 0.45f, STEEL);  // every pixel centre is 0.5 away
  EXPECT_EQ(painted(c), 0);
  icon_line(c, 10, 2, 10, 4, 0.5f, STEEL);  // the two columns beside it, rounded ends touch no centre
  EXPECT_EQ(coverage(c, 8, 11, 1, 4), "....\n.##.\n.##.\n....\n");
}

TEST(IconPainters, PolygonsFillByTheEvenOddRule) {
  IconCanvas square = cleared(), reversed = cleared();
  icon_polygon(square, {{2, 2}, {6, 2}, {6, 5}, {2, 5}}, STEEL);
  icon_polygon(reversed, {{2, 5}, {6, 5}, {6, 2}, {2, 2}}, STEEL);
  EXPECT_EQ(square.bytes, reversed.bytes);
  EXPECT_EQ(coverage(square, 1, 6, 1, 5), "......\n.####.\n.####.\n.####.\n......\n");
  IconCanvas bow = cleared();  // a self-crossing bow tie
  icon_polygon(bow, {{0, 0}, {8, 8}, {8, 0}, {0, 8}}, STEEL);
  EXPECT_EQ(bow.ramp(4, 1), 0);
  EXPECT_NE(bow.ramp(1, 4), 0);
}

TEST(IconPainters, StarSitsInTheMiddle) {
  IconCanvas c = cleared();
  paint_star(c, 4.2f, 10, ICON_SHADE_AUTO);
  int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
  for (int y = 0; y < ICON_SIZE; ++y)
    for (int x = 0; x < ICON_SIZE; ++x)
      if (c.ramp(x, y)) {
        EXPECT_EQ(c.ramp(x, y), static_cast<int>(IconRamp::Gold));
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  EXPECT_EQ(y0, 7);
  EXPECT_EQ(y1, 22);
  EXPECT_EQ(x0, 7);
  EXPECT_EQ(x1, 24);
}

TEST(IconPainters, RecipeDetails) {
  IconCanvas minutes = cleared();
  paint_icon_minutes(minutes);
  for (auto [x, y] : {std::pair{7, 5}, {8, 7}, {9, 9}}) {  // the hourglass glint
    EXPECT_EQ(minutes.ramp(x, y), static_cast<int>(IconRamp::Ice)) << x << "," << y;
    EXPECT_EQ(minutes.shade(x, y), 3);
  }
  IconCanvas campaign = cleared();
  paint_icon_campaign(campaign);  // the sparkle at the top edge loses its upper arm only
  EXPECT_EQ(campaign.ramp(16, 0), static_cast<int>(IconRamp::White));
  EXPECT_EQ(campaign.shade(16, 0), 2);
  for (auto [x, y] : {std::pair{15, 0}, {17, 0}, {16, 1}}) {
    EXPECT_EQ(campaign.ramp(x, y), static_cast<int>(IconRamp::White));
    EXPECT_EQ(campaign.shade(x, y), 0);
  }
  IconCanvas fullhand = cleared();
  paint_icon_fullhand(fullhand);  // the bone face in the middle is painted over its neighbours
  EXPECT_EQ(fullhand.ramp(16, 16), static_cast<int>(IconRamp::Bone));
  EXPECT_EQ(fullhand.ramp(13, 16), static_cast<int>(IconRamp::Bone));
}

TEST(IconPainters, EveryPainterDrawsSomething) {
  for (int k = 0; k < ICON_COUNT; ++k) {
    IconCanvas c = cleared();
    ICON_PAINTERS[k](c);
    EXPECT_GT(painted(c), 100) << k;
  }
}

}  // namespace
}  // namespace vt
