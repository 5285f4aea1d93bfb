#pragma once
// The login page (log in, or create the admin account on a fresh server) and the
// account page (password change, and for an admin the user list).
#include "menu/menu_widgets.h"
#include "online/cloud_client.h"

namespace vt {

inline constexpr Color MENU_MESSAGE_RED{0.95f, 0.4f, 0.35f, 1.0f};
inline constexpr Color MENU_DELETE_RED{0.6f, 0.2f, 0.15f, 1.0f};

// Where the login page puts its frame and buttons.
struct LoginLayout {
  float x = 0.0f, y = 0.0f;
  std::int32_t cols = 0, rows = 0;
  float field_w = 0.0f;
  bool side_by_side = false;  // the standalone and login buttons share a row
  ScreenRect standalone, login;
};
LoginLayout login_layout(const MenuScreen& screen, bool setup);

void draw_login_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CloudClient& cloud);
void draw_account_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CloudClient& cloud);

}  // namespace vt
