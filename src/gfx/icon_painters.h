#pragma once
// Shape operations of the achievement icons and the 28 icon painters. A shape
// writes its ramp and shade into every canvas pixel whose centre (x + 0.5, y + 0.5)
// it covers; later shapes overwrite earlier ones. All geometry is single-precision
// and evaluated in the order written, so every run paints the same bytes.
#include <array>
#include <initializer_list>

#include "gfx/icon_atlas.h"

namespace vt {

// What a shape paints: a ramp and a shade (0..3 or ICON_SHADE_AUTO). Erase with
// automatic shade clears pixels back to empty.
struct IconInk {
  IconRamp ramp;
  std::uint8_t shade;
};

struct IconPoint {
  float x, y;
};

void icon_px(IconCanvas& c, int x, int y, IconInk ink);
// Several single pixels in one ink.
void icon_pixels(IconCanvas& c, std::initializer_list<std::array<int, 2>> pixels, IconInk ink);
// Columns x0..x1 and rows y0..y1, both inclusive.
void icon_rect(IconCanvas& c, int x0, int x1, int y0, int y1, IconInk ink);
void icon_disc(IconCanvas& c, float cx, float cy, float r, IconInk ink);
// The pixels whose centres lie between radius a and radius b (both included).
void icon_ring(IconCanvas& c, float cx, float cy, float a, float b, IconInk ink);
// Semi-axis a along the direction (cos_t, sin_t), b across it.
void icon_ellipse_dir(IconCanvas& c, float cx, float cy, float a, float b, float cos_t, float sin_t, IconInk ink);
// An axis-aligned ellipse: semi-axis a horizontal, b vertical.
void icon_ellipse(IconCanvas& c, float cx, float cy, float a, float b, IconInk ink);
// A capsule: the segment A-B thickened to radius r, with round ends.
void icon_line(IconCanvas& c, float ax, float ay, float bx, float by, float r, IconInk ink);
// A closed polygon filled by the even-odd rule.
void icon_polygon(IconCanvas& c, std::initializer_list<IconPoint> points, IconInk ink);
// Fills below the curve c + h sin(k px + q) down to row 30, over the pixel centres x0 <= px < x1.
void icon_wave(IconCanvas& c, float x0, float x1, float base, float h, float k, float q, IconInk ink);
// A white plus: centre shade 2, the four arms shade 0.
void icon_sparkle(IconCanvas& c, int x, int y);

// A gold five-pointed star about (16, 15.5), pointing up.
void paint_star(IconCanvas& c, float inner, float outer, std::uint8_t shade);
// An hourglass with centre column w, top row y0 and half width h in a frame ramp.
void paint_hourglass(IconCanvas& c, float w, float y0, float h, IconRamp frame);

void paint_icon_heroes(IconCanvas& c);
void paint_icon_bosses(IconCanvas& c);
void paint_icon_dug(IconCanvas& c);
void paint_icon_gold(IconCanvas& c);
void paint_icon_wood(IconCanvas& c);
void paint_icon_walls(IconCanvas& c);
void paint_icon_rooms(IconCanvas& c);
void paint_icon_spells(IconCanvas& c);
void paint_icon_slaps(IconCanvas& c);
void paint_icon_traps(IconCanvas& c);
void paint_icon_towers(IconCanvas& c);
void paint_icon_drowned(IconCanvas& c);
void paint_icon_burnt(IconCanvas& c);
void paint_icon_siege(IconCanvas& c);
void paint_icon_captured(IconCanvas& c);
void paint_icon_drawbridge(IconCanvas& c);
void paint_icon_wins(IconCanvas& c);
void paint_icon_missions(IconCanvas& c);
void paint_icon_coop(IconCanvas& c);
void paint_icon_minutes(IconCanvas& c);
void paint_icon_flawless(IconCanvas& c);
void paint_icon_speedrun(IconCanvas& c);
void paint_icon_campaign(IconCanvas& c);
void paint_icon_surface(IconCanvas& c);
void paint_icon_defeat(IconCanvas& c);
void paint_icon_legend(IconCanvas& c);
void paint_icon_wyrm(IconCanvas& c);
void paint_icon_fullhand(IconCanvas& c);

using IconPainter = void (*)(IconCanvas&);

// Painter k paints the icon of achievement k (the order of the "ach.*" keys).
inline constexpr std::array<IconPainter, ICON_COUNT> ICON_PAINTERS = {
    paint_icon_heroes,  paint_icon_bosses,     paint_icon_dug,      paint_icon_gold,     paint_icon_wood,
    paint_icon_walls,   paint_icon_rooms,      paint_icon_spells,   paint_icon_slaps,    paint_icon_traps,
    paint_icon_towers,  paint_icon_drowned,    paint_icon_burnt,    paint_icon_siege,    paint_icon_captured,
    paint_icon_drawbridge, paint_icon_wins,    paint_icon_missions, paint_icon_coop,     paint_icon_minutes,
    paint_icon_flawless, paint_icon_speedrun,  paint_icon_campaign, paint_icon_surface,  paint_icon_defeat,
    paint_icon_legend,  paint_icon_wyrm,       paint_icon_fullhand,
};

}  // namespace vt
