#pragma once
// What a clicked menu element does: the immediate change to the menu state and
// the settings, and the command left for the main routine; and the hit test with
// the two-click rule that leads there.
#include <cstdint>
#include <span>
#include <string>

#include "menu/menu_state.h"
#include "online/cloud_client.h"  // CloudSave
#include "storage/settings.h"

namespace vt {

// One seat of the lobby, and what the dispatch and the pages read of the online lists.
struct LobbySeat {
  std::uint8_t side = 0;
  bool ai = false;
  std::uint8_t team = 0;
};
struct MenuLists {
  std::span<const CloudSave> saves{};
  std::span<const std::string> users{};
  std::span<const std::string> room_codes{};
  std::span<const LobbySeat> seats{};
  bool seated = false;
  std::uint8_t my_side = 0;
  bool ready = false;
};

// The map sizes of a network match.
inline constexpr std::uint64_t MATCH_SIZES[] = {80, 96, 128, 160, 192, 224, 256};

// The source button: built-in missions -> generated co-op campaign -> the menu's
// campaign (only with missions) -> built-in missions.
// The choice is stored ("vt.coop_source"), so the lobby opens on it after a restart.
void switch_coop_source(MenuState& menu);

// The stored source back on the menu: "league" chooses the generated co-op campaign
// (built when the lobby first needs it), "own" the menu's campaign when it has
// missions; anything else, the built-in missions.
void restore_coop_source(MenuState& menu, std::string_view stored);

// The action's immediate effect; an index past the end of its list, or an action
// on a page it does not belong to, does nothing and gives NoCommand.
AppCommand dispatch_menu_action(MenuState& menu, Settings& settings, const MenuLists& lists, const MenuAction& action);

// The briefing of the built-in mission being played, opened from the game with
// its text at the top (the pause page's Goals entry and the HUD's goals panel);
// false, and nothing changes, when no such mission runs.
bool open_running_briefing(MenuState& menu);

// The first recorded rectangle holding the point (all four edges inclusive).
const ClickRect* hit_test_menu(const MenuState& menu, float px, float py);

// Whether the action needs a second click on the same element (on this page).
bool needs_two_clicks(const MenuState& menu, const MenuAction& action);

// A click at (px, py): the hit test, then the two-click rule (a click always takes
// the armed action; a two-click action runs only when it was the armed one, else
// it is armed), then the dispatch.
AppCommand click_menu(MenuState& menu, Settings& settings, const MenuLists& lists, float px, float py);

}  // namespace vt
