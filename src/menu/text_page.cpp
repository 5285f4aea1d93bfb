/*
 * Draws a framed page of wrapped text with a single button beneath it. Each call sizes the frame
 * to the screen, fetches the wrapped lines, clamps the scroll position to them and draws the ones
 * in view.
 */
#include "menu/text_page.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "ui/kept_lines.h"

namespace vt {

std::vector<std::string> text_page_lines(std::string_view body, std::size_t width) { return wrap_pieces(body, width); }

void draw_text_page(MenuState& menu, const UiFont& font, const MenuScreen& screen) {
  const float s = screen.s, cw = 12.0f * s, ch = 16.0f * s;
  const std::int32_t cols = std::min(sat_cast<std::int32_t>(std::floor(screen.w / cw)) - 2, 64);
  const std::int32_t rows = std::min(sat_cast<std::int32_t>(std::floor(screen.h / ch)) - 2, 28);
  const float x0 = std::max(0.0f, std::floor((screen.w - cw * static_cast<float>(cols)) / 2.0f / cw) * cw);
  const float y0 = std::max(0.0f, std::floor((screen.h - ch * static_cast<float>(rows)) / 2.0f / ch) * ch);
  draw_titled_frame(font, x0, y0, cols, rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, menu.text_title, MENU_GOLD);

  // A document's story may be megabytes: wrapped once while it and the width stay.
  thread_local KeptLines kept;
  // Three cells of margin on each side: 64 columns give 58 characters. The lower bound of 1 keeps
  // a negative count from becoming a huge unsigned width.
  const auto width = static_cast<std::size_t>(std::max<std::int32_t>(cols - 6, 1));
  const std::vector<std::string>& lines =
      kept.get({menu.text_body}, width, [&] { return text_page_lines(menu.text_body, width); });
  // Text starts in row 2 and the button in row rows - 4, so 28 rows hold 21 lines, in rows 2 to
  // 22.
  const auto visible = static_cast<std::uint64_t>(std::max<std::int32_t>(rows - 7, 1));
  menu.list_rows = visible;
  // The subtraction happens only when the text overflows; otherwise it would wrap below zero.
  menu.list_scroll = std::min<std::uint64_t>(menu.list_scroll, lines.size() > visible ? lines.size() - visible : 0);
  for (std::uint64_t k = 0; k < visible && menu.list_scroll + k < lines.size(); ++k)
    draw_text(font, lines[menu.list_scroll + k], x0 + 36.0f * s, std::floor(y0 + ch * static_cast<float>(k + 2)),
              2.0f * s, MENU_PALE);

  // The flag changes only the label; the button's action is the same either way.
  const std::string label = tr(menu.text_resumes ? "menu.resume" : "camp.start");
  const float w = 72.0f * s + cw * static_cast<float>(utf8_length(label));
  const ButtonEntry start[] = {{MenuAction{menu_action::ResumeGame}, label}};
  draw_button_column(menu, font, screen, x0 + (cw * static_cast<float>(cols) - w) / 2.0f,
                     y0 + ch * static_cast<float>(rows - 4), w, start, 0.0f);
}

}  // namespace vt
