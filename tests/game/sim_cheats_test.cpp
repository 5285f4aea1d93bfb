// simrun's cheat lines: read like any run-script verb, and enough to win every
// built-in mission through the game's own rules.
#include "game/sim_cheats.h"

#include <gtest/gtest.h>

#include "campaign/builtin_campaign.h"
#include "campaign/mission_setup.h"
#include "game/rules.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {
namespace {

TEST(SimCheats, BadLinesSayWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 cheat\n", "line 1: cheat: a name is missing"},
      {"0 cheat fly\n", "line 1: cheat: unknown name \"fly\""},
      {"0 cheat claim\n", "line 1: cheat: claim needs a tile kind"},
      {"0 cheat claim Rock\n", "line 1: cheat: claim takes Shard, Treasury or ManaSpring, not \"Rock\""},
      {"0 cheat wave now\n", "line 1: cheat: wave takes no arguments"},
  };
  for (const auto& [text, error] : cases) {
    const auto lines = parse_sim_script(text);
    ASSERT_FALSE(lines) << text;
    EXPECT_EQ(lines.error(), error);
  }
}

// Every cheat once, then six waves, each beaten a second after it comes.
constexpr const char* WIN_SCRIPT =
    "0.5 cheat claim Shard\n"
    "0.5 cheat claim Treasury\n"
    "0.5 cheat claim ManaSpring\n"
    "0.5 cheat free\n"
    "0.5 cheat raze-towers\n"
    "0.5 cheat break-gate\n"
    "0.5 cheat break-rivals\n"
    "2 cheat wave\n3 cheat kill-heroes\n4 cheat wave\n5 cheat kill-heroes\n6 cheat wave\n7 cheat kill-heroes\n"
    "8 cheat wave\n9 cheat kill-heroes\n10 cheat wave\n11 cheat kill-heroes\n12 cheat wave\n13 cheat kill-heroes\n"
    "14 cheat kill-heroes\n";

TEST(SimCheats, EveryBuiltinMissionIsWonByCheats) {
  const auto script = parse_sim_script(WIN_SCRIPT);
  ASSERT_TRUE(script) << script.error();
  for (std::uint64_t pos = 0; pos < BUILTIN_MISSION_COUNT; ++pos) {
    SCOPED_TRACE(pos);
    Game game = start_builtin_mission(pos, std::nullopt, false);
    std::size_t next = 0;
    for (int tick = 0; tick < 20 * 50 && game.state == STATE_PLAYING; ++tick) {
      for (; next < script->size() && (*script)[next].time <= game.time + 1e-4f; ++next) (*script)[next].setup(game);
      step_game(game, {}, 1);
    }
    EXPECT_EQ(game.state, STATE_WON);
    ASSERT_TRUE(game.mission);
    for (const Goal& goal : game.mission->goals)
      EXPECT_TRUE(goal_met(game, goal.kind, goal.arg)) << static_cast<int>(goal.kind);
  }
}

}  // namespace
}  // namespace vt
