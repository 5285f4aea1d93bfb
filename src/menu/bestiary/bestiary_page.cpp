/*
 * Draws the bestiary page by laying a grid of 12 by 16 scaled pixels over the screen and centring
 * a frame on it. draw_bestiary leads: it measures the frame, draws the tabs, fetches the entries
 * of the current tab, then shows a list beside the card or a one-entry browser above it. Nothing
 * here changes the page's tab, entry or level; the buttons and rows add click rectangles with an
 * action to the menu. A rectangle uses the same numbers as what is drawn, so the two must change
 * together.
 */
#include "menu/bestiary/bestiary_page.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr Color SELECTED_ROW{0.35f, 0.22f, 0.1f, 1.0f};
constexpr Color HOVERED_ROW{0.18f, 0.12f, 0.09f, 1.0f};
// 21 characters of 12 scaled pixels plus the 6-pixel inset make 258, which stays inside the
// 264-pixel row of draw_list.
constexpr std::size_t ROW_CHARS = 21;

struct Layout {
  float x0 = 0.0f, y0 = 0.0f;
  std::int64_t c = 0;  // cells across, less the margins, before the limit
  std::int32_t cols = 0, rows = 0;
};

// On a screen 1280 wide at scale 1 there are 106 whole cells, so c is 104, cols stops at 78 and x0
// is 14 cells, or 168 pixels. Flooring to whole cells keeps the frame on the grid, and the max
// keeps its corner from going negative.
Layout layout(const MenuScreen& screen) {
  const float s = screen.s, cw = 12.0f * s, ch = 16.0f * s;
  Layout l;
  l.c = sat_cast<std::int64_t>(std::floor(screen.w / cw)) - 2;
  l.cols = static_cast<std::int32_t>(std::min<std::int64_t>(l.c, 78));
  l.rows = std::min(sat_cast<std::int32_t>(std::floor(screen.h / ch)) - 2, 42);
  l.x0 = std::max(0.0f, std::floor((screen.w - cw * static_cast<float>(l.cols)) / 2.0f / cw) * cw);
  l.y0 = std::max(0.0f, std::floor((screen.h - ch * static_cast<float>(l.rows)) / 2.0f / ch) * ch);
  return l;
}

void draw_tabs(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Layout& l, std::uint64_t tab) {
  const float s = screen.s;
  // The integer division drops the remainder so that tabs start on whole cells: 78 columns give 18
  // cells a tab, and after the 6-pixel gap a label may have 16 characters.
  const float pitch = 12.0f * s * static_cast<float>((l.cols - 4) / 4);
  const float w = pitch - 6.0f * s, h = 32.0f * s, y = l.y0 + 24.0f * s;
  const auto chars = static_cast<std::size_t>(std::max<std::int64_t>(sat_cast<std::int64_t>(std::floor(w / (12.0f * s))) - 1, 0));
  for (std::uint64_t i = 0; i < BESTIARY_TABS; ++i) {
    const float x = l.x0 + 24.0f * s + static_cast<float>(i) * pitch;
    const bool selected = i == tab;
    const std::string label(utf8_prefix(tr(BESTIARY_TAB_KEYS[i]), chars));
    text_button(font, s, {x, y, w, h}, label, selected || pointer_in(screen, x, y, w, h), selected ? MENU_GOLD : MENU_BRONZE);
    menu.click_rects.push_back(ClickRect{x, y, w, h, MenuAction{menu_action::BestiaryTab, 0, i}});
  }
}

void draw_list(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Layout& l,
               const std::vector<BestiaryItem>& list, std::uint64_t idx, float top, float bottom) {
  const float s = screen.s, pitch = 24.0f * s, row_h = 22.4f * s, row_w = 264.0f * s, x = l.x0 + 24.0f * s;
  const std::uint64_t n = list.size();
  const std::uint64_t visible = std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::floor((bottom - top) / pitch)));
  // The window stays at the top until the selection passes its last row, then keeps the selection
  // on that row: with 20 entries, 8 visible and idx 10, first is 3 and rows 3 to 10 show. The
  // comparisons guard the unsigned subtractions, which would otherwise wrap.
  const std::uint64_t first = std::min(n > visible ? n - visible : 0, idx + 1 > visible ? idx + 1 - visible : 0);
  for (std::uint64_t i = first; i < first + visible && i < n; ++i) {
    const float y = top + static_cast<float>(i - first) * pitch;
    const bool selected = i == idx;
    if (selected) ui_fill({x, y, row_w, row_h}, SELECTED_ROW);
    else if (pointer_in(screen, x, y, row_w, row_h)) ui_fill({x, y, row_w, row_h}, HOVERED_ROW);
    draw_text(font, utf8_prefix(bestiary_entry_title(list[i]), ROW_CHARS), x + 6.0f * s, std::floor(y + 3.2f * s),
              2.0f * s, selected ? MENU_GOLD : MENU_PALE);
    menu.click_rects.push_back(ClickRect{x, y, row_w, row_h, MenuAction{menu_action::BestiaryEntry, 0, i}});
  }
}

void draw_browser(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Layout& l,
                  const std::vector<BestiaryItem>& list, std::uint64_t idx, float top) {
  const float s = screen.s, w = 36.0f * s, h = 32.0f * s;
  // The right arrow is three cells wide and starts five from the end, which leaves the same
  // two-cell margin as on the left.
  const float left = l.x0 + 24.0f * s, right = l.x0 + 12.0f * s * static_cast<float>(l.cols - 5);
  text_button(font, s, {left, top, w, h}, "\u25C4", pointer_in(screen, left, top, w, h), MENU_BRONZE);
  text_button(font, s, {right, top, w, h}, "\u25BA", pointer_in(screen, right, top, w, h), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{left, top, w, h, MenuAction{menu_action::BestiaryStep, -1}});
  menu.click_rects.push_back(ClickRect{right, top, w, h, MenuAction{menu_action::BestiaryStep, 1}});
  const std::string caption = bestiary_entry_title(list[idx]) + "  (" + std::to_string(idx + 1) + "/" +
                              std::to_string(list.size()) + ")";
  const float chars = static_cast<float>(utf8_length(caption));
  draw_text(font, caption, center_on_grid(screen, screen.w, 12.0f * s * chars), top + 8.0f * s, 2.0f * s, MENU_GOLD);
}

}  // namespace

void draw_bestiary(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CardTextures& textures) {
  const Page page = *menu.page;
  const float s = screen.s;
  const Layout l = layout(screen);
  draw_titled_frame(font, l.x0, l.y0, l.cols, l.rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, tr("best.title"),
                    MENU_GOLD);
  draw_tabs(menu, font, screen, l, page.index);
  const std::vector<BestiaryItem> list = bestiary_entries(page.index);
  // An entry number past the end of this tab's list falls back to the last one, for drawing only.
  // The list must hold at least one entry, as size() - 1 would wrap on an empty one.
  const std::uint64_t idx = std::min<std::uint64_t>(page.entry, list.size() - 1);
  const float top = l.y0 + 72.0f * s, bottom = l.y0 + 16.0f * s * static_cast<float>(l.rows - 4);
  // The list and its margins take the first 26 cells, so the card gets cols - 28 and ends two
  // cells from the frame's right edge.
  if (l.c >= BESTIARY_WIDE_CELLS) {
    draw_list(menu, font, screen, l, list, idx, top, bottom);
    draw_bestiary_page(menu, font, screen, textures, list[idx], page.level, l.x0 + 312.0f * s, top,
                       12.0f * s * static_cast<float>(l.cols - 28), bottom);
  } else {
    draw_browser(menu, font, screen, l, list, idx, top);
    draw_bestiary_page(menu, font, screen, textures, list[idx], page.level, l.x0 + 24.0f * s, top + 48.0f * s,
                       12.0f * s * static_cast<float>(l.cols - 4), bottom);
  }
  const std::string back = tr("menu.back");
  const float bw = 72.0f * s + 12.0f * s * static_cast<float>(utf8_length(back));
  const float bx = l.x0 + 24.0f * s, by = l.y0 + 16.0f * s * static_cast<float>(l.rows - 3), bh = 32.0f * s;
  text_button(font, s, {bx, by, bw, bh}, back, pointer_in(screen, bx, by, bw, bh), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{bx, by, bw, bh, MenuAction{menu_action::Back}});
}

}  // namespace vt
