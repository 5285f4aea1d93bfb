// The game overlays read back from the draw log: which layers show together, the
// language picker's grid, scroll and cuts, the help rows, and the presses the
// picker and the end screen answer.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/hud_fixture.h"
#include "app/overlays.h"
#include "base/utf8.h"
#include "menu/keys.h"
#include "platform/input.h"
#include "ui/hud_click.h"

namespace vt {
namespace {

using testing::HudFixture;

// Draws the overlays into a log instead of onto a screen, and lets the tests ask what text and
// frames it holds. The layout is shared with the click handling, so a test can draw first and then
// press what was drawn.
class AppOverlays : public HudFixture {
 protected:
  HudScreen screen{1280.0f, 800.0f, 1, NO_TOUCH, false};

  void draw_overlays_now() {
    // A fresh log for each drawing, so that nothing from an earlier one is found. The recording
    // ends with this function, before the log is read.
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_overlays_on(screen, game, layout, assets.font);
  }
  // Looks for a part of a single logged line, so a cut text is found by its beginning, but a text
  // wrapped over two lines is not found whole.
  bool shows(const std::string& text) const {
    return std::ranges::any_of(logged_lines(log), [&](const LoggedLine& l) { return l.text.find(text) != std::string::npos; });
  }
  bool has_frame(const std::string& title) const { return frame_titled(title) != nullptr; }
  // A spectator is a player of a lockstep match whose own side is among those that are out; all
  // three values are needed.
  void spectate() {
    game.lockstep = 0;
    game.local_side = 2;
    game.out_sides = {2};
  }
};

TEST(AppPickerGrid, ColumnsRowsAndVisibleRows) {
  struct Case {
    float w, h;
    std::uint32_t s;
    std::int32_t columns, rows, box_cols, box_rows, visible;
  };
  // A column takes 24 cells and the box 4 more: 3 * 24 + 4 = 76, and 28 for one column. The screen
  // limits both directions: at 300 x 800 the box gets only 25 cells across, and 50 rows of 16
  // pixels fill the height. Scale 2 doubles the cells, so 600 pixels hold 18 rows.
  const Case cases[] = {
      {1280.0f, 800.0f, 1, 3, 6, 76, 24, 6},  // 18 languages at three columns need 6 rows
      {1280.0f, 200.0f, 1, 3, 6, 76, 12, 2},  // a short screen shows fewer rows
      {1280.0f, 100.0f, 1, 3, 6, 76, 6, 1},   // and at least one
      {300.0f, 800.0f, 1, 1, 18, 25, 50, 14}, // a narrow screen has one column
      {1024.0f, 600.0f, 2, 1, 18, 28, 18, 4},
  };
  for (const Case& c : cases) {
    const PickerGrid g = picker_grid(c.w, c.h, c.s, 18);
    EXPECT_EQ(g.columns, c.columns) << c.w << "x" << c.h;
    EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h;
    EXPECT_EQ(g.box_cols, c.box_cols) << c.w << "x" << c.h;
    EXPECT_EQ(g.box_rows, c.box_rows) << c.w << "x" << c.h;
    EXPECT_EQ(g.visible_rows, c.visible) << c.w << "x" << c.h;
  }
}

// Two opening rows, then the rows for the input, 6 for touch or 10 for mouse and keys, then 10
// shared ones, the last of which tells how to close the help.
TEST(AppHelpRows, TouchAndMouseRows) {
  const std::vector<HelpRow> touch = help_rows(true, HelpOpener::NewGame), mouse = help_rows(false, HelpOpener::NewGame);
  EXPECT_EQ(touch.size(), 2u + 6u + 10u);
  EXPECT_EQ(mouse.size(), 2u + 10u + 10u);
  EXPECT_EQ(touch.back().key, "help.start_touch");
  EXPECT_EQ(mouse.back().key, "help.start");
  EXPECT_EQ(touch[2].key, "help.t_tap");
  // The rows for mouse and keys are 2 to 11, so this is the last of them and the shared rows begin
  // at 12.
  EXPECT_EQ(mouse[11].key, "help.k_misc2");
  EXPECT_EQ(mouse[19].key, "help.font");
}

TEST_F(AppOverlays, PickerScrollIsClampedToTheHiddenRows) {
  layout.text_entry_mode = true;
  // Far beyond the end on purpose: drawing writes the clamped value back into the layout.
  layout.text_scroll = 99;
  screen.h = 200.0f;  // two visible rows of three languages
  draw_overlays_now();
  EXPECT_EQ(layout.text_scroll, 4u);  // 6 rows - 2 visible
  ASSERT_EQ(layout.text_entries.size(), 6u);
  const std::vector<LanguageEntry> all = language_list();
  // Four hidden rows of three languages come first, so the visible ones are 12 to 17. Only these
  // get a button.
  EXPECT_EQ(layout.text_entries.front().text, all[12].code);
  EXPECT_EQ(layout.text_entries.back().text, all[17].code);
  EXPECT_TRUE(has_frame("Choose your language"));
  ASSERT_FALSE(layout.panel_rects.empty());
  // The picker claims the whole screen as a panel, not just its box, so that a press beside it
  // does not reach the game.
  EXPECT_FLOAT_EQ(layout.panel_rects.back().w, 1280.0f);
  EXPECT_FLOAT_EQ(layout.panel_rects.back().h, 200.0f);
}

TEST_F(AppOverlays, PickerCutsNamesAndHints) {
  // This is a reference into the language table that all tests share, so the name is put back
  // right after the drawing, before a check can end the test.
  std::string& name = LANGS().languages[1].texts["lang.name"];  // German
  const std::string saved = name;
  name = "Deutschland-Hochdeutsch";  // 23 characters
  layout.text_entry_mode = true;
  screen.w = 300.0f;  // one column, a box of 25 cells: hints of 42 characters
  draw_overlays_now();
  name = saved;
  // The name keeps 17 of its 23 characters, and one more must not appear.
  EXPECT_TRUE(shows("Deutschland-Hochd"));
  EXPECT_FALSE(shows("Deutschland-Hochde"));
  const std::string hint = tr_in("en", "langsel.hint");
  // The hint has to be longer than the limit, or the checks below would say nothing about cutting.
  ASSERT_GT(utf8_length(hint), 42u);
  EXPECT_TRUE(shows(std::string(utf8_prefix(hint, 41))));  // the 42nd is a space
  // One character past the limit must be missing. Together with the check above, this pins the cut
  // to 42.
  EXPECT_FALSE(shows(std::string(utf8_prefix(hint, 43))));
  EXPECT_TRUE(shows(std::string(utf8_prefix(tr_in("de", "langsel.hint"), 20))));
}

TEST_F(AppOverlays, PickerButtonsAnswerWithTheirCodeEvenAfterTheMatch) {
  using namespace hud_click_result;
  layout.text_entry_mode = true;
  // A lost match would normally show its end screen and take the presses.
  game.state = STATE_LOST;
  draw_overlays_now();
  EXPECT_FALSE(shows("DEFEAT")) << "the picker hides the end screen";
  ASSERT_EQ(layout.text_entries.size(), 18u);
  // The search needs the entry for German to be there; the count of 18 above makes sure that no
  // language is scrolled away.
  const TextEntry& de = *std::ranges::find(layout.text_entries, std::string("de"), &TextEntry::text);
  const HudClick click = hud_click(de.rect.x + 5.0f, de.rect.y + 5.0f, layout, game, 0.0);
  ASSERT_TRUE(std::holds_alternative<Text>(click));
  EXPECT_EQ(std::get<Text>(click).text, "de");
  // A press outside the box is swallowed: it neither chooses a language nor closes the picker.
  EXPECT_TRUE(std::holds_alternative<Consumed>(hud_click(1.0f, 1.0f, layout, game, 0.0)));
  // The button rectangle: 264 x 32 on a 288 pitch, centred in a box of 76 cells.
  EXPECT_FLOAT_EQ(layout.text_entries[1].rect.x - layout.text_entries[0].rect.x, 288.0f);
  EXPECT_FLOAT_EQ(layout.text_entries[0].rect.w, 264.0f);
  EXPECT_FLOAT_EQ(layout.text_entries[0].rect.h, 32.0f);
}

// The layers rank from the picker over the end screen and the help down to the pause. The banner
// goes along with help or pause, but gives way to the upper two.
TEST_F(AppOverlays, WhichLayersShowTogether) {
  struct Case {
    const char* what;
    bool spectating, help, paused, picker;
    std::uint8_t state;
    bool banner, help_box, pause_box, end_screen, picker_box;
  };
  const Case cases[] = {
      {"nothing", false, false, false, false, STATE_PLAYING, false, false, false, false, false},
      {"help and pause: only help", false, true, true, false, STATE_PLAYING, false, true, false, false, false},
      {"pause", false, false, true, false, STATE_PLAYING, false, false, true, false, false},
      {"spectating with help", true, true, false, false, STATE_PLAYING, true, true, false, false, false},
      {"spectating with pause", true, false, true, false, STATE_PLAYING, true, false, true, false, false},
      {"the end replaces the banner", true, false, false, false, STATE_LOST, false, false, false, true, false},
      {"the end over help", false, true, false, false, STATE_WON, false, false, false, true, false},
      {"the picker over everything", true, true, true, true, STATE_LOST, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    // A new game and layout for each case, since spectate() and the drawing leave values behind in
    // both.
    game = new_game(testing::pocket_map(), 3);
    layout = HudLayout{};
    if (c.spectating) spectate();
    // The field named hidden is what opens the help.
    layout.hidden = c.help;
    game.paused = c.paused;
    layout.text_entry_mode = c.picker;
    game.state = c.state;
    draw_overlays_now();
    EXPECT_EQ(shows(tr("net.spectating")), c.banner) << c.what;
    EXPECT_EQ(has_frame("Vellorinthas"), c.help_box) << c.what;
    EXPECT_EQ(shows(tr("ui.pause")), c.pause_box) << c.what;
    // The end screen is recognised by its buttons, because its title differs between a win and a
    // loss.
    EXPECT_EQ(!layout.end_buttons.empty(), c.end_screen) << c.what;
    EXPECT_EQ(has_frame("Choose your language"), c.picker_box) << c.what;
  }
}

// The help's last line tells how it closes where it was opened: a new game starts,
// the game or the menu page it was called up over comes back.
TEST_F(AppOverlays, HelpEndsWithTheLineOfItsOpenerAndInput) {
  struct Case {
    HelpOpener opener;
    bool touch;
    const char* end;
  };
  const Case cases[] = {
      {HelpOpener::NewGame, true, "help.start_touch"}, {HelpOpener::NewGame, false, "help.start"},
      {HelpOpener::Game, true, "help.back_game_touch"}, {HelpOpener::Game, false, "help.back_game"},
      {HelpOpener::Menu, true, "help.back_menu_touch"}, {HelpOpener::Menu, false, "help.back_menu"},
  };
  // Every ending is looked for in each case, so a help that shows two of them fails as well.
  const char* ends[] = {"help.start", "help.start_touch", "help.back_game", "help.back_game_touch", "help.back_menu",
                        "help.back_menu_touch"};
  layout.hidden = true;
  for (const Case& c : cases) {
    layout.help_opener = c.opener;
    screen.touch = c.touch;
    draw_overlays_now();
    for (const char* end : ends) EXPECT_EQ(shows(tr(end)), std::string_view(end) == c.end) << c.end << " / " << end;
    // One row that only touch has and one that only mouse and keys have show that the rows follow
    // the input too.
    EXPECT_EQ(shows(tr("help.t_tools")), c.touch) << c.end;
    EXPECT_EQ(shows(tr("help.k_zoom")), !c.touch) << c.end;
    const LoggedFrame* box = frame_titled("Vellorinthas");
    // Stops the test before a missing box is read.
    ASSERT_NE(box, nullptr);
    if (c.touch) {
      EXPECT_EQ(box->cols, 74);
    }
  }
}

TEST_F(AppOverlays, PauseBoxHoldsItsHint) {
  game.paused = true;
  for (float w : {1280.0f, 400.0f}) {  // wide enough for the hint on one line, then not
    screen.w = w;
    draw_overlays_now();
    // A single frame means that the pause box is the only one drawn, so front() is sure to be it.
    ASSERT_EQ(log.frames.size(), 1u);
    EXPECT_GE(log.frames.front().cols, 24);
    // On the narrow screen the hint has to wrap; a box that grew with its text would run past the
    // right edge.
    EXPECT_LE(log.frames.front().rect.x + log.frames.front().rect.w, w);
    EXPECT_TRUE(check_logged_text(log, w, 800.0f).empty()) << "no text on the border at " << w;
    EXPECT_TRUE(shows(tr("ui.pause")));
  }
}

// The pause box names the key that resumes: the one bound to the pause, also after
// the player has rebound it.
TEST_F(AppOverlays, PauseBoxNamesTheBoundPauseKey) {
  game.paused = true;
  const BindAction pause = BindAction::action(NamedAction::Pause);
  // The default key comes first, as the rebinding stays in the settings from then on.
  for (const bool rebound : {false, true}) {
    if (rebound) rebind_key(settings.keys, pause, static_cast<std::uint16_t>(Key::F7));
    draw(screen);  // the HUD reads the bindings
    draw_overlays_now();
    const std::string key(key_name(key_binding(settings.keys, pause)));
    // Also checks that the default is not F7, for otherwise the second round would prove nothing.
    EXPECT_EQ(key == "F7", rebound);
    EXPECT_TRUE(shows(tr_args("ui.pause_hint", {key}))) << key;
  }
}

// The pause box may cover part of an open panel, but not the row that names it, and must itself
// stay within the height of the screen.
TEST_F(AppOverlays, PauseBoxLeavesTheTitleOfAnOpenPanelFree) {
  game.paused = true;
  struct Size {
    float w, h;
    std::uint32_t s;
  };
  for (const Size size : {Size{1280.0f, 800.0f, 1}, Size{1024.0f, 600.0f, 1}, Size{2560.0f, 1600.0f, 2},
                          Size{1920.0f, 1080.0f, 1}, Size{800.0f, 600.0f, 1}}) {
    for (const std::string& title : {tr("talent.title"), tr("ov.title")}) {
      SCOPED_TRACE(title + " at " + std::to_string(size.w) + " x " + std::to_string(size.h));
      // Exactly one of the two panels is open in each round, so the title looked up below belongs
      // to the panel just drawn.
      layout.master_open = title == tr("talent.title");
      layout.overview_open = !layout.master_open;
      screen = HudScreen{size.w, size.h, size.s, NO_TOUCH, false};
      log = record_only_log();
      {
        // The HUD and the overlays go into one log in the order of the real drawing, which puts
        // the box after the panel.
        const ScopedDrawLog recording(log);
        draw_hud_on(screen, layout, game, assets, cam, settings, {}, 10.0);
        draw_overlays_on(screen, game, layout, assets.font);
      }
      const LoggedFrame* panel = frame_titled(title);
      ASSERT_NE(panel, nullptr);
      const ScreenRect box = log.frames.back().rect;  // the pause box comes last
      // The title takes the top text row of the frame, 16 pixels high at scale 1 and 32 at scale
      // 2.
      const ScreenRect title_row{panel->rect.x, panel->rect.y, panel->rect.w, 16.0f * static_cast<float>(size.s)};
      // Two rectangles overlap when each begins before the other ends, in both directions. Edges
      // that merely touch do not count.
      const bool covers = box.x < title_row.x + title_row.w && title_row.x < box.x + box.w &&
                          box.y < title_row.y + title_row.h && title_row.y < box.y + box.h;
      EXPECT_FALSE(covers) << "box at y " << box.y << ", title row at y " << title_row.y;
      EXPECT_GE(box.y, 0.0f);
      EXPECT_LE(box.y + box.h, size.h);
    }
  }
}

TEST_F(AppOverlays, SpectatorBannerUnderTheTopBar) {
  spectate();
  layout.top_bar_h = 40.0f;
  draw_overlays_now();
  ASSERT_FALSE(log.frames.empty());
  const LoggedFrame& banner = log.frames.front();
  EXPECT_EQ(banner.rows, 3);
  // The width is counted in characters and not bytes, plus two cells on either side for border and
  // space.
  EXPECT_EQ(banner.cols, static_cast<std::int32_t>(utf8_length(tr("net.spectating"))) + 4);
  // The banner keeps 8 pixels below the top bar: 40 + 8 = 48.
  EXPECT_FLOAT_EQ(banner.rect.y, 48.0f);
}

}  // namespace
}  // namespace vt
