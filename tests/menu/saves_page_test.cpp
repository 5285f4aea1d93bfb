// The cloud saves page laid out into the draw log: its rows and scroll column, the
// texts of an entry, the armed buttons and the rectangles the next click tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../ui/ui_test_font.h"
#include "i18n/i18n.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_frame.h"
#include "menu/saves_page.h"
#include "platform/os.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

namespace ma = menu_action;
using K = AppCommandKind;

std::vector<CloudSave> fixture(std::size_t n) {
  std::vector<CloudSave> out;
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(CloudSave{"id" + std::to_string(i), "save " + std::to_string(i), 1767604980, 128, 96, 2, 425.0});
  return out;
}

class MenuSavesPage : public ::testing::Test {
 protected:
  MenuSavesPage() { choose_language("en"); }
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;
  Settings settings;
  std::vector<CloudSave> saves;
  bool listed = true, pending = false;
  double time = 0.0;

  void open(std::uint8_t mode, std::size_t entries) {
    menu.page = Page{.kind = PageKind::Saves, .opener = 0, .mode = mode};
    saves = fixture(entries);
  }
  void draw(float w = 1280, float h = 800, UiPoint pointer = NO_TOUCH) {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_menu(menu, font, MenuScreen{w, h, 1.0f, pointer, time},
              MenuFrameInput{&settings, nullptr, std::nullopt, nullptr, SavesView{saves, listed, pending}});
  }
  std::vector<std::uint32_t> recorded_ids() const {
    std::vector<std::uint32_t> ids;
    for (const ClickRect& r : menu.click_rects) ids.push_back(r.action.id);
    return ids;
  }
  bool has_line(std::string_view text) const {
    const auto all = logged_lines(log);
    return std::ranges::any_of(all, [&](const LoggedLine& l) { return l.text == text; });
  }
  // The name field's text shares its logged line with the label and the button beside it.
  bool has_in_line(std::string_view text) const {
    const auto all = logged_lines(log);
    return std::ranges::any_of(all, [&](const LoggedLine& l) { return l.text.find(text) != std::string::npos; });
  }
  const LoggedButton* button_at(const ClickRect& r) const {
    for (const LoggedButton& b : log.buttons)
      if (b.rect.x == r.x && b.rect.y == r.y) return &b;
    return nullptr;
  }
  AppCommand click(const ClickRect& r) {
    return click_menu(menu, settings, MenuLists{.saves = saves}, r.x + r.w / 2.0f, r.y + r.h / 2.0f);
  }
  const ClickRect& rect_of(std::uint32_t id, std::uint64_t b = 0) const {
    const auto it = std::ranges::find_if(menu.click_rects, [&](const ClickRect& r) {
      return r.action.id == id && (id != ma::SaveEntry && id != ma::DeleteSave ? true : r.action.b == b);
    });
    EXPECT_NE(it, menu.click_rects.end()) << id;
    return *it;
  }
};

TEST_F(MenuSavesPage, RowsAndTheScrollColumn) {
  // 1280 x 800 at scale 1: a 72 x 36 cell frame at (204, 112); the list runs from
  // y 144 to 608, six rows of 72 in load mode.
  open(0, 6);
  draw();
  EXPECT_EQ(menu.list_rows, 6u);
  std::vector<std::uint32_t> want;
  for (int i = 0; i < 6; ++i) want.insert(want.end(), {ma::SaveEntry, ma::DeleteSave});
  want.insert(want.end(), {ma::Back, ma::LoadFile});
  EXPECT_EQ(recorded_ids(), want) << "six rows fit: no scroll column";
  const ClickRect del = rect_of(ma::DeleteSave, 0);
  EXPECT_EQ(del.x, 228.0f + 810.0f - 108.0f) << "Load, Delete and Sure? give both buttons 36 + 6 x 12";
  EXPECT_EQ(del.y, 144.0f + 16.0f);
  EXPECT_EQ(rect_of(ma::DeleteSave, 5).y, 144.0f + 5 * 72.0f + 16.0f);
  EXPECT_EQ(saves_layout(MenuScreen{1280, 800, 1, NO_TOUCH, 0}, 0, 6).line_chars, 46u);

  // One more entry than fits: the column takes 36 from every row.
  open(0, 7);
  draw();
  EXPECT_EQ(rect_of(ma::DeleteSave, 0).x, del.x - 36.0f);
  EXPECT_EQ(saves_layout(MenuScreen{1280, 800, 1, NO_TOUCH, 0}, 0, 7).line_chars, 43u);
  EXPECT_TRUE(has_line("1-6/7"));
  const ClickRect& down = menu.click_rects[13];
  ASSERT_EQ(down.action.id, ma::ScrollList);
  EXPECT_EQ(down.action.a, 1);
  EXPECT_EQ(menu.click_rects[12].action.a, -1);
  EXPECT_EQ(down.x, 228.0f + 816.0f - 30.0f);
  EXPECT_EQ(down.y, 608.0f - 40.0f);

  // "▼" moves a whole page; the page then clamps to a full last page.
  EXPECT_EQ(click(down).kind, K::NoCommand);
  EXPECT_EQ(menu.list_scroll, 6u);
  draw();
  EXPECT_EQ(menu.list_scroll, 1u);
  EXPECT_TRUE(has_line("2-7/7"));
  EXPECT_EQ(menu.click_rects[0].action.b, 1u) << "the first shown row is entry 1";
}

TEST_F(MenuSavesPage, SaveModeOrderAndNoOverlap) {
  open(1, 9);
  draw();
  // The name row takes 48: five rows remain.
  EXPECT_EQ(menu.list_rows, 5u);
  std::vector<std::uint32_t> want{ma::RenameSave, ma::SaveNamed};
  for (int i = 0; i < 5; ++i) want.insert(want.end(), {ma::SaveEntry, ma::DeleteSave});
  want.insert(want.end(), {ma::ScrollList, ma::ScrollList, ma::Back, ma::SaveFile});
  EXPECT_EQ(recorded_ids(), want);
  const auto overlap = [](const ClickRect& a, const ClickRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (std::size_t i = 0; i < menu.click_rects.size(); ++i)
    for (std::size_t j = i + 1; j < menu.click_rects.size(); ++j)
      EXPECT_FALSE(overlap(menu.click_rects[i], menu.click_rects[j])) << i << " and " << j;
  // Name:, the field from 228 + 6 x 12, "Save as new" 48 + 4 x 12 wide at the right.
  EXPECT_EQ(menu.click_rects[0].x, 228.0f + 72.0f);
  EXPECT_EQ(menu.click_rects[1].w, 96.0f);
  EXPECT_EQ(menu.click_rects[1].x + menu.click_rects[1].w, 228.0f + 816.0f);
}

TEST_F(MenuSavesPage, EntryTexts) {
  saves = {CloudSave{"x", std::string(100, 'N'), 1767604980, 128, 96, 0, 3599.0}};
  menu.page = Page{.kind = PageKind::Saves, .mode = 0};
  draw();
  EXPECT_TRUE(has_line(std::string(46, 'N'))) << "cut to m characters, no ellipsis";
  // The meta line is longer than the row's 46 cells: whole, at half size.
  const std::string meta = "2026-01-05 09:23 UTC, wave 1, map 128x96, played 59:59";
  const auto lines = logged_lines(log);
  const auto line = std::ranges::find(lines, meta, &LoggedLine::text);
  ASSERT_NE(line, lines.end());
  EXPECT_EQ(line->cell_w, 6.0f);
  // On a narrow screen it wraps at twice the row's characters, onto two lines at most.
  draw(480, 800);
  const std::size_t m = saves_layout(MenuScreen{480, 800, 1, NO_TOUCH, 0}, 0, 1).line_chars;
  ASSERT_EQ(m, 12u);
  EXPECT_TRUE(has_line("2026-01-05 09:23 UTC,"));
  EXPECT_TRUE(has_line("wave 1, map 128x96,"));
  EXPECT_FALSE(has_line("played 59:59"));
  EXPECT_TRUE(has_line(std::string(m, 'N')));

  struct Played {
    double seconds;
    std::string_view text;
  };
  const Played cases[] = {{3599.0, "59:59"},    {3600.0, "1:00:00"}, {-5.0, "0:00"},
                          {425.9, "7:05"},      {3729.0, "1:02:09"}, {std::nan(""), "0:00"},
                          {360000.0, "100:00:00"}};
  for (const Played& c : cases) EXPECT_EQ(played_text(c.seconds), c.text) << c.seconds;

  EXPECT_EQ(os::utc_minute_text(0), "1970-01-01 00:00");
  EXPECT_EQ(os::utc_minute_text(-1), "1969-12-31 23:59");
  EXPECT_EQ(os::utc_minute_text(951827696), "2000-02-29 12:34");
  EXPECT_EQ(os::utc_minute_text(std::numeric_limits<std::int64_t>::max()), "9999-12-31 23:59");
  EXPECT_EQ(os::utc_minute_text(std::numeric_limits<std::int64_t>::min()), "0001-01-01 00:00");
}

TEST_F(MenuSavesPage, NarrowScreenKeepsOneRowAndFourCharacters) {
  const SavesLayout tiny = saves_layout(MenuScreen{300, 200, 1, NO_TOUCH, 0}, 1, 3);
  EXPECT_EQ(tiny.visible, 1u);
  EXPECT_EQ(tiny.line_chars, 4u);
  EXPECT_TRUE(tiny.scroll_column);
  open(1, 3);
  draw(300, 200);
  EXPECT_EQ(std::ranges::count(recorded_ids(), ma::SaveEntry), 1);
}

TEST_F(MenuSavesPage, ArmedButtonsSaySure) {
  open(1, 3);
  draw();
  // Overwrite arms, a second click on it overwrites with the entry's id and name.
  EXPECT_EQ(click(rect_of(ma::SaveEntry, 1)).kind, K::NoCommand);
  draw();
  EXPECT_EQ(button_at(rect_of(ma::SaveEntry, 1))->label, "Sure?");
  EXPECT_TRUE(button_at(rect_of(ma::SaveEntry, 1))->highlighted);
  EXPECT_EQ(button_at(rect_of(ma::SaveEntry, 0))->label, "Overwrite");
  // Delete of another entry arms instead; then the name field disarms.
  EXPECT_EQ(click(rect_of(ma::DeleteSave, 2)).kind, K::NoCommand);
  draw();
  EXPECT_EQ(button_at(rect_of(ma::SaveEntry, 1))->label, "Overwrite");
  EXPECT_EQ(button_at(rect_of(ma::DeleteSave, 2))->label, "Sure?");
  EXPECT_EQ(click(rect_of(ma::RenameSave)).kind, K::RunRenamePrompt);
  EXPECT_FALSE(menu.pending_confirm);
  click(rect_of(ma::SaveEntry, 1));
  const AppCommand overwrite = click(rect_of(ma::SaveEntry, 1));
  EXPECT_EQ(overwrite.kind, K::RunCloudUpload);
  EXPECT_EQ(overwrite.id, "id1");
  EXPECT_EQ(overwrite.text, "save 1");

  // In load mode Load acts at once.
  open(0, 3);
  draw();
  const AppCommand load = click(rect_of(ma::SaveEntry, 2));
  EXPECT_EQ(load.kind, K::RunCloudLoad);
  EXPECT_EQ(load.id, "id2");
}

TEST_F(MenuSavesPage, NameFieldCaretAndSaveAsNew) {
  open(1, 0);
  menu.save_name = std::string(30, 'a') + "0123456789";
  draw();
  // The field is 816 - 72 - 96 - 12 = 636 wide: 51 cells, 50 characters, all 40 shown.
  EXPECT_TRUE(has_in_line("  " + menu.save_name + "_ "));
  time = 0.5;
  draw();
  EXPECT_TRUE(has_in_line("  " + menu.save_name + "  ")) << "the caret blinks";
  // On a narrow screen the visible part ends with the last typed characters.
  time = 0.0;
  draw(480, 800);
  const std::size_t c = static_cast<std::size_t>((menu.click_rects[0].w - 24.0f) / 12.0f);
  ASSERT_LT(c, 40u);
  EXPECT_TRUE(has_in_line("  " + menu.save_name.substr(40 - (c - 1)) + "_ "));

  // "Save as new" with an empty name still asks for the upload.
  menu.save_name = "   ";
  draw();
  const AppCommand upload = click(rect_of(ma::SaveNamed));
  EXPECT_EQ(upload.kind, K::RunCloudUpload);
  EXPECT_EQ(upload.text, "");
  EXPECT_FALSE(upload.id);
}

TEST_F(MenuSavesPage, EmptyLoadingAndWaitTexts) {
  open(0, 0);
  listed = false;
  draw();
  EXPECT_TRUE(has_line("Loading the list ..."));
  listed = true;
  pending = true;
  draw();
  EXPECT_TRUE(has_line("No savegames on the server yet."));
  const auto lines = logged_lines(log);
  const auto wait = std::ranges::find(lines, std::string("Please wait ..."), &LoggedLine::text);
  ASSERT_NE(wait, lines.end());
  EXPECT_EQ(wait->x + 6.0f * 15, 228.0f + 816.0f) << "ends at the list's right edge, at glyph scale 1";
  EXPECT_EQ(wait->y, 608.0f + 4.0f);
  EXPECT_EQ(recorded_ids(), (std::vector<std::uint32_t>{ma::Back, ma::LoadFile}));
}

TEST_F(MenuSavesPage, BackFollowsTheOpener) {
  for (std::uint8_t opener : {0, 1}) {
    open(0, 1);
    menu.page->opener = opener;
    draw();
    click(rect_of(ma::Back));
    ASSERT_TRUE(menu.page);
    EXPECT_EQ(menu.page->kind, opener ? PageKind::Main : PageKind::Pause);
  }
}

}  // namespace
}  // namespace vt
