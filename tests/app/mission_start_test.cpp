#include <gtest/gtest.h>

#include "app/mission_start.h"

namespace vt {
namespace {

TEST(AppMissionStart, CarryComesFromTheMissionBefore) {
  Carry first;
  first.gold = 100.0f;
  const std::vector<std::optional<Carry>> carries = {first, std::nullopt};
  EXPECT_FALSE(carry_for_mission(0, carries)) << "mission 0 starts without, whatever the list holds";
  ASSERT_TRUE(carry_for_mission(1, carries));
  EXPECT_EQ(carry_for_mission(1, carries)->gold, 100.0f);
  EXPECT_FALSE(carry_for_mission(2, carries)) << "an entry without a carry";
  EXPECT_FALSE(carry_for_mission(3, carries)) << "past the list";
}

}  // namespace
}  // namespace vt
