// The text page's lines, scrolling and its one button.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/ui_test_font.h"
#include "i18n/i18n.h"
#include "menu/text_page.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

class TextPage : public ::testing::Test {
 protected:
  TextPage() {
    choose_language("en");
    menu.page = page_of(PageKind::TextPage);
    menu.text_title = "The Raid";
  }
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;

  void draw(float w = 1280, float h = 800) {
    log = record_only_log();
    menu.click_rects.clear();
    const ScopedDrawLog recording(log);
    draw_text_page(menu, font, MenuScreen{w, h, 1.0f, NO_TOUCH, 0.0});
  }
};

TEST_F(TextPage, LinesFromLineFeeds) {
  EXPECT_EQ(text_page_lines("one\n\ntwo", 20), (std::vector<std::string>{"one", "", "two"}));
  EXPECT_EQ(text_page_lines("end\n", 20), (std::vector<std::string>{"end", ""}));
  EXPECT_EQ(text_page_lines("aaa bbb ccc", 7), (std::vector<std::string>{"aaa bbb", "ccc"}));
  EXPECT_EQ(text_page_lines("", 7), std::vector<std::string>{""});
}

TEST_F(TextPage, ScrollClampsAndStartResumes) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "line " + std::to_string(i) + "\n";
  menu.text_body = body;  // 61 lines
  menu.list_scroll = 500;
  draw();  // rows 28, visible 21
  EXPECT_EQ(menu.list_rows, 21u);
  EXPECT_EQ(menu.list_scroll, 61u - 21u);
  ASSERT_EQ(menu.click_rects.size(), 1u);
  EXPECT_EQ(menu.click_rects[0].action.id, menu_action::ResumeGame);
  EXPECT_EQ(menu.click_rects[0].w, 72.0f + 12.0f * 5);
  const auto lines = logged_lines(log);
  EXPECT_TRUE(std::ranges::any_of(lines, [](const LoggedLine& l) { return l.text == "line 59"; }));
  EXPECT_FALSE(std::ranges::any_of(lines, [](const LoggedLine& l) { return l.text == "line 38"; }));
}

// The page wraps a body once and keeps its lines while it stays; a body replaced by
// another of the same length, or a narrower window, shows at once.
TEST_F(TextPage, KeptLinesFollowTheBodyAndTheWidth) {
  // The body's lines stand three cells into the centred frame.
  const auto shown = [&](float text_x) {
    std::vector<std::string> out;
    for (const LoggedLine& l : logged_lines(log))
      if (l.x == text_x) out.push_back(l.text);
    return out;
  };
  menu.text_body = "tale one\ntale two";
  draw();
  EXPECT_EQ(shown(288.0f), (std::vector<std::string>{"tale one", "tale two"}));
  menu.text_body = "saga one\nsaga two";
  draw();
  EXPECT_EQ(shown(288.0f), (std::vector<std::string>{"saga one", "saga two"}));
  menu.text_body = "saga one saga two saga three saga four saga five saga six saga seven";
  draw();
  EXPECT_EQ(shown(288.0f).size(), 2u);  // 58 characters a line
  draw(400, 800);                       // 31 cells: 25 characters a line
  EXPECT_EQ(shown(48.0f), text_page_lines(menu.text_body, 25));
}

TEST_F(TextPage, LowWindowStillShowsALine) {
  menu.text_body = "first\nsecond";
  draw(800, 160);  // rows 8: rows - 7 = 1
  EXPECT_EQ(menu.list_rows, 1u);
  const auto lines = logged_lines(log);
  EXPECT_TRUE(std::ranges::any_of(lines, [](const LoggedLine& l) { return l.text == "first"; }));
  EXPECT_FALSE(std::ranges::any_of(lines, [](const LoggedLine& l) { return l.text == "second"; }));
}

}  // namespace
}  // namespace vt
