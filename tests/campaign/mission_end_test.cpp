// The end of a campaign mission: what each kind of campaign records, carries and
// starts next.
#include "campaign/mission_end.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/builtin_campaign.h"
#include "campaign/mission_setup.h"
#include "game/simrun.h"
#include "game/step.h"
#include "../game/game_fixture.h"

namespace vt {
namespace {

// Small world shared by the cases below: the 1000 gold and the one level 4 ogre are the whole
// stock a carry is made from, so the expected 200 gold, one creature and level 4 all trace back to
// this constructor.
struct MissionEnd : ::testing::Test, testing::PocketWorld {
  MissionEnd() : PocketWorld(11) {
    game.gold = 1000.0f;
    add(CreatureKind::Ogre, false, 30.5f, 30.5f, 0, 4);
  }
  // Puts the game at its end without playing it. A fresh MissionState replaces the old one, so
  // apart from the index the mission holds default values, and a second call leaves nothing behind
  // from the first.
  void finish(std::uint8_t state, std::uint64_t index) {
    game.state = state;
    game.mission = MissionState{};
    game.mission->index = index;
  }
};

TEST_F(MissionEnd, BuiltinWinStoresTheCarryTheNextPositionStartsWith) {
  Progress progress;
  finish(STATE_WON, 3);
  ASSERT_TRUE(builtin_mission_end(game, progress));
  // The record started empty, so the win itself has to size the list to the full campaign before
  // it marks position 3.
  ASSERT_EQ(progress.done.size(), BUILTIN_MISSION_COUNT);
  EXPECT_TRUE(progress.done[3]);
  // A carry is stored under the position that was won and looked up from the one after it:
  // position 4 reads what position 3 left.
  const std::optional<Carry> next = builtin_start_carry(progress, 4);
  ASSERT_TRUE(next);
  // Of the 1000 gold in the world 200 goes along.
  EXPECT_EQ(next->gold, 200.0f);
  ASSERT_EQ(next->creatures.size(), 1u);
  EXPECT_EQ(next->creatures[0].level, 4u);
  // Retrying position 3 takes position 2's carry, which was never won.
  EXPECT_FALSE(builtin_start_carry(progress, 3));
  // Position 0 has no position before it to take a carry from, and an empty record has none for
  // any position; both must give an empty result rather than read outside the list.
  EXPECT_FALSE(builtin_start_carry(progress, 0));
  EXPECT_FALSE(builtin_start_carry(Progress{}, 4));
}

TEST_F(MissionEnd, BuiltinLossChangesNothing) {
  Progress progress;
  // Twelve entries differ from the length a win would give the list, so the size check below also
  // catches a loss that only resized it.
  progress.done.assign(12, false);
  finish(STATE_LOST, 3);
  EXPECT_FALSE(builtin_mission_end(game, progress));
  EXPECT_EQ(progress.done.size(), 12u);
  // A won game that carries no mission state is refused as well, so the state alone is not enough
  // to record a win.
  game.mission.reset();
  game.state = STATE_WON;
  EXPECT_FALSE(builtin_mission_end(game, progress));
}

TEST_F(MissionEnd, BuiltinContinue) {
  EXPECT_EQ(builtin_continue_position(3, true), 4u);
  EXPECT_EQ(builtin_continue_position(3, false), 3u);
  // Winning the last position leaves nothing to continue with, while losing it offers the same
  // position again.
  EXPECT_EQ(builtin_continue_position(BUILTIN_MISSION_COUNT - 1, true), std::nullopt);
  EXPECT_EQ(builtin_continue_position(BUILTIN_MISSION_COUNT - 1, false), BUILTIN_MISSION_COUNT - 1);
}

// Three small missions in which only the first has a branch. That branch leads to "c" and skips
// "b", so a win at index 0 has to resume at 2; an answer of 1 would mean the branch was ignored
// and the list order followed.
std::vector<MissionDoc> three_missions() {
  std::vector<MissionDoc> missions(3);
  missions[0].key = "a";
  missions[1].key = "b";
  missions[2].key = "c";
  missions[0].branches.push_back(BranchDoc{.id = "west", .goal = "KillAll", .title = {}, .next = "c", .priority = {}});
  for (MissionDoc& m : missions) {
    m.size = {80, 80};
    m.goals = {"KillAll"};
  }
  return missions;
}

TEST_F(MissionEnd, DocumentWinRecordsTheBranchInTheRun) {
  const std::vector<MissionDoc> missions = three_missions();
  finish(STATE_WON, 0);
  CampaignRun run = new_campaign_run(2, 9);  // an older run of a shorter document
  const DocMissionEnd end = doc_mission_end(missions, 0, game, &run);
  EXPECT_TRUE(end.won);
  EXPECT_EQ(end.finished, 0u);
  EXPECT_EQ(end.resume, 2u);
  // The run came in with two entries and must be brought to the document's three before the win is
  // marked.
  EXPECT_EQ(run.done, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(run.completed_choice[0], "west");

  // The run pointer may be null: the end is still worked out, only nothing is recorded.
  EXPECT_EQ(doc_mission_end(missions, 2, game, nullptr).resume, std::nullopt);  // the campaign is over
}

TEST_F(MissionEnd, DocumentLossRetriesAndRecordsNothing) {
  finish(STATE_LOST, 1);
  CampaignRun run = new_campaign_run(3, 9);
  const DocMissionEnd end = doc_mission_end(three_missions(), 1, game, &run);
  EXPECT_FALSE(end.won);
  EXPECT_EQ(end.resume, 1u);
  EXPECT_EQ(run.done, (std::vector<bool>{false, false, false}));
}

TEST_F(MissionEnd, DocumentStartsShareTheRunSeed) {
  // The run is passed empty and filled in by the first call, sized for three missions. The second
  // call finds it there and returns the seed it holds, so missions started later belong to the
  // same run.
  std::optional<CampaignRun> run;
  EXPECT_EQ(doc_start_seed(run, 3), 1u);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->done.size(), 3u);
  EXPECT_EQ(doc_start_seed(run, 3), run->run_seed);
}

TEST_F(MissionEnd, CoopWinStoresTheRunOnSideZeroOnly) {
  const std::vector<MissionDoc> missions = three_missions();
  finish(STATE_WON, 0);
  // The stored run is one mission long and has its own seed, 41. The win must extend it to three
  // entries and keep that seed, which tells an updated run from a newly made one.
  CampaignRun stored = new_campaign_run(1, 41);
  stored.done[0] = false;
  const CoopMissionEnd end = coop_mission_end(missions, 0, game, {}, stored);
  EXPECT_EQ(end.next, 2u);
  ASSERT_EQ(end.carries.size(), 1u);
  EXPECT_EQ(end.carries[0].second.gold, 200.0f);
  ASSERT_TRUE(end.stored);
  EXPECT_EQ(end.stored->run_seed, 41u);
  EXPECT_EQ(end.stored->done, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(end.stored->completed_choice[0], "west");
  EXPECT_EQ(end.stored->next, 2u);
  ASSERT_EQ(end.stored->carry.size(), 1u);
  EXPECT_EQ(end.stored->carry[0].second.creatures.size(), 1u);

  // Without a stored run a new one is made.
  EXPECT_EQ(coop_mission_end(missions, 0, game, {}, std::nullopt).stored->done.size(), 3u);
  // The same won game seen from side 2 gives back no run to store, although a stored one was
  // passed in.
  game.local_side = 2;
  EXPECT_FALSE(coop_mission_end(missions, 0, game, {}, stored).stored);
}

TEST_F(MissionEnd, CoopLossRetriesWithTheStartCarries) {
  finish(STATE_LOST, 1);
  // The 55 gold differs from the 1000 in the world, so finding it again shows that a retry gets
  // the carries the mission began with and not new ones made from the lost game.
  SideCarries start{{0, Carry{}}, {2, Carry{}}};
  start[1].second.gold = 55.0f;
  const CoopMissionEnd end = coop_mission_end(three_missions(), 1, game, start, std::nullopt);
  EXPECT_EQ(end.next, 1u);
  ASSERT_EQ(end.carries.size(), 2u);
  EXPECT_EQ(end.carries[1].second.gold, 55.0f);
  EXPECT_FALSE(end.stored);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The whole way: position 3 won (its waves beaten by simrun's cheats), its carry
// stored and read back, and position 4 starting with those creatures.
TEST(MissionEndCampaign, WinningPositionThreeHandsItsCreaturesToPositionFour) {
  // Each line is a time in game seconds and a command. Four waves are called, each followed a
  // second later by the death of its heroes, and one more kill comes at second 9.
  const auto script = parse_sim_script(
      "1 cheat wave\n2 cheat kill-heroes\n3 cheat wave\n4 cheat kill-heroes\n"
      "5 cheat wave\n6 cheat kill-heroes\n7 cheat wave\n8 cheat kill-heroes\n9 cheat kill-heroes\n");
  ASSERT_TRUE(script) << script.error();
  Game game = start_builtin_mission(3, std::nullopt, false);
  const float cx = static_cast<float>(game.map.core.x) + 1.5f, cy = static_cast<float>(game.map.core.y) + 1.5f;
  // Two creatures of different levels stand on opposite sides of the core. The stronger is level
  // 6, so the order of the carry can be checked later.
  spawn_unit(game, CreatureKind::Mage, false, cx, cy + 2.0f, 6);
  spawn_unit(game, CreatureKind::Spider, false, cx, cy - 2.0f, 2);
  std::size_t next = 0;
  // At 50 ticks a second this allows twelve game seconds, three more than the script needs, so a
  // mission that is not won ends the loop and fails the check below instead of hanging.
  for (int tick = 0; tick < 12 * 50 && game.state == STATE_PLAYING; ++tick) {
    // Runs the commands that are due before the tick is played, each once, since the cursor only
    // moves forward; the entries must therefore be in order of time. The small margin covers game
    // time summed in floats, which can fall just short of a whole second.
    for (; next < script->size() && (*script)[next].time <= game.time + 1e-4f; ++next) (*script)[next].setup(game);
    step_game(game, {}, 1);
  }
  ASSERT_EQ(game.state, STATE_WON);

  Progress progress;
  ASSERT_TRUE(builtin_mission_end(game, progress));
  // The carry goes through its text form here, so position 4 starts from what a saved record gives
  // back and not from the copy in memory.
  const auto stored = progress_from_text(progress_text(progress));
  ASSERT_TRUE(stored);
  ASSERT_TRUE(stored->carry[3]);
  const std::vector<CarriedCreature>& carried = stored->carry[3]->creatures;
  ASSERT_GE(carried.size(), 2u);
  EXPECT_EQ(carried[0].kind, CreatureKind::Mage);  // the strongest first

  const Game fourth = start_builtin_mission(4, builtin_start_carry(*stored, 4), false);
  for (const CarriedCreature& c : carried) {
    const bool arrived = std::any_of(fourth.ents.begin(), fourth.ents.end(), [&](const Ent& u) {
      return u.alive && !u.hero && u.side == 0 && u.kind == c.kind && u.level == c.level;
    });
    EXPECT_TRUE(arrived) << creature_kind_name(c.kind);
  }
  EXPECT_EQ(fourth.mission->index, 4u);
}

}  // namespace
}  // namespace vt
