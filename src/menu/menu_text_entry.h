#pragma once
// Typing into the menu's text fields and the meaning of Enter on each page.
#include <string_view>

#include "menu/menu_state.h"

namespace vt {

// The longest text a field takes, in characters.
inline constexpr std::size_t MENU_FIELD_CHARS = 40;

// Whether the current page takes typed text (login, account, lobby, saves in save mode).
bool page_takes_text(const MenuState& menu);

// This frame's typing on such a page: `typed` is the character queue (UTF-8), a Tab
// character moves the focus within the page's fields, control characters are
// dropped, a text stops growing at 40 characters. The Tab key moves the focus only
// when no Tab character came through the queue; Backspace removes the last character.
void menu_type_text(MenuState& menu, std::string_view typed, bool tab_key, bool backspace);

// Enter on the current page: the page's form command, else NoNetCommand.
AppCommand menu_enter(MenuState& menu);

}  // namespace vt
