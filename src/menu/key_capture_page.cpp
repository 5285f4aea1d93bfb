/*
 * Draws the prompt that asks for an action's new key and takes the key that answers it. Both
 * functions find the action by its position in bindable_actions(), so the page's index means
 * nothing apart from that order. Each way out of the capture puts the keys tab back with the same
 * opener.
 */
#include "menu/key_capture_page.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/utf8.h"
#include "i18n/i18n.h"
#include "menu/keys.h"
#include "menu/settings_page.h"

namespace vt {

// Four cells of margin on each side, and never under 36 cells: 20 characters give 36, 40 give 48.
std::int32_t key_capture_cols(std::size_t n) {
  return static_cast<std::int32_t>(std::max<std::size_t>(std::min<std::size_t>(n, 1u << 20) + 8, 36));
}

void draw_key_capture_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Settings& settings,
                           std::uint64_t action_index) {
  draw_settings_page(menu, font, screen, settings, 5);
  // Drops the rectangles the settings page has just recorded, so it must come after that call.
  menu.click_rects.clear();
  const std::vector<BindAction> actions = bindable_actions();
  if (action_index >= actions.size()) return;
  const float s = screen.s;
  const std::string text = tr_args("set.press_key", {bind_action_label(actions[action_index])});
  const std::int32_t cols = key_capture_cols(utf8_length(text));
  const float x = center_on_grid(screen, screen.w, 12.0f * s * static_cast<float>(cols));
  const float y = std::floor(0.4f * screen.h / (16.0f * s)) * 16.0f * s;
  draw_frame(font, x, y, cols, 5, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL);
  draw_text(font, text, x + 48.0f * s, y + 24.0f * s, 2.0f * s, MENU_PALE);
  draw_text(font, tr("set.esc_cancel"), x + 48.0f * s, y + 48.0f * s, 2.0f * s, MENU_DIM);
}

bool take_captured_key(MenuState& menu, KeyMap& keys, const Input& in) {
  if (!menu.page || menu.page->kind != PageKind::KeyCapture) return false;
  // Built before menu.page is overwritten, because it reads the opener from it.
  const Page back{.kind = PageKind::Settings, .opener = menu.page->opener, .index = 5};
  if (key_pressed(in, Key::Escape)) {
    menu.page = back;
    return false;
  }
  const std::vector<BindAction> actions = bindable_actions();
  if (menu.page->index >= actions.size()) {
    menu.page = back;
    return false;
  }
  // If several keys go down in one frame, the first in KEY_NAMES wins.
  for (Key key : KEY_NAMES) {
    if (!key_pressed(in, key)) continue;
    rebind_key(keys, actions[menu.page->index], static_cast<std::uint16_t>(key));
    menu.page = back;
    return true;
  }
  return false;
}

}  // namespace vt
