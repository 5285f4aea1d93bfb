/*
 * Pins the edge cases of two number helpers: sat_cast, which clamps where a plain cast would be
 * undefined or wrap, and euclid_mod.
 */
#include "base/num.h"

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

TEST(BaseNum, SaturatingCastTruncatesAndClamps) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(sat_cast<int>(2.9f), 2);
  EXPECT_EQ(sat_cast<int>(-2.9f), -2);
  EXPECT_EQ(sat_cast<int>(std::nanf("")), 0);
  EXPECT_EQ(sat_cast<int>(inf), std::numeric_limits<int>::max());
  EXPECT_EQ(sat_cast<int>(-inf), std::numeric_limits<int>::min());
  EXPECT_EQ(sat_cast<std::uint8_t>(300.0f), 255);
  EXPECT_EQ(sat_cast<std::uint8_t>(-1.0f), 0);
  // The input is 2^32, one above the largest uint32_t, and a double holds it exactly.
  EXPECT_EQ(sat_cast<std::uint32_t>(4294967296.0), 4294967295u);
  EXPECT_EQ(sat_cast<std::int64_t>(1e30), std::numeric_limits<std::int64_t>::max());
}

TEST(BaseNum, EuclidModIsNeverNegative) {
  // C++ gives -1 % 5 as -1, so 5 has to be added; -5 % 5 is already 0 and must not become 5.
  EXPECT_EQ(euclid_mod(-1, 5), 4);
  EXPECT_EQ(euclid_mod(-5, 5), 0);
  EXPECT_EQ(euclid_mod(7, 5), 2);
}

}  // namespace
}  // namespace vt
