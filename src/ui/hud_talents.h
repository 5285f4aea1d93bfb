#pragma once
// The master talents panel in the middle of the screen: free points, experience to
// the next point, and the four branches with their pips, "+" buttons and lines.
#include <cstdint>
#include <optional>

#include "ui/hud_frame.h"

namespace vt {

// Step 12 of the HUD, while the master button has the panel open.
void draw_talents_panel(const HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets);
// The branch whose "+" button a click at (px, py) hits, to buy a level of it.
std::optional<std::uint8_t> talent_click(const HudLayout& layout, float px, float py);
// Whether the open panel is under (px, py) (it takes the click before the minimap and goals).
bool talents_take(const HudLayout& layout, float px, float py);

}  // namespace vt
