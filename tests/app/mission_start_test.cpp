// Mission starts from the shell: the carry a built-in mission receives, the story
// page of a document mission, the next mission after a won one, and the story
// waiting for the text page.
#include <gtest/gtest.h>

#include "app/mission_start.h"
#include "app/next_mission.h"
#include "game/world.h"

namespace vt {
namespace {

// Mission i takes entry i - 1 of the list, so the two entries here serve missions 1 and 2. An
// entry that exists but is empty and an index past the end give the same answer, no carry.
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

// The title is built from m.key and not from the parameter, which has already been moved from at
// that point.
MissionDoc mission(std::string key, std::string story = {}) {
  MissionDoc m;
  m.key = std::move(key);
  m.title = "Title of " + m.key;
  m.story = std::move(story);
  return m;
}

// White space only decides whether there is a page at all; a story that has one keeps its leading
// spaces.
TEST(AppMissionStart, AStoryPageNeedsAStoryWithText) {
  // The third story ends in U+3000, the ideographic space, which takes three bytes in UTF-8, so a
  // test of single ASCII characters would count it as text.
  const std::vector<MissionDoc> missions = {mission("a", "   "), mission("b", "  Once, below."),
                                            mission("c", "\t\n\u3000"), mission("d")};
  EXPECT_FALSE(mission_story(missions, 0)) << "only spaces";
  EXPECT_EQ(mission_story(missions, 1), (StoryText{"Title of b", "  Once, below."})) << "copied as written";
  EXPECT_FALSE(mission_story(missions, 2)) << "any white space counts as blank";
  EXPECT_FALSE(mission_story(missions, 3));
  EXPECT_FALSE(mission_story(missions, 4)) << "past the list";
}

TEST(AppMissionStart, APendingStoryOpensTheTextPage) {
  AppState app;
  // The scroll carries over between openings: 1500 becomes 500, and the second page takes 500 down
  // to 0, where it stops.
  app.menu.list_scroll = 1500;
  show_pending_text(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main) << "nothing pending, nothing shown";
  app.pending_text = StoryText{"The Gate", "It opens."};
  show_pending_text(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::TextPage);
  EXPECT_EQ(app.menu.text_title, "The Gate");
  EXPECT_EQ(app.menu.text_body, "It opens.");
  EXPECT_EQ(app.menu.list_scroll, 500u);
  // Showing the story uses it up, so a later call does not open the page again.
  EXPECT_FALSE(app.pending_text);
  app.pending_text = StoryText{"Again", "."};
  show_pending_text(app);
  EXPECT_EQ(app.menu.list_scroll, 0u);
}

// Without a fourth argument the priority stays unset, which the table below sets against an
// explicit 0.
BranchDoc branch(std::string id, std::string goal, std::string next, std::optional<std::uint32_t> priority = {}) {
  return BranchDoc{std::move(id), std::move(goal), "", std::move(next), priority};
}

TEST(AppNextMission, TheMetBranchOfHighestPriorityLeads) {
  Game won;
  won.loot = 500.0f;  // Loot(100) is met, Loot(1000) is not
  std::vector<MissionDoc> missions = {mission("m1"), mission("m2"), mission("m3"), mission("m4")};
  using Choice = NextMissionChoice;
  struct Case {
    const char* why;
    std::vector<BranchDoc> branches;
    std::optional<std::string> next;
    // The index of the mission that follows, and the id of the branch that led there; each is
    // empty when there is none.
    Choice choice;
  };
  // Index 3 is m4, so {3, "high"} means that branch high leads to m4. In the second case an unset
  // priority ties with 0, and the earlier branch stays. A met branch is final even if its target
  // m9 does not exist: the mission's own next, m3, is then not tried.
  const Case cases[] = {
      {"the higher priority wins though it comes later",
       {branch("low", "Loot(100)", "m2", 1), branch("high", "Loot(100)", "m4", 5)}, {}, {3, "high"}},
      {"equal priorities: the earlier branch", {branch("a", "Loot(100)", "m3"), branch("b", "Loot(100)", "m2", 0)},
       {}, {2, "a"}},
      {"an unmet branch is passed over", {branch("far", "Loot(1000)", "m4", 9), branch("near", "Loot(100)", "m2")},
       {}, {1, "near"}},
      {"a goal that does not read is never met", {branch("odd", "Hoard(5)", "m4")}, "m3", {2, {}}},
      {"a met branch to no mission ends the campaign", {branch("gone", "Loot(100)", "m9")}, "m3", {{}, "gone"}},
      {"no branch met: the mission's next", {branch("far", "Loot(1000)", "m4")}, "m3", {2, {}}},
      {"a next that no mission has", {}, "m9", {}},
      {"branches, none met, no next: the end", {branch("far", "Loot(1000)", "m4")}, {}, {}},
      {"neither branches nor next: the following mission", {}, {}, {1, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Both fields are set in each round, because all cases share mission 0 and would otherwise
    // inherit from the case before.
    missions[0].branches = c.branches;
    missions[0].next = c.next;
    EXPECT_EQ(next_mission_choice(missions, 0, won), c.choice);
  }
  EXPECT_EQ(next_mission_choice(missions, 3, won), Choice{}) << "the last mission without branches or next";
  EXPECT_EQ(next_mission_choice(missions, 4, won), Choice{}) << "past the list";
}

}  // namespace
}  // namespace vt
