// The HUD's hit test on a small hand-made layout: which answer a press gives and
// what it folds or unfolds on the way.
#include <gtest/gtest.h>

#include "../game/game_fixture.h"
#include "game/world.h"
#include "ui/hud_click.h"

namespace vt {
namespace hud_click_test {  // named: its using-declarations stay inside it in a batch

using namespace hud_click_result;

// Buttons in a row at y 0..10, each 10 wide with a gap; the minimap and the goals
// button below; a tool panel drawn over the minimap's top-left corner.
struct ClickFixture : ::testing::Test {
  Game game = new_game(testing::pocket_map(), 3);
  HudLayout layout;

  ClickFixture() {
    const auto button = [&](float x, HudButtonKind kind, std::uint64_t id = 0, std::int32_t n = 0) {
      layout.buttons.push_back(HudButton{{x, 0.0f, 10.0f, 10.0f}, kind, 7, n, id});
    };
    button(0.0f, HudButtonKind::Category, 0);
    button(20.0f, HudButtonKind::Category, 2);
    button(40.0f, HudButtonKind::Category, 3);
    button(60.0f, HudButtonKind::Tool, 2);
    button(80.0f, HudButtonKind::Menu);
    button(100.0f, HudButtonKind::Overview);
    button(120.0f, HudButtonKind::Master);
    button(140.0f, HudButtonKind::Scroll, 0, -3);
    button(160.0f, HudButtonKind::Talent);
    button(180.0f, HudButtonKind::NextGoldTarget);
    button(200.0f, HudButtonKind::UnitRow, 0, 999999);
    layout.minimap_rect = {0.0f, 100.0f, 64.0f, 64.0f};
    layout.minimap_w = 64;
    layout.minimap_h = 64;
    layout.goals_rect = {100.0f, 100.0f, 20.0f, 10.0f};
    layout.panel_rects.push_back({0.0f, 90.0f, 30.0f, 30.0f});      // over the minimap's corner
    layout.panel_rects.push_back({90.0f, 95.0f, 200.0f, 30.0f});    // the bar behind the goals button
    layout.panel_rects.push_back({300.0f, 300.0f, 50.0f, 50.0f});   // a free-standing panel
  }
  HudClick click(float x, float y) { return hud_click(x, y, layout, game, 5.0); }
};

TEST_F(ClickFixture, AnswersByWhatLiesUnderThePoint) {
  struct Case {
    float x, y;
    std::size_t answer;
  };
  const Case cases[] = {
      {5.0f, 5.0f, HudClick(SelectTool{}).index()},   // category 0 picks the dig tool at once
      {10.0f, 10.0f, HudClick(SelectTool{}).index()}, // the bottom-right edge belongs to the button
      {65.0f, 5.0f, HudClick(SelectTool{}).index()},
      {85.0f, 5.0f, HudClick(OpenMenu{}).index()},
      {165.0f, 5.0f, HudClick(Order{}).index()},
      {205.0f, 5.0f, HudClick(Consumed{}).index()},   // a unit row whose unit is gone
      {50.0f, 150.0f, HudClick(JumpTo{}).index()},    // the open minimap
      {10.0f, 110.0f, HudClick(Consumed{}).index()},  // the tool panel drawn over the minimap
      {310.0f, 310.0f, HudClick(Consumed{}).index()},
      {500.0f, 500.0f, HudClick(World{}).index()},
  };
  for (const Case& c : cases) EXPECT_EQ(click(c.x, c.y).index(), c.answer) << c.x << "," << c.y;
  EXPECT_EQ(click(105.0f, 105.0f).index(), HudClick(Consumed{}).index()) << "no mission: the bar takes the press";
  game.mission.emplace();
  EXPECT_EQ(click(105.0f, 105.0f).index(), HudClick(Goals{}).index());
}

TEST_F(ClickFixture, CategoriesFoldAndUnfold) {
  EXPECT_TRUE(std::holds_alternative<Consumed>(click(25.0f, 5.0f)));
  EXPECT_TRUE(layout.panel_open);
  EXPECT_EQ(layout.open_category, 2u);
  click(45.0f, 5.0f);
  EXPECT_TRUE(layout.panel_open);
  EXPECT_EQ(layout.open_category, 3u);
  click(45.0f, 5.0f);
  EXPECT_FALSE(layout.panel_open) << "the open category's button folds it";
  click(25.0f, 5.0f);
  const HudClick pick = click(65.0f, 5.0f);
  ASSERT_TRUE(std::holds_alternative<SelectTool>(pick));
  EXPECT_EQ(std::get<SelectTool>(pick).tool, TOOL_LIST[2]);
  EXPECT_FALSE(layout.panel_open) << "a picked tool folds the category";
  EXPECT_TRUE(layout.tip_hold) << "a touch player keeps the picked tool's tooltip";
  EXPECT_EQ(layout.tip_slot, 2u);
  EXPECT_EQ(layout.tip_time, 5.0);
  click(25.0f, 5.0f);
  click(500.0f, 500.0f);
  EXPECT_FALSE(layout.panel_open) << "a press that misses every button folds it";
}

TEST_F(ClickFixture, LockedToolKeepsTheCategoryOpen) {
  game.known.assign(10, true);
  game.known[2] = false;
  click(25.0f, 5.0f);
  EXPECT_TRUE(std::holds_alternative<ToolLocked>(click(65.0f, 5.0f)));
  EXPECT_EQ(layout.locked_tool, 2u);
  EXPECT_TRUE(layout.panel_open);
}

TEST_F(ClickFixture, PanelsAndScrolling) {
  layout.list_scroll = 2;
  click(145.0f, 5.0f);
  EXPECT_EQ(layout.list_scroll, 0u) << "scrolling up past the top stops at 0";
  click(105.0f, 5.0f);
  EXPECT_TRUE(layout.overview_open);
  click(125.0f, 5.0f);
  EXPECT_TRUE(layout.master_open);
  EXPECT_FALSE(layout.overview_open) << "the two panels exclude each other";
  click(185.0f, 5.0f);
  EXPECT_EQ(layout.gold_target, 1u);
}

TEST_F(ClickFixture, OpenPanelsOverTheMapKeepTheirPress) {
  // Wide panels on a small screen cover the minimap or the goals whole, so they
  // cannot be told from a background by their size.
  game.mission.emplace();
  layout.overview_rect = ScreenRect{0.0f, 95.0f, 200.0f, 80.0f};
  layout.talents_rect = ScreenRect{90.0f, 90.0f, 40.0f, 40.0f};
  layout.panel_rects.push_back(*layout.overview_rect);
  layout.panel_rects.push_back(*layout.talents_rect);
  EXPECT_TRUE(std::holds_alternative<JumpTo>(click(50.0f, 150.0f))) << "the closed overview takes nothing";
  EXPECT_TRUE(std::holds_alternative<Goals>(click(105.0f, 105.0f))) << "the closed talents take nothing";
  layout.overview_open = true;
  EXPECT_TRUE(std::holds_alternative<Consumed>(click(50.0f, 150.0f)));
  layout.overview_open = false;
  layout.master_open = true;
  EXPECT_TRUE(std::holds_alternative<Consumed>(click(105.0f, 105.0f)));
}

TEST_F(ClickFixture, ChatTabsKeepTheChannel) {
  layout.chat_open = true;
  layout.chat_all_rect = {{{400.0f, 20.0f, 10.0f, 10.0f}, 0}};
  layout.chat_team_rect = {{{420.0f, 20.0f, 10.0f, 10.0f}, 1}};
  const HudClick team = click(425.0f, 25.0f);
  ASSERT_TRUE(std::holds_alternative<ChatChannel>(team));
  EXPECT_EQ(std::get<ChatChannel>(team).channel, 1);
  EXPECT_TRUE(layout.chat_team);
  EXPECT_EQ(std::get<ChatChannel>(click(405.0f, 25.0f)).channel, 0);
  EXPECT_FALSE(layout.chat_team);
}

TEST_F(ClickFixture, OverlaysTakeEveryPress) {
  layout.hidden = true;  // the help overlay
  EXPECT_TRUE(std::holds_alternative<Hidden>(click(85.0f, 5.0f)));
  layout.chat_open = true;
  layout.chat_send_rect = ScreenRect{400.0f, 0.0f, 10.0f, 10.0f};
  EXPECT_TRUE(std::holds_alternative<Consumed>(click(65.0f, 5.0f)));
  EXPECT_TRUE(std::holds_alternative<ChatSend>(click(405.0f, 5.0f)));
  layout.chat_open = false;
  layout.text_entry_mode = true;  // the language picker, even over a finished match
  game.state = STATE_LOST;
  layout.text_entries.push_back({{0.0f, 200.0f, 50.0f, 10.0f}, "pt"});
  const HudClick text = click(5.0f, 205.0f);
  ASSERT_TRUE(std::holds_alternative<Text>(text));
  EXPECT_EQ(std::get<Text>(text).text, "pt");
  layout.text_entry_mode = false;
  layout.end_buttons.push_back(EndButton{{0.0f, 200.0f, 50.0f, 10.0f}, EndButtonKind::Retry});
  EXPECT_TRUE(std::holds_alternative<Retry>(click(5.0f, 205.0f)));
  EXPECT_TRUE(std::holds_alternative<Consumed>(click(85.0f, 5.0f))) << "after the end the tool bar is not tested";
}

}  // namespace
}  // namespace vt
