#include "menu/bestiary/bestiary_nav.h"

namespace vt {

void bestiary_nav(MenuState&, const MenuAction&) {}

}  // namespace vt
