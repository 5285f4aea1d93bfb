#pragma once
// The achievements page: every achievement with its earned state and the progress
// towards each locked tier, or, in its second view, the hall of the fallen, newest
// first. It draws from the menu's copy of the profile and changes nothing in it.
#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu_widgets.h"
#include "platform/gl_texture.h"

namespace vt {

// One row of the achievement view.
struct AchievementEntry {
  std::string id;
  std::uint32_t icon = 0;
  bool hidden = false;
  std::uint32_t tier_index = 0;  // 9 for the single achievements
};

// The 56 series tiers in table order, then the eight singles.
std::vector<AchievementEntry> achievement_entries();

// The calendar date of seconds since 1970 as "2026-03-07"; empty for 0.
std::string calendar_date(std::uint64_t seconds);

void draw_achievements_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Texture& icon_atlas);

// The button row under both views: scroll up, scroll down, the other view, Back.
void draw_hall_tabs(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x0, float y0,
                    std::int32_t rows);

}  // namespace vt
