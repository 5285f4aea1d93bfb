// The mission page: its frame (back, Escape, Test play, tabs), the General tab's
// fields and clamps, and the Goals tab's goal and branch rows.
#include <gtest/gtest.h>

#include "page_driver.h"
#include "savegame/enums_json.h"

namespace vt {
namespace {

struct MissionPage : testing::PageDriver {
  MissionPage() { state.page = editor_page::Mission{0}; }
  MissionDoc& mission(std::size_t i = 0) { return state.doc.missions[i]; }
  bool on_mission_page() const { return std::holds_alternative<editor_page::Mission>(state.page); }
  static std::uint64_t kind_index(std::string_view name) {
    for (std::size_t i = 0; i < GOAL_KIND_NAMES.size(); ++i)
      if (GOAL_KIND_NAMES[i] == name) return i;
    ADD_FAILURE() << name;
    return 0;
  }
  // Goals tab rows: goal row i, the "+ Goal" row, then next mission and branch row j.
  float goal_y(std::size_t i) const { return 144 + 32 * static_cast<float>(i) + 10; }
  float next_y() { return 144 + 32 * static_cast<float>(mission().goals.size()) + 48 + 10; }
  float branch_y(std::size_t j) { return next_y() - 10 + 96 + 32 * static_cast<float>(j) + 10; }
};

TEST_F(MissionPage, FrameBackEscapeTestAndTabs) {
  EXPECT_TRUE(std::holds_alternative<editor_action::TestMission>(click(1280 - 20, 20)));
  click(20, 48 + 10 + 0);  // General is selected: clicking it keeps it
  EXPECT_EQ(state.mission_tab, 0u);

  // The Goals tab: 12 per character + 24 wide, 6 apart; the content shows at once.
  state.script_scroll = 40.0f;
  click(12 + 7 * 12 + 24 + 6 + 5, 58);
  EXPECT_EQ(state.mission_tab, 1u);
  EXPECT_EQ(state.script_scroll, 0.0f);
  EXPECT_TRUE(drew("+ Goal"));

  // Escape while the title field has the focus only lets go of the field.
  state.mission_tab = 0;
  click(300, 96 + 10);
  ASSERT_TRUE(state.ui.focus);
  frame({.key = Key::Escape});
  EXPECT_TRUE(on_mission_page());
  EXPECT_FALSE(state.ui.focus);
  frame({.key = Key::Escape});
  EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(state.page));

  state.page = editor_page::Mission{0};
  click(20, 20);
  EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(state.page));
  state.page = editor_page::Mission{5};
  frame();
  EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(state.page));
  EXPECT_TRUE(log.glyphs.empty());
}

TEST_F(MissionPage, GeneralStepsStayWithinTheirBounds) {
  mission().waves = true;
  const float gold_y = 286.4f + 10, limit_y = 320 + 10, waves_y = 353.6f + 10, first_y = 387.2f + 10;
  const float left = 276 + 12, right = 276 + 216 - 12, wleft = 468 + 12, wright = 468 + 216 - 12;
  const struct {
    float x, y;
    bool shift;
    float gold, limit, first;
    std::uint32_t waves;
    float gold_to, limit_to, first_to;
    std::uint32_t waves_to;
  } cases[] = {
      {right, gold_y, false, 100000, 0, 300, 0, 100000, 0, 300, 0},
      {right, gold_y, true, 3000, 0, 300, 0, 5500, 0, 300, 0},
      {left, gold_y, false, 100, 0, 300, 0, 0, 0, 300, 0},
      {left, limit_y, false, 0, 0, 300, 0, 0, 0, 300, 0},
      {right, limit_y, true, 0, 35900, 300, 0, 0, 36000, 300, 0},
      {wleft, first_y, false, 0, 0, 10, 0, 0, 0, 10, 0},
      {wright, first_y, true, 0, 0, 3500, 0, 0, 0, 3600, 0},
      {wright, waves_y, false, 0, 0, 300, 99, 0, 0, 300, 99},
      {wright, waves_y, true, 0, 0, 300, 95, 0, 0, 300, 99},
      {wleft, waves_y, false, 0, 0, 300, 0, 0, 0, 300, 0},
  };
  for (const auto& c : cases) {
    mission().gold = c.gold;
    mission().time_limit = c.limit;
    mission().first_wave = c.first;
    mission().wave_limit = c.waves;
    click(c.x, c.y, c.shift);
    EXPECT_EQ(mission().gold, c.gold_to);
    EXPECT_EQ(mission().time_limit, c.limit_to);
    EXPECT_EQ(mission().first_wave, c.first_to);
    EXPECT_EQ(mission().wave_limit, c.waves_to) << "at " << c.x << ", " << c.y;
  }
  mission().time_limit = 0;
  mission().wave_limit = 0;
  frame();
  EXPECT_TRUE(drew("none"));
  EXPECT_TRUE(drew("endless"));
  mission().time_limit = 150;  // 2.5 minutes round up
  frame();
  EXPECT_TRUE(drew("3 min"));
}

TEST_F(MissionPage, WavesOffHideTheirRows) {
  mission().waves = false;
  mission().wave_limit = 5;
  frame();
  EXPECT_FALSE(drew("Waves"));
  EXPECT_FALSE(drew("First wave"));
  click(468 + 216 - 12, 353.6f + 10);
  EXPECT_EQ(mission().wave_limit, 5u);
  click(30, 353.6f + 10);  // the checkbox: the rows show in the same frame
  EXPECT_TRUE(mission().waves);
  EXPECT_TRUE(drew("Waves"));
}

TEST_F(MissionPage, BriefingTakesTypingAndShowsItsLastLines) {
  mission().story.clear();
  click(300, 140);
  frame({.text = "Dig"});
  frame({.key = Key::Enter});
  frame({.text = "deep"});
  EXPECT_EQ(mission().story, "Dig\ndeep");
  mission().story.clear();
  for (int i = 1; i <= 10; ++i) mission().story += "line " + std::to_string(i) + (i < 10 ? "\n" : "");
  frame();
  EXPECT_FALSE(drew("line 2"));
  EXPECT_TRUE(drew("line 3"));
  EXPECT_TRUE(drew("line 10"));
  mission().story = std::string(1500, 'a');
  frame({.text = "b"});
  EXPECT_EQ(mission().story.size(), 1500u);
}

TEST_F(MissionPage, GoalKindChangesKeepOrSetTheNumber) {
  state.mission_tab = 1;
  const struct {
    std::string_view from, kind, to;
  } cases[] = {
      {"Loot(2000)", "Survive", "Survive(2000)"},
      {"KillAll", "Loot", "Loot(3000)"},
      {"Survive(5)", "Towers", "Towers"},
      {"Shards", "Freed", "Freed(3)"},
      {"Nonsense(4)", "Springs", "Springs(4)"},
  };
  for (const auto& c : cases) {
    mission().goals = {"KillAll", std::string(c.from)};
    choose(30, goal_y(1), kind_index(c.kind));
    EXPECT_EQ(mission().goals[1], c.to) << c.from << " -> " << c.kind;
    EXPECT_EQ(mission().goals[0], "KillAll");
  }
  mission().branches = {BranchDoc{"b1", "Loot(2000)", "", mission().key, 1}};
  choose(30, branch_y(0), kind_index("Survive"));
  EXPECT_EQ(mission().branches[0].goal, "Survive(3)");
}

TEST_F(MissionPage, GoalNumbersStepFromOne) {
  state.mission_tab = 1;
  const float down = 348 + 12, up = 348 + 168 - 12;
  const struct {
    std::string_view from;
    float at;
    bool shift;
    std::string_view to;
  } cases[] = {
      {"Loot(500)", down, false, "Loot(1)"},    {"Loot(3000)", up, true, "Loot(8000)"},
      {"Loot(3000)", up, false, "Loot(3500)"},  {"Survive(1)", down, false, "Survive(1)"},
      {"Freed(2)", up, true, "Freed(12)"},      {"Loot(x)", up, false, "Loot(500)"},
      {"loot(5)", up, false, "loot(5)"},        {"Loot(4294967000)", up, true, "Loot(4294967295)"},
  };
  for (const auto& c : cases) {
    mission().goals = {std::string(c.from)};
    click(c.at, goal_y(0), c.shift);
    EXPECT_EQ(mission().goals[0], c.to) << c.from;
  }
  // A lower-case name shows the label through its lower-cased key, but no number.
  mission().goals = {"loot(5)"};
  frame();
  EXPECT_TRUE(drew("Loot gold"));
  EXPECT_FALSE(drew("5"));
  mission().goals = {"Loot(2000)"};
  frame();
  EXPECT_TRUE(drew("2000"));

  mission().branches = {BranchDoc{"b1", "Loot(700)", "", mission().key, 1}};
  click(300 + 12, branch_y(0));
  EXPECT_EQ(mission().branches[0].goal, "Loot(200)");
}

TEST_F(MissionPage, GoalAndBranchRowsAddAndRemove) {
  state.mission_tab = 1;
  mission().goals.clear();
  frame();
  EXPECT_TRUE(drew("The mission is won when all goals are reached (or a script calls Win)."));
  click(30, 144 + 10);
  EXPECT_EQ(mission().goals, std::vector<std::string>{"KillAll"});
  mission().goals = {"KillAll", "Loot(10)", "Heart"};
  click(528 + 10, goal_y(1));
  EXPECT_EQ(mission().goals, (std::vector<std::string>{"KillAll", "Heart"}));

  // A single mission: "+ Branch" leads back to itself, and the next list offers it.
  click(30, branch_y(0));
  ASSERT_EQ(mission().branches.size(), 1u);
  EXPECT_EQ(mission().branches[0], (BranchDoc{"b1", "Loot(3000)", "", mission().key, 1u}));
  click(300, next_y());
  ASSERT_TRUE(state.ui.popup_items);
  EXPECT_EQ(*state.ui.popup_items, (std::vector<std::string>{"none", mission().title}));
  frame({.x = 0, .y = 0, .press = true});

  // With more missions the new branch leads to the first other one.
  add_mission(state.doc);
  add_mission(state.doc);
  click(30, branch_y(1));
  ASSERT_EQ(mission().branches.size(), 2u);
  EXPECT_EQ(mission().branches[1], (BranchDoc{"b2", "Loot(3000)", "", mission(1).key, 2u}));
  // Its next list: titles only; the delete of a branch without a number sits at 300 + 324.
  choose(456 + 24 + 10, branch_y(1), 2);
  EXPECT_EQ(mission().branches[1].next, mission(2).key);
  mission().branches[0].goal = "Heart";
  click(300 + 324 + 10, branch_y(0));
  ASSERT_EQ(mission().branches.size(), 1u);
  EXPECT_EQ(mission().branches[0].id, "b2");
}

TEST_F(MissionPage, NextMissionListSetsAndClears) {
  state.mission_tab = 1;
  add_mission(state.doc);
  mission().next = "gone";
  frame();
  EXPECT_TRUE(drew("none"));
  EXPECT_EQ(mission().next, "gone") << "a missing target stays until a choice";
  choose(300, next_y(), 2);
  EXPECT_EQ(mission().next, mission(1).key);
  frame();
  EXPECT_TRUE(drew(mission(1).title));
  choose(300, next_y(), 0);
  EXPECT_FALSE(mission().next);
}

// The Next box shows the title of the first mission with the key, as the document is
// between frames: after a rename, a mission put before it with the same key, a removal.
TEST_F(MissionPage, NextShowsTheMissionItsKeyNamesNow) {
  state.mission_tab = 1;
  add_mission(state.doc);
  add_mission(state.doc);
  mission(1).title = "First";
  mission(2).title = "Second";
  mission().next = mission(1).key;
  frame();
  EXPECT_TRUE(drew("First"));
  const std::string key = mission(1).key;
  mission(1).key = "elsewhere";
  frame();
  EXPECT_TRUE(drew("none"));
  mission(2).key = key;
  frame();
  EXPECT_TRUE(drew("Second"));
  MissionDoc early = mission(2);
  early.title = "Early";
  state.doc.missions.insert(state.doc.missions.begin() + 1, early);
  frame();
  EXPECT_TRUE(drew("Early"));
  state.doc.missions.erase(state.doc.missions.begin() + 1);
  frame();
  EXPECT_TRUE(drew("Second"));
  EXPECT_FALSE(drew("Early"));
}

}  // namespace
}  // namespace vt
