#pragma once
// Moving through the bestiary's tabs, entries and ranks. The bestiary comes with
// its own page; until then its navigation changes nothing.
#include "menu/menu_state.h"

namespace vt {

void bestiary_nav(MenuState& menu, const MenuAction& action);

}  // namespace vt
