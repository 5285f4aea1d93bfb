// The campaign manager's overview laid out into the draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../ui/ui_test_font.h"
#include "campaign/campaign_texts.h"
#include "campaign/campaign_validate.h"
#include "i18n/i18n.h"
#include "menu/campaign_page.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

namespace ma = menu_action;

// Fixture for the campaign manager's page. A test edits the document in menu.campaign, calls
// draw(), and reads the result from the recorded text and the click areas. The menu outlives each
// draw, so the scroll offset, the selection and the problems found earlier carry over to the next
// one.
class CampaignPage : public ::testing::Test {
 protected:
  CampaignPage() { choose_language("en"); }
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;

  // Empties the click areas and the log before recording, so that counts and searches cover one
  // frame only.
  void draw(float w = 1280, float h = 800, float s = 1) {
    menu.click_rects.clear();
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_campaign_page(menu, font, MenuScreen{w, h, s, NO_TOUCH, 0.0});
  }

  std::vector<std::uint32_t> ids() const {
    std::vector<std::uint32_t> out;
    for (const ClickRect& r : menu.click_rects) out.push_back(r.action.id);
    return out;
  }
  // The cast gives an unsigned count that compares cleanly with list_rows and the unsigned
  // literals.
  std::size_t count(std::uint32_t id) const { return static_cast<std::size_t>(std::ranges::count(ids(), id)); }
  std::vector<LoggedLine> lines() const { return logged_lines(log); }
  bool has_line(std::string_view text) const {
    return std::ranges::any_of(lines(), [&](const LoggedLine& l) { return l.text == text; });
  }
};

TEST_F(CampaignPage, EmptyDocumentShowsNoMissionControls) {
  // A name of nothing but blanks counts as no name, so the caption falls back to the default one.
  menu.campaign.name = "   ";
  draw();
  EXPECT_TRUE(has_line("Campaign: New campaign"));
  EXPECT_TRUE(has_line("No missions."));
  EXPECT_EQ(count(ma::EditMissionTitle), 0u);
  EXPECT_EQ(count(ma::CampaignStart), 0u);
  EXPECT_EQ(count(ma::MissionDelete), 0u);
  EXPECT_EQ(count(ma::ScrollList), 0u);
  // The full list, in order, is the stronger check: it also rules out controls that the counts
  // above do not ask about.
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{ma::EditCampaignName, ma::CampaignNew, ma::MissionAdd, ma::CampaignOpen,
                                              ma::CampaignSave, ma::Back}));
}

TEST_F(CampaignPage, MissionRowsScrollWhenTheyDoNotFit) {
  for (int i = 0; i < 30; ++i) add_mission(menu.campaign);
  menu.campaign.missions[0].title = "First";
  menu.campaign.missions[0].goals = {"KillAll", "Loot(200)"};
  // Far past the end on purpose; drawing has to pull it back and store the corrected value.
  menu.list_scroll = 1000;
  draw();
  EXPECT_LT(menu.list_rows, 30u);
  EXPECT_EQ(menu.list_scroll, 30u - menu.list_rows) << "clamped to the last full page";
  // Each visible row has exactly one click area, while the mission controls below appear once, for
  // the selected mission, however long the list is.
  EXPECT_EQ(count(ma::MissionSelect), menu.list_rows);
  EXPECT_EQ(count(ma::ScrollList), 2u);
  EXPECT_EQ(count(ma::EditMissionScript), 1u);
  EXPECT_EQ(count(ma::CampaignStart), 1u);

  // Back to the top, because the clamped offset had scrolled the first row out of sight.
  menu.list_scroll = 0;
  draw();
  EXPECT_TRUE(has_line("1. First"));
  EXPECT_TRUE(has_line("Goals: KillAll, Loot(200)"));
  const auto first = std::ranges::find_if(menu.click_rects, [](const ClickRect& r) { return r.action.id == ma::MissionSelect; });
  ASSERT_NE(first, menu.click_rects.end());
  EXPECT_EQ(first->action.b, 0u);
}

// A document is checked when the page first shows it, not again on every frame (a long
// one takes a while); a new document is checked afresh.
TEST_F(CampaignPage, TheDocumentIsCheckedOnceUntilItIsReplaced) {
  // The next mission named below does not exist, so the first check has something to report.
  add_mission(menu.campaign);
  menu.campaign.missions[0].next = "nowhere";
  draw();
  // Tells whether a check has run at all; the value must be there before it is read.
  ASSERT_TRUE(menu.campaign_problems);
  EXPECT_EQ(*menu.campaign_problems, validate_campaign(menu.campaign.missions));
  *menu.campaign_problems = {"as found before"};
  // The planted text matches no real finding, so it is still shown only if this draw used the
  // stored result instead of checking again.
  draw();
  EXPECT_TRUE(has_line("as found before"));
  // Works on a copy and hands it over through set_menu_campaign, since it is the replacement of
  // the document that makes the old result invalid.
  CampaignDoc sound = menu.campaign;
  sound.missions[0].next.reset();
  set_menu_campaign(menu, std::move(sound));
  draw();
  ASSERT_TRUE(menu.campaign_problems);
  // An empty list is not the same as a missing one: the new document was checked and nothing was
  // found.
  EXPECT_TRUE(menu.campaign_problems->empty());
  EXPECT_FALSE(has_line("as found before"));
}

TEST_F(CampaignPage, ProblemLinesStackAboveTheButtons) {
  add_mission(menu.campaign);
  menu.campaign.missions[0].next = "nowhere";
  // Several faults at once, to have more than one line to stack.
  menu.campaign.missions[0].goals = {"Nonsense(", "Loot(x)"};
  menu.campaign.missions[0].size = {1, 1};
  draw();
  std::vector<float> problem_rows, button_rows;
  // The New button marks the top of the button row, against which the problem lines are measured.
  const auto button = std::ranges::find_if(menu.click_rects, [](const ClickRect& r) { return r.action.id == ma::CampaignNew; });
  ASSERT_NE(button, menu.click_rects.end());
  for (const LoggedLine& l : lines())
    if (l.colour.r > 0.9f && l.colour.g < 0.5f) problem_rows.push_back(l.y);
  // Problem lines are told apart by their red colour. At least two are needed to measure a
  // distance, and no more than three may be shown.
  ASSERT_GE(problem_rows.size(), 2u);
  ASSERT_LE(problem_rows.size(), 3u);
  for (std::size_t i = 1; i < problem_rows.size(); ++i) EXPECT_FLOAT_EQ(problem_rows[i] - problem_rows[i - 1], 8.0f);
  // The stack grows upwards: its last line, 8 pixels high, ends exactly where the buttons begin.
  EXPECT_FLOAT_EQ(problem_rows.back() + 8.0f, button->y);
  // The count line stays above the problems.
  const std::vector<LoggedLine> all = lines();
  // Searches a named copy, because lines() returns a temporary and an iterator into it would be
  // invalid at once.
  const auto missions = std::ranges::find_if(all, [](const LoggedLine& l) { return l.text.starts_with("Missions: 1"); });
  ASSERT_NE(missions, all.end());
  EXPECT_LE(missions->y + 8.0f, problem_rows.front());
}

}  // namespace
}  // namespace vt
