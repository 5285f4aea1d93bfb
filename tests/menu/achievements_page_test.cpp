// The achievements page and the hall of the fallen, laid out into the draw log.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/ui_test_font.h"
#include "economy/names.h"
#include "i18n/i18n.h"
#include "menu/achievements_page.h"
#include "menu/menu_dispatch.h"
#include "ui/draw_log.h"
#include "ui/glyphs.h"

namespace vt {
namespace {

namespace ma = menu_action;

class AchievementsPage : public ::testing::Test {
 protected:
  // The language is shared by the whole program, and one test below leaves it on Romanian, so it
  // is set again for each test.
  AchievementsPage() {
    choose_language("en");
    menu.page = Page{.kind = PageKind::Achievements, .opener = 1};
  }
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;

  // Starts from an empty log and an empty list of click areas, so a second draw replaces the
  // first. Indices such as click_rects[3] hold only because of this.
  void draw(float w = 1280, float h = 800) {
    log = record_only_log();
    menu.click_rects.clear();
    // Recording lasts until the function returns; the checks then read the filled log member.
    const ScopedDrawLog recording(log);
    draw_achievements_page(menu, font, MenuScreen{w, h, 1.0f, NO_TOUCH, 0.0}, Texture{});
  }
  // Returns a new vector at each call, so iterators from two calls must not be mixed.
  std::vector<LoggedLine> lines() const { return logged_lines(log); }
  bool line_starting(std::string_view text) const {
    return std::ranges::any_of(lines(), [&](const LoggedLine& l) { return l.text.starts_with(text); });
  }
  // Compares the whole text, where line_starting accepts anything that follows the given
  // beginning.
  std::size_t count_lines(std::string_view text) const {
    return static_cast<std::size_t>(std::ranges::count_if(lines(), [&](const LoggedLine& l) { return l.text == text; }));
  }
};

// Pins the order of the flat list: the tiers of the series first, then the single achievements
// from index 56 on. tier_index counts from 0, so 3 belongs to the fourth tier of heroes.
TEST_F(AchievementsPage, EntriesAndDates) {
  const auto entries = achievement_entries();
  ASSERT_EQ(entries.size(), 64u);
  EXPECT_EQ(entries[0].id, "heroes.1");
  EXPECT_EQ(entries[3].tier_index, 3u);
  EXPECT_EQ(entries[56].id, "flawless");
  EXPECT_EQ(entries[56].tier_index, 9u);
  EXPECT_TRUE(entries[60].hidden);  // defeat
  // Zero stands for "no date" and gives an empty text, so 1 is the earliest second that shows
  // 1970-01-01.
  EXPECT_EQ(calendar_date(0), "");
  EXPECT_EQ(calendar_date(1), "1970-01-01");
  EXPECT_EQ(calendar_date(1772841600), "2026-03-07");
  // Second 951782400 is day 11016 after 1970-01-01: 10957 days to the start of 2000, then 31 + 28.
  // It checks the leap day of a year divisible by 400.
  EXPECT_EQ(calendar_date(951782400), "2000-02-29");
}

TEST_F(AchievementsPage, EmptyProfile) {
  draw();
  EXPECT_TRUE(line_starting("0 of 64 achievements unlocked \u00b7 0 minutes played"));
  // 800 px: 40 rows; top 56 and bottom 16 * 36 = 576 from y0: (576 - 56) / 51.2 = 10 rows.
  EXPECT_EQ(menu.list_rows, 10u);
  // A locked entry is recognised by the thickness and colour of its outline, so this counts the
  // rows drawn as locked, here every visible one.
  const auto outlines = std::ranges::count_if(log.rects, [](const LoggedRect& r) {
    return r.thickness == 3.0f && r.colour.r == 0.25f && r.colour.g == 0.22f;
  });
  EXPECT_EQ(outlines, 10);
  ASSERT_EQ(log.images.size(), 10u);
  EXPECT_EQ(log.images[0].tint.r, 0.3f);
  EXPECT_EQ(log.images[1].source.x, 0.0f) << "icon 0 for all of heroes";
  EXPECT_TRUE(line_starting("0/1"));
  EXPECT_TRUE(line_starting("0/50"));
  // Far past the end on purpose: draw writes the corrected value back to list_scroll, leaving
  // entries 54 to 63 in view, which include all the single achievements.
  menu.list_scroll = 1000;
  draw();
  EXPECT_EQ(menu.list_scroll, 64u - 10u) << "the scroll clamps to the last page";
  EXPECT_EQ(count_lines("???"), 3u) << "defeat, wyrm and fullhand are hidden";
}

TEST_F(AchievementsPage, ProgressTowardsLockedTiers) {
  menu.profile_view.totals = {{"dug", 520.0}, {"minutes", 12.5}};
  // An id that is in no table stays in the profile but is not counted, so the header says 1, not
  // 2.
  menu.profile_view.unlocked = {{"dug.1", 5}, {"nonsense.7", 5}};
  menu.list_scroll = 7;  // dug.1 is entry 7
  draw();
  EXPECT_TRUE(line_starting("1 of 64 achievements unlocked \u00b7 13 minutes played"));
  EXPECT_TRUE(std::ranges::any_of(log.rects, [](const LoggedRect& r) {
    return r.thickness == 3.0f && r.colour.r == 0.72f && r.colour.g == 0.45f;
  })) << "bronze outline for dug.1";
  EXPECT_TRUE(line_starting("520/1.000"));
  EXPECT_TRUE(line_starting("520/10.000"));
  EXPECT_FALSE(line_starting("520/100")) << "an earned tier has no bar";
  // dug.2's bar: 0.52 of 10 cells = 41.6 eighths -> 5 full cells and 2 eighths.
  const auto full = std::ranges::count_if(log.glyphs, [](const LoggedGlyph& g) { return g.code == U'\u2588'; });
  EXPECT_EQ(full, 5);
}

// The header's counted words take their forms from plain numbers, so 1.001 minutes
// read like one minute in Russian and an Italian "1 of 64" is in the singular.
TEST_F(AchievementsPage, HeaderCountsInTheLanguagesForms) {
  struct Case {
    std::string_view lang;
    double minutes;
    bool one_earned;
    std::string_view header;
  };
  const Case cases[] = {
      {"en", 1.0, false, "0 of 64 achievements unlocked \u00b7 1 minute played"},
      {"ru", 1001.0, false, "Получено 0 из 64 достижений \u00b7 1.001 минута в игре"},
      {"ru", 1003.0, false, "Получено 0 из 64 достижений \u00b7 1.003 минуты в игре"},
      {"it", 0.0, true, "1 obiettivo su 64 sbloccato \u00b7 0 minuti giocati"},
      {"ro", 20.0, false, "0 din 64 de realiz\u0103ri deblocate \u00b7 20 de minute jucate"},
  };
  // Totals and unlocked entries are replaced in each round, so no case depends on the one before
  // it.
  for (const auto& [lang, minutes, one_earned, header] : cases) {
    ASSERT_TRUE(choose_language(lang));
    menu.profile_view.totals = {{"minutes", minutes}};
    menu.profile_view.unlocked.clear();
    if (one_earned) menu.profile_view.unlocked["legend"] = 5;
    draw();
    EXPECT_TRUE(line_starting(header)) << lang << " " << minutes;
  }
}

TEST_F(AchievementsPage, HallNewestFirst) {
  menu.hall_tab = true;
  draw();
  EXPECT_TRUE(line_starting("0 fallen creatures remembered"));
  EXPECT_TRUE(line_starting("No one has fallen yet."));
  // The hall is stored oldest first, so the ogre, last in the list, must be drawn above the
  // kobold. Its date of 0 and the kobold's 0 kills cover the two parts that can be left empty.
  menu.profile_view.hall = {
      Fallen{.kind = CreatureKind::Kobold, .name = 0, .level = 3, .kills = 0, .bane = 0, .when = 1772841600},
      Fallen{.kind = CreatureKind::Ogre, .name = 0, .level = 5, .kills = 4, .bane = 0, .when = 0},
  };
  draw();
  // Kept in one variable because both searches and the comparisons with end() need iterators into
  // the same vector.
  const auto all = lines();
  const auto ogre = std::ranges::find_if(all, [](const LoggedLine& l) { return l.text.find("Stone Ogre (level 5)") != std::string::npos; });
  const auto kobold = std::ranges::find_if(all, [](const LoggedLine& l) { return l.text.find("Kobold (level 3)") != std::string::npos; });
  ASSERT_NE(ogre, all.end());
  ASSERT_NE(kobold, all.end());
  EXPECT_LT(ogre->y, kobold->y) << "newest first";
  // Taken from the function itself, so the test checks how the line is put together and not the
  // wording of the cause.
  const std::string cause = death_cause_text(0);
  EXPECT_TRUE(std::ranges::any_of(all, [&](const LoggedLine& l) { return l.text == cause + " \u00b7 2026-03-07"; }))
      << "no kills: only the cause and the date";
  EXPECT_TRUE(std::ranges::any_of(all, [&](const LoggedLine& l) { return l.text == cause + " \u00b7 4 heroes slain \u00b7"; }))
      << "no date after the last separator";
}

TEST_F(AchievementsPage, ButtonsAndTheirActions) {
  draw();
  ASSERT_EQ(menu.click_rects.size(), 4u);
  // A reference into click_rects, so it must be read before the next draw clears that list; tab
  // and back are copied for this reason.
  const ClickRect& up = menu.click_rects[0];
  EXPECT_EQ(up.action.id, ma::ScrollList);
  EXPECT_EQ(up.action.a, -1);
  EXPECT_EQ(menu.click_rects[1].action.a, 1);
  EXPECT_EQ(menu.click_rects[2].action.id, ma::HallTab);
  EXPECT_EQ(menu.click_rects[3].action.id, ma::Back);
  EXPECT_EQ(up.w, 168.0f);
  // The buttons are 168 wide, which leaves a gap of 12 between them.
  EXPECT_EQ(menu.click_rects[1].x - up.x, 180.0f);
  Settings settings;
  const ClickRect tab = menu.click_rects[2];
  // A scroll other than 0 makes the reset by the tab visible.
  menu.list_scroll = 3;
  click_menu(menu, settings, {}, tab.x + 1, tab.y + 1);
  EXPECT_TRUE(menu.hall_tab);
  EXPECT_EQ(menu.list_scroll, 0u);
  // Click areas belong to the last draw, so the page is drawn again before the back button is
  // looked up.
  draw();
  const ClickRect back = menu.click_rects[3];
  click_menu(menu, settings, {}, back.x + 1, back.y + 1);
  ASSERT_TRUE(menu.page);
  EXPECT_EQ(menu.page->kind, PageKind::Main);
}

// So little height leaves no room for a full list, yet the row count stops at 1 and the four
// buttons stay clickable.
TEST_F(AchievementsPage, TinyWindowStillShowsOneRow) {
  draw(200, 150);
  EXPECT_EQ(menu.list_rows, 1u);
  EXPECT_EQ(menu.click_rects.size(), 4u);
}

}  // namespace
}  // namespace vt
