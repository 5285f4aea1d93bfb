// The menu's share of the frame's input.
#include <algorithm>

#include "app/app_commands.h"
#include "i18n/i18n.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_text_entry.h"
#include "platform/input.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

void pick_language(AppState& app, UiPoint p) {
  MenuState& menu = app.menu;
  menu.language_open = false;
  for (const LanguageEntryRect& r : menu.language_rects)
    if (r.x <= p.x && p.x <= r.x + r.w && r.y <= p.y && p.y <= r.y + r.h) {
      app.settings.language = r.code;
      app.settings_changed = true;
      return;
    }
}

}  // namespace

void menu_escape(AppState& app) { menu_back(app.menu, current_opener(app.menu)); }

void menu_input(AppState& app, const Input& in) {
  MenuState& menu = app.menu;
  menu.autosave_exists = app.continue_available;
  menu.in_network_match = app.online_match;
  menu.from_editor = app.test_play;
  if (!menu.page || app.lang_pick || app.hud.hidden) return;

  if (page_takes_text(menu))
    menu_type_text(menu, in.text, key_pressed(in, Key::Tab), in.keys_repeated[static_cast<std::size_t>(Key::Backspace)]);
  if (key_pressed(in, Key::Enter) || key_pressed(in, Key::KpEnter)) run_app_command(app, menu_enter(menu));

  if (in.wheel_y != 0.0f) menu_scroll(menu, in.wheel_y > 0.0f ? -1 : 1, language_list().size());

  if (!menu.page || !mouse_pressed(in, MouseButton::Left)) return;
  const UiPoint p = pointer_pos();
  if (menu.language_open) {
    pick_language(app, p);
    return;
  }
  run_app_command(app, click_menu(menu, app.settings, MenuLists{}, p.x, p.y));
}

}  // namespace vt
