#pragma once
// Drives the editor's document pages headless, one frame at a time: this frame's
// pointer, buttons, keys and typing go through `ui_begin_frame` into the page named
// by the state (the script pages too), and what the page drew is kept in a record-only
// draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "../ui/ui_test_font.h"
#include "base/utf8.h"
#include "campaign/campaign_texts.h"
#include "editor/pages.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "ui/draw_log.h"

namespace vt::testing {

struct Mouse {
  float x = -50.0f, y = -50.0f;
  bool press = false;    // the left button went down this frame (and is held)
  bool hold = false;     // held from an earlier frame
  bool release = false;  // went up this frame
  bool pan = false;      // the right button is held
  bool shift = false;
  float wheel = 0.0f;
  std::optional<Key> key{};
  std::string text{};
  bool ctrl = false;
  std::optional<Key> key2{};  // a second key pressed in the same frame
};

inline CampaignDoc doc_with_missions(std::size_t n) {
  CampaignDoc doc;
  doc.name = "Tale";
  doc.language = "en";
  for (std::size_t i = 0; i < n; ++i) add_mission(doc);
  return doc;
}

class PageDriver : public ::testing::Test {
 public:
  BitmapFont glyphs = full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  EditorState state = new_editor_state(doc_with_missions(1), "en");
  UiSize screen{1280, 800};
  double clock = 0.0;
  MapSize saved_map_size = map_size();  // generating a map sets the thread's map size

  PageDriver() {
    UI_FACTOR = 1;
    choose_language("en");
  }
  ~PageDriver() override {
    MAP_SIZE = saved_map_size;
    UI_FACTOR = 0;
    choose_language("en");
  }

  bool chooser = false;  // draw the open/template chooser alone instead of the page

  EditorAction frame(const Mouse& m = {}) {
    Input in;
    in.mouse_pressed[static_cast<int>(MouseButton::Left)] = m.press;
    in.mouse_down[static_cast<int>(MouseButton::Left)] = m.press || m.hold;
    in.mouse_released[static_cast<int>(MouseButton::Left)] = m.release;
    in.mouse_down[static_cast<int>(MouseButton::Right)] = m.pan;
    in.keys_down[static_cast<std::size_t>(Key::LeftShift)] = m.shift;
    in.keys_down[static_cast<std::size_t>(Key::LeftControl)] = m.ctrl;
    if (m.key) in.keys_pressed[static_cast<std::size_t>(*m.key)] = true;
    if (m.key2) in.keys_pressed[static_cast<std::size_t>(*m.key2)] = true;
    in.text = m.text;
    in.wheel_y = m.wheel;
    in.time = clock;
    ui_begin_frame(state.ui, in, UiPoint{m.x, m.y}, screen);
    log = record_only_log();
    const ScopedDrawLog recording(log);
    if (chooser) return campaign_chooser(state, in, font);
    if (std::holds_alternative<editor_page::Campaign>(state.page)) return campaign_page(state, font);
    if (const auto* page = std::get_if<editor_page::Mission>(&state.page)) return mission_page(state, font, page->mission);
    if (const auto* page = std::get_if<editor_page::Script>(&state.page)) script_page(state, font, *page, clock);
    return editor_action::None{};
  }
  // A click: the button goes down and up in one frame, as widgets take it.
  EditorAction click(float x, float y, bool shift = false) {
    return frame({.x = x, .y = y, .press = true, .release = true, .shift = shift});
  }
  // Opens the dropdown at (x, y) and chooses its entry `index`.
  void choose(float x, float y, std::uint64_t index) {
    click(x, y);
    ASSERT_TRUE(state.ui.popup_items) << "no list opened at " << x << ", " << y;
    ASSERT_GE(index, state.ui.popup_scroll);
    const ScreenRect r = state.ui.popup_rect;
    click(r.x + 4, r.y + static_cast<float>(index - state.ui.popup_scroll) * 24 + 12);
  }

  // A drawn text: a run of glyphs of one line between gaps of two or more cells (a
  // widget's parts drawn on one baseline read as one line with wider gaps).
  std::optional<LoggedLine> line(std::string_view text) const {
    for (const LoggedLine& l : logged_lines(log)) {
      std::size_t start = 0;
      while (start < l.text.size()) {
        const std::size_t gap = l.text.find("  ", start);
        const std::size_t end = gap == std::string::npos ? l.text.size() : gap;
        std::string_view piece = std::string_view(l.text).substr(start, end - start);
        if (piece.ends_with(" \u25BC")) piece.remove_suffix(std::string_view(" \u25BC").size());  // a dropdown's arrow
        if (piece == text) {
          LoggedLine found = l;
          found.x += l.cell_w * static_cast<float>(utf8_length(std::string_view(l.text).substr(0, start)));
          found.text = std::string(text);
          return found;
        }
        start = l.text.find_first_not_of(' ', end);
        if (start == std::string::npos) break;
      }
    }
    return std::nullopt;
  }
  bool drew(std::string_view text) const { return line(text).has_value(); }
  // A click on the middle of the first glyph of a drawn text.
  EditorAction click_text(std::string_view text) {
    const std::optional<LoggedLine> l = line(text);
    EXPECT_TRUE(l) << "not drawn: " << text;
    if (!l) return editor_action::None{};
    return click(l->x + 3, l->y + 4);
  }
};

}  // namespace vt::testing
