/*
 * Draws the editor's widgets and turns one frame's pointer, wheel and keys into edits, clicks and
 * choices. `ui_begin_frame` must run first: it takes the input snapshot and settles a click on an
 * open list before any widget is called. Each widget then draws itself and may use up the click or
 * the wheel, so the order of calls decides who gets them. A dropdown opens its list through
 * `ui_open_list`; the entry picked in a later frame comes back from `widget_dropdown` through the
 * `chosen` fields. `ui_draw_popup` belongs after the widgets, or they would paint over the list.
 * Sizes are in units of the UI scale: a character cell is 12 wide, a line of text 16 high and a
 * list row 24.
 */
#include "editor/widgets.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "editor/palette.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr Color BUTTON_FILL{0.13f, 0.09f, 0.08f, 1.0f};
constexpr Color SELECTED_FILL{0.22f, 0.15f, 0.09f, 1.0f};
constexpr Color POPUP_FILL{0.05f, 0.035f, 0.04f, 1.0f};

float scale() { return static_cast<float>(ui_scale()); }

std::vector<char32_t> chars_of(std::string_view text) {
  std::vector<char32_t> out;
  // The loop has no step of its own: `utf8_next` moves `pos` past the character it returns.
  for (std::size_t pos = 0; pos < text.size();) out.push_back(utf8_next(text, pos));
  return out;
}

std::string text_of(const std::vector<char32_t>& chars) {
  std::string out;
  for (char32_t c : chars) utf8_append(out, c);
  return out;
}

// Draws at most n characters of `text` from character `first`, glyph scale 2s.
void draw_chars(const UiFont& font, std::string_view text, std::size_t first, std::size_t n, float x, float y,
                Color colour) {
  const std::vector<char32_t> chars = chars_of(text);
  const float s = scale();
  // Cells are counted from `first`, so text scrolled sideways still starts at `x`. A space draws
  // nothing but keeps its cell.
  for (std::size_t k = first; k < chars.size() && k < first + n; ++k)
    if (chars[k] != U' ') draw_glyph(font, chars[k], x + 12.0f * s * static_cast<float>(k - first), y, 2.0f * s, colour);
}

// Centres a 16-unit line in the box and rounds down to a whole pixel: in a box 24 high at scale 1
// the text starts 4 below the top.
float text_y(ScreenRect r) { return std::floor(r.y + (r.h - 16.0f * scale()) * 0.5f); }

bool pressed(const UiState& ui, Key k) { return ui.keys[static_cast<std::size_t>(k)]; }

// The first caller whose rectangle holds the pointer gets the click. Where two widgets overlap,
// that is the one called earlier, although the later one is drawn on top.
bool take_click(UiState& ui, ScreenRect r) {
  if (!ui.clicked || !in_rect(r, ui.pointer)) return false;
  ui.clicked = false;
  return true;
}

}  // namespace

void ui_begin_frame(UiState& ui, const Input& in, UiPoint pointer, UiSize screen) {
  ui.pointer = pointer;
  ui.screen = screen;
  ui.time = in.time;
  ui.clicked = mouse_pressed(in, MouseButton::Left);
  ui.released = mouse_released(in, MouseButton::Left);
  ui.held = mouse_down(in, MouseButton::Left);
  ui.right_clicked = mouse_pressed(in, MouseButton::Right);
  ui.pan_held = mouse_down(in, MouseButton::Right) || mouse_down(in, MouseButton::Middle);
  ui.wheel = in.wheel_y;
  ui.ctrl = key_down(in, Key::LeftControl) || key_down(in, Key::RightControl) || key_down(in, Key::LeftSuper);
  ui.shift = key_down(in, Key::LeftShift) || key_down(in, Key::RightShift);
  ui.keys = in.keys_pressed;
  ui.typed.clear();
  // Control codes (below 32, and 127 to 159) are dropped here, so a line break or a deletion
  // reaches the text only through the key tests in `widget_edit_text`.
  for (char32_t c : chars_of(in.text))
    if (c >= 32 && !(c >= 127 && c <= 159)) ui.typed.push_back(c);
  // A choice lives for one frame: a dropdown not called in that frame misses it.
  ui.chosen = false;
  ui.hint.reset();
  // Recorded before a click can clear the focus below, so it tells whether a field was being
  // edited when the frame began.
  ui.had_focus = ui.focus.has_value();
  if (!ui.popup_items) {
    // Any click drops the focus; a text field under the pointer takes it back later in the same
    // frame. With a list open this is skipped, so a click on the list leaves the focus alone.
    if (ui.clicked) ui.focus.reset();
    return;
  }
  const auto entries = static_cast<std::uint64_t>(ui.popup_items->size());
  if (ui.wheel != 0.0f && in_rect(ui.popup_rect, ui.pointer)) {
    // The furthest scroll that still fills the window: 20 entries in 8 rows give 12. A list that
    // fits gives 0, which also avoids wrapping below zero.
    const std::uint64_t top = entries > ui.popup_rows ? entries - ui.popup_rows : 0;
    if (ui.wheel > 0.0f) ui.popup_scroll = ui.popup_scroll > 0 ? ui.popup_scroll - 1 : 0;
    else ui.popup_scroll = std::min(ui.popup_scroll + 1, top);
    // Used up here, so nothing beneath the list scrolls or steps as well.
    ui.wheel = 0.0f;
  }
  if (ui.clicked) {
    if (in_rect(ui.popup_rect, ui.pointer)) {
      // At scale 1 a pointer 50 below the top of the list is on row 2; with a scroll of 3 that is
      // entry 5.
      const float row = std::floor((ui.pointer.y - ui.popup_rect.y) / (24.0f * scale()));
      const std::uint64_t index = static_cast<std::uint64_t>(std::max(row, 0.0f)) + ui.popup_scroll;
      // The rectangle's lower edge counts as inside, so a click exactly on it gives one row too
      // many: for 3 entries shown in full the index is 3, and nothing is chosen.
      if (index < entries) {
        ui.chosen = true;
        ui.chosen_id = ui.popup_owner;
        ui.chosen_index = index;
      }
    }
    // A click closes the list wherever it lands, and outside the list it does nothing else: it is
    // cleared so that no widget underneath reacts to it.
    ui.popup_items.reset();
    ui.clicked = false;
  }
}

void ui_draw_popup(const UiState& ui, const UiFont& font) {
  if (!ui.popup_items) return;
  const float s = scale();
  const ScreenRect r = ui.popup_rect;
  ui_fill(r, POPUP_FILL);
  const auto& items = *ui.popup_items;
  // Stops at the end of the window or of the list, whichever comes first.
  for (std::uint64_t k = ui.popup_scroll; k < items.size() && k < ui.popup_scroll + ui.popup_rows; ++k) {
    const ScreenRect row{r.x, r.y + static_cast<float>(k - ui.popup_scroll) * 24.0f * s, r.w, 24.0f * s};
    const bool hover = ui.pointer.x >= r.x && ui.pointer.x <= r.x + r.w && ui.pointer.y >= row.y &&
                       ui.pointer.y <= row.y + row.h;
    if (hover) ui_fill(row, ED_HOVER_FILL);
    // The entry is drawn uncut because `ui_open_list` made the list wide enough for its longest
    // entry.
    draw_chars(font, items[k], 0, utf8_length(items[k]), r.x + 6.0f * s, std::floor(row.y + 4.0f * s),
               hover ? ED_HEADING : ED_TEXT);
  }
}

void draw_row_label(const UiFont& font, const std::string& text, float x, float y, float room, Color colour) {
  const float s = scale();
  // Measured in characters, not bytes: 10 characters at scale 1 need 120, so a room of 120 keeps
  // normal text and 119 drops to small.
  const bool fits = static_cast<float>(utf8_length(text)) * 12.0f * s <= room;
  draw_text(font, text, x, y + (fits ? 4.0f : 8.0f) * s, (fits ? 2.0f : 1.0f) * s, colour);
}

// Works on decoded characters, so the caret and `max_chars` never split a multi-byte character. It
// does not look at the focus itself; the caller must call it only for the text being edited. Typed
// characters go in first, then Backspace, Delete and the caret keys are applied.
bool widget_edit_text(UiState& ui, std::string& text, std::size_t max_chars, bool multiline) {
  std::vector<char32_t> chars = chars_of(text);
  // The text may have become shorter since the last frame, and a caret beyond its end would make
  // the insert and erase below invalid. Multi-line text has no movable caret: it is edited at its
  // end.
  ui.caret = multiline ? chars.size() : std::min<std::uint64_t>(ui.caret, chars.size());
  bool changed = false;
  for (char32_t c : ui.typed) {
    // Text already over the limit is not cut; it just takes no more characters.
    if (chars.size() >= max_chars) break;
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(ui.caret), c);
    ++ui.caret;
    changed = true;
  }
  if (pressed(ui, Key::Backspace) && ui.caret > 0) {
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(ui.caret - 1));
    --ui.caret;
    changed = true;
  }
  if (pressed(ui, Key::Delete) && ui.caret < chars.size()) {
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(ui.caret));
    changed = true;
  }
  const bool enter = pressed(ui, Key::Enter) || pressed(ui, Key::KpEnter);
  if (!multiline) {
    if (pressed(ui, Key::Left) && ui.caret > 0) --ui.caret;
    if (pressed(ui, Key::Right) && ui.caret < chars.size()) ++ui.caret;
    if (pressed(ui, Key::Home)) ui.caret = 0;
    if (pressed(ui, Key::End)) ui.caret = chars.size();
    // Enter finishes a single-line field, while in multi-line text it adds a line break, which
    // counts towards the limit.
    if (enter) ui.focus.reset();
  } else if (enter && chars.size() < max_chars) {
    chars.push_back(U'\n');
    ui.caret = chars.size();
    changed = true;
  }
  // Leaves the field but keeps what was typed: nothing is rolled back.
  if (pressed(ui, Key::Escape)) ui.focus.reset();
  if (changed) text = text_of(chars);
  return changed;
}

bool widget_text_field(UiState& ui, const UiFont& font, std::uint64_t id, ScreenRect rect, std::string& text,
                       std::size_t max_chars) {
  const float s = scale();
  const bool inside = in_rect(rect, ui.pointer);
  ui_fill(rect, ED_FIELD_FILL);
  ui_outline(rect, 2.0f, ui.focus == id ? ED_HEADING : inside ? ED_OUTLINE : ED_IDLE_OUTLINE);
  // The click is handled before the editing, so characters typed in the same frame already go into
  // this field, at its end.
  if (take_click(ui, rect)) {
    ui.focus = id;
    ui.caret = utf8_length(text);
  }
  const bool changed = ui.focus == id && widget_edit_text(ui, text, max_chars, false);
  // Asked again because Enter or Escape may just have dropped the focus; the caret must then not
  // be drawn.
  const bool focused = ui.focus == id;
  // Whole cells between the two 6-unit margins: a box 132 wide at scale 1 shows 10. At least 1, so
  // that `n - 1` below cannot wrap.
  const auto n = static_cast<std::size_t>(std::max(std::floor((rect.w - 12.0f * s) / (12.0f * s)), 1.0f));
  // Scrolls just far enough to keep the caret in the last cell: with 10 cells and the caret at 15
  // the text starts at character 6. Without focus it shows from the beginning.
  const std::size_t first = focused && ui.caret > n - 1 ? static_cast<std::size_t>(ui.caret) - (n - 1) : 0;
  const float y = text_y(rect);
  draw_chars(font, text, first, n, rect.x + 6.0f * s, y, ED_TEXT);
  // The caret is on for half a second and off for the next half.
  if (focused && static_cast<std::int64_t>(std::floor(ui.time * 2.0)) % 2 == 0) {
    const std::size_t at = std::min<std::size_t>(utf8_length(text), static_cast<std::size_t>(ui.caret));
    ui_fill({rect.x + 6.0f * s + 12.0f * s * static_cast<float>(at - std::min(at, first)), y, std::max(2.0f * s, 2.0f),
             16.0f * s},
            ED_HEADING);
  }
  return changed;
}

bool widget_list_row(UiState& ui, const UiFont& font, ScreenRect rect, const std::string& label, bool selected,
                     Color text_colour) {
  const float s = scale();
  const bool hovered = in_rect(rect, ui.pointer);
  const bool open = ui.popup_items.has_value();
  // Hover lighting is held back while a list is open, since the next click belongs to the list.
  if (hovered && !open) ui_fill(rect, ED_HOVER_FILL);
  else if (selected) ui_fill(rect, SELECTED_FILL);
  // One cell fewer than the width holds, which leaves room for the margins: 240 at scale 1 gives
  // 19 characters.
  const auto n = static_cast<std::size_t>(std::max(std::floor(rect.w / (12.0f * s)) - 1.0f, 1.0f));
  draw_chars(font, label, 0, n, rect.x + 6.0f * s, text_y(rect), selected ? ED_HEADING : text_colour);
  return take_click(ui, rect);
}

bool widget_checkbox(UiState& ui, const UiFont& font, float x, float y, const std::string& label, bool& value) {
  const float s = scale();
  // The label is part of the clickable area: three characters at scale 1 make it 72 by 24.
  const ScreenRect hit{x, y, 36.0f * s + 12.0f * s * static_cast<float>(utf8_length(label)), 24.0f * s};
  const bool hovered = in_rect(hit, ui.pointer) && !ui.popup_items;
  const ScreenRect box{x, y + 1.6f * s, 19.2f * s, 20.8f * s};
  ui_fill(box, ED_FIELD_FILL);
  ui_outline(box, 2.0f, hovered ? ED_HEADING : ED_OUTLINE);
  if (value) draw_glyph(font, U'\u221A', std::floor(x + 3.6f * s), std::floor(y + 4.0f * s), 2.0f * s, ED_GOLD);
  draw_chars(font, label, 0, utf8_length(label), x + 26.4f * s, y + 4.0f * s, hovered ? ED_HEADING : ED_TEXT);
  if (!take_click(ui, hit)) return false;
  // Flipped after the drawing, so the tick changes on screen in the next frame.
  value = !value;
  return true;
}

std::int32_t widget_stepper(UiState& ui, const UiFont& font, ScreenRect rect, const std::string& value_text) {
  const float s = scale();
  ui_fill(rect, ED_FIELD_FILL);
  const bool minus = widget_button(ui, font, {rect.x, rect.y, 24.0f * s, rect.h}, "<", ED_OUTLINE);
  const bool plus = widget_button(ui, font, {rect.x + rect.w - 24.0f * s, rect.y, 24.0f * s, rect.h}, ">", ED_OUTLINE);
  // What is left between the two 24-unit buttons: a width of 120 at scale 1 holds 6 characters,
  // and a very narrow box none.
  const auto n = static_cast<std::size_t>(std::max(std::floor((rect.w - 48.0f * s) / (12.0f * s)), 0.0f));
  const std::size_t shown = std::min(n, utf8_length(value_text));
  draw_chars(font, value_text, 0, shown, std::floor(rect.x + (rect.w - static_cast<float>(shown) * 12.0f * s) * 0.5f),
             text_y(rect), ED_GOLD);
  std::int32_t step = plus ? 1 : minus ? -1 : 0;
  // The wheel works over the whole box, buttons included, and replaces a click made in the same
  // frame. Clearing it keeps widgets called later from using it too.
  if (in_rect(rect, ui.pointer) && ui.wheel != 0.0f && !ui.popup_items) {
    step = ui.wheel > 0.0f ? 1 : -1;
    ui.wheel = 0.0f;
  }
  return ui.shift ? step * 10 : step;
}

bool widget_button(UiState& ui, const UiFont& font, ScreenRect rect, const std::string& label, Color outline) {
  const float s = scale();
  const bool hovered = in_rect(rect, ui.pointer) && !ui.popup_items;
  ui_fill(rect, hovered ? ED_HOVER_FILL : BUTTON_FILL);
  ui_outline(rect, 2.0f, hovered ? ED_HEADING : outline);
  const auto n = static_cast<std::size_t>(std::max(std::floor(rect.w / (12.0f * s)) - 1.0f, 1.0f));
  // Centring uses the characters really drawn, so a label that is cut stays inside the box.
  const std::size_t shown = std::min(n, utf8_length(label));
  draw_chars(font, label, 0, shown, std::floor(rect.x + (rect.w - static_cast<float>(shown) * 12.0f * s) * 0.5f),
             text_y(rect), hovered ? ED_HEADING : ED_TEXT);
  log_button({rect, label, false, hovered, false});
  return take_click(ui, rect);
}

void ui_open_list(UiState& ui, std::uint64_t id, ScreenRect rect, const std::string& current,
                  const std::vector<std::string>& entries) {
  if (entries.empty()) return;
  const float s = scale();
  std::size_t widest = 0;
  for (const std::string& e : entries) widest = std::max(widest, utf8_length(e));
  const float list_w = std::max(rect.w, 24.0f * s + static_cast<float>(widest) * 12.0f * s);
  const float row = 24.0f * s;
  const auto vh = static_cast<float>(ui.screen.h), vw = static_cast<float>(ui.screen.w);
  // Whole rows that fit between the box and the screen edge, keeping 16 units free.
  const float below = std::floor(std::max((vh - rect.y - rect.h - 16.0f * s) / row, 0.0f));
  const float above = std::floor(std::max((rect.y - 16.0f * s) / row, 0.0f));
  const auto count = static_cast<float>(entries.size());
  // Opens upwards only when fewer than 8 rows (or the whole list, if shorter) fit below and more
  // fit above. On a screen 1080 high at scale 1, a box at 900 with height 24 has 5 rows below and
  // 36 above, so a list of 20 goes up, cut to 16 rows.
  const bool up = below < std::min(count, 8.0f) && below < above;
  const auto rows = static_cast<std::uint64_t>(std::clamp(std::min(up ? above : below, count), 1.0f, 16.0f));
  const float list_h = static_cast<float>(rows) * row;
  // Moved left to stay on screen; the limit of 0 comes last, so a list wider than the screen keeps
  // its beginning visible.
  const float list_x = std::max(std::min(rect.x, vw - list_w), 0.0f);
  std::uint64_t current_index = 0;
  // When `current` is not among the entries the index stays 0 and the list opens at its top.
  if (const auto it = std::ranges::find(entries, current); it != entries.end())
    current_index = static_cast<std::uint64_t>(it - entries.begin());
  const std::uint64_t top = entries.size() - std::min<std::uint64_t>(rows, entries.size());
  // Puts the current entry near the middle: entry 15 of 20 in 8 rows gives a scroll of 11. The
  // comparison avoids wrapping below zero, and `top` keeps the last rows filled.
  ui.popup_scroll = std::min(current_index > rows / 2 ? current_index - rows / 2 : 0, top);
  // The state keeps its own copy, so the caller's vector need not outlive this call. An open list
  // is simply replaced.
  ui.popup_items = entries;
  ui.popup_owner = id;
  ui.popup_rect = {list_x, up ? rect.y - list_h : rect.y + rect.h, list_w, list_h};
  ui.popup_rows = rows;
}

std::pair<bool, std::uint64_t> widget_dropdown(UiState& ui, const UiFont& font, std::uint64_t id, ScreenRect rect,
                                               const std::string& current, const std::vector<std::string>& entries) {
  // Passes the list on as a function, so the vector is copied only when the list opens.
  return widget_dropdown(ui, font, id, rect, current, [&] { return entries; });
}

std::pair<bool, std::uint64_t> widget_dropdown(UiState& ui, const UiFont& font, std::uint64_t id, ScreenRect rect,
                                               const std::string& current,
                                               const std::function<std::vector<std::string>()>& entries) {
  const float s = scale();
  const bool open = ui.popup_items.has_value();
  // While a list is open only its owner stays lit, wherever the pointer is.
  const bool lit = (!open && in_rect(rect, ui.pointer)) || (open && ui.popup_owner == id);
  ui_fill(rect, lit ? ED_HOVER_FILL : ED_FIELD_FILL);
  ui_outline(rect, 2.0f, lit ? ED_HEADING : ED_OUTLINE);
  // Three cells fewer than the width holds, to keep the text clear of the arrow.
  const auto n = static_cast<std::size_t>(std::max(std::floor(rect.w / (12.0f * s)) - 3.0f, 1.0f));
  draw_chars(font, current, 0, n, rect.x + 6.0f * s, text_y(rect), lit ? ED_HEADING : ED_TEXT);
  draw_glyph(font, U'\u25BC', std::floor(rect.x + rect.w - 18.0f * s), text_y(rect), 2.0f * s, ED_GREY);
  if (take_click(ui, rect)) ui_open_list(ui, id, rect, current, entries());
  // The index means something only when the first value is true; otherwise it may be left from an
  // earlier choice.
  return {ui.chosen && ui.chosen_id == id, ui.chosen_index};
}

}  // namespace vt
