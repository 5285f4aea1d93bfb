// The widgets and the title, pause and new-game pages laid out into the draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../ui/ui_test_font.h"
#include "i18n/i18n.h"
#include "menu/language_flag.h"
#include "menu/main_pages.h"
#include "menu/menu_frame.h"
#include "menu/new_game_page.h"
#include "ui/draw_log.h"
#include "ui/text.h"

namespace vt {
namespace {

namespace ma = menu_action;

// Draws menu pages and single widgets into a log instead of onto a screen, then checks the logged
// rectangles, frames and text lines. The draw helper runs draw_menu on the fixture's own menu and
// settings, and the same call fills menu.click_rects, so each test sets the state, draws, and then
// reads both results. Click rects are addressed by index, which makes the order in which a page
// records its buttons part of what is tested. English is chosen before each test because several
// expected labels are English words.
class MenuPages : public ::testing::Test {
 protected:
  MenuPages() { choose_language("en"); }
  BitmapFont glyphs = testing::full_font();
  // Holds a pointer to the glyphs member above, so the font is usable only as long as this fixture
  // lives.
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;
  Settings settings;

  static MenuScreen screen(float w, float h, float s = 1.0f) { return MenuScreen{w, h, s, NO_TOUCH, 0.0}; }

  void draw(const MenuScreen& sc) {
    // A fresh log for every call: a test that draws twice sees only the last frame's rectangles
    // and lines.
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_menu(menu, font, sc, MenuFrameInput{&settings, nullptr, std::nullopt});
  }

  std::vector<std::uint32_t> recorded_ids() const {
    std::vector<std::uint32_t> ids;
    for (const ClickRect& r : menu.click_rects) ids.push_back(r.action.id);
    return ids;
  }

  // Compares whole lines, so a text that the page wraps is found only by one of its wrapped lines,
  // not by its full wording.
  bool has_line(std::string_view text) const {
    const auto all = lines();
    return std::ranges::find(all, text) != all.end();
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const LoggedLine& l : logged_lines(log)) out.push_back(l.text);
    return out;
  }
};

// A character cell is 6 px wide at scale 1 and 12 px at scale 2, and 8 px of the width are kept
// free. The larger size is tried first, then the smaller one, and only then is the text cut.
TEST_F(MenuPages, LabelFitting) {
  const FittedLabel wide = fit_label("Resume", 200, 1);
  EXPECT_EQ(wide.scale, 2.0f);
  const FittedLabel narrow = fit_label("Resume", 50, 1);  // 72 > 42 at 2s, 36 <= 42 at s
  EXPECT_EQ(narrow.text, "Resume");
  EXPECT_EQ(narrow.scale, 1.0f);
  // The ellipsis takes one of the 12 cells, which leaves 11 characters: "Download St".
  const FittedLabel cut = fit_label("Download Standalone", 80, 1);  // 72 px of room: 12 cells
  EXPECT_EQ(cut.text, "Download St\u2026");
  EXPECT_EQ(cut.scale, 1.0f);
  // 68 - 8 = 60 px are 10 cells, so 9 characters stay, the ninth being the space that is then
  // removed before the ellipsis.
  EXPECT_EQ(fit_label("Download Standalone", 68, 1).text, "Download\u2026") << "trailing spaces go too";
  EXPECT_EQ(fit_label("OK", 4, 1).text, "OK") << "two characters never get an ellipsis";
  EXPECT_EQ(fit_label("Abcd", 10, 1).text.find("\u2026"), std::string::npos) << "cut below three: drawn as it stands";
}

// The box gives (width - 24s) / 12s whole cells, one of them reserved for the caret. At 47 px that
// is 23 / 12 = 1 cell and no character, at 48 px 2 cells and one character; 96 px at scale 2 is
// the same box as 48 at scale 1.
TEST_F(MenuPages, TextFieldShowsItsTail) {
  EXPECT_EQ(text_field_visible_chars(47, 1), 0u) << "a box below 48s shows only the caret";
  EXPECT_EQ(text_field_visible_chars(48, 1), 1u);
  EXPECT_EQ(text_field_visible_chars(96, 2), 1u);
  menu.text_fields[1] = "secret";
  menu.focus = 0;
  {
    const ScopedDrawLog recording(log);
    // The first 192 px of the width belong to the label, so the clickable box starts at x = 192
    // and is 120 px wide. Field 1 is drawn while field 0 has the focus.
    draw_text_field(menu, font, screen(800, 600), 0, 0, 192 + 120, "Password", 1, true);
  }
  // 120 px box: (120 - 24) / 12 = 8 cells, 7 characters.
  const auto all = lines();
  EXPECT_TRUE(std::ranges::any_of(all, [](const std::string& l) { return l.ends_with(" ******"); }))
      << "six asterisks, no caret without the focus";
  ASSERT_EQ(menu.click_rects.size(), 1u);
  EXPECT_EQ(menu.click_rects[0].action.id, ma::FocusField);
  // The field's index travels in b, which is how a click knows which field to focus.
  EXPECT_EQ(menu.click_rects[0].action.b, 1u);
  EXPECT_EQ(menu.click_rects[0].x, 192.0f);
}

TEST_F(MenuPages, FlagsPaintTheirCells) {
  for (const std::string_view code : {"de", "el", "xx", "e", "eng"}) {
    log = record_only_log();
    {
      const ScopedDrawLog recording(log);
      draw_language_flag(code, 10, 20, 2);
    }
    // A flag is 9 rows of 12 cells, logged row by row from the top left. Index 107 is therefore
    // row 8, column 11, at (10 + 22, 20 + 16) = (32, 36) with cells of 2 px.
    ASSERT_EQ(log.rects.size(), 108u) << code;  // every cell of these flags has a colour
    EXPECT_EQ(log.rects[0].rect.x, 10.0f);
    EXPECT_EQ(log.rects[107].rect.x, 10.0f + 11 * 2);
    EXPECT_EQ(log.rects[107].rect.y, 20.0f + 8 * 2);
    const Color first = log.rects[0].colour;
    if (code == "de") {
      EXPECT_NEAR(first.r, 16.0f / 255.0f, 1e-6f);
    } else if (code == "el") {
      EXPECT_NEAR(first.b, 175.0f / 255.0f, 1e-6f);
    } else {
      EXPECT_TRUE(std::ranges::all_of(log.rects, [](const LoggedRect& r) { return r.colour.r > 0.9f; })) << "white flag";
    }
  }
}

TEST_F(MenuPages, LanguageListPlacement) {
  const MenuScreen sc = screen(800, 600);
  menu.language_open = true;
  // The anchor is only 100 px wide, so the 240 px minimum applies, and 700 + 240 would pass the
  // right edge at 800, which moves the list left to 554. Below the anchor only 600 - 572 = 28 px
  // remain, less than one 32 px row.
  menu.language_anchor = {700, 540, 100, 32};  // near the bottom right
  {
    const ScopedDrawLog recording(log);
    draw_language_list(menu, font, sc);
  }
  ASSERT_FALSE(menu.language_rects.empty());
  const LanguageEntryRect& first = menu.language_rects.front();
  EXPECT_EQ(first.w, 240.0f) << "at least 240s wide";
  EXPECT_EQ(first.x, 800.0f - 240.0f - 6.0f) << "ends 6s before the right edge";
  EXPECT_LT(menu.language_rects.back().y, 540.0f) << "opens upwards";
  EXPECT_EQ(menu.language_rows, 16u);  // floor((540 - 16) / 32)

  MenuState top;
  top.language_open = true;
  // Just 16 px lie above this anchor, so the list starts at its lower edge, 16 + 32 = 48.
  top.language_anchor = {0, 16, 216, 32};
  {
    const ScopedDrawLog recording(log);
    draw_language_list(top, font, sc);
  }
  EXPECT_EQ(top.language_rects.front().y, 48.0f) << "opens downwards";
  EXPECT_EQ(top.language_rects.front().x, 0.0f);
}

TEST_F(MenuPages, MainPageEntries) {
  const auto ids = [](const std::vector<ButtonEntry>& e) {
    std::vector<std::uint32_t> out;
    for (const ButtonEntry& b : e) out.push_back(b.action.id);
    return out;
  };
  // Neither an autosave nor an account name: the shortest list. With both set, two entries more
  // appear, and ContinueGame moves the others down by one.
  EXPECT_EQ(main_page_entries(menu, std::nullopt).size(), 11u);
  EXPECT_EQ(ids(main_page_entries(menu, std::nullopt)).front(), ma::OpenCampaignMap);
  menu.autosave_exists = true;
  const auto all = main_page_entries(menu, std::string("mira"));
  ASSERT_EQ(all.size(), 13u);
  EXPECT_EQ(all[0].action.id, ma::ContinueGame);
  EXPECT_EQ(all[8].action.id, ma::OpenAccount);
  EXPECT_EQ(all[8].label, "Account: mira");
  EXPECT_EQ(all[9].action.id, ma::Standalone);
}

TEST_F(MenuPages, MainPageLayouts) {
  // ty = 16 floor(0.12 H / 16); top = ty + 96; the column fits when H - 144 >= top + pitch n.
  const MainButtonLayout tall = main_button_layout(screen(1280, 900), 11);  // 756 >= 192 + 528
  EXPECT_EQ(tall.pitch, 48.0f);
  EXPECT_EQ(tall.top, 96.0f + 96.0f);
  EXPECT_EQ(tall.x, 12.0f * std::floor((1280.0f - 312.0f) / 24.0f));
  EXPECT_FALSE(tall.right_x);
  // Here 176 + 400 equals the limit of 576 exactly, so this case also pins that the comparison
  // admits equality.
  const MainButtonLayout middle = main_button_layout(screen(1280, 720), 10);  // 576 >= 176 + 400, < 176 + 480
  EXPECT_EQ(middle.pitch, 40.0f);
  EXPECT_FALSE(middle.right_x);
  // 160 + 40 * 13 = 680 exceeds 456 even at the small pitch, so the entries split into 7 and 6.
  // Two columns of 312 with a gap of 24 make the 648 px that are centred.
  const MainButtonLayout low = main_button_layout(screen(1024, 600), 13);
  EXPECT_EQ(low.pitch, 40.0f);
  EXPECT_EQ(low.left_count, 7u) << "the left column takes the odd entry";
  ASSERT_TRUE(low.right_x);
  EXPECT_EQ(low.x, 12.0f * std::floor((1024.0f - 648.0f) / 24.0f));
  EXPECT_EQ(*low.right_x, low.x + 336.0f);

  draw(screen(1024, 600));
  const auto ids = recorded_ids();
  ASSERT_EQ(ids.size(), 11u + 2u + 1u) << "buttons, two credit lines, the language button (no web line)";
  EXPECT_EQ(ids[11], ma::CreditLink1);
  EXPECT_EQ(ids[12], ma::CreditLink2);
  EXPECT_EQ(ids[13], ma::LanguageList);
  EXPECT_EQ(menu.click_rects[13].x, 1024.0f - 228.0f);
}

TEST_F(MenuPages, PauseEntriesAndGoldRow) {
  menu.page = page_of(PageKind::Pause);
  auto entries = pause_page_entries(menu);
  ASSERT_EQ(entries.size(), 9u);
  EXPECT_EQ(entries.back().action.id, ma::ToMainMenu);
  menu.from_editor = true;
  menu.running_mission = 2;
  entries = pause_page_entries(menu);
  EXPECT_EQ(entries[1].action.id, ma::BackToEditor);
  EXPECT_EQ(entries[2].action.id, ma::ShowBriefing);
  menu.from_editor = false;
  // Cleared so that the network match is tested without the briefing entry of a running mission.
  menu.running_mission.reset();
  menu.in_network_match = true;
  entries = pause_page_entries(menu);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries.back().label, "Leave");

  menu.gold_targets = {2, 3};
  // An index past the two recipients, as a list that became shorter would leave behind. Drawing
  // writes the corrected index 1 back into the menu, and the line drawn then names side 3.
  menu.gold_target = 7;
  const MenuScreen sc = screen(1280, 800);
  draw(sc);
  EXPECT_EQ(menu.gold_target, 1u) << "kept within the shrunken list";
  ASSERT_EQ(log.frames.size(), 1u);
  EXPECT_EQ(log.frames[0].cols, 40);
  EXPECT_EQ(log.frames[0].rows, 3 * 6 + 4 + 6);
  const auto ids = recorded_ids();
  // Six buttons, then the recipient button at index 6, then four amounts.
  ASSERT_EQ(ids.size(), 6u + 1u + 4u);
  EXPECT_EQ(ids[6], ma::GoldTarget);
  EXPECT_EQ(menu.click_rects.back().action.a, -1) << "the last amount sends all";
  EXPECT_TRUE(has_line("Gold to Blue"));
}

TEST_F(MenuPages, NewGameRowsAndOrder) {
  menu.page = page_of(PageKind::NewGame);
  const MenuScreen sc = screen(1280, 800);
  draw(sc);
  // Each value row records its left arrow before its right one, with -1 and 1 in a for the map
  // sizes.
  const std::vector<std::uint32_t> want = {ma::MapWidth,      ma::MapWidth,      ma::MapHeight,     ma::MapHeight,
                                           ma::Difficulty,    ma::Difficulty,    ma::ToggleSurface, ma::ToggleSurface,
                                           ma::StartGame,     ma::Back};
  EXPECT_EQ(recorded_ids(), want);
  EXPECT_EQ(menu.click_rects[0].action.a, -1);
  EXPECT_EQ(menu.click_rects[1].action.a, 1);
  EXPECT_EQ(menu.click_rects[6].action.a, 1) << "either land arrow toggles";
  // The 576 px wide page is centred and rounded down to the text grid: x = 12 * 29 = 348 and y =
  // 16 * 12 = 192.
  const float x = 12.0f * std::floor((1280.0f - 576.0f) / 24.0f);
  const float y = 16.0f * std::floor((800.0f - 400.0f) / 32.0f);
  EXPECT_EQ(menu.click_rects[0].x, x + 576.0f - 252.0f);
  EXPECT_EQ(menu.click_rects[3].y, y + 72.0f);
  EXPECT_EQ(menu.click_rects[8].y, y + 264.0f);
  EXPECT_EQ(menu.click_rects[9].y, y + 264.0f + 48.0f);
  // The hit test takes the first recorded rect, so an overlap would make part of a later button
  // unreachable. The comparisons are strict, hence rects that merely touch pass.
  for (std::size_t i = 0; i + 1 < menu.click_rects.size(); ++i)
    for (std::size_t j = i + 1; j < menu.click_rects.size(); ++j) {
      const ClickRect &a = menu.click_rects[i], &b = menu.click_rects[j];
      EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) << i << " and " << j;
    }
}

TEST_F(MenuPages, NewGameForecastAndOpponents) {
  struct Case {
    std::uint64_t w, h, portals, caves;
  };
  // Portals grow with the area: 64 x 64 gives one, 96 x 64 is one and a half times that and gives
  // two, 256 x 256 is sixteen times that and gives 16. Caves are one fewer in each case.
  for (const Case c : {Case{64, 64, 1, 0}, Case{96, 64, 2, 1}, Case{256, 256, 16, 15}}) {
    const MapForecast f = map_forecast(c.w, c.h);
    EXPECT_EQ(f.portals, c.portals) << c.w << "x" << c.h;
    EXPECT_EQ(f.caves, c.caves);
  }
  menu.page = page_of(PageKind::NewGame);
  const auto shown = [&](std::uint64_t w, std::uint64_t h, std::string_view key) {
    settings.map_w = w;
    settings.map_h = h;
    draw(screen(1280, 800));
    // The page wraps this text at 42 characters, so the first wrapped line stands for the whole
    // text.
    const std::string first = word_wrap(tr(key), 42)[0];
    return has_line(first);
  };
  EXPECT_TRUE(shown(128, 128, "newgame.opponents1"));
  EXPECT_TRUE(shown(160, 128, "newgame.opponents2"));
}

TEST_F(MenuPages, NewGameValueScale) {
  menu.page = page_of(PageKind::NewGame);
  for (const bool surface : {false, true}) {
    settings.surface = surface;
    draw(screen(1280, 800));
    const std::string value = tr(surface ? "newgame.land1" : "newgame.land0");
    const auto all = logged_lines(log);
    const auto line = std::ranges::find_if(all, [&](const LoggedLine& l) { return l.text == value; });
    // Has to stop the test here, since the iterator is dereferenced below.
    ASSERT_NE(line, all.end()) << value;
    const float g = surface ? 1.0f : 2.0f;
    EXPECT_EQ(line->cell_w, 6.0f * g);
    const float lx = menu.click_rects[6].x;
    // The 216 px are counted from the left arrow's own edge. size() counts bytes, so the sum is
    // right only while the value has one byte per character.
    EXPECT_EQ(line->x, lx + (216.0f - 6.0f * g * static_cast<float>(value.size())) / 2.0f) << "centred between the arrows";
  }
}

TEST_F(MenuPages, NoPageDrawsNothing) {
  menu.page.reset();
  menu.language_open = true;
  draw(screen(800, 600));
  EXPECT_TRUE(log.rects.empty());
  EXPECT_TRUE(menu.click_rects.empty());
  // Drawing without a page also closes the language list, so it does not reappear when a page
  // opens later.
  EXPECT_FALSE(menu.language_open);
}

// A page wraps its texts in the frame that first shows them and keeps the lines while
// the texts and the width stay: the next frame of every page, in every language, wraps
// nothing, whatever the page shows (a briefing with carry, a campaign with problems).
TEST_F(MenuPages, NoPageWrapsItsTextsAgainInTheNextFrame) {
  for (const std::string_view language : {"en", "de", "ru", "fi"}) {
    choose_language(language);
    // Walks the page kinds by number up to Achievements; a kind placed after it in the enum would
    // not be covered.
    for (std::uint8_t k = 0; k <= static_cast<std::uint8_t>(PageKind::Achievements); ++k)
      for (const std::uint64_t index : {0u, 3u}) {
        // A new state drops the lines kept from the previous page and language, so the first draw
        // below has to make its own.
        menu = MenuState{};
        menu.page = Page{.kind = static_cast<PageKind>(k), .index = index};
        menu.text_body = "A story long enough to be wrapped over several lines of the page.";
        menu.campaign.missions.clear();  // a campaign with a problem to show
        draw(screen(1280, 800));
        // The counter runs on over all draws, so it is read after the first frame and compared,
        // not expected to be zero.
        const std::size_t wrapped = word_wraps_made();
        draw(screen(1280, 800));
        EXPECT_EQ(word_wraps_made(), wrapped) << language << " page " << int{k} << " index " << index;
      }
  }
  // The chosen language outlives the fixture, so it is put back for tests that follow in the same
  // process.
  choose_language("en");
}

}  // namespace
}  // namespace vt
