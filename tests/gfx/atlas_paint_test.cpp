/*
 * Checks the pixel helpers behind the painted textures layer by layer: first the integer hash,
 * then the fraction and noise term drawn from it, then shading, and last the brick and soil
 * recipes. The helpers are called directly with small coordinates and plain colours, so a failure
 * points at one recipe. The tests share no state, and a seed search supplies a clean brick pattern
 * for the layout test.
 */
#include "gfx/atlas_paint.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vt {
namespace {

TEST(TerrainAtlasPaint, HashNoiseMatchesKnownVectors) {
  struct Case {
    std::uint32_t x, y, seed, hash;
  };
  const Case cases[] = {
      {0, 0, 0, 0u}, {1, 0, 0, 0x821471D6u}, {0, 1, 0, 0xC4ADA425u}, {0, 0, 1, 0x7DD3365Au}, {3, 5, 7, 0x4CC451B4u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hash_noise(c.x, c.y, c.seed), c.hash) << c.x << "," << c.y << "," << c.seed;
  }
}

TEST(TerrainAtlasPaint, HashFracReachesExactlyZeroAndOne) {
  bool saw_zero = false;
  bool saw_one = false;
  // The scan stops once both extremes have turned up. With evenly spread hashes a given 16-bit
  // value appears about once in 65536 tries, so a million leaves ample room.
  for (std::uint32_t x = 0; x < 1'000'000 && !(saw_zero && saw_one); ++x) {
    const std::uint32_t low = hash_noise(x, 0, 5) & 0xFFFFu;
    const float f = hash_frac(x, 0, 5);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    if (low == 0) {
      EXPECT_EQ(f, 0.0f);
      saw_zero = true;
    }
    if (low == 0xFFFF) {
      EXPECT_EQ(f, 1.0f);
      // Only the all-ones hash lets a noise term reach its full amplitude.
      EXPECT_EQ(noise_term(x, 0, 5, 10.0f), 10);
      saw_one = true;
    }
  }
  EXPECT_TRUE(saw_zero);
  EXPECT_TRUE(saw_one);
}

TEST(TerrainAtlasPaint, ShadeClampsEveryChannel) {
  EXPECT_EQ(shade({0, 5, 250}, -10), (Rgba8{0, 0, 240, 255}));
  EXPECT_EQ(shade({0, 5, 250}, 10), (Rgba8{10, 15, 255, 255}));
  // 300 does not fit in a byte, so input colours are wider than the output channels.
  EXPECT_EQ(mortar_shade({10, 30, 300}), (Rgba8{0, 12, 255, 255}));
}

TEST(TerrainAtlasPaint, BrickCornerIsMortarWithNoise) {
  EXPECT_EQ(brick_pixel(0, 0, 0, {64, 56, 50}, {34, 30, 28}, 10), (Rgba8{36, 32, 30, 255}));
}

// A seed whose six bricks are all plain, so brick and mortar separate cleanly.
std::uint32_t plain_brick_seed() {
  // Five of the nine remainders count as plain, so six plain bricks at once take about 34 seeds on
  // average, (9/5)^6. The loop has no other bound.
  for (std::uint32_t seed = 0;; ++seed) {
    bool plain = true;
    for (std::uint32_t by = 0; by < 2; ++by) {
      for (std::uint32_t bx = 0; bx < 3; ++bx) plain = plain && hash_noise(bx, by, seed + 17) % 9 >= 4;
    }
    if (plain) return seed;
  }
}

TEST(TerrainAtlasPaint, OddBrickRowsAreShiftedByFour) {
  const std::uint32_t seed = plain_brick_seed();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool odd_row = y >= 8;
      // Joints fill rows 0 and 8, then columns 0 and 8 of the upper course and columns 4 and 12 of
      // the lower one.
      const bool mortar = y % 8 == 0 || (odd_row ? (x == 4 || x == 12) : (x == 0 || x == 8));
      const Rgba8 p = brick_pixel(x, y, seed, {200, 200, 200}, {40, 50, 60}, 10);
      EXPECT_EQ(p.a, 255);
      if (mortar) {
        // mortar plus 0 to 6 of noise, the same on every channel
        EXPECT_GE(p.r, 40) << x << "," << y;
        EXPECT_LE(p.r, 46) << x << "," << y;
        EXPECT_EQ(p.g - p.r, 10);
        EXPECT_EQ(p.b - p.r, 20);
      } else {
        EXPECT_GT(p.r, 150) << x << "," << y;
      }
    }
  }
}

TEST(TerrainAtlasPaint, BrickChannelsClampAtZero) {
  int zeros = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgba8 p = brick_pixel(x, y, 4, {0, 0, 0}, {0, 0, 0}, 0);
      // An offset of -5 stored unclamped in a byte would read 251, far above 16.
      EXPECT_LE(p.r, 16) << "a negative offset must not wrap around";
      zeros += p.r == 0;
    }
  }
  EXPECT_GT(zeros, 0);
}

TEST(TerrainAtlasPaint, SoilIsOpaqueBrown) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgba8 p = soil_pixel(x, y, 2);
      EXPECT_EQ(p.a, 255);
      EXPECT_GT(p.r, p.g);
      EXPECT_GT(p.g, p.b);
    }
  }
}

}  // namespace
}  // namespace vt
