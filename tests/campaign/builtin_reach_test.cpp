// Every story mission can be won from where it starts: each thing a goal asks the
// player to take, break or kill lies where the imps can dig and walk to from the
// core, crossing rivers only where the mission already hands out the bridge tool.
#include <gtest/gtest.h>

#include "campaign/builtin_campaign.h"
#include "campaign/goal_reach.h"
#include "campaign/mission_setup.h"

namespace vt {
namespace {

TEST(BuiltinCampaign, EveryGoalTargetCanBeReachedFromTheCore) {
  const std::vector<MissionSpec> specs = builtin_missions();
  for (std::uint64_t pos = 0; pos < BUILTIN_MISSION_COUNT; ++pos) {
    SCOPED_TRACE(specs[pos].id);
    goal_reach::expect_goals_within_reach(start_builtin_mission(pos, std::nullopt, false), specs[pos].id);
  }
}

}  // namespace
}  // namespace vt
