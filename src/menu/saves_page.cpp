/*
 * Draws the list of saved games in its two modes, loading and saving, and formats the played time.
 * All positions come from one geometry computation, which the layout query shares, so paging done
 * elsewhere agrees with what is drawn. Drawing writes back to the menu state: the number of
 * visible rows, the corrected scroll position and a click rectangle for each control. The scroll
 * position is corrected before any row is drawn, and each row's buttons carry the entry's index in
 * the whole list.
 */
#include "menu/saves_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "platform/os.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

constexpr Color ROW_HIGHLIGHT{0.2f, 0.13f, 0.07f, 1.0f};
constexpr Color DELETE_RED{0.6f, 0.2f, 0.15f, 1.0f};

float chars(std::size_t n) { return static_cast<float>(n); }

// Only the lowest bit decides, so other bits in the mode make no difference here.
bool save_mode(std::uint8_t mode) { return (mode & 1u) != 0; }

// Where everything of the page lies on this screen; every value follows from the
// screen, the mode and the number of entries.
struct Geometry {
  float s = 1.0f;
  std::int32_t cols = 0, rows = 0;
  float x = 0.0f, y = 0.0f;
  float left = 0.0f, inner_w = 0.0f;  // the list area's left edge and width
  float name_row = 0.0f;              // top of the name row (save mode)
  float top = 0.0f, bottom = 0.0f;    // the rows' top (below the name row) and the list's bottom
  // Never 0, even when the list area is shorter than one row.
  std::uint64_t visible = 1;
  float button_w = 0.0f;  // each row's two buttons
  float row_w = 0.0f;
  // Characters at scale 2s that fit beside the two buttons, at least 4.
  std::size_t line_chars = 4;
  bool scroll_column = false;
};

std::string_view first_button_key(std::uint8_t mode) { return save_mode(mode) ? "saves.overwrite" : "saves.load"; }

// Example at s = 1 on 1280 x 720: 72 columns and 36 rows put the frame at x = 204, y = 64. The
// list then runs from 96 to 560 when loading, or from 144 when saving, which gives 464 / 72 = 6 or
// 416 / 72 = 5 visible rows.
Geometry geometry(const MenuScreen& screen, std::uint8_t mode, std::size_t entries) {
  Geometry g;
  const float s = screen.s, cw = 12.0f * s, ch = 16.0f * s;
  g.s = s;
  // The upper limits keep the frame from growing on large screens; the lower ones keep the sizes
  // positive on tiny ones, and 5 columns leave at least one for the list area after the margin of
  // 4.
  g.rows = std::max(std::min(sat_cast<std::int32_t>(std::trunc(screen.h / ch)) - 2, 36), 1);
  g.cols = std::max(std::min(sat_cast<std::int32_t>(std::trunc(screen.w / cw)) - 2, 72), 5);
  g.x = std::max(0.0f, std::floor((screen.w - cw * static_cast<float>(g.cols)) / 2.0f / cw) * cw);
  g.y = std::max(0.0f, std::floor((screen.h - ch * static_cast<float>(g.rows)) / 2.0f / ch) * ch);
  g.left = g.x + 24.0f * s;
  g.inner_w = cw * static_cast<float>(g.cols - 4);
  g.name_row = g.y + 32.0f * s;
  g.top = g.name_row + (save_mode(mode) ? 48.0f * s : 0.0f);
  g.bottom = g.y + ch * static_cast<float>(g.rows - 5);
  const float pitch = 72.0f * s;
  g.visible = std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::floor((g.bottom - g.top) / pitch)));
  // All labels a row button can show are measured, so a button keeps its width when it switches to
  // the question. A longest label of 9 characters gives 36s + 108s = 144s.
  const std::size_t widest = std::max({utf8_length(tr(first_button_key(mode))), utf8_length(tr("saves.delete")),
                                       utf8_length(tr("saves.sure"))});
  g.button_w = 36.0f * s + cw * chars(widest);
  // Depends on visible, and row_w and line_chars depend on it in turn, so this order must stay.
  g.scroll_column = g.visible < entries;
  g.row_w = g.inner_w - (g.scroll_column ? 36.0f * s : 0.0f) - 6.0f * s;
  // With inner_w = 816, s = 1 and 144 wide buttons: a scroll column leaves row_w = 774 and (774 -
  // 288 - 36) / 12 = 37 characters; without it row_w is 810 and 40 fit.
  const auto m = sat_cast<std::int64_t>(std::trunc((g.row_w - 2.0f * g.button_w - 36.0f * s) / cw));
  g.line_chars = static_cast<std::size_t>(std::max<std::int64_t>(4, m));
  return g;
}

// Both the action and the entry must match, so asking to delete entry 3 arms neither its other
// button nor the delete button of entry 4.
bool armed(const MenuState& menu, std::uint32_t id, std::uint64_t entry) {
  return menu.pending_confirm && menu.pending_confirm->id == id && menu.pending_confirm->b == entry;
}

// The name field with its caret, and "Save as new" beside it.
void draw_name_row(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Geometry& g, bool pending) {
  const float s = g.s, cw = 12.0f * s, t = g.name_row;
  const std::string label = tr("saves.name");
  draw_text(font, label, g.left, t + 8.0f * s, 2.0f * s, MENU_PALE);
  const std::string save_as_new = tr("saves.new");
  const float fx = g.left + cw * chars(utf8_length(label)) + cw;
  const float bw = cw * chars(utf8_length(save_as_new)) + 48.0f * s;
  // The field takes what the label and the button leave, but at least 96s, which is room for five
  // characters and the caret.
  const float fw = std::max(g.inner_w - (fx - g.left) - bw - cw, 96.0f * s);
  ui_fill({fx, t, fw, 32.0f * s}, MENU_FIELD_FILL);
  ui_outline({fx, t, fw, 32.0f * s}, 2.0f, MENU_GOLD);
  menu.click_rects.push_back(ClickRect{fx, t, fw, 32.0f * s, MenuAction{menu_action::RenameSave}});

  // The end of the name stays in view: its last c - 1 characters, then the caret.
  const auto c = static_cast<std::size_t>(std::max<std::int64_t>(1, sat_cast<std::int64_t>(std::trunc((fw - 24.0f * s) / cw))));
  const std::string& name = menu.save_name;
  const std::size_t n = utf8_length(name);
  // The skipped part is counted in characters and then turned into bytes, so the cut never splits
  // a UTF-8 sequence. With 30 characters and c = 23, the first 8 are skipped and 22 remain.
  std::string shown(std::string_view(name).substr(utf8_prefix(name, n > c - 1 ? n - (c - 1) : 0).size()));
  // The caret blinks once a second: at 1.2 s the floor is 2 and it shows, at 1.7 s it is 3 and a
  // blank takes its cell.
  shown += sat_cast<std::int64_t>(std::floor(2.0 * screen.time)) % 2 == 0 ? "_" : " ";
  draw_text(font, shown, fx + cw, t + 8.0f * s, 2.0f * s, MENU_BRIGHT);

  const float bx = fx + fw + cw;
  // A pending operation only takes away the highlight; the click rectangle below is recorded all
  // the same.
  text_button(font, s, {bx, t, bw, 32.0f * s}, save_as_new, pointer_in(screen, bx, t, bw, 32.0f * s) && !pending,
              MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{bx, t, bw, 32.0f * s, MenuAction{menu_action::SaveNamed}});
}

// One entry: its name, the meta line and the two buttons (each shows "Sure?" while armed).
void draw_entry(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Geometry& g, std::uint8_t mode,
                const CloudSave& save, std::uint64_t k, float r) {
  const float s = g.s;
  // Drawn first, because the name, the meta line and the buttons go on top of it.
  if (pointer_in(screen, g.left, r, g.row_w, 64.0f * s)) ui_fill({g.left, r, g.row_w, 64.0f * s}, ROW_HIGHLIGHT);
  draw_text(font, utf8_prefix(save.name, g.line_chars), g.left + 12.0f * s, std::floor(r + 4.0f * s), 2.0f * s,
            MENU_BRIGHT);
  const std::string map = std::to_string(save.map_w) + "x" + std::to_string(save.map_h);
  // Waves are shown counting from 1; the largest value is left as it is, since adding 1 would wrap
  // it to 0.
  const std::uint64_t wave = save.wave == UINT64_MAX ? save.wave : save.wave + 1;
  const std::string meta =
      tr_args("saves.meta", {std::to_string(wave), map, played_text(save.played), os::utc_minute_text(save.date)});
  // A meta line too long for the row's m cells keeps its end (the time played) in
  // view: at half size, where 2m characters fit, on up to two lines; only what goes
  // past those is cut.
  if (utf8_length(meta) <= g.line_chars) {
    draw_text(font, meta, g.left + 12.0f * s, std::floor(r + 32.0f * s), 2.0f * s, MENU_DIM);
  } else {
    const std::vector<std::string> lines = kept_wrap(meta, 2 * g.line_chars);
    // Two lines sit at 28s and 40s below the row's top; a single one sits between them at 36s.
    const bool two = lines.size() > 1;
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i)
      draw_text(font, lines[i], g.left + 12.0f * s, std::floor(r + (two ? 28.0f + 12.0f * chars(i) : 36.0f) * s), s,
                MENU_DIM);
  }

  const std::string sure = tr("saves.sure");
  struct Button {
    std::uint32_t id;
    float x;
    std::string label;
    Color outline;
  };
  // The delete button ends flush with the row, and the first button stands 12s to its left.
  const Button buttons[] = {
      {menu_action::SaveEntry, g.left + g.row_w - 2.0f * g.button_w - 12.0f * s, tr(first_button_key(mode)), MENU_BRONZE},
      {menu_action::DeleteSave, g.left + g.row_w - g.button_w, tr("saves.delete"), DELETE_RED},
  };
  const float by = r + 16.0f * s, bh = 32.0f * s;
  for (const Button& b : buttons) {
    const bool is_armed = armed(menu, b.id, k);
    text_button(font, s, {b.x, by, g.button_w, bh}, is_armed ? sure : b.label,
                is_armed || pointer_in(screen, b.x, by, g.button_w, bh), b.outline);
    // k is the index in the whole list, not the row on screen, so a click still means the right
    // entry after scrolling; armed compares the same number.
    menu.click_rects.push_back(ClickRect{b.x, by, g.button_w, bh, MenuAction{b.id, 0, k}});
  }
}

void draw_scroll_column(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Geometry& g,
                        std::uint64_t offset, std::size_t n) {
  // The rows end 42s before the list area's right edge and this column starts 30s before it, which
  // leaves a gap of 12s.
  const float s = g.s, x = g.left + g.inner_w - 30.0f * s, w = 30.0f * s, h = 32.0f * s;
  const float down_y = g.bottom - 40.0f * s;
  text_button(font, s, {x, g.top, w, h}, "\u25B2", pointer_in(screen, x, g.top, w, h), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{x, g.top, w, h, MenuAction{menu_action::ScrollList, -1}});
  text_button(font, s, {x, down_y, w, h}, "\u25BC", pointer_in(screen, x, down_y, w, h), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{x, down_y, w, h, MenuAction{menu_action::ScrollList, 1}});
  // Shown counting from 1: offset 2 with 6 visible rows of 9 entries reads "3-8/9". The minimum
  // keeps the second number from passing the total.
  const std::string position = std::to_string(offset + 1) + "-" +
                               std::to_string(std::min<std::uint64_t>(n, offset + g.visible)) + "/" + std::to_string(n);
  // The text is digits and ASCII signs only, so its byte count is its character count; 3s is half
  // a glyph at scale s.
  draw_text(font, position, x + 15.0f * s - 3.0f * s * chars(position.size()), (g.top + g.bottom) / 2.0f - 8.0f * s, s,
            MENU_DIM);
}

}  // namespace

// Minutes and seconds below one hour, hours in front from there on: 75 gives "1:15" and 3725 gives
// "1:02:05". NaN and negative times count as 0, and fractions of a second are dropped.
std::string played_text(double seconds) {
  const std::uint64_t p = std::isnan(seconds) || seconds < 0.0 ? 0 : sat_cast<std::uint64_t>(seconds);
  char text[48];
  if (p < 3600)
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(p / 60),
                  static_cast<unsigned long long>(p % 60));
  else
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(p / 3600),
                  static_cast<unsigned long long>(p / 60 % 60), static_cast<unsigned long long>(p % 60));
  return text;
}

// Goes through the same computation as the drawing, so the two cannot disagree for the same
// screen, mode and number of entries.
SavesLayout saves_layout(const MenuScreen& screen, std::uint8_t mode, std::size_t entries) {
  const Geometry g = geometry(screen, mode, entries);
  return {g.visible, g.line_chars, g.scroll_column};
}

void draw_saves_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const SavesView& view,
                     std::uint8_t mode) {
  const std::size_t n = view.saves.size();
  const Geometry g = geometry(screen, mode, n);
  const float s = g.s;
  draw_titled_frame(font, g.x, g.y, g.cols, g.rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL,
                    tr(save_mode(mode) ? "menu.save" : "menu.load"), MENU_GOLD);
  if (save_mode(mode)) draw_name_row(menu, font, screen, g, view.pending);

  menu.list_rows = g.visible;
  // Pulls the position back when the list has shrunk or the screen has grown: 9 entries with 6
  // visible allow at most 3, and a list that fits is forced to 0. The test before the subtraction
  // keeps the unsigned difference from wrapping.
  menu.list_scroll = std::min<std::uint64_t>(menu.list_scroll, n > g.visible ? n - g.visible : 0);
  const std::uint64_t offset = menu.list_scroll;
  // An empty list means "no saves" only once the listing has arrived; until then the loading text
  // stands here.
  if (n == 0) {
    draw_text(font, tr(view.listed ? "saves.empty" : "saves.loading"), g.left + 12.0f * s, g.top + 16.0f * s, 2.0f * s,
              MENU_DIM);
  }
  // k runs over list indices while the position uses k - offset, so the first visible entry lies
  // at g.top whatever the scroll position.
  for (std::uint64_t k = offset; k < std::min<std::uint64_t>(n, offset + g.visible); ++k)
    draw_entry(menu, font, screen, g, mode, view.saves[k], k, g.top + static_cast<float>(k - offset) * 72.0f * s);
  if (g.scroll_column) draw_scroll_column(menu, font, screen, g, offset, n);

  // The small waiting note fits into the one text row between the list's bottom and the buttons,
  // aligned to the right edge.
  if (view.pending) {
    const std::string wait = tr("saves.wait");
    draw_text(font, wait, g.left + g.inner_w - 6.0f * s * chars(utf8_length(wait)), g.bottom + 4.0f * s, s, MENU_DIM);
  }

  // The buttons start at row rows - 4, one text row of 16s below the list's bottom at rows - 5.
  const float yb = g.y + 16.0f * s * static_cast<float>(g.rows - 4), h = 32.0f * s;
  const std::string back = tr("menu.back");
  const float back_w = 72.0f * s + 12.0f * s * chars(utf8_length(back));
  text_button(font, s, {g.left, yb, back_w, h}, back, pointer_in(screen, g.left, yb, back_w, h), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{g.left, yb, back_w, h, MenuAction{menu_action::Back}});
  const std::string file = tr(save_mode(mode) ? "saves.file_save" : "saves.file_load");
  const float file_w = 48.0f * s + 12.0f * s * chars(utf8_length(file));
  // Placed from the right edge by its own width, so a longer translation grows to the left,
  // towards the back button.
  const float file_x = g.left + g.inner_w - file_w;
  text_button(font, s, {file_x, yb, file_w, h}, file, pointer_in(screen, file_x, yb, file_w, h), MENU_BRONZE);
  menu.click_rects.push_back(
      ClickRect{file_x, yb, file_w, h, MenuAction{save_mode(mode) ? menu_action::SaveFile : menu_action::LoadFile}});
}

}  // namespace vt
