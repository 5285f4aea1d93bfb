#pragma once
// The info box at the top right: the hover lines about the thing under the
// pointer, the first as the title. It takes no clicks.
#include <span>

#include "ui/hud_frame.h"

namespace vt {

// Step 8 of the HUD; draws nothing for an empty list.
void draw_info_box(const HudFrame& frame, const HudLayout& layout, const HudAssets& assets,
                   std::span<const HoverLine> hover);

}  // namespace vt
