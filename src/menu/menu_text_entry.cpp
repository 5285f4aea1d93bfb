/*
 * Typed characters, Tab, Backspace and Enter are turned into edits of the menu's text fields and
 * into form commands. The page being shown and menu.focus together decide which string is edited,
 * and menu_enter reads the same strings and focus to build its command. The focus is kept in range
 * by masking, so the field counts must stay powers of two.
 */
#include "menu/menu_text_entry.h"

#include <utility>

#include "base/text.h"
#include "base/utf8.h"

namespace vt {

namespace {


// The focus wraps within the page's fields: two on the login and lobby pages, four
// on the account page.
std::uint32_t tab_mask(const MenuState& menu) {
  // A mask of 1 takes the focus 0, 1, 0; a mask of 3 runs through 0 to 3. Elsewhere the mask 0
  // puts it back to 0.
  if (on_page(menu, PageKind::Login) || on_page(menu, PageKind::Lobby)) return 1;
  if (on_page(menu, PageKind::Account)) return 3;
  return 0;
}

std::string& text_target(MenuState& menu) {
  if (on_page(menu, PageKind::Saves)) return menu.save_name;
  return menu.text_fields[std::min<std::uint32_t>(menu.focus, 3)];
}

bool control_character(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Walks from the start to find where the last character begins, so a multi-byte one goes as a
// whole. Empty text stays empty.
void drop_last_character(std::string& text) {
  std::size_t pos = 0, last = 0;
  while (pos < text.size()) {
    last = pos;
    utf8_next(text, pos);
  }
  text.resize(last);
}

}  // namespace

bool page_takes_text(const MenuState& menu) {
  return on_page(menu, PageKind::Login) || on_page(menu, PageKind::Account) || on_page(menu, PageKind::Lobby) ||
         (on_page(menu, PageKind::Saves) && menu.page->mode == 1);
}

void menu_type_text(MenuState& menu, std::string_view typed, bool tab_key, bool backspace) {
  if (!page_takes_text(menu)) return;
  bool tab_typed = false;
  for (std::size_t pos = 0; pos < typed.size();) {
    const char32_t c = utf8_next(typed, pos);
    if (c == U'\t') {
      tab_typed = true;
      menu.focus = (menu.focus + 1) & tab_mask(menu);
      continue;
    }
    if (control_character(c)) continue;
    // Looked up again for each character, since a Tab within the queue redirects the rest: "ab",
    // Tab, "cd" fills two fields.
    std::string& target = text_target(menu);
    if (utf8_length(target) < MENU_FIELD_CHARS) utf8_append(target, c);
  }
  if (tab_key && !tab_typed) menu.focus = (menu.focus + 1) & tab_mask(menu);
  // Acts after this frame's characters, on the field that has the focus by then.
  if (backspace) drop_last_character(text_target(menu));
}

AppCommand menu_enter(MenuState& menu) {
  using K = AppCommandKind;
  // Passwords are passed on exactly as typed, since spaces may belong to them; names and codes are
  // trimmed.
  const auto field = [&](std::size_t i) { return menu.text_fields[i]; };
  const auto trimmed = [&](std::size_t i) { return std::string(trim(menu.text_fields[i])); };
  if (on_page(menu, PageKind::Saves) && menu.page->mode == 1)
    return AppCommand{.kind = K::RunCloudUpload, .text = std::string(trim(menu.save_name))};
  if (on_page(menu, PageKind::Login)) return AppCommand{.kind = K::NetLogin, .text = trimmed(0), .text2 = field(1)};
  if (on_page(menu, PageKind::Account)) {
    // Fields 0 and 1 form the password change, 2 and 3 the new user, so the focus chooses the
    // form.
    if (menu.focus < 2) return AppCommand{.kind = K::NetChangePassword, .text = field(0), .text2 = field(1)};
    return AppCommand{.kind = K::NetCreateUser, .text = trimmed(2), .text2 = field(3)};
  }
  if (on_page(menu, PageKind::Lobby)) {
    // Taking the text out empties the chat line for the next message.
    if (menu.focus == 1) return AppCommand{.kind = K::NetChat, .text = std::exchange(menu.text_fields[1], {})};
    return AppCommand{.kind = K::NetJoin, .text = trimmed(0)};
  }
  return AppCommand{.kind = K::NoNetCommand};
}

}  // namespace vt
