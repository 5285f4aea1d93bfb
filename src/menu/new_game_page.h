#pragma once
// The new-game page: map width and height, the opponents' strength and the kind of
// land of a free game, what such a map holds, and Start and Back. It edits the
// settings record in place, so the choices are stored and come back next time.
#include <cstdint>

#include "menu/menu_widgets.h"
#include "storage/settings.h"

namespace vt {

// Portals and guarded treasure caves of a generated map of this size.
struct MapForecast {
  std::uint64_t portals = 1, caves = 0;
};
MapForecast map_forecast(std::uint64_t width, std::uint64_t height);

// Two rival masters dig on maps larger than this many tiles, one on the others.
inline constexpr std::uint64_t ONE_OPPONENT_MAX_TILES = 16384;

void draw_new_game_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Settings& settings);

}  // namespace vt
