#pragma once
// The game's own pixel-art hand in place of the system cursor: a bobbing pointer
// with the selected tool's badge, an open hand that sways while the hand is empty,
// a fist with the last picked unit and the count while it holds some, and for a
// quarter second after a slap a sweeping hand or a punching fist.
#include <cstdint>

#include "render3d/texture_set.h"
#include "ui/hud_layout.h"
#include "ui/ui_values.h"

namespace vt {

struct Game;

enum class CursorKind : std::uint8_t { Pointing, Open, Fist, OpenMirrored, FistSparks };

// Which cell of the cursor sheet shows and where its top-left corner goes, for a
// pointer at (px, py) in UI pixels and interface scale s.
struct CursorLook {
  CursorKind kind = CursorKind::Pointing;
  float x = 0.0f, y = 0.0f;
  bool badge = false;  // the selected tool's icon beside the pointing hand
};
CursorLook cursor_look(const HudLayout& layout, bool holding, double now, bool plain, float px, float py,
                       std::uint32_t s);

// Draws the cursor at the pointer; `plain` while a menu page, the help or the
// language picker is open.
void draw_cursor(const HudLayout& layout, const TextureSet& textures, const Game& game, double now, bool plain);

// draw_cursor with the pointer (UI pixels) and interface scale given.
struct CursorFrame {
  double now = 0.0;
  bool plain = false;
  UiPoint pointer;
  std::uint32_t scale = 1;
};
void draw_cursor_at(const HudLayout& layout, const TextureSet& textures, const Game& game, const CursorFrame& frame);

}  // namespace vt
