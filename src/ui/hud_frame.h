#pragma once
// What the HUD's panels share within one frame: the screen in cells, the key texts
// of the tools, and what the tool bar fixed for the panels drawn after it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "economy/research.h"
#include "ui/hud.h"

namespace vt {

struct HudFrame {
  HudScreen screen;
  float s = 1.0f;             // the interface scale as a float
  float cell_w = 12.0f;       // 12s
  float cell_h = 16.0f;       // 16s
  std::int32_t cols = 0;      // text cells across the screen
  std::array<std::string, TOOL_COUNT> key_texts;
  // Fixed by the tool bar:
  float bar_y = 0.0f;
  std::int32_t cw = 4;        // button width in cells
  float bw = 0.0f, x0 = 0.0f; // button width, left edge of button 0
  bool blink = false;
  std::optional<std::size_t> hovered_tool;  // the tool whose tooltip shows
  std::optional<float> panel_top;           // top of the open tool panel
};

HudFrame make_hud_frame(const HudScreen& screen);

bool hovering(const HudFrame& frame, float x, float w, float by);

void draw_top_bar(HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets,
                  const Settings& settings);
void draw_boss_bar(const HudFrame& frame, const HudLayout& layout, const Game& game, const HudAssets& assets);
void draw_tool_bar(HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets, double now);
void draw_tool_panel(HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets);
void draw_tooltip(const HudFrame& frame, const Game& game, const HudAssets& assets, std::size_t tool);

// Own imps of the current side: alive, not heroes, workers, not chained.
std::size_t count_imps(const Game& game);

}  // namespace vt
