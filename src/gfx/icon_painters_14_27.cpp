// Achievement icons 14 (captured) to 27 (fullhand), back to front.
#include <cmath>

#include "base/num.h"
#include "gfx/icon_painters.h"

namespace vt {
namespace {
using enum IconRamp;
// Builds fourteen more pictures from shape calls, mostly with literal coordinates and with short
// loops where a part repeats or is mirrored. Shapes that stand behind others are painted first, so
// moving a call can hide a detail or expose a join. Parts that need flat facets, glints or glow
// get fixed shades, and the rest is left to automatic shading. Two painters share the hourglass
// and one stacks two stars, each passing its own position, size or shade. No painter clears the
// canvas or depends on another having run.
constexpr std::uint8_t A = ICON_SHADE_AUTO;
constexpr float PI_F = 3.14159265f;

// Gives the index of the pixel that contains a coordinate, so a shape centred at 7.5 gets its
// details on row 7.
int floor_int(float v) { return sat_cast<int>(std::floor(v)); }
}  // namespace

// A pair of shackles on a chain.
void paint_icon_captured(IconCanvas& c) {
  icon_ring(c, 9, 20, 3.5f, 6.5f, {Steel, A});
  icon_ring(c, 23, 20, 3.5f, 6.5f, {Steel, A});
  // The black clasps cover the tops of the rings, whose outer edge is at y = 20 - 6.5 = 13.5, and
  // so close each shackle.
  icon_rect(c, 7, 11, 13, 15, {Black, A});
  icon_rect(c, 21, 25, 13, 15, {Black, A});
  icon_disc(c, 9, 24.5f, 1.2f, {Black, 0});
  icon_disc(c, 23, 24.5f, 1.2f, {Black, 0});
  struct Link { float a, b; bool upright; };
  // The links are mirrored about x = 16 and alternate between upright and lying flat. Each one
  // overlaps its predecessor, so the array order also sets which link is in front.
  constexpr Link links[] = {{9, 11, true}, {12, 7.5f, false}, {16, 6, true}, {20, 7.5f, false}, {23, 11, true}};
  for (const Link& l : links) {
    const int fa = floor_int(l.a), fb = floor_int(l.b);
    if (l.upright) {
      icon_ellipse(c, l.a, l.b, 1.6f, 2.6f, {Steel, A});
      // The hole is painted black, not erased, and follows the link's long side: two pixels tall
      // here, two pixels wide for a flat link.
      icon_pixels(c, {{fa, fb - 1}, {fa, fb}}, {Black, 0});
    } else {
      icon_ellipse(c, l.a, l.b, 2.6f, 1.6f, {Black, A});
      icon_pixels(c, {{fa - 1, fb}, {fa, fb}}, {Black, 0});
    }
  }
}

// A gate tower lowering its bridge over a moat.
void paint_icon_drawbridge(IconCanvas& c) {
  icon_rect(c, 14, 29, 4, 29, {Stone, A});
  for (int x : {14, 19, 24}) icon_rect(c, x, x + 2, 1, 3, {Stone, A});
  for (int y : {9, 15, 21}) icon_rect(c, 14, 29, y, y, {Stone, 0});
  icon_disc(c, 22, 16, 4.5f, {Black, 0});
  icon_rect(c, 18, 26, 16, 28, {Black, 0});
  // The bars use the same ramp as the opening and show only by shade, 2 against 0. Automatic shade
  // in either place would give up that fixed contrast.
  for (int x : {19, 21, 23, 25}) icon_rect(c, x, x, 13, 22, {Black, 2});
  icon_wave(c, 1, 18, 26.5f, 0.8f, 1.1f, 0, {Blue, A});
  // The bridge goes over the moat and the gateway. Its joints step by (-3.5, -2.5), which is
  // parallel to its own slope from (18, 27) to (4, 17).
  icon_line(c, 18, 27, 4, 17, 2, {Wood, A});
  constexpr IconPoint joints[] = {{13.3f, 22.8f}, {9.8f, 20.3f}, {6.3f, 17.8f}};
  for (const IconPoint& p : joints) icon_line(c, p.x, p.y, p.x + 2.4f, p.y + 3.4f, 0.4f, {Wood, 0});
  icon_disc(c, 18, 27, 1.3f, {Black, A});
  for (int d = 0; d <= 5; ++d) {
    const float fd = static_cast<float>(d);
    // Six beads run from the bridge's free end at (4.5, 15) to the wall at (14, 8). They are about
    // 2.36 apart with a diameter of 2.2, so they barely separate, and the alternating ramps make
    // them read as chain links.
    icon_disc(c, 4.5f + 9.5f * fd / 5.0f, 15.0f - 7.0f * fd / 5.0f, 1.1f, {d % 2 == 0 ? Steel : Black, A});
  }
}

// A heart with a pennant.
void paint_icon_wins(IconCanvas& c) {
  icon_disc(c, 10.5f, 20, 6, {Red, A});
  icon_disc(c, 21.5f, 20, 6, {Red, A});
  // The polygon fills the space between the two discs and narrows to the heart's point. Its top
  // corners at x = 4.7 and 27.3 sit just inside the discs' outer edges at 4.5 and 27.5.
  icon_polygon(c, {{4.7f, 21.5f}, {27.3f, 21.5f}, {16, 31}}, {Red, A});
  icon_ellipse_dir(c, 9, 18.5f, 1.4f, 2, 0.5646425f, 0.8253356f, {Red, 3});
  icon_line(c, 12, 2, 12, 21, 0.9f, {DarkWood, A});
  icon_disc(c, 12, 2, 1.3f, {Gold, A});
  // The corner at (23.5, 8) lies inside the two right-hand tips at x = 27 and forms the pennant's
  // notch.
  icon_polygon(c, {{13, 3.5f}, {27, 4.5f}, {23.5f, 8}, {27, 11.5f}, {13, 12.5f}}, {Gold, A});
  icon_line(c, 14.5f, 6, 21.5f, 6.5f, 0.4f, {Gold, 0});
  icon_line(c, 14.5f, 9.5f, 21.5f, 9.5f, 0.4f, {Gold, 0});
}

// Violet crystal shards on a mound.
void paint_icon_missions(IconCanvas& c) {
  icon_polygon(c, {{5, 30}, {8, 25}, {14, 24}, {22, 25}, {27, 30}}, {Stone, A});
  // The whole crystal gets shade 1 first, then a left facet in 2 and a right facet in 0, matching
  // light from the left. The facets reuse the outer corners, so moving one means changing it in
  // every polygon that has it.
  icon_polygon(c, {{16, 1.5f}, {10, 9}, {12.5f, 27}, {19.5f, 27}, {22, 9}}, {Violet, 1});
  icon_polygon(c, {{16, 1.5f}, {10, 9}, {12.5f, 27}, {14.5f, 27}, {14, 9}}, {Violet, 2});
  icon_polygon(c, {{16, 1.5f}, {18.5f, 9}, {18.5f, 27}, {19.5f, 27}, {22, 9}}, {Violet, 0});
  icon_line(c, 12, 6.5f, 13, 18, 0.45f, {Violet, 3});
  icon_polygon(c, {{6, 14}, {9.5f, 18}, {10.5f, 27}, {6.5f, 27}, {4.5f, 19}}, {Violet, 1});
  icon_polygon(c, {{6, 14}, {6.5f, 18}, {7.5f, 27}, {6.5f, 27}, {4.5f, 19}}, {Violet, 2});
  icon_polygon(c, {{26, 16}, {28, 21}, {26.5f, 27}, {22, 27}, {23, 20}}, {Violet, 0});
  icon_sparkle(c, 24, 5);
  icon_sparkle(c, 4, 8);
}

// Two hands clasped.
void paint_icon_coop(IconCanvas& c) {
  // Both arms start on the canvas edge, at x = 0 and x = 32. Their round ends reach past it, which
  // is harmless because outside pixels are ignored.
  icon_line(c, 0, 25, 11, 19.5f, 3, {Leaf, A});
  icon_line(c, 32, 25, 21, 19.5f, 3, {Red, A});
  icon_line(c, 3, 21, 6, 27.5f, 1, {Purple, A});
  icon_line(c, 29, 21, 26, 27.5f, 1, {Black, A});
  icon_ellipse(c, 19.5f, 18.5f, 5.5f, 4.5f, {Red, A});
  icon_ellipse(c, 12.5f, 18.5f, 5, 4.8f, {Leaf, A});
  // Each finger is two capsules meeting at a knuckle. For b = 0 it runs from (14.5, 15) through
  // (16, 17.5) to (15.6, 21), with its nail at pixel (15, 22).
  for (int b = 0; b < 4; ++b) {
    const float x = 15.0f + 2.4f * static_cast<float>(b);
    icon_line(c, x - 0.5f, 15, x + 1.0f, 17.5f, 1, {Leaf, A});
    icon_line(c, x + 1.0f, 17.5f, x + 0.6f, 21, 1, {Leaf, A});
    icon_px(c, floor_int(x + 0.6f), 22, {Bone, 3});
  }
  // The red thumb comes after the green hand and fingers. With red both behind and in front of
  // green, the hands look interlocked.
  icon_line(c, 19, 14.5f, 12, 14, 1.1f, {Red, A});
  icon_px(c, 10, 13, {Bone, 3});
  icon_px(c, 11, 13, {Bone, 2});
  icon_sparkle(c, 16, 6);
  icon_sparkle(c, 8, 9);
  icon_sparkle(c, 25, 10);
}

// An hourglass beside a candle.
void paint_icon_minutes(IconCanvas& c) {
  // A half width of 8 about x = 13 ends at 21, which leaves room for the candle's foot from column
  // 22.
  paint_hourglass(c, 13, 3, 8, Wood);
  icon_rect(c, 23, 27, 15, 28, {Bone, A});
  icon_rect(c, 22, 28, 28, 29, {Black, A});
  icon_px(c, 25, 14, {Black, 0});
  icon_polygon(c, {{25, 7}, {26.6f, 13}, {23.5f, 13}}, {Flame, 1});
  icon_polygon(c, {{25, 9.5f}, {25.8f, 13}, {24.4f, 13}}, {Flame, 3});
}

// A shield with a cross.
void paint_icon_flawless(IconCanvas& c) {
  icon_polygon(c, {{5, 3}, {27, 3}, {27, 15}, {24, 22}, {16, 30}, {8, 22}, {5, 15}}, {Gold, A});
  icon_polygon(c, {{7.5f, 5.5f}, {24.5f, 5.5f}, {24.5f, 15}, {22, 21}, {16, 27}, {10, 21}, {7.5f, 15}}, {Navy, A});
  // Only the left half gets the fixed shade 2. The right half keeps automatic shading, which
  // splits the shield down its middle at x = 16.
  icon_polygon(c, {{16, 5.5f}, {16, 27}, {10, 21}, {7.5f, 15}, {7.5f, 5.5f}}, {Navy, 2});
  icon_rect(c, 15, 16, 7, 23, {Gold, A});
  icon_rect(c, 10, 21, 12, 13, {Gold, A});
  icon_disc(c, 16, 12.5f, 2, {Violet, A});
  icon_sparkle(c, 26, 4);
  icon_sparkle(c, 4, 20);
  icon_px(c, 28, 9, {White, 2});
}

// A winged hourglass.
void paint_icon_speedrun(IconCanvas& c) {
  for (float s : {-1.0f, 1.0f}) {
    // Mirrors a distance k from the centre line: X(6) is 10 for the left wing and 22 for the
    // right. Those roots match the hourglass's half width of 6, which is painted afterwards over
    // the join.
    auto X = [s](float k) { return 16.0f + k * s; };
    icon_polygon(c, {{X(6), 10}, {X(13), 4}, {X(15.5f), 6}, {X(14.5f), 10}, {X(15), 13}, {X(13), 17}, {X(6), 19}},
                 {Bone, A});
    icon_line(c, X(6.5f), 10.5f, X(14), 9, 0.4f, {Bone, 0});
    icon_line(c, X(6.5f), 13.5f, X(15), 12, 0.4f, {Bone, 0});
    icon_line(c, X(6.5f), 16.5f, X(14), 15, 0.4f, {Bone, 0});
  }
  paint_hourglass(c, 16, 4, 6, Gold);
  icon_line(c, 27, 20, 25, 24, 0.6f, {BrightGold, 2});
  icon_line(c, 25, 24, 28, 24, 0.6f, {BrightGold, 2});
  icon_line(c, 28, 24, 25.5f, 29.5f, 0.6f, {BrightGold, 2});
  // This bolt is the right one moved 21 columns to the left, not mirrored, so both zigzag the same
  // way.
  icon_line(c, 6, 20, 4, 24, 0.6f, {BrightGold, 2});
  icon_line(c, 4, 24, 7, 24, 0.6f, {BrightGold, 2});
  icon_line(c, 7, 24, 4.5f, 29.5f, 0.6f, {BrightGold, 2});
}

// A jewelled crown.
void paint_icon_campaign(IconCanvas& c) {
  icon_polygon(c, {{4, 22}, {3, 8}, {10, 15}, {16, 5}, {22, 15}, {29, 8}, {28, 22}}, {Gold, A});
  icon_rect(c, 4, 27, 21, 27, {Gold, A});
  // The dark rows 22 and 26 frame the band, and the red jewels at y = 24 with radius 1.3 fit
  // between them.
  icon_rect(c, 4, 27, 22, 22, {Gold, 0});
  icon_rect(c, 4, 27, 26, 26, {Gold, 0});
  icon_disc(c, 3, 7, 1.8f, {Gold, A});
  icon_disc(c, 16, 3.5f, 1.8f, {Gold, A});
  icon_disc(c, 29, 7, 1.8f, {Gold, A});
  icon_disc(c, 8.5f, 24, 1.3f, {Red, A});
  icon_disc(c, 23.5f, 24, 1.3f, {Red, A});
  icon_polygon(c, {{16, 11}, {20.5f, 17.5f}, {16, 26}, {11.5f, 17.5f}}, {Violet, 1});
  icon_polygon(c, {{16, 11}, {15, 17.5f}, {16, 26}, {11.5f, 17.5f}}, {Violet, 2});
  icon_pixels(c, {{14, 15}, {14, 16}}, {Violet, 3});
  icon_sparkle(c, 26, 14);
  icon_sparkle(c, 7, 13);
  // The centre is on the top row, so the upper arm would fall on row -1 and is dropped by the
  // canvas bounds check.
  icon_sparkle(c, 16, 0);
}

// The sun over a meadow.
void paint_icon_surface(IconCanvas& c) {
  // Eight rays stand 45 degrees apart, from radius 9 to 13. The meadow comes later and hides the
  // one pointing down, at i = 2.
  for (int i = 0; i < 8; ++i) {
    const float t = static_cast<float>(i) * PI_F / 4.0f;
    const float ct = std::cos(t), st = std::sin(t);
    icon_line(c, 16 + 9 * ct, 14 + 9 * st, 16 + 13 * ct, 14 + 13 * st, 1, {BrightGold, 1});
  }
  icon_disc(c, 16, 14, 7, {BrightGold, 2});
  icon_disc(c, 14.5f, 12.5f, 4, {BrightGold, 3});
  icon_wave(c, 1, 31, 21, 2.5f, 0.22f, 0.4f, {Green, A});
  for (int a : {3, 7, 12, 19, 24, 28}) {
    const float x = static_cast<float>(a);
    // Repeats the meadow's curve to root each blade on its edge, so both formulas must change
    // together. For a = 3, m is about 23.3 and the blade runs from (3.5, 23.3) to (2.5, 20.3).
    const float m = 21.0f + 2.5f * std::sin(0.22f * (x + 0.5f) + 0.4f);
    icon_line(c, x + 0.5f, m, x - 0.5f, m - 3.0f, 0.5f, {Green, 2});
  }
  icon_px(c, 10, 26, {Red, 2});
  icon_px(c, 22, 27, {BrightGold, 2});
  icon_px(c, 16, 28, {White, 1});
}

// A steaming cup of tea.
void paint_icon_defeat(IconCanvas& c) {
  icon_ellipse(c, 16, 27, 14, 2.8f, {Bone, A});
  icon_ellipse(c, 16, 26.5f, 9, 1.5f, {Bone, 0});
  // The handle is a full ring, and the cup painted next hides its inner side.
  icon_ring(c, 24.5f, 18.5f, 2, 4, {Bone, A});
  icon_polygon(c, {{6, 13}, {26, 13}, {25, 20}, {21, 26}, {11, 26}, {7, 20}}, {Bone, A});
  icon_rect(c, 7, 25, 16, 17, {Navy, 2});
  icon_pixels(c, {{12, 16}, {20, 16}, {16, 17}}, {Navy, 0});
  icon_ellipse(c, 16, 13.5f, 9.5f, 1.8f, {Brown, 1});
  icon_ellipse(c, 14, 13, 3, 0.6f, {Brown, 3});
  for (float x0 : {11.0f, 16.0f, 21.0f}) {
    float px = x0, py = 10;
    // Each wisp restarts at its own x0 and climbs 1.5 per step from y = 10 to 2.5, swaying by up
    // to 1.3. The first step of the left wisp ends near (12.3, 8.5). The Fire ramp keeps the thin
    // steam free of an outline.
    for (int b = 1; b <= 5; ++b) {
      const float fb = static_cast<float>(b);
      const float nx = x0 + 1.3f * std::sin(1.4f * fb), ny = 10.0f - 1.5f * fb;
      icon_line(c, px, py, nx, ny, 0.45f, {Fire, 3});
      px = nx;
      py = ny;
    }
  }
}

// A star in a laurel wreath.
void paint_icon_legend(IconCanvas& c) {
  for (float s : {-1.0f, 1.0f}) {
    float px = 16.0f + 3.0f * s, py = 29;
    for (int j = 0; j <= 6; ++j) {
      // Angles start at straight down and open by 0.33 per step, up to 2.33 radians from it. For s
      // = 1 the stem starts at x = 19 but its first point is near (11.9, 27.3), so the two stems
      // cross at the bottom.
      const float d = PI_F / 2.0f + s * (0.35f + 0.33f * static_cast<float>(j));
      const float cd = std::cos(d), sd = std::sin(d);
      const float nx = 16.0f + 12.0f * cd, ny = 16.0f + 12.0f * sd;
      icon_line(c, px, py, nx, ny, 0.5f, {Green, 0});
      px = nx;
      py = ny;
      const float outer = d + 0.6f * s;
      icon_ellipse_dir(c, 16.0f + 14.2f * cd, 16.0f + 14.2f * sd, 2.2f, 1.1f, std::cos(outer), std::sin(outer),
                       {Green, A});
      // The tip at j = 6 gets only an outer leaf, which gives each branch seven outer and six
      // inner leaves, tilted 0.6 radians to opposite sides.
      if (j < 6) {
        const float inner = d - 0.6f * s;
        icon_ellipse_dir(c, 16.0f + 10.0f * cd, 16.0f + 10.0f * sd, 2, 1, std::cos(inner), std::sin(inner),
                         {Green, A});
      }
    }
  }
  // The ribbon links the stem starts at x = 13 and 19 and is painted last of the wreath to cover
  // their ends.
  icon_line(c, 13, 29, 19, 29, 0.7f, {Red, A});
  paint_star(c, 4.2f, 10, A);
  paint_star(c, 1.8f, 4, 3);
}

// A red dragon's head.
void paint_icon_wyrm(IconCanvas& c) {
  icon_line(c, 10, 9, 6, 5, 1.1f, {Bone, A});
  icon_line(c, 6, 5, 2, 4, 1.1f, {Bone, A});
  icon_line(c, 13, 8, 11, 3, 1, {Bone, A});
  icon_line(c, 11, 3, 7, 0.5f, 1, {Bone, A});
  icon_polygon(c, {{9, 10}, {14, 22}, {12, 31}, {2, 31}, {4, 18}}, {Red, A});
  constexpr IconPoint spines[] = {{3, 22}, {3.5f, 27}, {5.5f, 16}};
  for (const IconPoint& p : spines)
    icon_polygon(c, {{p.x, p.y}, {p.x + 0.5f, p.y + 3}, {p.x - 3, p.y + 0.5f}}, {Flame, A});
  icon_polygon(c, {{12, 7}, {21, 9}, {29, 12}, {29.5f, 15}, {19, 16.5f}, {12, 20}, {6, 12}}, {Red, A});
  icon_polygon(c, {{12, 19}, {19, 18}, {27, 21}, {26, 23.5f}, {16, 24}, {10, 22}}, {Red, A});
  // The dark mouth fills the gap between the two jaws, so it follows both. The teeth come next,
  // upper ones on row 16 and lower ones on row 19, each lower one a column further left.
  icon_polygon(c, {{29, 15}, {27, 20.5f}, {19, 18}, {19, 16.4f}}, {Black, 0});
  icon_pixels(c, {{21, 16}, {20, 19}, {24, 16}, {23, 19}, {27, 16}, {26, 19}}, {Bone, 3});
  icon_ellipse_dir(c, 16, 11.5f, 2.4f, 1.4f, 0.9800666f, 0.19866933f, {BrightGold, 2});
  icon_pixels(c, {{16, 11}, {16, 12}}, {Black, 0});
  icon_line(c, 13, 9.6f, 19, 10, 0.45f, {Red, 0});
  icon_px(c, 27, 11, {Black, 0});
  icon_line(c, 16, 22, 25, 21.5f, 0.4f, {Red, 3});
  icon_pixels(c, {{30, 18}, {28, 25}, {30, 27}, {24, 27}, {29, 22}}, {Fire, 1});
}

// A hand full of creatures.
void paint_icon_fullhand(IconCanvas& c) {
  icon_polygon(c, {{11, 2.5f}, {14.5f, 6}, {12.5f, 7.5f}}, {Bone, A});
  icon_polygon(c, {{21, 2.5f}, {17.5f, 6}, {19.5f, 7.5f}}, {Bone, A});
  icon_polygon(c, {{3.5f, 10}, {8, 12.5f}, {6, 14}}, {Green, A});
  icon_polygon(c, {{28.5f, 10}, {24, 12.5f}, {26, 14}}, {Purple, A});
  struct Face { float a, b; IconRamp ramp; };
  constexpr Face faces[] = {{16, 10, Red},    {9, 16.5f, Green},    {23, 16.5f, Purple},
                            {16, 16, Bone},   {10.5f, 22, Steel},   {21.5f, 22, Copper}};
  for (const Face& f : faces) {
    const int fa = floor_int(f.a), fb = floor_int(f.b);
    // The black disc is 0.7 wider than the face and cuts a dark border into the faces already
    // painted. The table therefore runs from the top of the pile to the front.
    icon_disc(c, f.a, f.b, 4.3f, {Black, 0});
    icon_disc(c, f.a, f.b, 3.6f, {f.ramp, A});
    // Offsets are whole pixels from the floored centre: the red face at (16, 10) gets eyes at (14,
    // 10) and (17, 10) and a mouth at (15, 12) and (16, 12).
    icon_pixels(c, {{fa - 2, fb}, {fa + 1, fb}}, {BrightGold, 2});
    icon_pixels(c, {{fa - 1, fb + 2}, {fa, fb + 2}}, {Black, 0});
  }
  // The palm comes after the faces and covers the chins of the lowest pair, which reach y = 25.6,
  // so the creatures appear to sit in the hand.
  icon_polygon(c, {{2, 22}, {6, 25}, {26, 25}, {30, 21}, {29, 27}, {22, 30.5f}, {9, 30.5f}, {3, 27}}, {Leaf, A});
  icon_line(c, 30, 21, 29, 15, 1.5f, {Leaf, A});
  icon_px(c, 28, 13, {Bone, 3});
  icon_line(c, 2, 22, 3, 17, 1.5f, {Leaf, A});
  icon_px(c, 3, 15, {Bone, 3});
  icon_line(c, 8, 27.5f, 24, 27.5f, 0.4f, {Leaf, 0});
}

}  // namespace vt
