/*
 * The shared building blocks of the menu pages are drawn here: buttons, text fields, the language
 * button and its list. Sizes are multiples of the screen's scale s, and text is measured in fixed
 * cells, 12s wide at the usual text scale of 2s. Button columns, text fields and the language
 * button append their rectangle and action to menu.click_rects as they are drawn, so what is seen
 * and what can be clicked share one geometry. The language list fills its own rectangles and
 * leaves its row count and limited scroll position in the menu state, where menu_scroll uses them.
 */
#include "menu/menu_widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "menu/language_flag.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr float OUTLINE = 2.0f;

// A character cell is 6 units wide at scale 1, so ten characters at scale 2 take 120.
float cells_width(std::size_t n, float scale) { return static_cast<float>(n) * 6.0f * scale; }

// Compares exactly, so the anchor matches only while the button is laid out just as it was when
// the anchor was taken.
bool same_rect(const ScreenRect& a, float x, float y, float w, float h) {
  return a.x == x && a.y == y && a.w == w && a.h == h;
}

}  // namespace

MenuScreen current_menu_screen(double time) {
  const UiSize size = virtual_screen_for(ui_window(), ui_pixel_factor());
  return MenuScreen{static_cast<float>(size.w), static_cast<float>(size.h), static_cast<float>(ui_scale()), pointer_pos(),
                    time};
}

// The edges are inclusive, as in the click hit test, so an element lights up exactly where it can
// be clicked.
bool pointer_in(const MenuScreen& screen, float x, float y, float w, float h) {
  const UiPoint p = screen.pointer;
  return x <= p.x && p.x <= x + w && y <= p.y && p.y <= y + h;
}

// Centres b within a, rounded down to a whole 12s cell. At s = 1, 744 within 1280 gives 268, which
// becomes 22 cells, or 264.
float center_on_grid(const MenuScreen& screen, float a, float b) {
  const float cell = 12.0f * screen.s;
  return cell * std::floor((a - b) / 2.0f / cell);
}

// Tries the double scale, then the single one, then shortens. At s = 1 a width of 128 leaves room
// for 120: 10 characters fit at scale 2, 20 at scale 1, and a label of 25 is cut to 19 plus the
// ellipsis.
FittedLabel fit_label(std::string_view label, float w, float s) {
  const float room = w - 8.0f;
  const std::size_t n = utf8_length(label);
  if (cells_width(n, 2.0f * s) <= room) return {std::string(label), 2.0f * s};
  if (cells_width(n, s) <= room) return {std::string(label), s};
  std::string cut(label);
  std::size_t length = n;
  // Stops at two characters; a label that short is returned without an ellipsis, even if it is
  // still too wide.
  while (length >= 3) {
    cut = std::string(utf8_prefix(cut, length - 1));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    // Counted afresh, because removing trailing spaces may have taken off more than one character.
    length = utf8_length(cut);
    if (cells_width(length + 1, s) <= room) return {cut + "\u2026", s};
  }
  return {cut, s};
}

void text_button(const UiFont& font, float s, ScreenRect rect, std::string_view label, bool highlighted, Color outline) {
  ui_fill(rect, highlighted ? MENU_HOVER_FILL : MENU_BUTTON_FILL);
  ui_outline(rect, OUTLINE, highlighted ? MENU_GOLD : outline);
  const FittedLabel fitted = fit_label(label, rect.w, s);
  const float width = cells_width(utf8_length(fitted.text), fitted.scale);
  draw_text(font, fitted.text, rect.x + (rect.w - width) / 2.0f, rect.y + (rect.h - 8.0f * fitted.scale) / 2.0f,
            fitted.scale, highlighted ? MENU_GOLD : MENU_PALE);
  // The log gets the full label, not the shortened text on the button.
  log_button(LoggedButton{rect, std::string(label), false, highlighted, false});
}

// pitch is the distance from one button's top to the next, so it has to exceed the 32s height for
// a gap to remain.
void draw_button_column(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x, float y, float w,
                        std::span<const ButtonEntry> entries, float pitch) {
  const float h = 32.0f * screen.s;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float by = y + static_cast<float>(i) * pitch;
    text_button(font, screen.s, {x, by, w, h}, entries[i].label, pointer_in(screen, x, by, w, h), MENU_BRONZE);
    menu.click_rects.push_back(ClickRect{x, by, w, h, entries[i].action});
  }
}

// Takes off 12s of padding on each side and one cell for the cursor. At s = 1 a box of 308 has 284
// / 12 = 23 whole cells, so 22 characters show. A box too narrow for text gives 0.
std::size_t text_field_visible_chars(float bw, float s) {
  const auto cells = sat_cast<std::int64_t>(std::floor((bw - 24.0f * s) / (12.0f * s)));
  return static_cast<std::size_t>(std::max<std::int64_t>(1, cells) - 1);
}

void draw_text_field(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x, float y, float w,
                     std::string_view label, std::uint32_t field, bool masked) {
  const float s = screen.s;
  draw_text(font, label, x, y + 8.0f * s, 2.0f * s, MENU_PALE);
  const float bx = x + 192.0f * s, bw = w - 192.0f * s, h = 32.0f * s;
  const bool focused = menu.focus == field;
  ui_fill({bx, y, bw, h}, MENU_FIELD_FILL);
  ui_outline({bx, y, bw, h}, OUTLINE, focused ? MENU_GOLD : MENU_BRONZE);
  const std::string& text = menu.text_fields[std::min<std::uint32_t>(field, 3)];
  const std::size_t n = utf8_length(text);
  const std::size_t k = text_field_visible_chars(bw, s);
  // Shows the end of a long text, where typing happens: with 30 characters and room for 22, the
  // first 8 are skipped.
  const std::size_t from = n > k ? n - k : 0;
  // One star stands for each character, not each byte. The plain text is cut at the byte length of
  // the skipped characters, so none is split.
  std::string shown = masked ? std::string(n - from, '*') : std::string(std::string_view(text).substr(utf8_prefix(text, from).size()));
  // The cursor is on for the first half of every second and off for the other.
  if (focused && sat_cast<std::int64_t>(std::floor(2.0 * screen.time)) % 2 == 0) shown += '_';
  draw_text(font, shown, bx + 12.0f * s, y + 8.0f * s, 2.0f * s, MENU_BRIGHT);
  // The field number travels in b, the argument by which menu_action_eq tells FocusField actions
  // apart.
  menu.click_rects.push_back(ClickRect{bx, y, bw, h, MenuAction{menu_action::FocusField, 0, field}});
}

void draw_language_entry(const UiFont& font, float s, std::string_view code, std::string_view name, ScreenRect rect,
                         Color colour) {
  draw_language_flag(code, std::floor(rect.x + 9.0f * s), std::floor(rect.y + (rect.h - 18.0f * s) / 2.0f), 2.0f * s);
  const float tx = rect.x + 45.0f * s;
  // Leaves 24s free on the right, where the arrows of the button and of the list are drawn. At
  // least one character of the name is kept.
  const auto room = sat_cast<std::int64_t>(std::floor((rect.x + rect.w - 24.0f * s - tx) / (12.0f * s)));
  const auto shown = static_cast<std::size_t>(std::max<std::int64_t>(1, room));
  draw_text(font, utf8_prefix(name, shown), tx, rect.y + (rect.h - 16.0f * s) / 2.0f, 2.0f * s, colour);
}

void draw_language_button(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x, float y, float w) {
  const float s = screen.s, h = 32.0f * s;
  // More than one such button may exist, so only the one at the list's anchor stays lit and turns
  // its arrow.
  const bool open_here = menu.language_open && same_rect(menu.language_anchor, x, y, w, h);
  const bool active = pointer_in(screen, x, y, w, h) || open_here;
  ui_fill({x, y, w, h}, active ? MENU_HOVER_FILL : MENU_BUTTON_FILL);
  ui_outline({x, y, w, h}, OUTLINE, active ? MENU_GOLD : MENU_BRONZE);
  // The code itself stands in when the language is not in the list.
  std::string name = menu.language_code;
  for (const LanguageEntry& e : language_list())
    if (e.code == menu.language_code) name = e.name;
  draw_language_entry(font, s, menu.language_code, name, {x, y, w, h}, active ? MENU_GOLD : MENU_PALE);
  draw_glyph(font, open_here ? U'\u25B2' : U'\u25BC', x + w - 18.0f * s, y + 8.0f * s, 2.0f * s,
             active ? MENU_GOLD : MENU_DIM);
  menu.click_rects.push_back(ClickRect{x, y, w, h, MenuAction{menu_action::LanguageList}});
}

void draw_language_list(MenuState& menu, const UiFont& font, const MenuScreen& screen) {
  const float s = screen.s, r = 32.0f * s;
  const ScreenRect anchor = menu.language_anchor;
  const std::vector<LanguageEntry> languages = language_list();
  const std::uint64_t n = languages.size();
  // Whole rows only, and none when the room is negative, which the conversion to unsigned could
  // not represent.
  const auto fit = [&](float room) { return static_cast<std::uint64_t>(std::max(0.0f, std::floor(room / r))); };
  const std::uint64_t below = fit(screen.h - anchor.y - anchor.h - 16.0f * s);
  const std::uint64_t above = fit(anchor.y - 16.0f * s);
  // Opens upwards only if fewer than six rows (or than all languages) fit below and more fit
  // above. At s = 1, height 720 and an anchor at 600 that is 32 high, 72 is left below, or 2 rows,
  // against 18 above: it opens upwards, and 12 languages all show.
  const bool upwards = below < std::min<std::uint64_t>(n, 6) && below < above;
  // At least one row is shown even where neither side has room.
  const std::uint64_t rows = std::max<std::uint64_t>(std::min(upwards ? above : below, n), 1);
  menu.language_rows = rows;
  // Limited again on each draw, since a resized window may show more rows than when the list was
  // scrolled.
  menu.language_scroll = std::min(menu.language_scroll, n > rows ? n - rows : 0);

  const float lw = std::max(anchor.w, 240.0f * s);
  // Keeps 6s free at the right edge; if the list is too wide for that, the left edge of the screen
  // wins.
  const float lx = std::max(0.0f, std::min(anchor.x, screen.w - lw - 6.0f * s));
  const float lh = static_cast<float>(rows) * r;
  const float ly = upwards ? anchor.y - lh : anchor.y + anchor.h;
  ui_fill({lx, ly, lw, lh}, {0.06f, 0.04f, 0.05f, 1.0f});
  for (std::uint64_t i = 0; i < rows && menu.language_scroll + i < n; ++i) {
    const LanguageEntry& e = languages[menu.language_scroll + i];
    const ScreenRect row{lx, ly + static_cast<float>(i) * r, lw, r};
    const bool hovered = pointer_in(screen, row.x, row.y, row.w, row.h);
    const bool current = e.code == menu.language_code;
    if (hovered) ui_fill(row, MENU_HOVER_FILL);
    else if (current) ui_fill(row, {0.2f, 0.13f, 0.08f, 1.0f});
    draw_language_entry(font, s, e.code, e.name, row, hovered || current ? MENU_GOLD : MENU_PALE);
    menu.language_rects.push_back(LanguageEntryRect{row.x, row.y, row.w, row.h, e.code});
  }
  // The arrows only mark that more entries lie beyond that end; they get no rectangle of their
  // own.
  if (menu.language_scroll > 0)
    draw_glyph(font, U'\u25B2', std::floor(lx + lw - 18.0f * s), std::floor(ly + 8.0f * s), 2.0f * s, MENU_DIM);
  if (menu.language_scroll + rows < n)
    draw_glyph(font, U'\u25BC', std::floor(lx + lw - 18.0f * s), std::floor(ly + lh - 24.0f * s), 2.0f * s, MENU_DIM);
  // Drawn last, so the row fills do not paint over the frame.
  ui_outline({lx, ly, lw, lh}, OUTLINE, MENU_GOLD);
}

}  // namespace vt
