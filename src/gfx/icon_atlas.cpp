/*
 * Turns small indexed drawings into coloured icons and lays them out in one atlas. A canvas stores
 * a colour ramp and a shade for each pixel, and each painter fills the same canvas after it has
 * been cleared. icon_canvas_to_image then resolves ramp and shade to a colour, works out automatic
 * shades from neighbouring pixels and adds an outline around shapes. Both depend on the complete
 * drawing, so conversion has to follow the painter.
 */
#include "gfx/icon_atlas.h"

#include <algorithm>

#include "gfx/atlas_paint.h"
#include "gfx/icon_painters.h"

namespace vt {

// Each row runs from dark to light. Ramp value 0 means an empty pixel, so ramp r is stored at
// index r - 1 and the row order must match the IconRamp values.
const std::array<std::array<IconRgb, 4>, ICON_RAMP_COUNT> ICON_RAMPS = {{
    {{{66, 72, 90}, {116, 124, 144}, {166, 174, 190}, {222, 228, 238}}},    // steel
    {{{124, 76, 22}, {196, 138, 38}, {238, 192, 70}, {255, 240, 150}}},     // gold
    {{{78, 46, 26}, {120, 76, 42}, {156, 106, 62}, {196, 146, 92}}},        // wood
    {{{58, 54, 64}, {90, 84, 96}, {124, 118, 130}, {160, 154, 166}}},       // stone
    {{{96, 18, 24}, {156, 34, 36}, {204, 62, 50}, {240, 122, 92}}},         // red
    {{{196, 54, 18}, {240, 124, 30}, {255, 192, 60}, {255, 244, 170}}},     // flame
    {{{22, 44, 96}, {38, 84, 148}, {66, 134, 198}, {150, 200, 240}}},       // blue
    {{{60, 34, 120}, {110, 66, 196}, {164, 120, 244}, {226, 206, 255}}},    // violet
    {{{34, 66, 30}, {58, 108, 42}, {98, 150, 58}, {152, 202, 92}}},         // green
    {{{120, 104, 84}, {178, 160, 128}, {216, 202, 170}, {244, 236, 214}}},  // bone
    {{{50, 26, 60}, {88, 42, 100}, {128, 68, 140}, {176, 110, 182}}},       // purple
    {{{22, 18, 24}, {40, 34, 42}, {62, 54, 64}, {88, 80, 90}}},             // black
    {{{88, 36, 30}, {134, 60, 44}, {170, 88, 62}, {204, 126, 90}}},         // copper
    {{{56, 84, 44}, {98, 138, 72}, {140, 184, 102}, {184, 222, 140}}},      // leaf
    {{{50, 30, 20}, {78, 48, 30}, {104, 68, 42}, {134, 94, 60}}},           // dark wood
    {{{92, 128, 150}, {136, 176, 196}, {180, 214, 228}, {232, 246, 252}}},  // ice
    {{{30, 110, 150}, {60, 180, 220}, {130, 230, 250}, {220, 255, 255}}},   // cyan
    {{{220, 120, 30}, {250, 180, 50}, {255, 222, 90}, {255, 250, 200}}},    // bright gold
    {{{24, 30, 80}, {40, 52, 128}, {66, 84, 172}, {110, 132, 214}}},        // navy
    {{{200, 200, 210}, {236, 236, 244}, {255, 255, 255}, {255, 255, 255}}}, // white
    {{{200, 80, 30}, {255, 150, 50}, {255, 210, 110}, {255, 250, 220}}},    // fire
    {{{70, 36, 20}, {104, 58, 30}, {134, 82, 44}, {170, 112, 66}}},         // brown
}};

void IconCanvas::clear() {
  // The buffer holds two planes: first a ramp for each pixel, then a shade for each pixel.
  // Clearing empties the first and sets the second to automatic.
  std::fill_n(bytes.begin(), ICON_SIZE * ICON_SIZE, std::uint8_t{0});
  std::fill(bytes.begin() + ICON_SIZE * ICON_SIZE, bytes.end(), ICON_SHADE_AUTO);
}

void IconCanvas::set(int x, int y, IconRamp ramp, std::uint8_t shade) {
  // Pixels outside the canvas are dropped, so a painter may let a shape run over the edge.
  if (x < 0 || y < 0 || x >= ICON_SIZE || y >= ICON_SIZE) return;
  bytes[y * ICON_SIZE + x] = static_cast<std::uint8_t>(ramp);
  bytes[ICON_SIZE * ICON_SIZE + y * ICON_SIZE + x] = shade;
}

namespace {

constexpr std::uint8_t WHITE_RAMP = static_cast<std::uint8_t>(IconRamp::White);
constexpr std::uint8_t FIRE_RAMP = static_cast<std::uint8_t>(IconRamp::Fire);

// Ramp of a neighbour, or none (-1) outside the canvas.
int neighbour_ramp(const IconCanvas& c, int x, int y) {
  // -1 equals no ramp, so the canvas edge counts as the border of a shape.
  if (x < 0 || y < 0 || x >= ICON_SIZE || y >= ICON_SIZE) return -1;
  return c.ramp(x, y);
}

void put(RgbaImage& image, int x, int y, IconRgb c) { put_opaque_pixel(image, x, y, c.r, c.g, c.b); }

// A lit top-left edge is light, a bottom-right edge dark, the inside in between.
int auto_shade(const IconCanvas& c, int x, int y, int ramp) {
  // Only neighbours of the same ramp count, so two touching materials are each shaded as separate
  // shapes. A lone 3 x 3 square gets the shades 3 2 1, then 2 1 0, then 1 0 0 from top to bottom.
  const bool left = neighbour_ramp(c, x - 1, y) == ramp;
  const bool up = neighbour_ramp(c, x, y - 1) == ramp;
  const bool right = neighbour_ramp(c, x + 1, y) == ramp;
  const bool down = neighbour_ramp(c, x, y + 1) == ramp;
  if (right && down) return left && up ? 1 : (left || up) ? 2 : 3;
  return left && up ? 0 : 1;
}

}  // namespace

void icon_canvas_to_image(const IconCanvas& canvas, RgbaImage& image, int x0, int y0) {
  for (int y = 0; y < ICON_SIZE; ++y)
    for (int x = 0; x < ICON_SIZE; ++x) {
      const int ramp = canvas.ramp(x, y);
      if (ramp == 0) {
        // Outline: an empty pixel next to a shape, unless the shape only glows.
        const int around[4] = {neighbour_ramp(canvas, x + 1, y), neighbour_ramp(canvas, x - 1, y),
                               neighbour_ramp(canvas, x, y + 1), neighbour_ramp(canvas, x, y - 1)};
        // One neighbour with an ordinary ramp is enough for an outline, even if the others are
        // white or fire. The n > 0 test rules out both empty and off-canvas neighbours. Pixels
        // that get no outline are not written, so the image keeps what it had there.
        for (int n : around)
          if (n > 0 && n != WHITE_RAMP && n != FIRE_RAMP) {
            put(image, x0 + x, y0 + y, ICON_OUTLINE);
            break;
          }
        continue;
      }
      const int s = canvas.shade(x, y);
      // The automatic marker must be resolved before the limit of 3 is applied, which keeps
      // explicit shades inside the four-entry ramp.
      const int shade = std::min(s == ICON_SHADE_AUTO ? auto_shade(canvas, x, y, ramp) : s, 3);
      // A ramp number beyond the table gives black instead of an out-of-range read.
      const IconRgb colour = ramp <= ICON_RAMP_COUNT ? ICON_RAMPS[ramp - 1][shade] : IconRgb{0, 0, 0};
      put(image, x0 + x, y0 + y, colour);
    }
}

RgbaImage build_icon_atlas() {
  RgbaImage atlas{ICON_ATLAS_WIDTH, ICON_ATLAS_HEIGHT, {}};
  atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
  IconCanvas canvas;
  for (int k = 0; k < ICON_COUNT; ++k) {
    // The canvas is reused, so without this an icon would keep pixels from the one before.
    canvas.clear();
    ICON_PAINTERS[k](canvas);
    // Icons fill the atlas eight to a row: k = 10 goes to column 2, row 1.
    icon_canvas_to_image(canvas, atlas, (k % 8) * ICON_SIZE, (k / 8) * ICON_SIZE);
  }
  return atlas;
}

}  // namespace vt
