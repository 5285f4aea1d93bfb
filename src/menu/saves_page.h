#pragma once
// The saves page: the signed-in player's cloud saves, in load mode (Load, Delete)
// or in save mode (a name row with "Save as new", Overwrite, Delete), a scroll
// column when the list is longer than the page, and Back beside the button that
// falls back to a local file. It is shown only while a cloud session exists and
// its server answers.
#include <cstdint>
#include <span>
#include <string>

#include "menu/menu_dispatch.h"
#include "menu/menu_widgets.h"

namespace vt {

// What the page reads of the cloud client each frame.
struct SavesView {
  std::span<const CloudSave> saves{};
  bool listed = false;   // a list has been received (else the page says it is loading)
  bool pending = false;  // a request is in flight
};

// Seconds played as the page shows them: minutes and two-digit seconds below an
// hour ("7:05"), else hours, minutes and seconds ("1:02:09"). A negative or
// unreadable time shows as 0:00; the fraction is dropped.
std::string played_text(double seconds);

// The page's rows and columns: how many entries one page shows on this screen, and
// how many characters of a name or meta line fit beside the buttons.
struct SavesLayout {
  std::uint64_t visible = 1;
  std::size_t line_chars = 4;
  bool scroll_column = false;
};
SavesLayout saves_layout(const MenuScreen& screen, std::uint8_t mode, std::size_t entries);

// Draws the page (mode 1 save, 0 load) and records its rectangles in this order:
// the name field and "Save as new" (save mode), each shown entry's two buttons,
// "▲" and "▼" (when the list scrolls), Back, then the file button. Writes
// list_rows and clamps list_scroll.
void draw_saves_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const SavesView& view,
                     std::uint8_t mode);

}  // namespace vt
