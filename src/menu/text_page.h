#pragma once
// The text page: a titled, scrollable text over the running world with one Start
// button; it shows the story of a campaign document's mission before play begins.
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_widgets.h"

namespace vt {

// The body as the page shows it: every line feed starts a line (an empty piece is
// a blank line), each piece wrapped to `width` characters. The page makes them once
// for a body and a width and keeps them while both stay.
std::vector<std::string> text_page_lines(std::string_view body, std::size_t width);

void draw_text_page(MenuState& menu, const UiFont& font, const MenuScreen& screen);

}  // namespace vt
