// The menu's share of the frame's input.
#include <algorithm>
#include <cstdlib>

#include "app/app_commands.h"
#include "app/mission_start.h"
#include "app/pointer_input.h"
#include "game/sides.h"
#include "i18n/i18n.h"
#include "menu/key_capture_page.h"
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

// One finger moving over the page scrolls it like the wheel.
void touch_scroll(MenuState& menu, const Input& in, std::size_t languages) {
  UiPoint at;
  const std::int32_t steps = finger_drag_steps(menu.drag, in, at);
  for (std::int32_t i = 0; i < std::abs(steps); ++i) menu_scroll(menu, steps < 0 ? -1 : 1, languages);
}

}  // namespace

bool key_capture_input(AppState& app, const Input& in) {
  if (!app.menu.page || app.menu.page->kind != PageKind::KeyCapture) return false;
  if (take_captured_key(app.menu, app.settings.keys, in)) app.settings_changed = true;
  return true;
}

void menu_escape(AppState& app) { menu_back(app.menu, current_opener(app.menu)); }

void menu_input(AppState& app, const Input& in, bool overlay_up) {
  MenuState& menu = app.menu;
  // The campaign manager's page only hands over to the editor: it was shown for one
  // frame, and the menu is back on the title when the editor closes.
  if (menu.page && menu.page->kind == PageKind::CampaignManager) {
    if (app.test_play) leave_test_play(app);
    else open_campaign_editor(app);
    menu.page = page_of(PageKind::Main);
  }
  menu.autosave_exists = app.continue_available;
  // The pause page's gold row: a match the relay drives, and the allies gold may go to.
  menu.in_network_match = app.online_match || app.game.lockstep != LOCKSTEP_LOCAL;
  menu.gold_targets = gold_send_targets(app.game);
  menu.from_editor = app.test_play;
  if (!menu.page || overlay_up || app.lang_pick || app.hud.hidden) return;

  if (page_takes_text(menu))
    menu_type_text(menu, in.text, key_pressed(in, Key::Tab), in.keys_repeated[static_cast<std::size_t>(Key::Backspace)]);
  if (key_pressed(in, Key::Enter) || key_pressed(in, Key::KpEnter)) run_app_command(app, menu_enter(menu));

  const std::size_t languages = language_list().size();
  if (in.wheel_y != 0.0f) menu_scroll(menu, in.wheel_y > 0.0f ? -1 : 1, languages);
  if (TOUCH_MODE) touch_scroll(menu, in, languages);

  if (!menu.page || !mouse_pressed(in, MouseButton::Left)) return;
  const UiPoint p = pointer_pos();
  if (menu.language_open) {
    pick_language(app, p);
    return;
  }
  // What the dispatch reads of the online lists, copied before the click may change them.
  std::vector<std::string> users;
  for (const CloudUser& user : app.cloud.users) users.push_back(user.name);
  std::vector<std::string> room_codes;
  for (const RoomEntry& room : menu.lobby_view.room_list) room_codes.push_back(room.code);
  std::vector<LobbySeat> seats;
  for (const SeatEntry& seat : menu.lobby_view.seats) seats.push_back({seat.side, seat.ai, seat.team});
  const MenuLists lists{app.cloud.saves, users, room_codes, seats, menu.lobby_view.seated, menu.lobby_view.my_side,
                        menu.lobby_view.my_ready};
  run_app_command(app, click_menu(menu, app.settings, lists, p.x, p.y));
}

}  // namespace vt
