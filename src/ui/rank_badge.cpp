/*
 * Builds a rank's insignia from filled squares: fixed cell tables give the shapes, and the rank
 * picks which table is used and how often it repeats. draw_rank_badge draws the backing first,
 * since the squares painted after it must lie on top. The repeated shapes are shifted by whole
 * cells, so scaling the square scales the badge as a whole.
 */
#include "ui/rank_badge.h"

#include <array>
#include <span>

#include "ui/draw_log.h"

namespace vt {

namespace {

// One square of a badge: column and row, counted in squares from the origin.
struct BadgeCell {
  std::int8_t col, row;
};

constexpr Color BACKING{0.05f, 0.03f, 0.04f, 0.85f};
constexpr Color BRONZE{0.839f, 0.549f, 0.275f, 1.0f};
constexpr Color SILVER{0.843f, 0.871f, 0.922f, 1.0f};
constexpr Color BADGE_GOLD{1.0f, 0.824f, 0.275f, 1.0f};
constexpr Color LAUREL{0.353f, 0.667f, 0.314f, 1.0f};

// One chevron: a point over a row broken in the middle.
constexpr std::array<BadgeCell, 5> CHEVRON = {{{2, 0}, {0, 1}, {1, 1}, {3, 1}, {4, 1}}};

constexpr std::array<BadgeCell, 16> STAR = {{
    {2, 0},
    {1, 1}, {2, 1}, {3, 1},
    {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2},
    {1, 3}, {2, 3}, {3, 3},
    {0, 4}, {1, 4}, {3, 4}, {4, 4},
}};

constexpr std::array<BadgeCell, 14> WREATH = {{
    {0, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 6}, {8, 2}, {8, 3}, {8, 4}, {7, 5}, {6, 6}, {3, 6}, {5, 6}, {1, 1}, {7, 1},
}};

constexpr std::array<BadgeCell, 16> WREATH_STAR = {{
    {4, 1}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {3, 4}, {4, 4}, {5, 4}, {2, 5}, {3, 5},
    {5, 5}, {6, 5},
}};

// Origin and cell side shared by the steps of one badge. The backing starts one cell before the
// origin, so its size has to include a margin cell on both sides of the shape.
struct Badge {
  float x, y, c;
  void backing(float cols, float rows) const { ui_fill({x - c, y - c, cols * c, rows * c}, BACKING); }
  void squares(std::span<const BadgeCell> cells, int col0, int row0, Color colour) const {
    for (const BadgeCell& cell : cells)
      ui_fill({x + static_cast<float>(col0 + cell.col) * c, y + static_cast<float>(row0 + cell.row) * c, c, c}, colour);
  }
};

}  // namespace

void draw_rank_badge(float x, float y, std::uint32_t rank, float square) {
  if (rank < 2) return;
  const Badge b{x, y, square};
  // Capped while still unsigned, so a huge rank cannot turn negative in the cast.
  const auto n = static_cast<int>(rank < 10 ? rank : 10);
  if (n <= 4) {
    b.backing(7.0f, static_cast<float>(2 * n + 1));
    for (int j = 0; j < n - 1; ++j) b.squares(CHEVRON, 0, 2 * j, BRONZE);
  } else if (n <= 7) {
    // Rank 7 has three bars on rows 0, 2 and 4: five rows and two of margin make 2 * 7 - 7 = 7.
    b.backing(7.0f, static_cast<float>(2 * n - 7));
    static constexpr std::array<BadgeCell, 5> BAR = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}};
    for (int j = 0; j < n - 4; ++j) b.squares(BAR, 0, 2 * j, SILVER);
  } else if (n <= 9) {
    // A star is 5 cells wide and the next starts 6 further on, so rank 9 spans 11 cells, and 13
    // with the margins.
    b.backing(static_cast<float>(6 * n - 41), 7.0f);
    for (int j = 0; j < n - 7; ++j) b.squares(STAR, 6 * j, 0, BADGE_GOLD);
  } else {
    b.backing(11.0f, 9.0f);
    b.squares(WREATH, 0, 0, LAUREL);
    b.squares(WREATH_STAR, 0, 0, BADGE_GOLD);
  }
}

}  // namespace vt
