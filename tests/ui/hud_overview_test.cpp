// The creature overview: line pieces, kind order, colours, scrolling, the hall of
// the fallen, and what a click on its buttons does.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "ui/hud_click.h"
#include "ui/hud_frame.h"
#include "ui/hud_overview.h"
#include "base/utf8.h"

namespace vt {
namespace {

using testing::place_unit;

class UiHudOverview : public testing::HudFixture {
 protected:
  // A panel of 20 rows: bottom - 64 = 21 rows of 16.
  void draw_overview(float bottom = 400.0f, UiPoint pointer = {-1e5f, -1e5f}, std::int32_t cols = 100) {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    layout.buttons.clear();
    HudScreen screen = screen_of(cols);
    screen.pointer = pointer;
    draw_creature_overview_on(make_hud_frame(screen), layout, game, assets, bottom);
  }
  Ent& add(CreatureKind kind, std::uint32_t level, float happy = 1.0f) {
    Ent& u = game.ents[place_unit(game, kind, false, 30.5f, 30.5f, 0, level)];
    u.happy = happy;
    u.spawn_pos = {u.x, u.y};
    return u;
  }
  // The large-text lines that start within four cells of x (leading spaces are not drawn).
  std::vector<LoggedLine> lines_at_x(float x) const {
    std::vector<LoggedLine> out;
    for (const LoggedLine& l : logged_lines(log))
      if (l.x >= x && l.x < x + 48.0f && l.cell_w == 12.0f) out.push_back(l);
    return out;
  }
};

TEST_F(UiHudOverview, CreatureLinePieces) {
  Ent& ogre = add(CreatureKind::Ogre, 3, 0.6f);
  ogre.name = 0;  // no personal name: listed under its kind
  EXPECT_EQ(overview_line_text(ogre), "  3 Stone Ogre          60%  180g Idle        ");
  ogre.job = Job::of(JobKind::Deliver);
  ogre.level = 12;
  EXPECT_EQ(overview_line_text(ogre).substr(overview_line_text(ogre).size() - 12), "Delivering g");
  ogre.job = Job::none();
  ogre.guard = true;
  EXPECT_NE(overview_line_text(ogre).find("%  315g "), std::string::npos);  // 150 x 2.1
}

TEST_F(UiHudOverview, KindsByCountKeepTiesInOrder) {
  struct Case {
    std::vector<CreatureKind> units;
    std::vector<CreatureKind> order;
  };
  using K = CreatureKind;
  const Case cases[] = {
      {{K::Ogre, K::Kobold, K::Kobold, K::Ogre, K::Ogre, K::Kobold}, {K::Ogre, K::Kobold}},
      {{K::Ogre, K::Kobold, K::Kobold, K::Ogre, K::Ogre, K::Kobold, K::Mage, K::Mage, K::Mage, K::Mage},
       {K::Mage, K::Ogre, K::Kobold}},
      {{K::Spider, K::Ogre, K::Ogre}, {K::Ogre, K::Spider}},
  };
  for (const Case& c : cases) {
    std::vector<Ent> ents(c.units.size());
    std::vector<const Ent*> listed;
    std::vector<CreatureKind> kinds;
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      ents[i].kind = c.units[i];
      if (std::ranges::find(kinds, c.units[i]) == kinds.end()) kinds.push_back(c.units[i]);
    }
    for (const Ent& e : ents) listed.push_back(&e);
    sort_kinds_by_count(kinds, listed);
    EXPECT_EQ(kinds, c.order);
  }
}

TEST_F(UiHudOverview, LivingTabLinesColoursAndSummary) {
  add(CreatureKind::Kobold, 1, 0.25f);
  add(CreatureKind::Ogre, 3, 0.6f).hp *= 0.5f;
  add(CreatureKind::Ogre, 5, 0.61f);
  for (Ent& u : game.ents) u.name = 0;
  draw_overview();
  const ScreenRect panel = *layout.overview_rect;
  const float x = panel.x + 24.0f;
  const std::vector<LoggedLine> lines = lines_at_x(x);
  ASSERT_GE(lines.size(), 6u);
  // The summary wraps beside the tab button, on the two rows above the list.
  EXPECT_EQ(lines[0].text, "3 creatures - wages 430 gold per payday -");
  EXPECT_EQ(lines[1].text, "mood 48%");
  EXPECT_FLOAT_EQ(lines[1].y, panel.y + 32.0f);
  EXPECT_EQ(lines[2].text, "Stone Ogre x2");
  EXPECT_FLOAT_EQ(lines[2].y, panel.y + 48.0f);  // no gold row
  EXPECT_TRUE(lines[3].text.starts_with("5 Stone Ogre")) << lines[3].text;
  EXPECT_EQ(lines[3].colour.b, HUD_PALE.b);
  EXPECT_EQ(lines[4].colour.b, HUD_GOLD.b);  // happy 0.6
  EXPECT_EQ(lines[5].text, "Kobold x1");
  EXPECT_EQ(lines[6].colour.g, HUD_RED.g);   // happy 0.25
  const auto rows = buttons_of(HudButtonKind::UnitRow);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(static_cast<std::uint32_t>(rows[1].int_arg), game.ents[game.ents.size() - 2].id);
  // The level-3 ogre at half health has a red bar.
  const std::size_t red_bars = static_cast<std::size_t>(std::ranges::count_if(log.glyphs, [&](const LoggedGlyph& g) {
    return g.colour.r == HUD_RED.r && g.colour.g == HUD_RED.g && g.rect.x >= x + 576.0f;
  }));
  EXPECT_GT(red_bars, 0u);
}

// The whole summary shows in every language, at full width and on a narrow screen:
// read back in order it is the text itself, it stays left of the tab button, and the
// first kind heading comes below its last line.
TEST_F(UiHudOverview, SummaryShowsWholeInEveryLanguage) {
  add(CreatureKind::Kobold, 1, 0.25f);
  add(CreatureKind::Ogre, 3, 0.6f);
  add(CreatureKind::Ogre, 5, 0.61f);
  for (std::string_view code : LANGUAGE_CODES) {
    choose_language(code);
    const std::string summary = tr_args("ov.summary", {"3", "430", "48"});
    for (const std::int32_t cols : {100, 40}) {
      SCOPED_TRACE(std::string(code) + " at " + std::to_string(cols) + " cells");
      draw_overview(400.0f, {-1e5f, -1e5f}, cols);
      const ScreenRect panel = *layout.overview_rect;
      const HudButton tab = buttons_of(HudButtonKind::FallenTab).front();
      std::string shown;
      float last_y = 0.0f;
      for (const LoggedLine& l : lines_at_x(panel.x + 24.0f)) {
        if (l.colour.b != HUD_GOLD.b || l.colour.r != HUD_GOLD.r) {
          EXPECT_GT(l.y, last_y) << "the list starts below the summary";
          break;
        }
        shown += (shown.empty() ? "" : " ") + l.text;
        last_y = l.y;
        EXPECT_LE(l.x + l.cell_w * static_cast<float>(utf8_length(l.text)), tab.rect.x) << l.text;
      }
      EXPECT_EQ(shown, summary);
    }
  }
  choose_language("en");
}

TEST_F(UiHudOverview, ScrollClampsAndArrowsMoveHalfAWindow) {
  for (int i = 0; i < 30; ++i) add(CreatureKind::Kobold, 1);
  layout.list_scroll = 1000;
  draw_overview();  // 31 lines, 15 visible (20 rows - 5)
  EXPECT_EQ(layout.list_scroll, 16u);
  const auto arrows = buttons_of(HudButtonKind::Scroll);
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_EQ(arrows[0].int_arg, -7);
  EXPECT_EQ(arrows[1].int_arg, 7);
  // The up arrow overlaps the tab button, recorded first: the click toggles the tab.
  const HudButton tab = buttons_of(HudButtonKind::FallenTab).front();
  ASSERT_TRUE(rect_contains(tab.rect, arrows[0].rect.x + 1.0f, arrows[0].rect.y + 1.0f));
  overview_click(layout, game, arrows[0].rect.x + 1.0f, arrows[0].rect.y + 1.0f);
  EXPECT_TRUE(layout.fallen_tab);
  EXPECT_EQ(layout.list_scroll, 0u);
  layout.fallen_tab = false;
  draw_overview();
  const HudButton down = buttons_of(HudButtonKind::Scroll)[1];
  overview_click(layout, game, down.rect.x + 1.0f, down.rect.y + 1.0f);
  EXPECT_EQ(layout.list_scroll, 7u);

  // The wheel over the open panel.
  layout.overview_open = true;
  EXPECT_TRUE(overview_wheel(layout, 1.0f, layout.overview_rect->x + 5.0f, layout.overview_rect->y + 5.0f));
  EXPECT_EQ(layout.list_scroll, 6u);
  EXPECT_FALSE(overview_wheel(layout, 1.0f, 0.0f, 0.0f));
}

TEST_F(UiHudOverview, RowClickJumpsToTheCreature) {
  Ent& u = add(CreatureKind::Ogre, 1);
  u.spawn_pos = {12.25f, 40.5f};
  draw_overview();
  const HudButton row = buttons_of(HudButtonKind::UnitRow).front();
  OverviewClick hit = overview_click(layout, game, row.rect.x + 5.0f, row.rect.y + 5.0f);
  ASSERT_TRUE(hit.jump_to);
  EXPECT_EQ(*hit.jump_to, (std::pair{12.25f, 40.5f}));
  game.ents.clear();  // gone: the click is taken, the camera stays
  hit = overview_click(layout, game, row.rect.x + 5.0f, row.rect.y + 5.0f);
  EXPECT_FALSE(hit.jump_to);
  layout.overview_open = true;
  EXPECT_TRUE(overview_takes(layout, row.rect.x + 5.0f, row.rect.y + 5.0f));
}

TEST_F(UiHudOverview, HudHitTestGoesWhereTheRowSays) {
  add(CreatureKind::Ogre, 1).spawn_pos = {3.5f, 4.5f};
  Ent& second = add(CreatureKind::Ogre, 1);
  second.spawn_pos = {12.25f, 40.5f};
  draw_overview();
  layout.overview_open = true;
  const HudButton row = buttons_of(HudButtonKind::UnitRow)[1];
  const HudClick hit = hud_click(row.rect.x + 5.0f, row.rect.y + 5.0f, layout, game, 0.0);
  ASSERT_TRUE(std::holds_alternative<hud_click_result::JumpTo>(hit));
  EXPECT_EQ(std::get<hud_click_result::JumpTo>(hit).x, 12.25f);
  EXPECT_EQ(std::get<hud_click_result::JumpTo>(hit).y, 40.5f);
  // The tab button through the same path.
  const HudButton tab = buttons_of(HudButtonKind::FallenTab).front();
  EXPECT_TRUE(std::holds_alternative<hud_click_result::Consumed>(
      hud_click(tab.rect.x + 1.0f, tab.rect.y + 1.0f, layout, game, 0.0)));
  EXPECT_TRUE(layout.fallen_tab);
}

TEST_F(UiHudOverview, HallOfTheFallen) {
  struct Case {
    float time;
    std::uint32_t kills;
    std::string tail;
  };
  const Case cases[] = {{187.9f, 0, " \u00b7 3:07"}, {-4.0f, 2, "2 heroes slain \u00b7 0:00"}, {59.0f, 0, " \u00b7 0:59"}};
  for (const Case& c : cases) {
    Fallen f;
    f.kind = CreatureKind::Ogre;
    f.level = 4;
    f.time = c.time;
    f.kills = c.kills;
    const auto [first, second] = fallen_lines(f);
    EXPECT_EQ(first, " 4 ");
    EXPECT_TRUE(second.starts_with("   Stone Ogre \u00b7 ")) << second;
    EXPECT_TRUE(second.ends_with(c.tail)) << second;
    std::size_t seps = 0;
    for (std::size_t at = second.find("\u00b7"); at != std::string::npos; at = second.find("\u00b7", at + 1)) ++seps;
    EXPECT_EQ(seps, c.kills > 0 ? 3u : 2u) << second;
  }

  game.hall.assign(30, Fallen{});
  for (std::size_t i = 0; i < 30; ++i) game.hall[i].level = static_cast<std::uint32_t>(i + 1);
  layout.fallen_tab = true;
  draw_overview();
  const ScreenRect panel = *layout.overview_rect;
  const std::vector<LoggedLine> lines = lines_at_x(panel.x + 24.0f);
  ASSERT_EQ(lines.size(), 17u);  // the title and 16 of 60 lines
  EXPECT_TRUE(lines[1].text.starts_with("30")) << lines[1].text;  // newest first
  const auto arrows = buttons_of(HudButtonKind::Scroll);
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_EQ(arrows[1].int_arg, 2);
  EXPECT_EQ(buttons_of(HudButtonKind::UnitRow).size(), 0u);
}

// The Fallen tab makes only the lines in its window: whatever the window's first line
// (an entry's first or second), after the hall grows and after a change of language,
// the lines drawn are the hall's lines newest first from the scroll position on.
TEST_F(UiHudOverview, FallenTabWindowFollowsScrollGrowthAndLanguage) {
  const auto add_entries = [&](std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      Fallen f;
      f.kind = game.hall.size() % 2 ? CreatureKind::Ogre : CreatureKind::Spider;
      f.name = static_cast<std::uint32_t>(game.hall.size() * 7919 + 1);
      f.level = static_cast<std::uint32_t>(3 + game.hall.size() % 90);
      f.kills = static_cast<std::uint32_t>(game.hall.size() % 3);
      f.time = static_cast<float>(game.hall.size()) * 61.0f;
      game.hall.push_back(f);
    }
  };
  const auto trimmed = [](std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return std::string(t);
  };
  const auto check_window = [&](std::uint64_t scroll) {
    layout.list_scroll = scroll;
    draw_overview();
    const ScreenRect panel = *layout.overview_rect;
    std::vector<std::string> all;
    for (auto it = game.hall.rbegin(); it != game.hall.rend(); ++it) {
      const auto [first, second] = fallen_lines(*it);
      all.push_back(first);
      all.push_back(second);
    }
    const std::vector<LoggedLine> drawn = lines_at_x(panel.x + 24.0f);
    ASSERT_EQ(drawn.size(), 17u);  // the title and 16 lines
    const std::size_t cut = static_cast<std::size_t>(panel.w / 12.0f) - 4;
    for (std::size_t k = 0; k < 16; ++k)
      EXPECT_EQ(drawn[k + 1].text, trimmed(utf8_prefix(all[layout.list_scroll + k], cut))) << "line " << k;
  };
  add_entries(41);
  layout.fallen_tab = true;
  for (const std::uint64_t scroll : {0u, 1u, 7u, 30u, 66u, 1000u}) {
    SCOPED_TRACE(scroll);
    check_window(scroll);
  }
  EXPECT_EQ(layout.list_scroll, 82u - 16u) << "pulled back to the last window";
  add_entries(3);
  check_window(5);
  choose_language("de");
  check_window(5);
  choose_language("en");
}

}  // namespace
}  // namespace vt
