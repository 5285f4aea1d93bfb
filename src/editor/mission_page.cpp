// The mission page's frame: back to the graph (or Escape, unless a field had the
// focus, where Escape only lets go of it), the title, Test play, the four tabs and
// the selected tab's content. A tab click shows the new tab in the same frame.
#include <array>
#include <string>

#include "base/utf8.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr Color TAB_FILL{0.1f, 0.07f, 0.07f, 1.0f};
constexpr std::array<std::string_view, 4> TAB_KEYS = {"ed.tab_general", "ed.tab_goals", "ed.tab_map", "ed.tab_scripts"};

// Draws the four tabs; the clicked one, if any.
std::optional<std::uint64_t> draw_tabs(UiState& ui, const UiFont& font, float s, std::uint64_t selected_tab) {
  std::optional<std::uint64_t> clicked;
  float x = 12 * s;
  const std::uint64_t shown = std::min<std::uint64_t>(selected_tab, 3);
  for (std::uint64_t i = 0; i < TAB_KEYS.size(); ++i) {
    const std::string label = tr(TAB_KEYS[i]);
    const ScreenRect r{x, 48 * s, 12 * s * static_cast<float>(utf8_length(label)) + 24 * s, 28.8f * s};
    const bool selected = i == shown, hovered = in_rect(r, ui.pointer);
    ui_fill(r, selected ? ED_HOVER_FILL : TAB_FILL);
    ui_outline(r, 2.0f, selected || hovered ? ED_HEADING : ED_OUTLINE);
    draw_text(font, label, r.x + 12 * s, r.y + 6.4f * s, 2 * s, selected ? ED_HEADING : ED_TEXT);
    if (ui.clicked && hovered) {
      ui.clicked = false;
      clicked = i;
    }
    x += r.w + 6 * s;
  }
  return clicked;
}

}  // namespace

EditorAction mission_page(EditorState& state, const UiFont& font, std::uint64_t n) {
  if (n >= state.doc.missions.size()) {
    state.page = editor_page::Campaign{};
    return editor_action::None{};
  }
  UiState& ui = state.ui;
  const float s = static_cast<float>(ui_scale());
  const auto w = static_cast<float>(ui.screen.w), h = static_cast<float>(ui.screen.h);
  ui_fill({0, 0, w, h}, ED_PANEL_FILL);
  ui_outline({0, 0, w, h}, 2.0f, ED_OUTLINE);

  const bool escape = ui.keys[static_cast<std::size_t>(Key::Escape)] && !ui.had_focus;
  if (widget_button(ui, font, {12 * s, 9.6f * s, 168 * s, 27.2f * s}, tr("ed.back_graph"), ED_OUTLINE) || escape) {
    state.page = editor_page::Campaign{};
    return editor_action::None{};
  }
  draw_text(font, utf8_prefix(state.doc.missions[n].title, 40), 198 * s, 14.4f * s, 2 * s, ED_HEADING);

  const std::string test = tr("ed.test");
  const float test_w = 12 * s * static_cast<float>(utf8_length(test)) + 36 * s;
  const bool test_clicked = widget_button(ui, font, {w - test_w - 12 * s, 9.6f * s, test_w, 27.2f * s}, test, ED_GREEN);

  if (const std::optional<std::uint64_t> tab = draw_tabs(ui, font, s, state.mission_tab)) {
    state.mission_tab = *tab;
    state.script_scroll = 0.0f;
  }
  switch (state.mission_tab) {
    case 0: mission_general_tab(state, font, n); break;
    case 1: mission_goals_tab(state, font, n); break;
    case 2: mission_map_tab(state, font, n); break;
    default: mission_scripts_tab(state, font, n); break;
  }
  if (test_clicked) return editor_action::TestMission{n};
  return editor_action::None{};
}

}  // namespace vt
