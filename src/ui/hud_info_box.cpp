/*
 * Draws a box flush with the right screen edge under the top bar, as tall as its wrapped body
 * lines need.
 */
#include "ui/hud_info_box.h"

#include <algorithm>
#include <cmath>

#include "ui/kept_lines.h"

namespace vt {

namespace {
constexpr std::int32_t BOX_CELLS = 30;
}  // namespace

void draw_info_box(const HudFrame& f, const HudLayout& layout, const HudAssets& assets,
                   std::span<const HoverLine> hover) {
  if (hover.empty()) return;
  const std::int32_t bw = std::min(f.cols - 2, BOX_CELLS);
  // A full 30-cell box wraps at 26. The clamp to 0 keeps a negative width on a tiny screen from
  // becoming a huge unsigned number.
  const auto wrap = static_cast<std::size_t>(std::max(bw - 4, 0));
  std::vector<HoverLine> body;
  for (const HoverLine& line : hover.subspan(1))
    for (const std::string& piece : kept_wrap(line.text, wrap)) body.push_back({piece, line.colour});
  const float x = f.screen.w - f.cell_w * static_cast<float>(bw);
  const float scale = 2.0f * f.s;
  // The two extra rows are the borders; a title without body lines gives a box of just those.
  draw_titled_frame(assets.font, x, layout.top_bar_h, bw, static_cast<std::int32_t>(body.size()) + 2, scale, false,
                    HUD_PANEL_BORDER, HUD_PANEL_FILL, hover.front().text, hover.front().colour);
  for (std::size_t i = 0; i < body.size(); ++i)
    draw_text(assets.font, body[i].text, x + 24.0f * f.s,
              std::floor(layout.top_bar_h + f.cell_h * static_cast<float>(i + 1)), scale, body[i].colour);
}

}  // namespace vt
