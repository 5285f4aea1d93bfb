#pragma once
// The title menu, the in-game pause menu and the about box at the foot of the title.
#include <optional>
#include <string>
#include <vector>

#include "menu/menu_widgets.h"

namespace vt {

// The title menu's buttons, in order; `account` is the signed-in user's name while
// the account server can be reached.
std::vector<ButtonEntry> main_page_entries(const MenuState& menu, const std::optional<std::string>& account);
std::vector<ButtonEntry> pause_page_entries(const MenuState& menu);

// Where the title menu's buttons go: one column at 48s or 40s pitch, or two columns.
struct MainButtonLayout {
  float x = 0.0f, top = 0.0f, pitch = 0.0f;
  std::size_t left_count = 0;      // entries in the first column
  std::optional<float> right_x;    // the second column, when there is one
};
MainButtonLayout main_button_layout(const MenuScreen& screen, std::size_t count);

void draw_main_page(MenuState& menu, const UiFont& font, const MenuScreen& screen,
                    const std::optional<std::string>& account);
void draw_pause_page(MenuState& menu, const UiFont& font, const MenuScreen& screen);
void draw_credits_box(MenuState& menu, const UiFont& font, const MenuScreen& screen);

// The gold amounts of the pause page's gold row; -1 sends all of it.
inline constexpr std::int32_t GOLD_AMOUNTS[] = {100, 500, 1000, -1};

}  // namespace vt
