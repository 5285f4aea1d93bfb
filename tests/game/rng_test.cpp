#include "game/rng.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(GameRng, MidStepGivesTheStateAfterTheFirstTwoShifts) {
  std::uint32_t state = 1, mid = 0;
  EXPECT_EQ(xorshift32_mid(state, mid), 270369u);
  EXPECT_EQ(mid, 0x2001u);  // 1 ^ 1 << 13, and the shift by 17 adds nothing
  EXPECT_EQ(state, 270369u);
  std::uint32_t plain = 1;
  EXPECT_EQ(xorshift32(plain), state);
}

}  // namespace
}  // namespace vt
