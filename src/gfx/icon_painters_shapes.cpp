/*
 * Rasterises the shapes that make up small icons onto an IconCanvas. Most shapes reduce to a
 * yes-or-no coverage test that fill_where tries at each pixel centre, so edges are hard, with no
 * blending; rectangles and single pixels go to the canvas directly. The star and the hourglass are
 * built from these primitives, the hourglass in the order glass, sand, frame. Coordinates are in
 * pixels, with y growing downwards.
 */
#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "gfx/icon_painters.h"

namespace vt {
namespace {

// Calls paint(x, y) for every canvas pixel whose centre satisfies covers(px, py).
template <typename Covers>
void fill_where(IconCanvas& c, IconInk ink, Covers covers) {
  // The whole canvas is scanned whatever the size of the shape, so parts of a shape beyond the
  // edge are simply not visited and callers need not clip.
  for (int y = 0; y < ICON_SIZE; ++y)
    for (int x = 0; x < ICON_SIZE; ++x) {
      // Sampling at the centre means pixel 15 is tested at 15.5 and pixel 16 at 16.5, so a shape
      // centred on 16.0 comes out symmetric.
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      if (covers(px, py)) c.set(x, y, ink.ramp, ink.shade);
    }
}

constexpr float PI_F = 3.14159265f;

}  // namespace

void icon_px(IconCanvas& c, int x, int y, IconInk ink) { c.set(x, y, ink.ramp, ink.shade); }

// Coordinates go to the canvas as given; unlike icon_rect, nothing is clipped here.
void icon_pixels(IconCanvas& c, std::initializer_list<std::array<int, 2>> pixels, IconInk ink) {
  for (const auto& p : pixels) c.set(p[0], p[1], ink.ramp, ink.shade);
}

// Both ends are inclusive: x0 = 3 and x1 = 5 paint three columns. Reversed bounds paint nothing.
void icon_rect(IconCanvas& c, int x0, int x1, int y0, int y1, IconInk ink) {
  for (int y = std::max(y0, 0); y <= std::min(y1, ICON_SIZE - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, ICON_SIZE - 1); ++x) c.set(x, y, ink.ramp, ink.shade);
}

void icon_disc(IconCanvas& c, float cx, float cy, float r, IconInk ink) {
  const float r2 = r * r;
  fill_where(c, ink, [&](float px, float py) {
    const float dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r2;
  });
}

// Radii a (inner) and b (outer) both count as part of the ring; if a is larger than b, no pixel
// passes.
void icon_ring(IconCanvas& c, float cx, float cy, float a, float b, IconInk ink) {
  const float a2 = a * a, b2 = b * b;
  fill_where(c, ink, [&](float px, float py) {
    const float dx = px - cx, dy = py - cy;
    const float d2 = dx * dx + dy * dy;
    return a2 <= d2 && d2 <= b2;
  });
}

// Turns the offset from the centre into the ellipse's own axes, then scales each by its
// half-length. cos_t and sin_t must belong to one angle, or the shape is stretched as well as
// turned, and a and b must not be zero because both are divisors.
void icon_ellipse_dir(IconCanvas& c, float cx, float cy, float a, float b, float cos_t, float sin_t, IconInk ink) {
  fill_where(c, ink, [&](float px, float py) {
    const float u = px - cx, v = py - cy;
    const float along = (u * cos_t + v * sin_t) / a;
    const float across = (v * cos_t - u * sin_t) / b;
    return along * along + across * across <= 1.0f;
  });
}

void icon_ellipse(IconCanvas& c, float cx, float cy, float a, float b, IconInk ink) {
  icon_ellipse_dir(c, cx, cy, a, b, 1.0f, 0.0f, ink);
}

// Finds the nearest point of the segment to each pixel and compares that distance with r, which is
// therefore half the thickness. Clamping s to 0..1 gives round ends: for A (0, 0) and B (10, 0),
// the point (12.5, 0.5) has s = 1.25, clamped to 1, and is measured from B.
void icon_line(IconCanvas& c, float ax, float ay, float bx, float by, float r, IconInk ink) {
  const float dx = bx - ax, dy = by - ay;
  // A zero-length segment stays finite: it becomes a disc about A.
  const float len2 = std::max(dx * dx + dy * dy, 0.000001f);
  const float r2 = r * r;
  fill_where(c, ink, [&](float px, float py) {
    const float s = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f);
    const float qx = px - (ax + s * dx), qy = py - (ay + s * dy);
    return qx * qx + qy * qy <= r2;
  });
}

void icon_polygon(IconCanvas& c, std::initializer_list<IconPoint> points, IconInk ink) {
  const IconPoint* p = points.begin();
  const std::size_t n = points.size();
  // This return also protects n - 1 below, which would wrap round for an empty list.
  if (n < 3) return;
  fill_where(c, ink, [&](float px, float py) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the outline closes itself. Each edge
    // crossed to the right of the pixel flips inside, and either winding works.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
      // The half-open comparison counts a vertex shared by two edges once. It also rejects
      // horizontal edges before the division by yj - yi.
      if ((py < yi) != (py < yj) && px < xi + (py - yi) * (xj - xi) / (yj - yi)) inside = !inside;
    }
    return inside;
  });
}

void icon_wave(IconCanvas& c, float x0, float x1, float base, float h, float k, float q, IconInk ink) {
  fill_where(c, ink, [&](float px, float py) {
    return px >= x0 && px < x1 && py >= base + h * std::sin(k * px + q) && py < 31.0f;
  });
}

void icon_sparkle(IconCanvas& c, int x, int y) {
  c.set(x, y, IconRamp::White, 2);
  c.set(x - 1, y, IconRamp::White, 0);
  c.set(x + 1, y, IconRamp::White, 0);
  c.set(x, y - 1, IconRamp::White, 0);
  c.set(x, y + 1, IconRamp::White, 0);
}

// Vertices alternate between outer and inner radius every 36 degrees, starting at -90, which
// points up: with outer = 10 the first one is (16, 5.5).
void paint_star(IconCanvas& c, float inner, float outer, std::uint8_t shade) {
  constexpr float degrees[10] = {-90.0f, -54.0f, -18.0f, 18.0f, 54.0f, 90.0f, 126.0f, 162.0f, 198.0f, 234.0f};
  IconPoint v[10];
  for (int i = 0; i < 10; ++i) {
    const float t = degrees[i] * PI_F / 180.0f;
    const float radius = i % 2 == 0 ? outer : inner;
    v[i] = {16.0f + radius * std::cos(t), 15.5f + radius * std::sin(t)};
  }
  icon_polygon(c, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}, {IconRamp::Gold, shade});
}

// The glass is centred on column w with half-width h. The top follows y0 but the base stays fixed,
// so y0 must stay well below 14: there the neck f reaches 21, where the lower sand begins.
void paint_hourglass(IconCanvas& c, float w, float y0, float h, IconRamp frame) {
  using enum IconRamp;
  const float f = (y0 + 28.0f) / 2.0f;  // the neck row
  icon_polygon(c, {{w - h + 1.0f, y0 + 2.0f}, {w + h - 1.0f, y0 + 2.0f}, {w + 1.0f, f},
                   {w + h - 1.0f, 26.0f}, {w - h + 1.0f, 26.0f}, {w - 1.0f, f}},
               {Ice, 1});
  icon_polygon(c, {{w - h + 2.0f, y0 + 2.5f}, {w - h + 3.0f, y0 + 2.5f}, {w - 0.5f, f - 1.0f}}, {Ice, 3});
  icon_polygon(c, {{w - 0.45f * h, f - 4.0f}, {w + 0.45f * h, f - 4.0f}, {w, f - 0.5f}}, {BrightGold, 1});
  icon_polygon(c, {{w, 21.0f}, {w + h - 1.5f, 26.0f}, {w - h + 1.5f, 26.0f}}, {BrightGold, 1});
  icon_polygon(c, {{w, 21.0f}, {w + 0.5f, 23.5f}, {w - 2.0f, 23.5f}}, {BrightGold, 2});
  icon_line(c, w, f, w, 22.0f, 0.45f, {BrightGold, 2});
  const int top = sat_cast<int>(std::floor(y0));
  // One is taken off the right edge because icon_rect includes it: w = 16 and h = 8 give columns 8
  // to 23.
  const int left = sat_cast<int>(std::floor(w - h)), right = sat_cast<int>(std::floor(w + h)) - 1;
  for (int row : {top, top + 1, 27, 28}) icon_rect(c, left, right, row, row, {frame, ICON_SHADE_AUTO});
  icon_line(c, w - h + 0.5f, y0 + 1.0f, w - h + 0.5f, 27.0f, 0.65f, {frame, ICON_SHADE_AUTO});
  icon_line(c, w + h - 0.5f, y0 + 1.0f, w + h - 0.5f, 27.0f, 0.65f, {frame, ICON_SHADE_AUTO});
}

}  // namespace vt
