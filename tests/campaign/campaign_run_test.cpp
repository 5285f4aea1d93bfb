// Campaign records between missions: the built-in progress, document runs and the
// branch rule that picks a document's next mission.
#include "campaign/campaign_run.h"

#include <gtest/gtest.h>

#include "campaign/builtin_campaign.h"
#include "../game/game_fixture.h"

namespace vt {
namespace {

Carry carry_with_gold(float gold) {
  Carry carry;
  carry.gold = gold;
  carry.creatures.push_back({CreatureKind::Ogre, 3, 1.5f});
  return carry;
}

TEST(CampaignRun, MarkDoneBringsOlderProgressToTheCampaignSize) {
  for (std::size_t stored : {0u, 12u, 40u}) {
    SCOPED_TRACE(stored);
    Progress progress;
    progress.done.assign(stored, true);
    progress.carry.assign(stored, carry_with_gold(1.0f));
    progress_mark_done(progress, 20, carry_with_gold(77.0f));
    ASSERT_EQ(progress.done.size(), BUILTIN_MISSION_COUNT);
    ASSERT_EQ(progress.carry.size(), BUILTIN_MISSION_COUNT);
    EXPECT_TRUE(progress.done[20]);
    ASSERT_TRUE(progress.carry[20]);
    EXPECT_EQ(progress.carry[20]->gold, 77.0f);
    EXPECT_EQ(progress.done[25], stored > 25);  // new entries are not done, kept ones stay
    EXPECT_EQ(progress.carry[25].has_value(), stored > 25);
  }
}

TEST(CampaignRun, MarkDoneReplacesAnEarlierCarryAndIgnoresPositionsPastTheEnd) {
  Progress progress;
  progress_mark_done(progress, 3, carry_with_gold(10.0f));
  progress_mark_done(progress, 3, carry_with_gold(20.0f));
  EXPECT_EQ(progress.carry[3]->gold, 20.0f);
  progress_mark_done(progress, BUILTIN_MISSION_COUNT, carry_with_gold(30.0f));
  EXPECT_EQ(progress.done.size(), BUILTIN_MISSION_COUNT);
  EXPECT_EQ(std::count(progress.done.begin(), progress.done.end(), true), 1);
}

TEST(CampaignRun, NewRunsAndResizing) {
  CampaignRun run = new_campaign_run(3, 0x1'0000'0002ULL);
  EXPECT_EQ(run.run_seed, 3u);  // low 32 bits, made odd
  EXPECT_EQ(run.done, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(run.completed_choice.size(), 3u);
  EXPECT_FALSE(run.next);
  EXPECT_TRUE(run.carry.empty());
  EXPECT_EQ(new_campaign_run(1, 0).run_seed, 1u);
  EXPECT_EQ(new_campaign_run(2).run_seed & 1u, 1u);

  run.next = 2;
  finish_run_mission(run, 1, 4, std::string("b1"));
  EXPECT_EQ(run.done, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(run.completed_choice[1], "b1");
  EXPECT_EQ(run.next, 2u);  // finishing a mission leaves the next one to the caller

  finish_run_mission(run, 7, 2, std::string("lost"));  // past the document: dropped
  EXPECT_EQ(run.done, (std::vector<bool>{false, true}));
  EXPECT_EQ(run.completed_choice, (std::vector<std::optional<std::string>>{std::nullopt, "b1"}));
  EXPECT_EQ(run.run_seed, 3u);
}

TEST(CampaignRun, ClonesAreDeep) {
  CampaignRun run = new_campaign_run(2, 5);
  run.carry.emplace_back(0, carry_with_gold(5.0f));
  CampaignRun copy = clone_campaign_progress(run);
  run.carry[0].second.creatures.clear();
  run.done[0] = true;
  ASSERT_EQ(copy.carry.size(), 1u);
  EXPECT_EQ(copy.carry[0].second.creatures.size(), 1u);
  EXPECT_FALSE(copy.done[0]);
  SideCarries carries = clone_carried_creatures(copy.carry);
  copy.carry[0].second.gold = 0.0f;
  EXPECT_EQ(carries[0].second.gold, 5.0f);
}

// ---- Branch rule ----

MissionDoc mission(std::string key, std::vector<BranchDoc> branches = {}, std::optional<std::string> next = {}) {
  MissionDoc m;
  m.key = std::move(key);
  m.branches = std::move(branches);
  m.next = std::move(next);
  return m;
}

BranchDoc branch(std::string id, std::string goal, std::string next, std::optional<std::uint32_t> priority = {}) {
  return BranchDoc{.id = std::move(id), .goal = std::move(goal), .title = {}, .next = std::move(next), .priority = priority};
}

struct CampaignRunBranches : ::testing::Test, testing::PocketWorld {
  CampaignRunBranches() : PocketWorld(3) {
    game.loot = 500.0f;  // Loot(100) holds, Loot(9000) does not
  }
  // Mission "a" with the given branches and next, then missions "b", "c", "d".
  DocNext from_first(std::vector<BranchDoc> branches, std::optional<std::string> next = {}) {
    return next_doc_mission({mission("a", std::move(branches), std::move(next)), mission("b"), mission("c"), mission("d")},
                            0, game);
  }
};

TEST_F(CampaignRunBranches, TheHoldingBranchOfHighestPriorityLeads) {
  EXPECT_EQ(from_first({branch("b1", "Loot(100)", "b", 1), branch("b2", "Loot(50)", "c", 5)}), (DocNext{2, "b2"}));
  EXPECT_EQ(from_first({branch("b1", "Loot(100)", "b", 5), branch("b2", "Loot(50)", "c", 5)}), (DocNext{1, "b1"}));
  // No priority counts as 0, and a branch that does not hold is passed over.
  EXPECT_EQ(from_first({branch("b1", "Loot(100)", "b"), branch("b2", "Loot(50)", "c", 0)}), (DocNext{1, "b1"}));
  EXPECT_EQ(from_first({branch("b1", "Loot(9000)", "b", 9), branch("b2", "Loot(50)", "d")}), (DocNext{3, "b2"}));
}

TEST_F(CampaignRunBranches, WithoutAHoldingBranch) {
  // An unknown next key ends the campaign, but the branch was still taken.
  EXPECT_EQ(from_first({branch("b1", "Loot(100)", "zz")}), (DocNext{std::nullopt, "b1"}));
  // The mission's own next, by key.
  EXPECT_EQ(from_first({branch("b1", "Loot(9000)", "b")}, "d"), (DocNext{3, std::nullopt}));
  EXPECT_EQ(from_first({}, "zz"), DocNext{});
  // Branches whose goals are no goals never hold, and a mission with branches never
  // falls through to the one after it.
  EXPECT_EQ(from_first({branch("b1", "Treasure(5)", "b"), branch("b2", "", "c")}), DocNext{});
  // No branches and no next: the next mission in the document.
  EXPECT_EQ(from_first({}), (DocNext{1, std::nullopt}));
}

TEST_F(CampaignRunBranches, TheLastMissionAndIndicesPastTheEndLeadNowhere) {
  const std::vector<MissionDoc> missions = {mission("a"), mission("b")};
  EXPECT_EQ(next_doc_mission(missions, 1, game), DocNext{});
  EXPECT_EQ(next_doc_mission(missions, 2, game), DocNext{});
  EXPECT_EQ(next_doc_mission({}, 0, game), DocNext{});
}

TEST_F(CampaignRunBranches, CoopGoalsHoldForAnySideAndNeedATwoSideMap) {
  MasterState partner;
  partner.side = 2;
  partner.springs = 2;
  game.masters.push_back(partner);
  game.springs = 0;
  std::vector<MissionDoc> missions = {mission("a", {branch("b1", "Springs(2)", "c")}), mission("b"), mission("c")};
  missions[2].size = {72, 72};
  missions[2].goals = {"Rivals", "Loot(10)"};
  EXPECT_EQ(next_doc_mission(missions, 0, game), DocNext{});  // only the partner has the springs
  EXPECT_EQ(next_coop_mission(missions, 0, game), (DocNext{2, "b1"}));

  missions[2].size = {72, 64};
  EXPECT_EQ(next_coop_mission(missions, 0, game), (DocNext{std::nullopt, "b1"}));
  missions[2].size = {80, 80};
  missions[2].goals = {"Rivals", "Nonsense"};
  EXPECT_EQ(next_coop_mission(missions, 0, game), (DocNext{std::nullopt, "b1"}));
}

}  // namespace
}  // namespace vt
