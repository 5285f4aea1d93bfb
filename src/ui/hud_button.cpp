/*
 * Paints a tool-bar button from the back forward, fill, outline, icon, key name and label, then
 * logs it and returns the rectangle that presses are tested against. The other two functions are
 * plain calculations: one scales a minimap point to map tiles by the recorded rectangle, the other
 * compares a mission index with the campaign's length.
 */
#include "ui/hud_button.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "map/map.h"
#include "ui/draw_log.h"

namespace vt {

namespace {
constexpr Color BUTTON_FILL{0.10f, 0.07f, 0.07f, 1.0f};
constexpr Color BUTTON_FILL_HOT{0.18f, 0.13f, 0.10f, 1.0f};
constexpr Color BUTTON_FILL_SELECTED{0.42f, 0.26f, 0.10f, 1.0f};
constexpr Color BUTTON_OUTLINE{0.35f, 0.28f, 0.20f, 1.0f};
constexpr Color LOCKED_TINT{0.25f, 0.22f, 0.20f, 1.0f};
constexpr std::size_t MAX_LABEL = 11;
}  // namespace

ScreenRect draw_hud_button(const HudAssets& assets, std::uint32_t s, const HudButtonLook& look, float x, float y,
                           float width, std::uint32_t icon, std::string_view key_text, std::string_view label) {
  const float u = look.scale;
  const auto sf = static_cast<float>(s);
  const ScreenRect rect{x + u, y, width - 2.0f * u, 48.0f * sf};
  // Selected wins over highlighted; a locked button keeps the same fill and shows its state by the
  // icon tint and label colour.
  ui_fill(rect, look.selected ? BUTTON_FILL_SELECTED : look.highlighted ? BUTTON_FILL_HOT : BUTTON_FILL);
  if (look.selected)
    ui_outline(rect, 3.0f * u, look.blink ? HUD_WHITE : HUD_TITLE);
  else
    ui_outline(rect, 2.0f * u, BUTTON_OUTLINE);

  // The atlas has 16 icons a row: icon 35 is column 3, row 2, so its source starts at (48, 32).
  const ScreenRect source{static_cast<float>(icon % 16 * 16), static_cast<float>(icon / 16 * 16), 16.0f, 16.0f};
  ui_image(assets.terrain_atlas, source, {x + (width - 32.0f * u) / 2.0f, y + 4.0f * u, 32.0f * u, 32.0f * u},
           look.locked ? LOCKED_TINT : WHITE);

  if (!key_text.empty())
    draw_text(assets.font, key_text, x + 3.0f * u, y + 3.0f * u, sf, look.selected ? HUD_TITLE : HUD_DIM);

  const float cell = 6.0f * sf;
  // The clamp to 0 keeps a width below 2u from turning a negative float into an unsigned count.
  const auto fit = static_cast<std::size_t>(std::max(std::floor((width - 2.0f * u) / cell), 0.0f));
  const std::string_view shown = utf8_prefix(label, std::min(fit, MAX_LABEL));
  const auto c = static_cast<float>(utf8_length(shown));
  // Centred in whole cells, an odd spare cell going to the right: width 48, cell 6 and 5
  // characters leave 3 cells, so the label starts 1 cell in.
  const float lx = x + std::floor((width - c * cell) / cell / 2.0f) * cell;
  draw_text(assets.font, shown, lx, y + 32.0f * sf + 4.0f * u, sf,
            look.selected ? HUD_TITLE : look.locked ? HUD_DIM : HUD_PALE);
  // The log gets the full label, even when the drawn one was cut.
  log_button({rect, std::string(label), look.selected, look.highlighted, look.locked});
  return rect;
}

// Divides by the rectangle's size, so the minimap must have been laid out with a width and height
// above zero.
std::pair<float, float> minimap_tile_at(const HudLayout& layout, float x, float y) {
  const ScreenRect& r = layout.minimap_rect;
  const MapSize size = map_size();
  return {(x - r.x) / r.w * static_cast<float>(size.w), (y - r.y) / r.h * static_cast<float>(size.h)};
}

// Indices start at 0: of 20 missions, 19 is the last.
bool is_last_mission(std::size_t index) { return index + 1 == BUILTIN_MISSION_COUNT; }

}  // namespace vt
