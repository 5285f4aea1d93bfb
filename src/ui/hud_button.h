#pragma once
// The framed tool-bar button (icon, key name, label), the minimap's point-to-map
// conversion and the last-mission test: small operations the HUD, its hit test
// and the end screen share.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/camera.h"
#include "ui/hud_layout.h"
#include "ui/text.h"

namespace vt {

// What every HUD drawer needs of the textures.
struct HudAssets {
  UiFont font;
  Texture terrain_atlas;  // 16 px cells; the tool icons
};

struct HudButtonLook {
  float scale = 1.0f;  // u
  bool blink = false;
  bool selected = false;
  bool highlighted = false;
  bool locked = false;
};

// Draws one button at (x, y), `width` wide, and returns its clickable rectangle
// (x + u, y, width - 2u, 48s). `s` is the interface scale.
ScreenRect draw_hud_button(const HudAssets& assets, std::uint32_t s, const HudButtonLook& look, float x, float y,
                           float width, std::uint32_t icon, std::string_view key_text, std::string_view label);

// The map position (in tiles, continuous, of the current MAP_SIZE) under a point of
// the minimap rectangle; nothing is clamped, the caller tests the rectangle first.
std::pair<float, float> minimap_tile_at(const HudLayout& layout, float x, float y);

// Whether a position in the built-in campaign is its last mission.
bool is_last_mission(std::size_t index);

}  // namespace vt
