// The rank insignia through the draw log: backing, squares and colours per rank group.
#include <gtest/gtest.h>

#include <array>

#include "ui/draw_log.h"
#include "ui/rank_badge.h"

namespace vt {
namespace {

DrawLog badge(std::uint32_t rank, float x = 100.0f, float y = 50.0f, float c = 2.0f) {
  DrawLog log = record_only_log();
  ScopedDrawLog scope(log);
  draw_rank_badge(x, y, rank, c);
  return log;
}

TEST(UiRankBadge, BackingAndSquaresByRank) {
  struct Case {
    std::uint32_t rank;
    float backing_w, backing_h;  // in squares
    std::size_t squares;
    Color colour;  // of the first square
  };
  constexpr Color BRONZE{0.839f, 0.549f, 0.275f, 1.0f}, SILVER{0.843f, 0.871f, 0.922f, 1.0f},
      GOLD{1.0f, 0.824f, 0.275f, 1.0f}, LAUREL{0.353f, 0.667f, 0.314f, 1.0f};
  for (const Case& c : std::array<Case, 8>{{
           {2, 7, 5, 5, BRONZE},
           {4, 7, 9, 15, BRONZE},
           {5, 7, 3, 5, SILVER},
           {7, 7, 7, 15, SILVER},
           {8, 7, 7, 16, GOLD},
           {9, 13, 7, 32, GOLD},
           {10, 11, 9, 30, LAUREL},
           {255, 11, 9, 30, LAUREL},
       }}) {
    const DrawLog log = badge(c.rank);
    ASSERT_EQ(log.rects.size(), c.squares + 1) << c.rank;
    const LoggedRect& back = log.rects[0];
    EXPECT_FLOAT_EQ(back.rect.x, 98.0f);  // one square up and left of the origin
    EXPECT_FLOAT_EQ(back.rect.y, 48.0f);
    EXPECT_FLOAT_EQ(back.rect.w, 2.0f * c.backing_w) << c.rank;
    EXPECT_FLOAT_EQ(back.rect.h, 2.0f * c.backing_h) << c.rank;
    EXPECT_FLOAT_EQ(back.colour.a, 0.85f);
    const Color first = log.rects[1].colour;
    EXPECT_FLOAT_EQ(first.r, c.colour.r) << c.rank;
    EXPECT_FLOAT_EQ(first.g, c.colour.g) << c.rank;
    EXPECT_FLOAT_EQ(first.b, c.colour.b) << c.rank;
    for (std::size_t i = 1; i < log.rects.size(); ++i) {
      EXPECT_FLOAT_EQ(log.rects[i].rect.w, 2.0f);
      EXPECT_FLOAT_EQ(log.rects[i].thickness, 0.0f);
    }
  }
  for (const std::uint32_t low : {0u, 1u}) EXPECT_TRUE(badge(low).rects.empty()) << low;
}

TEST(UiRankBadge, SquaresLieOnTheGrid) {
  // Rank 3: the second chevron's point at column 2, row 2.
  const DrawLog chevrons = badge(3, 0.0f, 0.0f, 4.0f);
  EXPECT_FLOAT_EQ(chevrons.rects[6].rect.x, 8.0f);
  EXPECT_FLOAT_EQ(chevrons.rects[6].rect.y, 8.0f);
  // Rank 9: the second star's top square six columns on.
  const DrawLog stars = badge(9, 0.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(stars.rects[17].rect.x, 8.0f);
  EXPECT_FLOAT_EQ(stars.rects[17].rect.y, 0.0f);
  // Rank 10: the gold star follows the wreath, its top at column 4, row 1.
  const DrawLog wreath = badge(10, 0.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(wreath.rects[15].rect.x, 4.0f);
  EXPECT_FLOAT_EQ(wreath.rects[15].rect.y, 1.0f);
  EXPECT_FLOAT_EQ(wreath.rects[15].colour.r, 1.0f);
}

}  // namespace
}  // namespace vt
