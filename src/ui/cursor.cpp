/*
 * Works out which hand picture stands in for the pointer and draws it with its extras. cursor_look
 * turns the selected tool, the last hand gesture and the clock into a sheet cell and a top-left
 * corner, shifted so that the picture's hot spot meets the pointer. draw_cursor_at then paints
 * from back to front: held unit and count, hand, tool badge. No state is kept here between frames;
 * the movement follows from `now` alone.
 */
#include "ui/cursor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/world.h"
#include "ui/draw_log.h"
#include "ui/text.h"
#include "ui/tool_info.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

constexpr float SLAP_SECONDS = 0.25f;
constexpr float HELD_TILT = 0.3f;  // radians: the held unit dangles from the fist
// In pixels of the 16-pixel sheet cell; cursor_look scales them to the screen.
constexpr float HOT_POINTING_X = 2.0f, HOT_POINTING_Y = 1.0f, HOT_HAND = 7.0f;

bool even_step(double v) { return static_cast<std::int64_t>(std::floor(v)) % 2 == 0; }

}  // namespace

CursorLook cursor_look(const HudLayout& layout, bool holding, double now, bool plain, float px, float py,
                       std::uint32_t s) {
  // Screen size of one sheet pixel, as the 16-pixel cell is drawn 32 * s wide.
  const float u = 2.0f * static_cast<float>(s);
  CursorLook look;
  float dx = 0.0f, dy = 0.0f;
  const bool hand_tool = layout.selected_tool.tag == ToolTag::Hand;
  // Tested first, so a fresh gesture wins even over `plain`.
  if (layout.hand_gesture && now - layout.hand_gesture->second < SLAP_SECONDS) {
    // Runs from 0 to 1; the factor 4 is 1 / SLAP_SECONDS, so the two must change together.
    const auto t = static_cast<float>((now - layout.hand_gesture->second) * 4.0);
    if (layout.hand_gesture->first == 1) {
      look.kind = CursorKind::OpenMirrored;
      dx = std::round((1.0f - 2.0f * t) * 6.0f) * u;
    } else {
      look.kind = CursorKind::FistSparks;
      // Out and back: 0 at the start, -1 at t = 0.4, 0 again at t = 1, a jab of three sheet pixels
      // up and left.
      const float v = t < 0.4f ? -t / 0.4f : -(1.0f - t) / 0.6f;
      dx = dy = std::round(3.0f * v) * u;
    }
  } else if (plain || !hand_tool) {
    look.kind = CursorKind::Pointing;
    dy = even_step(now * 2.0) ? u : 0.0f;
    look.badge = !plain;
  } else if (holding) {
    look.kind = CursorKind::Fist;
  } else {
    look.kind = CursorKind::Open;
    dx = even_step(now * 1.5) ? u : 0.0f;
  }
  const bool pointing = look.kind == CursorKind::Pointing;
  const float hx = pointing ? HOT_POINTING_X : HOT_HAND, hy = pointing ? HOT_POINTING_Y : HOT_HAND;
  // At scale 1 (u = 2) a pointing hand for pointer (100, 100) goes to (96, 98) while dy is 0.
  look.x = std::floor(px - hx * u + dx);
  look.y = std::floor(py - hy * u + dy);
  return look;
}

void draw_cursor(const HudLayout& layout, const TextureSet& textures, const Game& game, double now, bool plain) {
  draw_cursor_at(layout, textures, game, {now, plain, pointer_pos(), ui_scale()});
}

void draw_cursor_at(const HudLayout& layout, const TextureSet& textures, const Game& game, const CursorFrame& frame) {
  const UiPoint p = frame.pointer;
  const std::uint32_t si = frame.scale;
  const double now = frame.now;
  const bool plain = frame.plain;
  const auto s = static_cast<float>(si);
  const bool hand_tool = layout.selected_tool.tag == ToolTag::Hand;
  const CursorLook look = cursor_look(layout, !game.hand.empty(), now, plain, p.x, p.y, si);
  if (hand_tool && !plain && !game.hand.empty()) {
    // The id may match no unit any more; then the picture is left out but the count still shows.
    const auto held = std::ranges::find(game.ents, game.hand.back(), &Ent::id);
    if (held != game.ents.end()) {
      const auto k = static_cast<float>(held->kind);
      ui_image(textures.unit_sheet, {k * 12.0f + 1.0f, 1.0f, 10.0f, 10.0f},
               {look.x + 6.0f * s, look.y + 24.0f * s, 20.0f * s, 20.0f * s}, WHITE, HELD_TILT);
    }
    const UiFont font{&textures.glyphs, textures.font};
    const std::string count = std::to_string(game.hand.size());
    for (std::size_t i = 0; i < count.size(); ++i) {
      const float off = static_cast<float>(i) * 12.0f * s;
      draw_glyph(font, static_cast<char32_t>(count[i]), look.x + 32.0f * s + off, look.y + 22.0f * s, 2.0f * s,
                 {0.0f, 0.0f, 0.0f, 0.85f});
      draw_glyph(font, static_cast<char32_t>(count[i]), look.x + 30.0f * s + off, look.y + 20.0f * s, 2.0f * s,
                 {0.95f, 0.8f, 0.4f, 1.0f});
    }
  }
  const auto cell = static_cast<float>(look.kind) * 16.0f;
  ui_image(textures.cursor_sheet, {cell, 0.0f, 16.0f, 16.0f}, {look.x, look.y, 32.0f * s, 32.0f * s}, WHITE);
  if (!look.badge) return;
  const ScreenRect badge{look.x + 21.0f * s, look.y + 21.0f * s, 18.0f * s, 18.0f * s};
  ui_fill(badge, {0.05f, 0.03f, 0.04f, 0.85f});
  ui_outline(badge, s, HUD_PANEL_BORDER);
  const std::uint32_t icon = tool_info(layout.selected_tool).icon;
  // The atlas has 16 tiles per row: icon 35 is column 3, row 2, at (48, 32).
  ui_image(textures.terrain_atlas, {static_cast<float>(icon % 16 * 16), static_cast<float>(icon / 16 * 16), 16.0f, 16.0f},
           {look.x + 22.0f * s, look.y + 22.0f * s, 16.0f * s, 16.0f * s}, WHITE);
}

}  // namespace vt
