// The settings page and the key-capture prompt laid out into the draw log, and the
// capture step's handling of keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../ui/ui_test_font.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "menu/key_capture_page.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_frame.h"
#include "menu/setting_options.h"
#include "menu/settings_page.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

namespace ma = menu_action;

// Each test sets the page and settings, calls draw, then checks two results of the same pass: the
// click rectangles and scroll values that drawing leaves in the menu, and the text recorded in the
// log. Clicks and captured keys are then fed back through the same menu and settings, so a test
// can follow a change from the input to the stored value.
class MenuSettingsPage : public ::testing::Test {
 protected:
  // The language is chosen outside the fixture's members, so each test sets it again rather than
  // inherit what an earlier one left.
  MenuSettingsPage() { choose_language("en"); }
  BitmapFont glyphs = testing::full_font();
  // The font keeps a pointer to the glyphs, so both must live as long as the fixture.
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;
  Settings settings = default_settings();

  // Starts a new log on each call, so the text checks see only the latest drawing. The menu is
  // kept between calls, which lets a scroll position clamped by one draw carry into the next.
  void draw(float w, float h) {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_menu(menu, font, MenuScreen{w, h, 1.0f, NO_TOUCH, 0.0}, MenuFrameInput{&settings, nullptr, std::nullopt});
  }
  std::vector<std::uint32_t> recorded_ids() const {
    std::vector<std::uint32_t> ids;
    for (const ClickRect& r : menu.click_rects) ids.push_back(r.action.id);
    return ids;
  }
  // Compares whole lines: "25%" would not match a logged "125%".
  bool has_line(std::string_view text) const {
    const auto all = logged_lines(log);
    return std::ranges::any_of(all, [&](const LoggedLine& l) { return l.text == text; });
  }
  // Same page kind, opener and index.
  bool on(const Page& p) const {
    return menu.page && menu.page->kind == p.kind && menu.page->opener == p.opener && menu.page->index == p.index;
  }
  static Input pressing(std::initializer_list<Key> keys) {
    Input in;
    for (Key k : keys) in.keys_pressed.set(static_cast<std::size_t>(k));
    return in;
  }
};

TEST_F(MenuSettingsPage, OptionRowsAndOrder) {
  menu.page = Page{.kind = PageKind::Settings, .index = 1};
  settings.pan_speed = 1.25f;
  draw(1280, 800);
  // Rectangles come in drawing order: 6 tabs, then 3 for each of 5 option rows, then Back, 22 in
  // all. The later indexes rely on this order.
  std::vector<std::uint32_t> want(6, ma::SettingsTab);
  for (int r = 0; r < 5; ++r) want.insert(want.end(), 3, ma::OptionStep);
  want.push_back(ma::Back);
  ASSERT_EQ(recorded_ids(), want);
  for (std::size_t t = 0; t < 6; ++t) EXPECT_EQ(menu.click_rects[t].action.b, t);
  // "<", ">", then the value between them, which steps forward like ">".
  const ClickRect &left = menu.click_rects[9], &right = menu.click_rects[10], &mid = menu.click_rects[11];
  // Row r starts at 6 + 3 * r, so 9 to 11 belong to row 1, the pan speed. The sign in a is the
  // step's direction and b is the row.
  EXPECT_EQ(left.action.a, -1);
  EXPECT_EQ(right.action.a, 1);
  EXPECT_EQ(mid.action.a, 1);
  EXPECT_EQ(mid.action.b, 1u);
  EXPECT_EQ(mid.x, left.x + left.w);
  EXPECT_EQ(mid.x + mid.w, right.x);
  EXPECT_TRUE(has_line("125%"));
  EXPECT_TRUE(has_line(tr("set.pan_speed")));

  // The click on the value is dispatched as a forward step and stored at once.
  const AppCommand cmd = click_menu(menu, settings, MenuLists{}, mid.x + 10.0f, mid.y + 10.0f);
  EXPECT_EQ(cmd.kind, AppCommandKind::RunSettingsChanged);
  // One step up from 1.25 is 1.5.
  EXPECT_EQ(settings.pan_speed, 1.5f);
}

TEST_F(MenuSettingsPage, LongValuesStayBetweenTheArrows) {
  // A track whose title is wider than the 13 cells between the arrows.
  const auto tracks = track_list();
  const auto long_title = std::ranges::find_if(tracks, [](std::string_view t) {
    return !t.empty() && utf8_length(track_display_name(t)) > 12;
  });
  ASSERT_NE(long_title, tracks.end());
  settings.music_track = std::string(*long_title);
  menu.page = Page{.kind = PageKind::Settings, .index = 0};
  draw(1280, 800);
  const auto lines = logged_lines(log);
  const auto value = std::ranges::find(lines, track_display_name(*long_title), &LoggedLine::text);
  ASSERT_NE(value, lines.end());
  // Full size is 12 pixels a cell, as the tab labels show further down.
  EXPECT_EQ(value->cell_w, 6.0f) << "at half size";
  // The arrows of that row: "<" ends where the middle begins, ">" starts where it ends.
  const auto middle = std::ranges::find_if(menu.click_rects, [](const ClickRect& r) {
    // All three rectangles of a row share the action and the row number, so the width picks out
    // the middle one: 13 cells of 12 pixels are 156.
    return r.action.id == ma::OptionStep && r.action.b == 3 && r.w == 156.0f;
  });
  ASSERT_NE(middle, menu.click_rects.end());
  EXPECT_GE(value->x, middle->x);
  // Width is counted in characters, not bytes, so accented titles measure correctly.
  EXPECT_LE(value->x + value->cell_w * static_cast<float>(utf8_length(value->text)), middle->x + middle->w);
  EXPECT_TRUE(check_logged_text(log, 1280, 800).empty());
}

TEST_F(MenuSettingsPage, LanguageRowAndTabs) {
  menu.page = Page{.kind = PageKind::Settings, .index = 0};
  draw(1280, 800);
  const auto ids = recorded_ids();
  EXPECT_EQ(ids[6], ma::LanguageList);
  // Five option rows with three rectangles each; the language row has an action of its own and is
  // not counted here.
  EXPECT_EQ(std::ranges::count(ids, ma::OptionStep), 15);
  for (std::uint64_t tab : {2u, 3u, 4u}) {
    menu.page = Page{.kind = PageKind::Settings, .index = tab};
    draw(1280, 800);
    EXPECT_EQ(std::ranges::count(recorded_ids(), ma::OptionStep), 3 * SETTING_TAB_ROWS[tab]) << tab;
  }
  // A tab past the keys draws only the frame, the tabs and Back.
  menu.page = Page{.kind = PageKind::Settings, .index = 9};
  draw(1280, 800);
  // Six tabs and Back.
  EXPECT_EQ(menu.click_rects.size(), 7u);
}

TEST_F(MenuSettingsPage, TabRowFitsTheFrameInEveryLanguage) {
  // Where the labels at full size would run past the frame, they drop to half size;
  // the row ends 24 pixels inside the frame either way.
  for (std::string_view code : LANGUAGE_CODES)
    for (const auto& [w, h] : {std::pair{1280.0f, 800.0f}, {640.0f, 480.0f}}) {
      SCOPED_TRACE(std::string(code) + " at " + std::to_string(w));
      choose_language(code);
      menu.page = Page{.kind = PageKind::Settings, .index = 0};
      draw(w, h);
      // Stops the test before frames[0] is read from an empty list.
      ASSERT_FALSE(log.frames.empty());
      const ScreenRect frame = log.frames[0].rect;
      // Tabs are recorded first, so the last tab sits at the tab count less one.
      const ClickRect& last_tab = menu.click_rects[SETTING_TABS.size() - 1];
      EXPECT_LE(last_tab.x + last_tab.w, frame.x + frame.w - 24.0f);
      EXPECT_TRUE(check_logged_text(log, w, h).empty());
    }
  // The label is looked up after the language changes, so tr gives the text just drawn. A missing
  // label yields 0, which fails either size check.
  const auto tab_cell = [&](std::string_view code) {
    choose_language(code);
    draw(1280, 800);
    const auto lines = logged_lines(log);
    const auto label = std::ranges::find_if(lines, [](const LoggedLine& l) { return l.text.starts_with(tr("set.tab.sound")); });
    return label == lines.end() ? 0.0f : label->cell_w;
  };
  EXPECT_EQ(tab_cell("en"), 12.0f);
  EXPECT_EQ(tab_cell("fi"), 6.0f);
  choose_language("en");
}

TEST_F(MenuSettingsPage, KeysTabScrollsAtTwentyFourRows) {
  menu.page = Page{.kind = PageKind::Settings, .index = 5};
  menu.list_scroll = 100;
  settings.keys = {{"cam_forward", "S"}, {"cam_back", "W"}};
  draw(1280, 416);  // 26 cells high: a frame of 24 rows
  EXPECT_EQ(menu.list_rows, 13u);
  // The scroll of 100 is clamped to the last full view: 33 rows less 13 visible is 20, shown as
  // rows 21 to 33.
  EXPECT_EQ(menu.list_scroll, 20u);
  EXPECT_TRUE(has_line("21-33/33"));
  menu.list_scroll = 0;
  draw(1280, 416);
  EXPECT_TRUE(has_line("1-13/33"));
  const auto ids = recorded_ids();
  // Six tabs, two columns of 13 keys, then Reset and Back.
  ASSERT_EQ(ids.size(), 6u + 26u + 2u);
  EXPECT_EQ(ids[32], ma::ResetKeys);
  EXPECT_EQ(ids[33], ma::Back);
  // Rows 0..12 of the left column (slots 0..12), then of the right (33..45).
  EXPECT_EQ(menu.click_rects[6].action.b, 0u);
  EXPECT_EQ(menu.click_rects[18].action.b, 12u);
  // The right column's slots continue after all 33 of the left, not just the visible ones, so its
  // first row is slot 33 at rectangle 6 + 13.
  EXPECT_EQ(menu.click_rects[19].action.b, 33u);
  EXPECT_TRUE(has_line("[1]"));

  // At 800 pixels the frame's 34 rows show 23, with the swapped keys.
  draw(1280, 800);
  // Both heights leave 11 frame rows for other things: 24 - 11 is 13 and 34 - 11 is 23.
  EXPECT_EQ(menu.list_rows, 23u);
  EXPECT_TRUE(has_line("1-23/33"));
  EXPECT_TRUE(has_line("[S]"));
  EXPECT_TRUE(has_line("[W]"));
  EXPECT_TRUE(has_line("[-]"));
  EXPECT_TRUE(has_line(tr("set.keys_hint")));
}

TEST_F(MenuSettingsPage, CapturePromptTakesNoClicks) {
  // Slot 52 is row 19 of the right column, since 52 - 33 is 19.
  menu.page = Page{.kind = PageKind::KeyCapture, .opener = 1, .index = 52};
  draw(1280, 800);
  EXPECT_TRUE(menu.click_rects.empty());
  EXPECT_TRUE(has_line("Press a key for: Camera forward"));
  EXPECT_TRUE(has_line(tr("set.esc_cancel")));
  // The width is the length plus 8, but at least 36: 28 still gives 36 and 29 gives 37.
  EXPECT_EQ(key_capture_cols(10), 36);
  EXPECT_EQ(key_capture_cols(28), 36);
  EXPECT_EQ(key_capture_cols(29), 37);
}

TEST_F(MenuSettingsPage, CaptureTakesBindableKeysAndEsc) {
  const Page capture{.kind = PageKind::KeyCapture, .opener = 1, .index = 52};
  const Page keys_tab{.kind = PageKind::Settings, .opener = 1, .index = 5};
  menu.page = capture;
  // Keys that cannot be bound leave the prompt open and report no change.
  for (Key k : {Key::F5, Key::F12, Key::Up, Key::Left, Key::KpEnter}) {
    EXPECT_FALSE(take_captured_key(menu, settings.keys, pressing({k})));
    EXPECT_TRUE(on(capture));
  }
  Input click;
  click.mouse_pressed[static_cast<int>(MouseButton::Left)] = true;
  EXPECT_FALSE(take_captured_key(menu, settings.keys, click));
  EXPECT_TRUE(on(capture));

  // Escape wins over a bindable key pressed in the same frame: the prompt closes to the keys tab
  // with its opener kept, and nothing is bound.
  EXPECT_FALSE(take_captured_key(menu, settings.keys, pressing({Key::Escape, Key::S})));
  EXPECT_TRUE(on(keys_tab));
  EXPECT_TRUE(settings.keys.empty());

  // Escape closed the prompt, so it is opened again.
  menu.page = capture;
  EXPECT_TRUE(take_captured_key(menu, settings.keys, pressing({Key::S})));
  EXPECT_TRUE(on(keys_tab));
  // S already belonged to cam_back, so that action takes over W, the key cam_forward gave up. Both
  // entries are stored, and no key ends up on two actions.
  const KeyMap swapped = {{"cam_back", "W"}, {"cam_forward", "S"}};
  EXPECT_EQ(settings.keys, swapped);
}

}  // namespace
}  // namespace vt
