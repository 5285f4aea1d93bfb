#pragma once
// The in-game HUD, drawn over the 3D view once per frame inside the interface pass:
// top bar and boss bar, tool bar, the panels, and last the tooltip. Every panel
// sits on a grid of text cells 12s wide and 16s high (s = the interface scale) and
// records its rectangle and buttons in HudLayout for the next frame's hit test.
#include <cstdint>
#include <span>

#include "render3d/cam.h"
#include "storage/settings.h"
#include "ui/hud_button.h"
#include "ui/hud_layout.h"
#include "ui/ui_values.h"

namespace vt {

struct Game;

// The screen the HUD is laid out on.
struct HudScreen {
  float w = 0.0f, h = 0.0f;  // the virtual screen in UI pixels
  std::uint32_t s = 1;       // interface scale
  UiPoint pointer;
  bool touch = false;
  float window_w = 0.0f, window_h = 0.0f;  // the logical window (0: the same as w and h)
};

// The current virtual screen, scale, pointer and touch mode.
HudScreen current_hud_screen();

void draw_hud(HudLayout& layout, const Game& game, const HudAssets& assets, const Cam& cam, const Settings& settings,
              std::span<const HoverLine> hover, double now);
// The same on a given screen (tests and tools lay the HUD out without a window).
void draw_hud_on(const HudScreen& screen, HudLayout& layout, const Game& game, const HudAssets& assets,
                 const Cam& cam, const Settings& settings, std::span<const HoverLine> hover, double now);

}  // namespace vt
