/*
 * Checks the lattice noise and the point displacement built on it. Displacement adds two octaves
 * of noise per axis, and segments move their points by it. All of it depends on position and seed
 * alone, which is what lets separately built pieces meet without gaps.
 */
#include "render3d/noise.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vt {
namespace {

// The value of one lattice corner, written out independently of the blend.
float corner(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t seed) {
  // Unsigned arithmetic is needed: the products wrap by definition, and a coordinate of -2 enters
  // as 4294967294.
  std::uint32_t h = (x * 374761393u) ^ (y * 668265263u) ^ (z * 2147483647u) ^ (seed * 2246822519u);
  h ^= h >> 13;
  h *= 1274126177u;
  // The low 16 bits map 0 to -1 and 65535 to 1.
  return static_cast<float>((h ^ (h >> 16)) & 65535u) / 32767.5f - 1.0f;
}

TEST(Render3dNoise, LatticePointsGiveTheirCornerValue) {
  EXPECT_EQ(value_noise3({3, -2, 7}, 5), corner(3, static_cast<std::uint32_t>(-2), 7, 5));
  EXPECT_EQ(value_noise3({0, 0, 0}, 1), corner(0, 0, 0, 1));
  EXPECT_NE(value_noise3({3, -2, 7}, 5), value_noise3({3, -2, 7}, 6));
  // No repeating table: one lattice step further is another value.
  EXPECT_NE(value_noise3({4, -2, 7}, 5), value_noise3({3, -2, 7}, 5));
}

TEST(Render3dNoise, StaysInRangeAndIsSmooth) {
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 p{static_cast<float>(i) * 0.173f - 40.0f, static_cast<float>(i % 17) * 0.31f,
                      static_cast<float>(i % 29) * -0.77f};
    const float v = value_noise3(p, 3);
    EXPECT_GE(v, -1.0f);
    EXPECT_LE(v, 1.0f);
    // A step of 0.0001 may change the value by 0.01 at most, which would catch a jump at a cell
    // border.
    EXPECT_NEAR(value_noise3(p + glm::vec3{1e-4f, 0, 0}, 3), v, 1e-2f);
  }
}

TEST(Render3dNoise, DisplacementIsTheSumOfItsNoiseTerms) {
  const glm::vec3 points[] = {{12.25f, 0.95f, 3.5f}, {0.0f, 0.0f, 0.0f}, {255.0f, 0.3166667f, 17.75f},
                              {-3.5f, 0.95f, 1000.125f}};
  for (const glm::vec3 p : points) {
    const glm::vec3 a = p * 2.3f, b = p * 5.1f;
    const glm::vec3 d = displace_point(p);
    EXPECT_EQ(d.x, (value_noise3(a, 1) + 0.35f * value_noise3(b, 11)) * 0.11f);
    EXPECT_EQ(d.z, (value_noise3(a, 3) + 0.35f * value_noise3(b, 13)) * 0.11f);
    const float dy = p.y < 0.01f ? 0.0f : (value_noise3(a, 2) + 0.35f * value_noise3(b, 12)) * 0.6f * 0.11f;
    EXPECT_EQ(d.y, dy);
    // The bound is (1 + 0.35) * 0.11 with both octaves at full strength; y is scaled by a further
    // 0.6, giving 0.0891.
    EXPECT_LE(std::abs(d.x), 0.1485f);
    EXPECT_LE(std::abs(d.y), 0.0891f);
    EXPECT_EQ(displace_point(p), d);  // the same point always moves the same way
  }
}

TEST(Render3dNoise, FloorPointsMoveOnlySideways) {
  // 0.009 is just under the 0.01 limit below which height is left alone, so floors stay flat.
  const glm::vec3 d = displace_point({5.3f, 0.009f, 2.1f});
  EXPECT_EQ(d.y, 0.0f);
  // y still takes part in the sideways noise.
  EXPECT_NE(d.x, displace_point({5.3f, 0.0f, 2.1f}).x);
}

TEST(Render3dNoise, SegmentsShareTheirDisplacedEnds) {
  const glm::vec3 a{4, 0.95f, 9}, b{5, 0.95f, 9}, c{5, 0.95f, 10};
  const auto one = noisy_segment(a, b, 1);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0], a + displace_point(a));
  EXPECT_EQ(one[1], b + displace_point(b));
  // Three pieces give four points, and both segments displace b identically, so their shared
  // corner matches exactly.
  const auto ab = noisy_segment(a, b, 3), bc = noisy_segment(b, c, 3);
  ASSERT_EQ(ab.size(), 4u);
  EXPECT_EQ(ab.back(), bc.front());
}

}  // namespace
}  // namespace vt
