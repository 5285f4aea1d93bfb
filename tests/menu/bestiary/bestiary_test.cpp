// The bestiary's entries and moves, its card lines and the page's two layouts.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../ui/ui_test_font.h"
#include "i18n/i18n.h"
#include "menu/bestiary/bestiary_page.h"
#include "menu/menu_dispatch.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

namespace ma = menu_action;

// Fixture that starts on an open bestiary page and moves through it by menu actions. The
// constructor opens the page from the main page through the same dispatcher the tests use, so
// page() has a value from the first line of a test. Nothing is drawn here; the tests read the
// entry, level and list offset that the actions leave behind in the menu state.
class BestiaryNav : public ::testing::Test {
 protected:
  BestiaryNav() {
    choose_language("en");
    dispatch_menu_action(menu, settings, {}, MenuAction{ma::OpenBestiary});
  }
  // The starting page is set in the member initializer, which runs before the constructor body, so
  // OpenBestiary is dispatched from a menu that already shows the main page.
  MenuState menu = [] {
    MenuState m;
    m.page = page_of(PageKind::Main);
    return m;
  }();
  Settings settings;

  // Relative moves such as steps and level changes travel in the signed a, absolute choices such
  // as a tab or an entry index in the unsigned b. That is why picking an entry passes 0 for a
  // first.
  void act(std::uint32_t id, std::int32_t a = 0, std::uint64_t b = 0) {
    dispatch_menu_action(menu, settings, {}, MenuAction{id, a, b});
  }
  const Page& page() const { return *menu.page; }
};

TEST_F(BestiaryNav, EntriesAndTitles) {
  EXPECT_EQ(bestiary_entries(0).size(), 16u);
  EXPECT_EQ(bestiary_entries(1).size(), 15u);
  EXPECT_EQ(bestiary_entries(2).size(), 32u);
  EXPECT_EQ(bestiary_entries(3).size(), 10u);
  EXPECT_EQ(bestiary_entries(99).size(), 10u) << "any other tab is the ranks";
  EXPECT_EQ(bestiary_entry_title(bestiary_entries(1).back()), "Cave dwarf");
  EXPECT_EQ(bestiary_entry_title(bestiary_entries(1)[3]), "Dwarf Miner");
  EXPECT_EQ(bestiary_entry_title(bestiary_entries(2)[0]), "Treasury");
  // The rank number is padded to two places, so 1 gets a leading blank and lines up with 10.
  EXPECT_EQ(bestiary_entry_title(BestiaryRankEntry{1}), " 1  Recruit");
  EXPECT_EQ(bestiary_entry_title(BestiaryRankEntry{10}), "10  Legend of the Deep");
}

TEST_F(BestiaryNav, OpensOnTheKoboldAndSteps) {
  EXPECT_EQ(page().kind, PageKind::Bestiary);
  EXPECT_EQ(page().entry, 1u);
  EXPECT_EQ(page().level, 1u);
  // The page opens on entry 1, so the first step back reaches 0 and the second wraps to 15, the
  // last of 16.
  act(ma::BestiaryStep, -1);
  act(ma::BestiaryStep, -1);
  EXPECT_EQ(page().entry, 15u) << "wraps to the last";
  act(ma::BestiaryStep, 1);
  EXPECT_EQ(page().entry, 0u) << "and back to the first";
  menu_scroll(menu, -1, 0);
  EXPECT_EQ(page().entry, 0u) << "the wheel does not wrap";
  menu_scroll(menu, 1, 0);
  EXPECT_EQ(page().entry, 1u);
  // The same stop is checked at the other end: from entry 15 the wheel must not go on to 0,
  // although a step would.
  act(ma::BestiaryEntry, 0, 15);
  menu_scroll(menu, 1, 0);
  EXPECT_EQ(page().entry, 15u);
}

// One level is kept for the page, not one per entry. It is clamped to what the selected entry
// allows, and moving to an entry with a lower limit lowers it for good.
TEST_F(BestiaryNav, LevelRule) {
  act(ma::BestiaryRank, 1);
  // The level is 2 after the first action, so this asks for 22 and gets 10.
  act(ma::BestiaryRank, 20);
  EXPECT_EQ(page().level, 10u) << "clamped to the unit's limit";
  act(ma::BestiaryStep, 1);
  EXPECT_EQ(page().level, 10u) << "creatures carry the level";
  act(ma::BestiaryRank, -30);
  EXPECT_EQ(page().level, 1u);
  act(ma::BestiaryTab, 0, 2);
  EXPECT_EQ(page().entry, 0u);
  act(ma::BestiaryEntry, 0, 18);  // arrow tower
  act(ma::BestiaryRank, 1);
  act(ma::BestiaryRank, 1);
  // Three raises from level 1 would give 4; a tower stops at 3.
  act(ma::BestiaryRank, 1);
  EXPECT_EQ(page().level, 3u);
  act(ma::BestiaryStep, 1);  // cannon
  EXPECT_EQ(page().level, 3u);
  act(ma::BestiaryEntry, 0, 21);  // rune tower
  act(ma::BestiaryStep, 1);       // spikes
  EXPECT_EQ(page().level, 1u);
  act(ma::BestiaryStep, -1);
  EXPECT_EQ(page().level, 1u) << "back at the rune tower the level stays 1";
  // The tab has 32 entries, so 31 is the last valid index and 32 the first one outside. The
  // selection stays on the rune tower, where the step back left it.
  act(ma::BestiaryEntry, 0, 32);
  EXPECT_EQ(page().entry, 21u) << "an index past the list does nothing";
  // A scroll offset from one tab means nothing in another list, so the switch has to bring it back
  // to 0.
  menu.list_scroll = 4;
  act(ma::BestiaryTab, 0, 3);
  EXPECT_EQ(menu.list_scroll, 0u);
  EXPECT_EQ(page().level, 1u);
}

// The card lines depend on the item, the level and the chosen language alone, so this fixture
// needs no menu, page or draw log.
class BestiaryCard : public ::testing::Test {
 protected:
  BestiaryCard() { choose_language("en"); }
  // Keeps the text and drops the colour; tests that care about a line's colour call
  // bestiary_card_lines themselves.
  static std::vector<std::string> texts(const BestiaryItem& item, std::uint32_t level) {
    std::vector<std::string> out;
    for (const CardLine& l : bestiary_card_lines(item, level)) out.push_back(l.text);
    return out;
  }
};

TEST_F(BestiaryCard, Kobold) {
  const auto lines = bestiary_card_lines(BestiaryUnit{CreatureKind::Kobold}, 1);
  // The order is part of what is checked, since the level 5 checks below find health at index 2
  // and the wage at index 6. The attack line rounds damage per second: 8 / 0.9 is 8.9 and reads as
  // 9.
  const std::vector<std::string> expected = {
      "Kobold", "Rank: Recruit", "Health: 75", "Attack: 8 every 0.9 s (9/s)", "Range: close combat",
      "Speed: 2.6 tiles/s", "Wage: 40 gold per payday", "Comes for: any Lair", "Loves: Training Hall",
      "Cannot stand: Shadow Mage", "From Lv 5: Dash - leaps at a distant foe"};
  ASSERT_EQ(texts(BestiaryUnit{CreatureKind::Kobold}, 1), expected);
  // The ability is the last line at both levels. Its colour tells whether the unit has it yet: dim
  // at level 1, bright once level 5 is reached.
  EXPECT_EQ(lines.back().colour.r, MENU_DIM.r);
  const auto at5 = bestiary_card_lines(BestiaryUnit{CreatureKind::Kobold}, 5);
  EXPECT_EQ(at5[2].text, "Health: 120");
  EXPECT_EQ(at5[6].text, "Wage: 56 gold per payday");
  EXPECT_EQ(at5.back().colour.r, MENU_BRIGHT.r);
}

TEST_F(BestiaryCard, OtherUnits) {
  const auto worker = texts(BestiaryUnit{CreatureKind::Worker}, 1);
  // A line that does not apply is left out altogether, not shown with a zero or a blank, so the
  // positions of later lines differ from unit to unit.
  EXPECT_EQ(std::ranges::count_if(worker, [](const std::string& t) { return t.starts_with("Wage"); }), 0);
  EXPECT_EQ(std::ranges::count_if(worker, [](const std::string& t) { return t.starts_with("Cannot"); }), 0);
  const auto paladin = texts(BestiaryUnit{CreatureKind::Paladin}, 1);
  EXPECT_EQ(paladin.back(), "Bounty: 1000 gold");
  EXPECT_EQ(paladin.size(), 7u);
  // The second value marks the cave dwarf. It shares CreatureKind::Dwarf, yet the flag changes the
  // title, the closing line and the lore key.
  const auto cave = bestiary_card_lines(BestiaryUnit{CreatureKind::Dwarf, true}, 1);
  EXPECT_EQ(cave.front().text, "Cave dwarf");
  EXPECT_EQ(cave.back().text, "Neutral: serves no master");
  EXPECT_EQ(cave.back().colour.g, 0.6f);
  EXPECT_EQ(bestiary_lore_key(BestiaryUnit{CreatureKind::Dwarf, true}), "best.cavedwarf.text");
  EXPECT_EQ(bestiary_lore_key(BestiaryUnit{CreatureKind::CaveBear}), "best.cavebear.text");
}

TEST_F(BestiaryCard, ToolsAndRanks) {
  // Pins the base value behind the next check: a level 3 cannon shows 855, which is 1.9 times 450.
  // If the table changes, this line fails first and explains the other.
  EXPECT_EQ(TOWER_STATS[1].hp, 450.0f);
  const auto cannon = texts(BestiaryTool{15}, 3);
  EXPECT_EQ(cannon[1], "Health: 855");
  // 70 / 2.6 is 26.9, shown rounded as 27.
  EXPECT_EQ(cannon[2], "Attack: 70 every 2.6 s (27/s)");
  EXPECT_EQ(cannon[3], "Range: 10.0 tiles");
  EXPECT_EQ(cannon[4], "Cost: 450 gold (upgrades 350 / 500)");
  EXPECT_EQ(texts(BestiaryTool{22}, 1)[1], "Cost: 40 work in the forge");
  EXPECT_EQ(texts(BestiaryTool{6}, 1)[1], "Cost: 160 gold/tile");
  EXPECT_EQ(bestiary_lore_key(BestiaryTool{19}), "best.b.steel.text");
  EXPECT_EQ(bestiary_lore_key(BestiaryTool{29}), "best.b.door_wood.text");
  EXPECT_EQ(bestiary_lore_key(BestiaryTool{12}), "best.b.torture.text");
  // The level argument is 1 for both ranks, and still the second card shows the insignia of rank
  // 10: a rank entry goes by its own number.
  EXPECT_EQ(texts(BestiaryRankEntry{1}, 1),
            (std::vector<std::string>{"Level 1: Recruit", "+0% health and +0% attack compared to level 1", "No insignia yet"}));
  EXPECT_EQ(texts(BestiaryRankEntry{10}, 1)[2], "Insignia: golden stars and the wreath");
  // Rank lore is keyed by a gear number and not by the rank: rank 10 reads gear 4 and rank 1 reads
  // gear 0.
  EXPECT_EQ(bestiary_lore_key(BestiaryRankEntry{10}), "best.gear.4");
  EXPECT_EQ(bestiary_lore_key(BestiaryRankEntry{1}), "best.gear.0");
}

// Adds drawing to the opened page: draw() records one frame, ids() shows which controls can be
// clicked and in what order, and has_line() searches the text.
class BestiaryPage : public BestiaryNav {
 protected:
  // The font keeps a pointer to these glyphs, so they are a member that lives as long as the font
  // does.
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();

  // The log and the click areas are emptied first, so each check sees a single frame. The menu
  // state is kept, which lets a test select an entry and then draw it.
  void draw(float w, float h) {
    log = record_only_log();
    menu.click_rects.clear();
    const ScopedDrawLog recording(log);
    draw_bestiary(menu, font, MenuScreen{w, h, 1.0f, NO_TOUCH, 0.0}, CardTextures{});
  }
  std::vector<std::uint32_t> ids() const {
    std::vector<std::uint32_t> out;
    for (const ClickRect& r : menu.click_rects) out.push_back(r.action.id);
    return out;
  }
  bool has_line(std::string_view text) const {
    return std::ranges::any_of(logged_lines(log), [&](const LoggedLine& l) { return l.text == text; });
  }
};

TEST_F(BestiaryPage, WideAndNarrow) {
  // The column count C is the width in 12 pixel units less 2, so 744 pixels give 60, the narrowest
  // width that still gets the list.
  draw(62 * 12, 800);  // C = 60: the list
  auto got = ids();
  EXPECT_EQ(std::ranges::count(got, ma::BestiaryTab), 4);
  EXPECT_EQ(std::ranges::count(got, ma::BestiaryEntry), 16);
  EXPECT_EQ(std::ranges::count(got, ma::BestiaryRank), 2);
  EXPECT_EQ(got.back(), ma::Back);
  // The four tabs come first, so index 4 is the first control after them. The narrow layout below
  // is compared from the same index.
  EXPECT_EQ(got[4], ma::BestiaryEntry);

  draw(61 * 12, 800);  // C = 59: the browser
  got = ids();
  // Comparing the whole tail also proves that no list rows are left over in the browser layout.
  EXPECT_EQ((std::vector<std::uint32_t>(got.begin() + 4, got.end())),
            (std::vector<std::uint32_t>{ma::BestiaryStep, ma::BestiaryStep, ma::BestiaryRank, ma::BestiaryRank, ma::Back}));
  EXPECT_EQ(menu.click_rects[4].action.a, -1);
  // The position counts from 1, so entry 1 reads as 2 of 16.
  EXPECT_TRUE(has_line("Kobold  (2/16)"));
}

TEST_F(BestiaryPage, SelectedRowScrollsIntoView) {
  act(ma::BestiaryTab, 0, 2);
  act(ma::BestiaryEntry, 0, 31);
  draw(1280, 600);
  // These point into menu.click_rects, which draw() empties, so no draw may come between here and
  // the last use.
  std::vector<const ClickRect*> rows;
  for (const ClickRect& r : menu.click_rects)
    if (r.action.id == ma::BestiaryEntry) rows.push_back(&r);
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.size(), 32u);
  // Nothing set the scroll offset; drawing alone moved the list far enough to show entry 31.
  EXPECT_EQ(rows.back()->action.b, 31u) << "the last entry is the last visible row";
  EXPECT_EQ(std::ranges::count(ids(), ma::BestiaryRank), 0) << "spikes and doors have no levels";
  // A click on a row selects it.
  Settings s;
  click_menu(menu, s, {}, rows.front()->x + 5, rows.front()->y + 5);
  EXPECT_EQ(page().entry, rows.front()->action.b);
}

TEST_F(BestiaryPage, ShortCardStopsAtTheBottom) {
  draw(1280, 240);  // 13 rows from y0 = 16: the card runs from 88 down to 160
  // Counted so that the bound in the loop cannot pass merely because no glyph matched the filter.
  std::size_t card_glyphs = 0;
  for (const LoggedGlyph& g : log.glyphs) {
    if (g.role != GlyphRole::Text || g.rect.x < 168 + 312 + 192 || g.rect.y < 88) continue;
    ++card_glyphs;
    // A glyph is 16 pixels high, so the last row that fits starts at 144.
    EXPECT_LE(g.rect.y + 16.0f, 160.0f);
  }
  EXPECT_GT(card_glyphs, 0u);
  EXPECT_FALSE(has_line("Small, quick and greedy, the Kobold is the first to answer a new")) << "no room for the lore";
}

}  // namespace
}  // namespace vt
