// simrun's cheat lines: read like any run-script verb, and enough to win every
// built-in mission through the game's own rules.
#include "game/sim_cheats.h"

#include <gtest/gtest.h>

#include "campaign/builtin_campaign.h"
#include "campaign/mission_setup.h"
#include "game/cheat_play.h"
#include "game/rules.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {
namespace {

TEST(SimCheats, BadLinesSayWhy) {
  // Each script is a single line starting with time 0, so the reported line number is 1 throughout
  // and only the words after the time decide the error.
  const std::pair<const char*, const char*> cases[] = {
      {"0 cheat\n", "line 1: cheat: a name is missing"},
      {"0 cheat fly\n", "line 1: cheat: unknown name \"fly\""},
      {"0 cheat claim\n", "line 1: cheat: claim needs a tile kind"},
      {"0 cheat claim Rock\n", "line 1: cheat: claim takes Shard, Treasury or ManaSpring, not \"Rock\""},
      {"0 cheat wave now\n", "line 1: cheat: wave takes no arguments"},
  };
  for (const auto& [text, error] : cases) {
    const auto lines = parse_sim_script(text);
    // Stops at the first script that parses, since there would be no error text to compare.
    ASSERT_FALSE(lines) << text;
    EXPECT_EQ(lines.error(), error);
  }
}

TEST(SimCheats, EveryBuiltinMissionIsWonByCheats) {
  for (std::uint64_t pos = 0; pos < BUILTIN_MISSION_COUNT; ++pos) {
    SCOPED_TRACE(pos);
    Game game = start_builtin_mission(pos, std::nullopt, false);
    play_by_cheats(game, 20);
    EXPECT_EQ(game.state, STATE_WON);
    // The won state alone could hide an unmet goal, so each goal is asked again on the final
    // world, once the mission is known to exist.
    ASSERT_TRUE(game.mission);
    for (const Goal& goal : game.mission->goals)
      EXPECT_TRUE(goal_met(game, goal.kind, goal.arg)) << static_cast<int>(goal.kind);
  }
}

}  // namespace
}  // namespace vt
