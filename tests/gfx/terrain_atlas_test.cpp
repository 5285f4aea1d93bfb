/*
 * Checks the finished terrain atlas, from its size and a hash of all its bytes down to single
 * pixels of chosen cells. The fixture paints the image on first use and the tests then only read
 * it, so their order does not matter. Broad tests sort cells into empty, opaque and partly
 * transparent ones. The rest pin rules of single recipes that a careless change would break, and
 * help to tell which recipe moved when the hash differs.
 */
#include "gfx/terrain_atlas.h"
#include "terrain_atlas_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "base/hash.h"

namespace vt {
namespace {

using test::CLEAR;
using test::px;

bool cell_is_clear(int cell) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // All four channels must be zero, so a coloured pixel with zero alpha also fails.
      if (px(cell, x, y) != CLEAR) return false;
    }
  }
  return true;
}

bool cell_is_opaque(int cell) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (px(cell, x, y).a != 255) return false;
    }
  }
  return true;
}

TEST(TerrainAtlas, HasTheAtlasGeometry) {
  EXPECT_EQ(test::painted_atlas().width, 256);
  EXPECT_EQ(test::painted_atlas().height, 224);
  // 256 x 224 pixels of 4 bytes are 229376 bytes, or 0x38000. At 16 pixels a side that makes 14
  // rows of 16 cells, numbered 0 to 223.
  EXPECT_EQ(test::painted_atlas().pixels.size(), 0x38000u);
}

// Any change to a recipe changes this; update it only for an intended change
// after looking at the picture (build/bin/artdump).
TEST(TerrainAtlas, PaintsTheSameBytesAsBefore) {
  const std::uint64_t h = fnv1a64(test::painted_atlas().pixels);
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(h));
  EXPECT_EQ(h, 0xBC88C35A22126BC8ull) << "atlas hash is now " << text;
  // This paints a second time and compares with the shared image, so state left over from the
  // first run would show.
  EXPECT_EQ(terrain_atlas().pixels, test::painted_atlas().pixels) << "painting must not depend on anything but the code";
}

TEST(TerrainAtlas, UnusedCellsStayTransparent) {
  for (int cell : {89, 90, 91, 92, 93, 94, 95, 188, 220, 221, 222, 223}) EXPECT_TRUE(cell_is_clear(cell)) << cell;
}

TEST(TerrainAtlas, GroundTexturesAreOpaque) {
  struct Range {
    int first, last;
  };
  // Both ends are inclusive. The gaps hold cells with transparent pixels, such as the stripe
  // overlay in 59 and the heaps in 121 to 123.
  const Range ranges[] = {{0, 58},    {72, 79},   {84, 87},   {96, 111},  {115, 120}, {126, 133}, {135, 142},
                          {144, 147}, {166, 185}, {189, 192}, {195, 207}, {211, 219}};
  for (const Range& r : ranges) {
    for (int cell = r.first; cell <= r.last; ++cell) {
      EXPECT_TRUE(cell_is_opaque(cell)) << cell;
    }
  }
}

TEST(TerrainAtlas, FloorCornerIsMortar) {
  EXPECT_EQ(px(12, 0, 0), (Rgba8{36, 32, 30, 255}));
}

TEST(TerrainAtlas, RockHasItsDarkSpecks) {
  for (auto [x, y] : {std::pair{0, 0}, {1, 2}, {14, 3}, {2, 4}, {11, 4}}) {
    EXPECT_EQ(px(0, x, y), (Rgba8{40, 40, 48, 255})) << x << "," << y;
  }
}

TEST(TerrainAtlas, GoldNuggetsShineAtTheirCentres) {
  for (int v = 0; v < 4; ++v) {
    for (std::uint32_t k = 0; k < 6; ++k) {
      // The remainder plus 2 runs from 2 to 13, which keeps a centre two pixels away from the
      // cell's edge. The seed and the 1 and 2 have to match the painter's, or the test looks in
      // the wrong places.
      const int cx = static_cast<int>(hash_noise(k, 1, v + 40) % 12) + 2;
      const int cy = static_cast<int>(hash_noise(k, 2, v + 40) % 12) + 2;
      EXPECT_EQ(px(8 + v, cx, cy), (Rgba8{255, 240, 150, 255})) << v << " nugget " << k;
    }
  }
}

TEST(TerrainAtlas, BridgeRailsLightUpEveryFourthRow) {
  for (int y = 0; y < 16; ++y) {
    for (int v = 0; v < 2; ++v) {
      // Variant 0 is light in rows 0, 4, 8 and 12, variant 1 in rows 3, 7, 11 and 15.
      const bool light = (y + v) % 4 == 0;
      EXPECT_EQ(px(104 + v, 0, y), light ? (Rgba8{150, 120, 80, 255}) : (Rgba8{96, 70, 42, 255})) << v << "," << y;
    }
    if (y % 4 == 0) {
      EXPECT_EQ(px(104, 7, y), (Rgba8{40, 26, 16, 255}));  // gap between planks
    }
  }
}

TEST(TerrainAtlas, LavaCrustClampsRedOnly) {
  bool saw_crust = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgba8 p = px(100, x, y);
      if (p.r == 255 && p.g >= 224) {
        saw_crust = true;
        // Green and blue must carry the same offset from 228 and 120, so green 230 needs blue 122.
        // Red is pinned at 255 and cannot show it.
        EXPECT_EQ(p.g - 228, p.b - 120);
      }
    }
  }
  // Without this the test would pass even if no pixel matched the crust colours.
  EXPECT_TRUE(saw_crust);
}

TEST(TerrainAtlas, SpritesKeepTheirBackgroundTransparent) {
  for (int cell : {60, 61, 62, 63, 65, 66, 67, 68, 69, 70, 71, 80, 81, 82, 83, 88, 112, 114, 143, 193}) {
    EXPECT_EQ(px(cell, 0, 0), CLEAR) << cell;
  }
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(px(64, x, y).a, y <= 10 ? 255 : 0) << "bookshelf " << x << "," << y;
  }
  EXPECT_EQ(px(64, 0, 0), (Rgba8{60, 36, 22, 255}));
  EXPECT_EQ(px(65, 15, 1), (Rgba8{140, 90, 50, 255}));   // pickaxe handle end
  EXPECT_EQ(px(112, 8, 2), (Rgba8{255, 170, 170, 255}));  // crystal tip
  EXPECT_EQ(px(193, 12, 14), (Rgba8{170, 170, 180, 255}));
}

TEST(TerrainAtlas, StripeOverlayIsHalfTransparent) {
  int stripes = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgba8 p = px(59, x, y);
      EXPECT_NE(p.a, 255);
      if (p.a == 150) ++stripes;
    }
  }
  EXPECT_GT(stripes, 0);
  EXPECT_EQ(px(59, 2, 0), (Rgba8{255, 220, 60, 200}));  // border between stripes
  EXPECT_EQ(px(59, 5, 5), CLEAR);
}

TEST(TerrainAtlas, OreCrystalsOfDiamond) {
  EXPECT_EQ(px(119, 3, 2), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(px(115, 10, 2), (Rgba8{245, 245, 255, 255}));
  EXPECT_EQ(px(115, 10, 3), (Rgba8{180, 186, 200, 255}));
}

TEST(TerrainAtlas, HeapsLeaveTheBottomRowEmpty) {
  for (int cell : {121, 122, 123}) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(px(cell, x, 15), CLEAR) << cell << "," << x;
    EXPECT_EQ(px(cell, 0, 0), CLEAR);
    // The heap reaches row 14, so the empty row beneath it is a real margin.
    EXPECT_EQ(px(cell, 7, 14).a, 255);
  }
}

TEST(TerrainAtlas, PrisonGrateOnlyInEvenVariants) {
  for (int v = 0; v < 4; ++v) {
    const bool grate = px(166 + v, 6, 6) == Rgba8{30, 30, 34, 255};
    // Comparing both ways also fails an odd variant that has the grate.
    EXPECT_EQ(grate, v % 2 == 0) << v;
  }
}

TEST(TerrainAtlas, AerieTwigRuleSeesNegativeSums) {
  // 5x - 2y + v = -17 at (1, 11) of variant 0
  EXPECT_EQ(px(126, 1, 11), (Rgba8{96, 66, 40, 255}));
}

TEST(TerrainAtlas, CrackIsTranslucent) {
  int drawn = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgba8 p = px(125, x, y);
      if (p == CLEAR) continue;
      EXPECT_EQ(p, (Rgba8{20, 14, 14, 200}));
      ++drawn;
    }
  }
  // More than 16 pixels is more than a straight line across the cell would need.
  EXPECT_GT(drawn, 16);
}

TEST(TerrainAtlas, SteelPlatesCatchLightOnTheirTopRow) {
  // Away from seams, rivets and corrosion a plate pixel is 96 + noise (0..10) + 5 on
  // rows 1 and 9 and - 5 on the others; columns 3 and 4 hold no rivet.
  for (int y : {1, 9}) EXPECT_GE(px(130, 3, y).r, 101);
  // The two ranges meet at 101: the light rows start at 96 + 0 + 5 and the others end at 96 + 10 -
  // 5.
  for (int y : {3, 5, 7}) EXPECT_LE(px(130, 4, y).r, 101);
}

}  // namespace
}  // namespace vt
