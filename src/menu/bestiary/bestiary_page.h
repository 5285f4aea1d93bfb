#pragma once
// The bestiary page: the frame, the four tabs, the entry list on wide screens or a
// one-entry browser with arrows on narrow ones, the card and Back.
#include "menu/bestiary/bestiary_card.h"

namespace vt {

// Screens of at least this many cells (less two for the margins) get the list.
inline constexpr std::int64_t BESTIARY_WIDE_CELLS = 60;

void draw_bestiary(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CardTextures& textures);

}  // namespace vt
