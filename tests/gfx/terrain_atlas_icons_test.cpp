/*
 * Checks the icon cells of the terrain atlas: which cell a tool number maps to, and what is
 * painted there. Pixels come from the shared atlas of the fixture, addressed by cell number and a
 * position from 0 to 15. Traps and spells are compared with their painter tables in full, while
 * the other icons are probed at telling pixels such as tips, gaps and overlaps.
 */
#include <gtest/gtest.h>

#include "gfx/terrain_atlas.h"
#include "terrain_atlas_fixture.h"

namespace vt {
namespace {

using test::CLEAR;
using test::px;

TEST(TerrainAtlasIcons, ToolsMapToTheirCells) {
  EXPECT_EQ(room_icon_cell(0), 24);
  EXPECT_EQ(room_icon_cell(7), 126);
  EXPECT_EQ(room_icon_cell(12), 178);
  EXPECT_EQ(room_icon_cell(13), 182);
  EXPECT_EQ(room_icon_cell(20), 182);
  EXPECT_EQ(tower_icon_cell(3), 143);
  EXPECT_EQ(trap_icon_cell(9), 157);
  EXPECT_EQ(spell_icon_cell(7), 165);
  // Counting on from cell 158 would give 166 for spell 8, so this spell breaks the run.
  EXPECT_EQ(spell_icon_cell(8), 194);  // Freeze, not the Prison floor at 166
}

TEST(TerrainAtlasIcons, TableEntriesPaintTheirCells) {
  for (std::size_t k = 0; k < TRAP_ICON_PIXELS.size(); ++k) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const std::optional<Rgba8> c = TRAP_ICON_PIXELS[k](x, y);
        // A painter returns no value where the icon is empty, and the atlas must then hold all
        // zeros, not just zero alpha.
        EXPECT_EQ(px(148 + static_cast<int>(k), x, y), c.value_or(CLEAR));
      }
    }
  }
  for (std::size_t k = 0; k < SPELL_ICON_PIXELS.size(); ++k) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const std::optional<Rgba8> c = SPELL_ICON_PIXELS[k](x, y);
        EXPECT_EQ(px(158 + static_cast<int>(k), x, y), c.value_or(CLEAR));
      }
    }
  }
}

TEST(TerrainAtlasIcons, SpikesRows) {
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 3; ++y) EXPECT_EQ(px(148, x, y), CLEAR);
    for (int y = 12; y < 16; ++y) EXPECT_EQ(px(148, x, y), (Rgba8{90, 90, 100, 255}));
    EXPECT_EQ(px(148, x, 11).a, (x >= 2 && x <= 13) ? 255 : 0) << x;
  }
  for (int x : {4, 8, 12}) EXPECT_EQ(px(148, x, 10), CLEAR) << "stubs fill row 11 only";
  EXPECT_EQ(px(148, 6, 3), (Rgba8{230, 230, 240, 255}));
  EXPECT_EQ(px(148, 5, 7), (Rgba8{160, 160, 175, 255}));
  // With (5, 7) painted and this one clear, the spike's left flank steps outwards between rows 6
  // and 7.
  EXPECT_EQ(px(148, 5, 6), CLEAR);
}

TEST(TerrainAtlasIcons, PlagueRingAndQuakeGapStayEmpty) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Squared distance from (8, 8). For example (9, 9) gives 1 + 1 = 2 and lies in the gap,
      // while the centre gives 0 and (8, 3) gives 25, on either side of it.
      const int r2 = (x - 8) * (x - 8) + (y - 8) * (y - 8);
      if (r2 >= 2 && r2 <= 4) {
        EXPECT_EQ(px(164, x, y), CLEAR) << x << "," << y;
      }
    }
    // The outer loop variable serves as the column here, so the 16 passes cover the whole of row
    // 6.
    EXPECT_EQ(px(165, y, 6), CLEAR);
  }
  EXPECT_EQ(px(164, 8, 8), (Rgba8{90, 150, 40, 255}));
  EXPECT_EQ(px(164, 8, 3), (Rgba8{140, 210, 60, 255}));
}

TEST(TerrainAtlasIcons, FreezeAndFrostShareLinesButNotCentres) {
  for (int y = 0; y < 16; ++y) {
    // Only alpha is compared, since the two icons share a silhouette but not their colours.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(px(194, x, y).a, px(154, x, y).a) << x << "," << y;
  }
  EXPECT_EQ(px(154, 8, 6), (Rgba8{255, 255, 255, 255}));  // inside Frost's diamond
  EXPECT_EQ(px(194, 8, 6), (Rgba8{150, 210, 255, 255}));  // outside Freeze's 3 x 3 square
  EXPECT_EQ(px(194, 7, 7), (Rgba8{240, 250, 255, 255}));
  EXPECT_EQ(px(154, 2, 2), (Rgba8{150, 220, 255, 255}));
}

TEST(TerrainAtlasIcons, FixedIcons) {
  EXPECT_EQ(px(210, 3, 11), (Rgba8{140, 92, 52, 255}));  // catapult arm crosses the base
  EXPECT_EQ(px(210, 2, 11), (Rgba8{92, 58, 32, 255}));
  EXPECT_EQ(px(134, 4, 5), (Rgba8{220, 224, 235, 255}));
  EXPECT_EQ(px(187, 8, 14), (Rgba8{220, 190, 80, 255}));  // shield tip
  EXPECT_EQ(px(187, 7, 14), CLEAR);
  EXPECT_EQ(px(208, 6, 7), (Rgba8{60, 40, 30, 255}));  // wall joints swap every course
  EXPECT_EQ(px(208, 3, 10), (Rgba8{60, 40, 30, 255}));
  // Column 6 is a joint in row 7 but brick here, one course further down.
  EXPECT_EQ(px(208, 6, 10), (Rgba8{150, 100, 70, 255}));
  EXPECT_EQ(px(209, 1, 8), (Rgba8{170, 175, 190, 255}));
  EXPECT_EQ(px(186, 2, 2), (Rgba8{240, 240, 250, 255}));
}

}  // namespace
}  // namespace vt
