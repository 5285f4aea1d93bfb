/*
 * Paints the icon pixel by pixel: paint_window_icon samples icon_color at each pixel's centre in
 * unit coordinates and stores the result as opaque RGBA bytes. The picture is therefore the same
 * design at any size.
 */
#include "app/window_icon.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "base/num.h"

namespace vt {

namespace {

struct IconPixelRgb {
  float r, g, b;
};

IconPixelRgb mix(IconPixelRgb a, IconPixelRgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

std::uint8_t channel(float v) { return sat_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

// Colour at a point of the unit square (0..1 on both axes, y down).
IconPixelRgb icon_color(float u, float v) {
  const IconPixelRgb stone{0.16f, 0.12f, 0.20f}, frame{0.42f, 0.34f, 0.30f};
  const IconPixelRgb core_dark{0.55f, 0.04f, 0.08f}, core_light{1.0f, 0.55f, 0.35f};
  float x = u - 0.5f, y = v - 0.5f;
  // Square frame with a rounded inner edge.
  float edge = std::max(std::fabs(x), std::fabs(y));
  if (edge > 0.44f) return frame;
  // The mix runs from 0 at the centre to 1 at the frame, so the stone darkens outwards.
  IconPixelRgb c = mix(stone, IconPixelRgb{0.05f, 0.03f, 0.08f}, edge / 0.44f);
  // Diamond-shaped crystal, lit from the top left.
  float diamond = std::fabs(x) / 0.26f + std::fabs(y) / 0.36f;
  if (diamond < 1.0f) {
    // x and y are negative towards the top left, which raises the light; the exact centre gets
    // 0.6.
    float light = std::clamp(0.6f - x * 1.2f - y * 1.0f, 0.0f, 1.0f);
    c = mix(core_dark, core_light, light * (1.0f - diamond * 0.5f));
  } else if (diamond < 1.35f) {
    // The glow's share falls from 0.6 at the crystal's edge to 0 at 1.35.
    c = mix(c, IconPixelRgb{0.9f, 0.2f, 0.15f}, (1.35f - diamond) / 0.35f * 0.6f);  // glow around it
  }
  return c;
}

}  // namespace

RgbaImage paint_window_icon(int size) {
  VT_CHECK(size > 0);
  RgbaImage image;
  image.width = size;
  image.height = size;
  // Casting the first factor makes the whole product std::size_t, so it is not computed in int.
  image.pixels.resize(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      auto s = static_cast<float>(size);
      IconPixelRgb c = icon_color((static_cast<float>(px) + 0.5f) / s, (static_cast<float>(py) + 0.5f) / s);
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(py) * size + px) * 4];
      p[0] = channel(c.r);
      p[1] = channel(c.g);
      p[2] = channel(c.b);
      p[3] = 255;
    }
  }
  return image;
}

}  // namespace vt
