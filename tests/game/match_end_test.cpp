/*
 * Sets up worlds that are about to end and checks the state, message and sound that the end tests
 * leave behind. The first fixture covers local play, where match_end_tests is called straight on
 * one game. The co-op fixture has several masters and goes through judge, which first puts fallen
 * masters out and then decides the match for the local side. Whichever side is swapped in keeps
 * its core in the game itself, while the others keep theirs in the masters list.
 */
#include "game/match_end.h"

#include <gtest/gtest.h>

#include "game/sides.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "game_fixture.h"

namespace vt {
namespace {

using testing::pocket_map;

// An empty queue gives an empty string, so rows that expect no message can be compared in the same
// way as the others.
std::string last_key(const Game& game) { return game.messages.empty() ? "" : game.messages.back().key; }

struct GameMatchEnd : ::testing::Test {
  Game game = new_game(pocket_map(), 7);
  GameMatchEnd() { game.gate_on = false; }
};

// Local play: the core before the time limit before the goals.
TEST_F(GameMatchEnd, LocalPlayTestsInOrder) {
  struct Case {
    const char* name;
    float core_hp;
    bool mission;
    float time_limit;
    float time;
    std::vector<Goal> goals;
    bool rival_alive;
    bool gate_on;
    float gate_hp;
    std::uint8_t state;
    const char* key;
  };
  // Survive compares against the game's time: 0 is met at once, while 100000 lies far beyond the
  // longest time in the table, 9000.
  const Goal met{GoalKind::Survive, 0}, unmet{GoalKind::Survive, 100000};
  const Case cases[] = {
      {"core at 0 is lost", 0.0f, true, 0.0f, 5.0f, {met}, false, false, 0.0f, STATE_LOST, "msg.defeat"},
      {"core at 0.001 holds", 0.001f, true, 0.0f, 5.0f, {unmet}, false, false, 0.0f, STATE_PLAYING, ""},
      {"core before time", -5.0f, true, 600.0f, 700.0f, {met}, false, false, 0.0f, STATE_LOST, "msg.defeat"},
      {"time at the limit", 1.0f, true, 600.0f, 600.0f, {unmet}, false, false, 0.0f, STATE_PLAYING, ""},
      {"time past the limit beats goals", 1.0f, true, 600.0f, 600.02f, {met}, false, false, 0.0f, STATE_LOST,
       "msg.time_up"},
      {"no time limit", 1.0f, true, 0.0f, 9000.0f, {unmet}, false, false, 0.0f, STATE_PLAYING, ""},
      {"goals met", 1.0f, true, 0.0f, 5.0f, {met, met}, false, false, 0.0f, STATE_WON, "msg.mission_won"},
      {"one goal unmet", 1.0f, true, 0.0f, 5.0f, {met, unmet}, false, false, 0.0f, STATE_PLAYING, ""},
      {"no goals never wins", 1.0f, true, 0.0f, 5.0f, {}, false, false, 0.0f, STATE_PLAYING, ""},
      {"free game, gate off", 1.0f, false, 0.0f, 5.0f, {}, false, false, 3000.0f, STATE_WON, "msg.victory"},
      {"free game, a rival lives", 1.0f, false, 0.0f, 5.0f, {}, true, false, 0.0f, STATE_PLAYING, ""},
      {"free game, gate stands", 1.0f, false, 0.0f, 5.0f, {}, false, true, 0.5f, STATE_PLAYING, ""},
      {"free game, gate broken", 1.0f, false, 0.0f, 5.0f, {}, false, true, 0.0f, STATE_WON, "msg.victory"},
  };
  // Each row gets a fresh game, since a state or message left by an earlier row would otherwise
  // show up in the next one.
  for (const Case& c : cases) {
    Game g = new_game(pocket_map(), 7);
    g.core_hp = c.core_hp;
    g.time = c.time;
    // Without a mission the game is a free one, and the row's time limit and goals are not used.
    if (c.mission) {
      g.mission = MissionState{};
      g.mission->time_limit = c.time_limit;
      g.mission->goals = c.goals;
    }
    if (c.rival_alive) {
      g.rivals.emplace_back();
      g.rivals.back().side = 2;
    }
    g.gate_on = c.gate_on;
    g.gate_hp = c.gate_hp;
    // The order shows where two endings apply at once. A core at -5 with time 700 of 600 reports
    // the defeat, not the time, and time 600.02 loses although the goal is met. The limit itself
    // still counts as in time, so 600.0 plays on.
    match_end_tests(g);
    EXPECT_EQ(g.state, c.state) << c.name;
    EXPECT_EQ(last_key(g), c.key) << c.name;
  }
}

TEST_F(GameMatchEnd, ALostCoreIsSetToZeroAndANegativeGateToZero) {
  game.core_hp = -40.0f;
  match_end_tests(game);
  EXPECT_EQ(game.core_hp, 0.0f);
  ASSERT_FALSE(game.sounds.empty());
  EXPECT_EQ(game.sounds.back().id, 26);

  // A free game with no rivals hangs on the gate alone, so -12 counts as broken and wins. The
  // value is then raised to 0, and the winning sound differs from the losing one.
  Game won = new_game(pocket_map(), 7);
  won.gate_on = true;
  won.gate_hp = -12.0f;
  match_end_tests(won);
  EXPECT_EQ(won.state, STATE_WON);
  EXPECT_EQ(won.gate_hp, 0.0f);
  EXPECT_EQ(won.sounds.back().id, 25);
}

// A co-op world of human masters 0 and 2; `teams` may put them on one team.
struct GameMatchEndCoop : ::testing::Test {
  Game game = new_game(pocket_map(), 7);
  GameMatchEndCoop() {
    game.lockstep = 0;
    game.gate_on = false;
    add_side(game, 2, 10, 10);
  }
  // Sets the core where the side's data currently lives. Writing to the masters list for the
  // swapped-in side would miss the live value in the game.
  void shatter(std::uint8_t side) {
    if (side == game.side) {
      game.core_hp = 0.0f;
      return;
    }
    for (MasterState& m : game.masters)
      if (m.side == side) m.core_hp = 0.0f;
  }
  // The order matters: masters_out has to record the fallen sides before the match is judged, and
  // the local side must be swapped in so that the verdict is the local player's.
  void judge() {
    masters_out(game);
    swap_in_side(game, game.local_side);
    match_end_tests(game);
  }
};

TEST_F(GameMatchEndCoop, TwoMastersOnOneTeamFallTogetherOrWinByTheGate) {
  // Each pair is a side and its team, so sides 0 and 2 share team 1. With the gate standing,
  // losing side 2 alone does not end the match.
  game.teams = {{0, 1}, {2, 1}};
  game.gate_on = true;
  shatter(2);
  judge();
  EXPECT_EQ(game.out_sides, std::vector<std::uint8_t>{2});
  EXPECT_EQ(game.state, STATE_PLAYING);
  EXPECT_EQ(last_key(game), "msg.master_out");
  ASSERT_EQ(game.messages.back().args.size(), 1u);
  EXPECT_EQ(game.messages.back().args[0], "@net.side2");

  // Side 2 is already out, yet its team still wins once the gate falls, with the message for a
  // match instead of the free game's.
  game.gate_hp = 0.0f;
  judge();
  EXPECT_EQ(game.state, STATE_WON);
  EXPECT_EQ(last_key(game), "msg.match_won");
}

TEST_F(GameMatchEndCoop, BothCoresFallenIsDefeat) {
  game.teams = {{0, 1}, {2, 1}};
  game.gate_on = true;
  shatter(0);
  shatter(2);
  // Nobody is left to win here, so the message is the plain defeat and not msg.match_lost.
  judge();
  EXPECT_EQ(game.state, STATE_LOST);
  EXPECT_EQ(last_key(game), "msg.defeat");
}

TEST_F(GameMatchEndCoop, TwoTeamsAreDecidedWhenOneIsOut) {
  // No teams are set, so each side stands for itself. With side 0 out, one team remains and it is
  // not the local player's.
  shatter(0);
  judge();
  EXPECT_EQ(game.out_sides, std::vector<std::uint8_t>{0});
  EXPECT_EQ(game.state, STATE_LOST);
  EXPECT_EQ(last_key(game), "msg.match_lost");
}

TEST_F(GameMatchEndCoop, ThreeTeamsGoOnUntilOneTeamLives) {
  add_side(game, 3, 50, 50);
  game.teams = {{0, 1}, {3, 1}};  // side 2 is a team of its own
  shatter(0);
  judge();
  EXPECT_EQ(game.state, STATE_PLAYING);  // teams 1 (side 3) and side 2's still live
  EXPECT_EQ(last_key(game), "msg.master_out_you");
  // Removing side 2 leaves team 1 alone, through side 3.
  shatter(2);
  judge();
  // The player's core fell, but its team still lives.
  EXPECT_EQ(game.state, STATE_WON);
  EXPECT_EQ(last_key(game), "msg.match_won");
}

TEST_F(GameMatchEndCoop, HeldUnitsOfAFallenMasterLandBelowItsCore) {
  for (int k = 0; k < 4; ++k) {
    testing::place_unit(game, CreatureKind::Kobold, false, 1.0f, 1.0f);
    game.ents.back().held = true;
    game.hand.push_back(game.ents.back().id);
  }
  // Set beforehand so that the check below can tell that the fall clears it.
  game.flag = 5;
  shatter(0);
  masters_out(game);
  EXPECT_TRUE(game.hand.empty());
  EXPECT_FALSE(game.flag);
  // Units land in columns 0.6 apart around x 31.5, and the fourth starts again at the first
  // column: 30.9, 31.5, 32.1, 30.9. They share the row at y 33.5.
  const float xs[] = {30.9f, 31.5f, 32.1f, 30.9f};
  for (int k = 0; k < 4; ++k) {
    // The four units were spawned last, so they are the final four entries, in the order they were
    // picked up.
    const Ent& u = game.ents[game.ents.size() - 4 + static_cast<std::size_t>(k)];
    EXPECT_FALSE(u.held);
    EXPECT_FLOAT_EQ(u.x, xs[k]) << k;
    EXPECT_FLOAT_EQ(u.y, 33.5f);
  }
  EXPECT_EQ(game.map.t[tile_index(31, 31)].k, TileKind::Floor);
}

TEST_F(GameMatchEndCoop, MissionsJudgeByTimeAndGoalsOfAnySide) {
  game.mission = MissionState{};
  game.mission->goals = {{GoalKind::Springs, 1}};
  judge();
  EXPECT_EQ(game.state, STATE_PLAYING);
  // Side 2 is swapped out, so its spring count is set in the masters list. One spring there meets
  // the goal although the local side has none.
  for (MasterState& m : game.masters)
    if (m.side == 2) m.springs = 1;
  judge();
  EXPECT_EQ(game.state, STATE_WON);
  EXPECT_EQ(last_key(game), "msg.mission_won");
}

}  // namespace
}  // namespace vt
