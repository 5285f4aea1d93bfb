// The briefing's lines, scrolling and buttons, and the campaign map's rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/ui_test_font.h"
#include "campaign/builtin_campaign.h"
#include "i18n/i18n.h"
#include "menu/briefing_page.h"
#include "menu/campaign_map_page.h"
#include "menu/menu_dispatch.h"
#include "ui/tool_info.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

namespace ma = menu_action;

// Shared base of the briefing and campaign map tests. A derived fixture draws its page into the
// log and fills the click areas; lines() and has_line() then read the text, and click() sends a
// press through click_menu, so a test goes from drawing to state and back as the running menu
// does. Clicks change only the state, and a test has to draw again to see the result.
class MenuPageFixture : public ::testing::Test {
 protected:
  MenuPageFixture() { choose_language("en"); }
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;
  Settings settings;

  static MenuScreen screen(float w, float h) { return MenuScreen{w, h, 1.0f, NO_TOUCH, 0.0}; }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const LoggedLine& l : logged_lines(log)) out.push_back(l.text);
    return out;
  }
  bool has_line(std::string_view text) const {
    return std::ranges::any_of(lines(), [&](const std::string& l) { return l == text; });
  }
  // Presses one pixel inside the corner, so the hit does not depend on how the edge itself is
  // treated.
  void click(const ClickRect& r) { click_menu(menu, settings, {}, r.x + 1, r.y + 1); }
};

class BriefingPage : public MenuPageFixture {
 protected:
  // Sets the page anew on every call but leaves list_scroll alone, which is what lets the
  // scrolling test press, redraw and press again. An origin of 0 stands for the campaign map and 1
  // for a running mission.
  void draw(std::uint64_t index, std::uint8_t origin, float w = 1280, float h = 800) {
    menu.page = Page{.kind = PageKind::Briefing, .opener = origin, .index = index};
    log = record_only_log();
    menu.click_rects.clear();
    const ScopedDrawLog recording(log);
    draw_briefing_page(menu, font, screen(w, h), index, origin);
  }
  static std::vector<std::string> texts(const std::vector<BriefingLine>& ls) {
    std::vector<std::string> out;
    for (const BriefingLine& l : ls) out.push_back(l.text);
    return out;
  }
};

TEST_F(BriefingPage, TimeTexts) {
  // Fractions are cut, not rounded: 59.9 must not read as 1:00.
  EXPECT_EQ(briefing_time_text(59.9f), "0:59");
  EXPECT_EQ(briefing_time_text(300.0f), "5:00");
  EXPECT_EQ(briefing_time_text(3600.0f), "1:00:00");
  // 3725 is 3600 + 120 + 5. Once there is an hour, the minutes are padded to two digits as well;
  // below an hour they are not, as 5:00 shows.
  EXPECT_EQ(briefing_time_text(3725.0f), "1:02:05");
}

TEST_F(BriefingPage, LinesInOrder) {
  // The story is looked up by mission id, so the text is planted under the id given to the mission
  // below. The bar splits it into paragraphs, which come out with an empty line between them.
  LANGS().languages[0].texts["camp.t1.story"] = "First part here | Second";
  MissionSpec m;
  m.id = "t1";
  m.goals = {{GoalKind::Loot, 5000}, {GoalKind::Heart, 0}};
  m.time_limit = 59.9f;
  Progress progress;
  progress.carry.resize(7);
  // Mission 7 reads what was carried out of mission 6, hence slot 6 of a list of seven.
  progress.carry[6].emplace();
  progress.carry[6]->creatures.resize(3);
  progress.carry[6]->gold = 1234.9f;
  // The last argument is the line width in characters. The first goal line fills all 16, with the
  // arrow counted as one although it takes three bytes in UTF-8. The time limit line has 18 and is
  // still left whole.
  const auto got = briefing_lines(m, 7, 0, progress, 16);
  const std::vector<std::string> expected = {
      "First part here", "", "Second", "", "Goals:", "\u25BA Take 5000 from", "the knight", "vaults",
      "\u25BA Destroy the", "gate of the", "order", "\u25BA Time limit: 0:59", "",
  };
  // Stops the test here if the list is too short, because the next comparison takes the first 13
  // lines without checking.
  ASSERT_GE(got.size(), expected.size());
  const std::vector<std::string> got_texts = texts(got);
  EXPECT_EQ(std::vector<std::string>(got_texts.begin(), got_texts.begin() + 13), expected);
  EXPECT_TRUE(got.back().text.ends_with("gold.")) << "the carry line closes the list";
  // Joins the wrapped lines with blanks, so that a phrase is found wherever the 16 character width
  // happened to break it.
  const std::string all = [&] {
    std::string s;
    for (const auto& l : texts(got)) s += l + " ";
    return s;
  }();
  std::string tools;
  for (std::size_t id : {15, 21, 22, 26, 29, 49}) tools += (tools.empty() ? "" : ", ") + tool_info(TOOL_LIST[id]).name;
  // The blank after the tools closes the list: one more tool would put a comma there and the
  // search would fail.
  EXPECT_NE(all.find("New: " + tools + " "), std::string::npos) << all;
  // The carried gold is cut to whole coins, 1234.9 to 1234.
  EXPECT_NE(all.find("3 creatures and 1234"), std::string::npos) << all;

  // A limit of 0 means no limit and gives no line. The width of 200 in the calls from here on
  // keeps sentences on one line, so starts_with sees their real beginnings.
  m.time_limit = 0.0f;
  const auto from_mission = texts(briefing_lines(m, 7, 1, progress, 200));
  EXPECT_EQ(std::ranges::count_if(from_mission, [](const std::string& t) { return t.find("Time") != std::string::npos; }), 0);
  EXPECT_EQ(std::ranges::count_if(from_mission, [](const std::string& t) { return t.starts_with("Coming"); }), 0)
      << "opened in a mission: no carry line";
  // Missions 0 and 4 bring no new tools, and then the line is missing rather than empty.
  const auto first = texts(briefing_lines(m, 0, 0, progress, 200));
  EXPECT_EQ(std::ranges::count_if(first, [](const std::string& t) { return t.starts_with("New"); }), 0);
  EXPECT_EQ(std::ranges::count_if(texts(briefing_lines(m, 4, 0, progress, 200)),
                                  [](const std::string& t) { return t.starts_with("New"); }), 0);
}

TEST_F(BriefingPage, ScrollsByAPageAndStops) {
  draw(0, 0, 360, 22 * 16);  // rows 20: 13 lines of 22 characters
  EXPECT_EQ(menu.list_rows, 13u);
  // The order is fixed and used by index below: up, down, Back, Start.
  ASSERT_EQ(menu.click_rects.size(), 4u);
  EXPECT_EQ(menu.click_rects[0].action.a, -1);
  EXPECT_EQ(menu.click_rects[1].action.a, 1);
  EXPECT_EQ(menu.click_rects[2].action.id, ma::Back);
  EXPECT_EQ(menu.click_rects[3].action.id, ma::StartMission);
  // Ten presses are meant to overshoot the end. Each is followed by a draw, so the next press uses
  // the areas of the current frame.
  for (int i = 0; i < 10; ++i) {
    click(menu.click_rects[1]);
    draw(0, 0, 360, 22 * 16);
  }
  // Must use the width of 22 that the page itself used, or the line count would not match the
  // scroll limit.
  const auto all = briefing_lines(builtin_missions()[0], 0, 0, menu.progress, 22);
  EXPECT_EQ(menu.list_scroll, all.size() - 13) << "the last line is the bottom one";
  EXPECT_TRUE(has_line(all.back().text));
  const ClickRect start = menu.click_rects[3];
  click(start);
  EXPECT_EQ(menu.page->kind, PageKind::Briefing) << "Start leaves the page to the main routine";
}

TEST_F(BriefingPage, CaptionOriginAndRange) {
  draw(4, 1);
  ASSERT_FALSE(log.frames.empty());
  // The caption counts from 1, so index 4 is mission 5. Its texts go by the mission's id, m21,
  // which is unrelated to its place in the list.
  EXPECT_EQ(log.frames[0].title, "Mission 5: " + tr("camp.m21.title"));
  // A mission already running cannot be started again from its briefing, which leaves Back as the
  // last area.
  EXPECT_TRUE(std::ranges::none_of(menu.click_rects, [](const ClickRect& r) { return r.action.id == ma::StartMission; }));
  const ClickRect back = menu.click_rects.back();
  click(back);
  EXPECT_EQ(menu.page->kind, PageKind::Pause);
  // There are 30 missions, so 30 is the first index outside. The page draws nothing at all, not
  // even a Back button.
  draw(30, 0);
  EXPECT_TRUE(log.frames.empty());
  EXPECT_TRUE(menu.click_rects.empty());
}

class CampaignMapPage : public MenuPageFixture {
 protected:
  // The page is set once here and not in draw(), so drawing keeps whatever scroll offset a test
  // has set.
  CampaignMapPage() { menu.page = page_of(PageKind::CampaignMap); }
  void draw(float w = 1280, float h = 800) {
    log = record_only_log();
    menu.click_rects.clear();
    const ScopedDrawLog recording(log);
    draw_campaign_map_page(menu, font, screen(w, h));
  }
  // Collects the missions whose rows can be clicked. Locked rows have no click area and so do not
  // appear.
  std::vector<std::uint64_t> open_rows() const {
    std::vector<std::uint64_t> out;
    for (const ClickRect& r : menu.click_rects)
      if (r.action.id == ma::OpenBriefing) out.push_back(r.action.b);
    return out;
  }
};

TEST_F(CampaignMapPage, FreshProfile) {
  draw();
  // With no progress only the first mission can be opened; the others hide their titles behind
  // question marks.
  EXPECT_EQ(open_rows(), std::vector<std::uint64_t>{0});
  EXPECT_TRUE(has_line("\u25BA 01  " + tr("camp.m01.title")));
  EXPECT_TRUE(has_line("- 02  ???"));
  EXPECT_TRUE(has_line("0 of 30 missions accomplished"));
  // 800 px: rows 36, visible (16 * 31 - 32) / 40 = 11; arrows and Back follow the rows.
  EXPECT_EQ(menu.list_rows, 11u);
  // One open row, two arrows and Back.
  ASSERT_EQ(menu.click_rects.size(), 4u);
  EXPECT_EQ(menu.click_rects[1].action.a, -1);
  EXPECT_EQ(menu.click_rects[2].action.a, 1);
  EXPECT_EQ(menu.click_rects[3].action.id, ma::Back);
  EXPECT_EQ(menu.click_rects[0].w, 12.0f * 56 - 6 - 36) << "room left for the arrows";
  click(menu.click_rects[0]);
  EXPECT_EQ(menu.page->kind, PageKind::Briefing);
  EXPECT_EQ(menu.page->index, 0u);
  EXPECT_EQ(menu.page->opener, 0u);
}

TEST_F(CampaignMapPage, ChainAndLongLists) {
  menu.progress.done = {true, true, true, true};
  draw();
  // Finished missions stay open for another visit, and the one after the last finished becomes
  // available: four done make five rows.
  EXPECT_EQ(open_rows(), (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(has_line("\u25BA 05  " + tr("camp.m21.title")));
  EXPECT_TRUE(has_line("\u221A 01  " + tr("camp.m01.title")));
  // Asks about mission 5 with only four flags stored; the missing flag of mission 4 counts as not
  // done.
  EXPECT_EQ(campaign_mission_state(menu.progress.done, 5), MapRowState::Locked);
  // More flags than missions: the surplus must not raise the total above 30.
  menu.progress.done.assign(40, true);
  menu.list_scroll = 500;
  draw();
  EXPECT_TRUE(has_line("30 of 30 missions accomplished"));
  // The offset of 500 is brought down to 19, so that the eleven visible rows end with mission 29.
  EXPECT_EQ(menu.list_scroll, 30u - 11u) << "an offset past the end shows the last page";
  EXPECT_EQ(open_rows().back(), 29u);
  // Without any flags the first mission is still open, since it has none before it to wait for.
  EXPECT_EQ(campaign_mission_state({}, 0), MapRowState::Open);
  EXPECT_EQ(campaign_mission_state({}, 1), MapRowState::Locked);
}

}  // namespace
}  // namespace vt
