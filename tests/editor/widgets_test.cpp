// The editor widgets: text editing at the limits, the caret's window, focus moving
// between fields, clicks taken by an open list, where a list opens and how many
// rows it shows, and the stepper's Shift and wheel.
#include <gtest/gtest.h>

#include "../ui/ui_test_font.h"
#include "editor/widgets.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

struct EditorWidgets : ::testing::Test {
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  ScopedDrawLog recording{log};
  UiState ui;
  Input in;

  EditorWidgets() { UI_FACTOR = 1; }
  ~EditorWidgets() override { UI_FACTOR = 0; }

  // One frame's start with the pointer at (x, y), a click when asked.
  void frame(float x, float y, bool click = false, std::string text = {}, std::initializer_list<Key> keys = {}) {
    in = Input{};
    in.mouse_pressed[0] = click;
    in.text = std::move(text);
    for (Key k : keys) in.keys_pressed[static_cast<std::size_t>(k)] = true;
    ui_begin_frame(ui, in, UiPoint{x, y}, UiSize{1280, 800});
  }
};

TEST_F(EditorWidgets, TextEditingLimits) {
  struct Case {
    const char* what;
    std::string text;
    std::uint64_t caret;
    std::string typed;
    std::initializer_list<Key> keys;
    std::size_t max;
    std::string after;
    bool changed;
  };
  const Case cases[] = {
      {"full field takes nothing", "abcde", 5, "x", {}, 5, "abcde", false},
      {"typing stops at the limit", "abc", 3, "xyz", {}, 5, "abcxy", true},
      {"control characters never arrive", "ab", 2, "\t\x01\xc2\x85", {}, 10, "ab", false},
      {"backspace at 0", "ab", 0, "", {Key::Backspace}, 10, "ab", false},
      {"delete at the end", "ab", 2, "", {Key::Delete}, 10, "ab", false},
      {"backspace counts characters", "a\xc3\xa9", 2, "", {Key::Backspace}, 10, "a", true},
      {"insert at the caret", "ac", 1, "b", {}, 10, "abc", true},
      {"caret moves alone change nothing", "abc", 1, "", {Key::Left, Key::End}, 10, "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame(0, 0, false, c.typed, c.keys);
    std::string text = c.text;
    ui.caret = c.caret;
    EXPECT_EQ(widget_edit_text(ui, text, c.max, false), c.changed);
    EXPECT_EQ(text, c.after);
  }
  // Enter: a line break only in multi-line mode; it ends single-line editing.
  frame(0, 0, false, "", {Key::Enter});
  ui.focus = 1;
  std::string text = "ab";
  EXPECT_FALSE(widget_edit_text(ui, text, 10, false));
  EXPECT_FALSE(ui.focus);
  EXPECT_TRUE(widget_edit_text(ui, text, 10, true));
  EXPECT_EQ(text, "ab\n");
}

TEST_F(EditorWidgets, CaretStaysInTheLastVisibleCell) {
  frame(0, 0);
  ui.focus = 7;
  ui.caret = 25;
  std::string text = "abcdefghijklmnopqrstuvwxy";  // 25 characters
  log = record_only_log();
  widget_text_field(ui, font, 7, {100, 100, 11 * 12, 24}, text, 40);
  const auto lines = logged_lines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text, "qrstuvwxy");
  // The caret bar stands in the tenth cell.
  const LoggedRect& caret = log.rects.back();
  EXPECT_FLOAT_EQ(caret.rect.x, 100 + 6 + 12 * 9);
}

TEST_F(EditorWidgets, ClickMovesTheFocus) {
  std::string a = "one", b = "three";
  frame(110, 110, true);
  widget_text_field(ui, font, 1, {100, 100, 200, 24}, a, 20);
  widget_text_field(ui, font, 2, {100, 200, 200, 24}, b, 20);
  EXPECT_EQ(ui.focus, 1u);
  EXPECT_EQ(ui.caret, 3u);
  frame(110, 210, true);
  EXPECT_FALSE(ui.focus) << "a click clears the focus first";
  widget_text_field(ui, font, 1, {100, 100, 200, 24}, a, 20);
  widget_text_field(ui, font, 2, {100, 200, 200, 24}, b, 20);
  EXPECT_EQ(ui.focus, 2u);
  EXPECT_EQ(ui.caret, 5u);
  EXPECT_FALSE(ui.clicked);
}

TEST_F(EditorWidgets, OpenListTakesTheClick) {
  const std::vector<std::string> entries = {"a", "b", "c"};
  frame(50, 50, true);
  widget_dropdown(ui, font, 9, {40, 40, 100, 24}, "a", entries);
  ASSERT_TRUE(ui.popup_items);
  // A click on a button under the list's edge only closes the list.
  frame(500, 500, true);
  EXPECT_FALSE(ui.popup_items);
  EXPECT_FALSE(widget_button(ui, font, {490, 490, 40, 40}, "ok", {}));
  // Choosing: the frame of the click reports the entry.
  frame(50, 50, true);
  widget_dropdown(ui, font, 9, {40, 40, 100, 24}, "a", entries);
  frame(50, 64 + 24 + 5, true);  // the second row of the list below the field
  const auto [chosen, index] = widget_dropdown(ui, font, 9, {40, 40, 100, 24}, "a", entries);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(index, 1u);
}

TEST_F(EditorWidgets, WhereTheListOpens) {
  struct Case {
    const char* what;
    float y;
    std::size_t entries;
    bool above;
    std::uint64_t rows;
  };
  // Screen 800 high, field 24 high, rows of 24.
  const Case cases[] = {
      {"room for one below, ten above: above with 3 rows", 800 - 24 - 16 - 24 - 10, 3, true, 3},
      {"plenty below", 100, 3, false, 3},
      {"forty entries show at most 16 rows", 100, 40, false, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> entries(c.entries, "entry");
    ui = UiState{};
    frame(60, c.y + 5, true);
    widget_dropdown(ui, font, 3, {50, c.y, 120, 24}, "entry", entries);
    ASSERT_TRUE(ui.popup_items);
    EXPECT_EQ(ui.popup_rows, c.rows);
    EXPECT_EQ(ui.popup_rect.y < c.y, c.above);
  }
}

TEST_F(EditorWidgets, StepperShiftAndWheel) {
  const ScreenRect r{100, 100, 120, 24};
  frame(110, 110, true);
  EXPECT_EQ(widget_stepper(ui, font, r, "3"), -1);
  frame(215, 110, true);
  in.keys_down[static_cast<std::size_t>(Key::LeftShift)] = true;
  ui_begin_frame(ui, in, UiPoint{215, 110}, UiSize{1280, 800});
  EXPECT_EQ(widget_stepper(ui, font, r, "3"), 10);
  frame(160, 110);
  ui.wheel = -1.0f;
  EXPECT_EQ(widget_stepper(ui, font, r, "3"), -1);
  EXPECT_EQ(ui.wheel, 0.0f) << "no other widget sees the wheel";
  bool flag = false;
  frame(105, 305, true);
  EXPECT_TRUE(widget_checkbox(ui, font, 100, 300, "x", flag));
  EXPECT_TRUE(flag);
}

}  // namespace
}  // namespace vt
