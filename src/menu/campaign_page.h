#pragma once
// The campaign manager's page: an overview of the menu's campaign document (name and
// author, the missions with a summary each, validation problems, the file name it
// would be saved under and a row of buttons). It is on screen for one frame only:
// the next frame opens the campaign editor in its place, so its rectangles are
// recorded but never hit-tested.
#include "menu/menu_widgets.h"

namespace vt {

// Draws page 7 from `menu.campaign`, writes `list_rows`, clamps `list_scroll` and
// records the page's rectangles.
void draw_campaign_page(MenuState& menu, const UiFont& font, const MenuScreen& screen);

}  // namespace vt
