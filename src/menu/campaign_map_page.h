#pragma once
// The campaign map: the 30 story missions in campaign order, each done, open or
// locked. The campaign opens strictly in list order, so a mission is open once the
// one before it is done; only open missions lead to their briefing.
#include <cstdint>
#include <vector>

#include "menu/menu_widgets.h"

namespace vt {

enum class MapRowState : std::uint8_t { Done, Open, Locked };

MapRowState campaign_mission_state(const std::vector<bool>& done, std::uint64_t position);

void draw_campaign_map_page(MenuState& menu, const UiFont& font, const MenuScreen& screen);

}  // namespace vt
