// Achievement icons 0 (heroes) to 13 (siege), back to front.
#include <cmath>

#include "base/num.h"
#include "gfx/icon_painters.h"

namespace vt {
namespace {
using enum IconRamp;
// Paints fourteen small pictures as fixed lists of shape calls, working from the back of each
// picture to the front. A canvas pixel keeps one ramp and one shade, so a covered shape is lost,
// and the order of calls decides what shows. Shapes given automatic shade are left for the builder
// to light, while a fixed shade of 0 to 3 marks grooves, glints and glowing parts. The painters do
// not clear the canvas first and share no state beyond two constants, so each needs an empty
// canvas and can be changed alone.
constexpr std::uint8_t A = ICON_SHADE_AUTO;
constexpr float PI_F = 3.14159265f;
}  // namespace

// A cracked knight's helmet.
void paint_icon_heroes(IconCanvas& c) {
  // The plume comes before the helmet, whose top reaches y = 13 - 8.5 = 4.5 and so hides the
  // plume's root.
  icon_polygon(c, {{16, 1.5f}, {16, 6}, {19, 7}, {21, 4}}, {Red, A});
  icon_disc(c, 16, 13, 8.5f, {Steel, A});
  // Rectangle arguments run x0, x1, y0, y1, not corner by corner: this one fills columns 8 to 24
  // and rows 13 to 25.
  icon_rect(c, 8, 24, 13, 25, {Steel, A});
  icon_rect(c, 9, 23, 14, 15, {Black, 0});
  icon_line(c, 16, 6, 16, 25, 0.5f, {Steel, 0});
  icon_pixels(c, {{11, 19}, {13, 21}, {11, 22}, {20, 19}, {22, 21}}, {Black, 1});
  // Breaks a corner out of the helmet by emptying its pixels, which also trims the plume's tip.
  // The cracks follow it because the first one starts on this shape's corner at (21, 9) and would
  // otherwise be partly erased.
  icon_polygon(c, {{19, 3}, {21, 9}, {26, 12}, {26, 3}}, {Erase, A});
  icon_line(c, 21, 9, 18, 13, 0.5f, {Black, 0});
  icon_line(c, 18, 13, 20, 17, 0.5f, {Black, 0});
  icon_line(c, 20, 17, 17.5f, 22, 0.5f, {Black, 0});
  icon_polygon(c, {{28, 24}, {23, 26}, {24, 29.5f}, {29.5f, 29.5f}}, {Steel, A});
  icon_line(c, 24, 26.5f, 28, 25, 0.4f, {Steel, 3});
  icon_px(c, 27, 7, {Steel, 2});
  icon_px(c, 29, 11, {Steel, 1});
  icon_sparkle(c, 28, 18);
}

// A skull with a cracked crown.
void paint_icon_bosses(IconCanvas& c) {
  icon_disc(c, 16, 19, 9, {Bone, A});
  icon_rect(c, 11, 21, 24, 29, {Bone, A});
  for (int x : {12, 20}) {
    icon_disc(c, static_cast<float>(x), 19, 2.6f, {Black, 0});
    icon_px(c, x, 19, {Red, 3});
  }
  icon_polygon(c, {{16, 21.5f}, {17.5f, 24.5f}, {14.5f, 24.5f}}, {Black, 0});
  // With x on a pixel centre and a radius of 0.4, each line stays one column wide. The first fills
  // column 12 on rows 26 to 28, leaving bone between the gaps.
  for (float x : {12.5f, 14.5f, 16.5f, 18.5f, 20.5f}) icon_line(c, x, 26, x, 29, 0.4f, {Bone, 0});
  icon_polygon(c, {{6, 13}, {6, 3}, {10.5f, 8}, {16, 1}, {21.5f, 8}, {26, 3}, {26, 13}}, {Gold, A});
  icon_rect(c, 6, 25, 11, 13, {Gold, 0});
  icon_disc(c, 16, 8.5f, 1.8f, {Red, A});
  icon_disc(c, 9, 10, 1.2f, {Violet, 2});
  icon_disc(c, 23, 10, 1.2f, {Violet, 2});
  // Three strokes sharing end points cut a zigzag through the crown. They leave transparent
  // pixels, not bone, even where the crown lies over the skull, because the skull's pixels were
  // already replaced there.
  icon_line(c, 13, 3, 14.5f, 7, 0.6f, {Erase, A});
  icon_line(c, 14.5f, 7, 12.5f, 10, 0.6f, {Erase, A});
  icon_line(c, 12.5f, 10, 13.5f, 13.5f, 0.6f, {Erase, A});
}

// A pickaxe over a heap of rock.
void paint_icon_dug(IconCanvas& c) {
  icon_polygon(c, {{2, 30}, {4, 21}, {10, 16}, {18, 17}, {25, 20}, {30, 30}}, {Stone, A});
  icon_line(c, 8, 22, 12, 25, 0.5f, {Stone, 0});
  icon_line(c, 12, 25, 11, 29, 0.5f, {Stone, 0});
  icon_line(c, 21, 23, 24, 27, 0.5f, {Stone, 0});
  icon_rect(c, 5, 6, 26, 27, {Gold, A});
  icon_rect(c, 16, 17, 27, 28, {Gold, A});
  icon_px(c, 26, 26, {Gold, 2});
  icon_line(c, 25, 5, 13, 23, 1.3f, {Wood, A});
  // The pick head is a chain of capsules that share end points, so the bends stay closed. It goes
  // over the handle, and the black disc then covers the joint.
  icon_line(c, 10, 7, 16, 3, 1.6f, {Steel, A});
  icon_line(c, 16, 3, 23, 4, 1.6f, {Steel, A});
  icon_line(c, 23, 4, 28, 9, 1.5f, {Steel, A});
  icon_line(c, 28, 9, 29, 15, 1.5f, {Steel, A});
  icon_line(c, 9, 7.5f, 10, 7, 0.8f, {Steel, A});
  icon_disc(c, 24, 5.5f, 2.4f, {Black, A});
  icon_rect(c, 5, 6, 12, 13, {Stone, A});
  icon_pixels(c, {{8, 9}, {8, 10}}, {Stone, A});
  icon_px(c, 3, 16, {Stone, 2});
}

// A heap of coins.
void paint_icon_gold(IconCanvas& c) {
  icon_polygon(c, {{3, 29}, {7, 21}, {13, 17}, {20, 17}, {26, 21}, {29, 29}}, {Gold, A});
  constexpr IconPoint rims[] = {{8.5f, 25}, {14.5f, 22}, {20.5f, 25}, {24.5f, 23}, {11.5f, 27}, {17.5f, 27}};
  // Each coin is a dark ellipse with a smaller, lighter one half a pixel higher, so more of the
  // dark edge shows below and reads as thickness.
  for (const IconPoint& p : rims) {
    icon_ellipse(c, p.x, p.y, 2.6f, 1.2f, {Gold, 0});
    icon_ellipse(c, p.x, p.y - 0.5f, 2, 0.8f, {Gold, 2});
  }
  icon_disc(c, 12, 13, 7, {Gold, A});
  icon_ring(c, 12, 13, 4.6f, 5.6f, {Gold, 0});
  // Columns 11 and 12 lie on either side of the coin's centre at x = 12, which keeps the mark
  // symmetrical; the bars on columns 10 to 13 do the same.
  icon_rect(c, 11, 12, 11, 15, {Gold, 0});
  icon_rect(c, 10, 13, 10, 10, {Gold, 0});
  icon_rect(c, 10, 13, 16, 16, {Gold, 0});
  icon_disc(c, 24, 9, 4, {Gold, A});
  icon_ring(c, 24, 9, 2, 2.9f, {Gold, 0});
  icon_sparkle(c, 27, 16);
  icon_sparkle(c, 5, 7);
}

// An axe struck into a log.
void paint_icon_wood(IconCanvas& c) {
  icon_rect(c, 3, 23, 18, 27, {Wood, A});
  icon_rect(c, 5, 12, 20, 20, {Wood, 0});
  icon_rect(c, 9, 19, 23, 23, {Wood, 0});
  icon_rect(c, 4, 9, 25, 25, {Wood, 0});
  icon_rect(c, 14, 21, 26, 26, {Wood, 0});
  icon_ellipse(c, 24.5f, 22.5f, 4, 5.2f, {Bone, 1});
  icon_ring(c, 24.5f, 22.5f, 1.5f, 2.3f, {Wood, 2});
  icon_ring(c, 24.5f, 22.5f, 3.2f, 3.9f, {Wood, 2});
  icon_px(c, 24, 22, {Wood, 1});
  icon_line(c, 5, 3, 15, 17, 1.3f, {DarkWood, A});
  icon_polygon(c, {{17, 11}, {20.5f, 17.5f}, {13, 19}, {10, 14}}, {Steel, A});
  icon_line(c, 12, 18.6f, 20, 17.6f, 0.5f, {Steel, 3});
  icon_px(c, 21, 17, {Wood, A});
  // Wood goes back over the blade's lower edge, and the black strip on row 17 then marks the cut,
  // so the axe looks sunk into the log. These calls must follow the blade, which would cover them.
  icon_rect(c, 9, 21, 18, 18, {Wood, A});
  icon_rect(c, 9, 11, 17, 17, {Wood, A});
  icon_rect(c, 12, 19, 17, 17, {Black, 0});
  icon_px(c, 20, 17, {Wood, A});
  icon_rect(c, 23, 24, 9, 10, {Wood, 2});
  icon_pixels(c, {{26, 13}, {26, 14}}, {Wood, 2});
}

// A crenellated brick wall.
void paint_icon_walls(IconCanvas& c) {
  // Black goes down first as mortar and the bricks leave parts of it bare. With the courses below,
  // rows 9, 13, 18, 23 and 28 stay black.
  icon_rect(c, 3, 28, 9, 28, {Black, 1});
  for (int x : {3, 13, 23}) icon_rect(c, x, x + 5, 3, 8, {Black, 1});
  for (int x : {3, 13, 23}) icon_rect(c, x, x + 5, 4, 7, {Copper, A});
  struct Course { int y0, y1; int joints[3]; };
  // Joints are 8 columns apart and shift by 4 from one course to the next, so each vertical joint
  // falls halfway along the bricks above and below it.
  constexpr Course courses[] = {
      {10, 12, {10, 18, 26}}, {14, 17, {6, 14, 22}}, {19, 22, {10, 18, 26}}, {24, 27, {6, 14, 22}}};
  for (const Course& k : courses) {
    icon_rect(c, 3, 28, k.y0, k.y1, {Copper, A});
    for (int x : k.joints) icon_rect(c, x, x, k.y0, k.y1, {Black, 1});
  }
  // The crack uses shade 0 against the mortar's shade 1, so it can still be told apart where it
  // crosses the mortar on row 18.
  icon_pixels(c, {{18, 14}, {18, 15}, {17, 16}, {17, 17}, {17, 18}, {17, 19}, {18, 19}, {18, 20}}, {Black, 0});
}

// An arched door in a stone wall.
void paint_icon_rooms(IconCanvas& c) {
  icon_disc(c, 16, 15, 13, {Stone, A});
  icon_rect(c, 3, 28, 15, 29, {Stone, A});
  icon_disc(c, 16, 15, 8.5f, {Black, 0});
  icon_rect(c, 8, 23, 15, 29, {Black, 0});
  for (int k = 0; k < 7; ++k) {
    // The angle runs from pi to 2 pi, which is the upper half because y grows downwards. For k = 0
    // the joint runs from (7, 15) to (3, 15), for k = 3 from (16, 6) to (16, 2). Starting at
    // radius 9 keeps it clear of the opening's radius of 8.5.
    const float t = (1.0f + static_cast<float>(k) / 6.0f) * PI_F;
    const float ct = std::cos(t), st = std::sin(t);
    icon_line(c, 16 + 9 * ct, 15 + 9 * st, 16 + 13 * ct, 15 + 13 * st, 0.45f, {Stone, 0});
  }
  icon_rect(c, 3, 7, 22, 22, {Stone, 0});
  icon_rect(c, 24, 28, 22, 22, {Stone, 0});
  // The door is slightly smaller than the black opening, so a dark gap remains: the opening fills
  // columns 8 to 23 and the door 9 to 22.
  icon_disc(c, 16, 15.5f, 7.5f, {Wood, A});
  icon_rect(c, 9, 22, 15, 29, {Wood, A});
  for (float x : {12.5f, 16.5f, 19.5f}) icon_line(c, x, 8.5f, x, 29, 0.45f, {Wood, 0});
  icon_rect(c, 9, 22, 13, 14, {Black, A});
  icon_rect(c, 9, 22, 23, 24, {Black, A});
  icon_ring(c, 20, 19, 1.2f, 2.2f, {Gold, A});
  icon_rect(c, 2, 29, 29, 30, {Stone, A});
}

// An open book with a magic wisp.
void paint_icon_spells(IconCanvas& c) {
  icon_polygon(c, {{2, 15}, {16, 19}, {30, 15}, {30, 28}, {16, 31}, {2, 28}}, {Purple, A});
  icon_polygon(c, {{15.5f, 17}, {15.5f, 28.5f}, {3.5f, 25.5f}, {3.5f, 13}}, {Bone, A});
  icon_polygon(c, {{28.5f, 13}, {28.5f, 25.5f}, {16.5f, 28.5f}, {16.5f, 17}}, {Bone, A});
  // Each pass draws a line of text on both pages, mirrored about x = 16 and dropping 2.4 towards
  // the spine to follow the slant of the pages.
  for (float a : {18.0f, 21.0f, 24.0f}) {
    icon_line(c, 5.5f, a, 13.5f, a + 2.4f, 0.4f, {Bone, 0});
    icon_line(c, 18.5f, a + 2.4f, 26.5f, a, 0.4f, {Bone, 0});
  }
  icon_rect(c, 5, 6, 16, 16, {Red, 2});
  // The wisp spirals up out of the book, widening as it rises.
  float px = 16, py = 15;
  // Each capsule starts where the last one ended, so the curve has no breaks. The fraction e
  // climbs to 1 while the radius grows from 1 towards 7.5 and the centre rises from y = 14 to 6.
  // The shade turns from 2 to the darker 1 at m = 13, where e is about 0.62.
  for (int m = 1; m <= 21; ++m) {
    const float e = static_cast<float>(m) / 21.0f;
    const float radius = 1.0f + 6.5f * e;
    const float nx = 16.0f + radius * std::cos(9.0f * e);
    const float ny = 14.0f - 8.0f * e + 0.5f * radius * std::sin(9.0f * e);
    icon_line(c, px, py, nx, ny, (1.0f + 1.2f * e) / 2.0f, {Cyan, static_cast<std::uint8_t>(e > 0.6f ? 1 : 2)});
    px = nx;
    py = ny;
  }
  icon_disc(c, 16, 9, 1.4f, {Cyan, 3});
  icon_sparkle(c, 5, 4);
  icon_sparkle(c, 27, 5);
  icon_sparkle(c, 26, 10);
}

// A green hand slapping, with speed lines.
void paint_icon_slaps(IconCanvas& c) {
  constexpr float sine = 0.24740396f, cosine = 0.9689124f;
  // Rotates a point about (19, 19) by a quarter radian, clockwise on screen: (19, 9) moves to
  // about (21.5, 9.3), so the fingers lean right.
  auto turn = [&](float x, float y) {
    return IconPoint{19.0f + (x - 19.0f) * cosine - (y - 19.0f) * sine,
                     19.0f + (x - 19.0f) * sine + (y - 19.0f) * cosine};
  };
  constexpr IconPoint tips[] = {{13.5f, 6.5f}, {17, 4.5f}, {20.5f, 5}, {24, 8}};
  for (const IconPoint& tip : tips) {
    const IconPoint base = turn(tip.x, 18), t = turn(tip.x, tip.y);
    icon_line(c, base.x, base.y, t.x, t.y, 1.6f, {Leaf, A});
    // The nail lands just beyond the round fingertip. The first tip turns to about (16.76, 5.53),
    // which gives pixel (16, 3).
    icon_px(c, sat_cast<int>(std::floor(t.x - 0.5f)), sat_cast<int>(std::floor(t.y - 1.6f)), {Bone, 2});
  }
  // The palm, thumb and wrist coordinates are already rotated: this centre is turn(19, 20), and
  // the thumb runs from turn(13.5, 21) to turn(8.5, 15). Changing the angle above means working
  // these numbers out again, or the hand comes apart.
  icon_ellipse_dir(c, 18.752596f, 19.968912f, 6.5f, 7, cosine, sine, {Leaf, A});
  icon_line(c, 13.176174f, 19.577103f, 9.816035f, 12.526609f, 1.6f, {Leaf, A});
  icon_px(c, 8, 11, {Bone, 2});
  icon_line(c, 15.330348f, 25.287579f, 14.093329f, 30.132142f, 3, {Leaf, A});
  icon_line(c, 12.330348f, 27.787579f, 18.830349f, 26.287579f, 0.8f, {Purple, A});
  icon_line(c, 15.5f, 15, 19.5f, 22, 0.4f, {Leaf, 0});
  icon_rect(c, 1, 6, 9, 9, {White, 1});
  icon_rect(c, 2, 7, 14, 14, {White, 1});
  icon_rect(c, 1, 5, 19, 19, {White, 1});
}

// A row of spikes on a plinth.
void paint_icon_traps(IconCanvas& c) {
  icon_rect(c, 2, 29, 23, 29, {Stone, A});
  icon_rect(c, 26, 29, 26, 26, {Stone, 0});
  icon_pixels(c, {{15, 23}, {15, 24}, {15, 25}}, {Stone, 0});
  // Together with the other two strips on row 26 this makes one joint across the plinth. The
  // upright joints sit at column 15 above it and at 8 and 23 below, as in staggered blocks.
  icon_rect(c, 2, 17, 26, 26, {Stone, 0});
  icon_pixels(c, {{8, 27}, {8, 28}, {8, 29}}, {Stone, 0});
  icon_rect(c, 18, 25, 26, 26, {Stone, 0});
  icon_pixels(c, {{23, 27}, {23, 28}, {23, 29}}, {Stone, 0});
  constexpr IconPoint tips[] = {{6, 11}, {11, 7}, {16, 3}, {21, 7}, {26, 11}};
  for (const IconPoint& t : tips) {
    icon_polygon(c, {{t.x, t.y}, {t.x + 2.6f, 23}, {t.x - 2.6f, 23}}, {Steel, A});
    icon_line(c, t.x - 0.6f, t.y + 3, t.x - 1.6f, 22, 0.4f, {Steel, 3});
    const int f = sat_cast<int>(std::floor(t.x));
    // Covers the spike's foot with a dark socket. The sockets meet at shared columns, 3 to 8 and
    // then 8 to 13, and form one band from column 3 to 28.
    icon_rect(c, f - 3, f + 2, 22, 23, {Black, 1});
  }
  icon_polygon(c, {{16, 3}, {17.4f, 8}, {14.6f, 8}}, {Red, A});
  icon_pixels(c, {{16, 9}, {16, 10}, {16, 11}}, {Red, 1});
  icon_px(c, 16, 13, {Red, 2});
}

// A dark tower with a lit window.
void paint_icon_towers(IconCanvas& c) {
  icon_polygon(c, {{11.5f, 12}, {20.5f, 12}, {23, 30}, {9, 30}}, {Black, A});
  for (float y : {16.5f, 21.5f, 26.5f}) icon_line(c, 11, y, 21.5f, y, 0.4f, {Black, 0});
  icon_rect(c, 8, 23, 9, 12, {Purple, A});
  for (int x : {8, 13, 18, 22}) icon_rect(c, x, x + 1, 7, 8, {Purple, A});
  icon_polygon(c, {{16, 0.5f}, {23, 8}, {9, 8}}, {Black, A});
  icon_line(c, 8.5f, 10, 5, 7, 0.8f, {Bone, A});
  icon_line(c, 5, 7, 4, 2, 0.8f, {Bone, A});
  icon_line(c, 23.5f, 10, 27, 7, 0.8f, {Bone, A});
  icon_line(c, 27, 7, 28, 2, 0.8f, {Bone, A});
  // The window brightens inwards from shade 1 at the rim through 2 to a single pixel of shade 3 at
  // (16, 18), so the inner calls have to come later.
  icon_disc(c, 16, 18, 2.2f, {Flame, 1});
  icon_rect(c, 18, 18, 18, 22, {Flame, 1});
  icon_rect(c, 14, 17, 22, 22, {Flame, 1});
  icon_rect(c, 15, 17, 17, 17, {Flame, 2});
  icon_rect(c, 15, 17, 19, 21, {Flame, 2});
  icon_pixels(c, {{14, 19}, {14, 20}, {14, 21}, {14, 18}}, {Flame, 1});
  icon_px(c, 15, 18, {Flame, 2});
  icon_px(c, 16, 18, {Flame, 3});
  icon_px(c, 17, 18, {Flame, 2});
  icon_rect(c, 14, 18, 27, 29, {Black, 0});
  icon_disc(c, 16, 27, 2.4f, {Black, 0});
  icon_rect(c, 3, 28, 30, 30, {Stone, A});
}

// A knight's helmet sinking in water.
void paint_icon_drowned(IconCanvas& c) {
  icon_polygon(c, {{17, 2}, {22, 4}, {20, 6.5f}, {16.5f, 6}}, {Red, A});
  icon_disc(c, 15.5f, 14, 8, {Steel, A});
  icon_rect(c, 9, 21, 12, 13, {Black, 0});
  icon_line(c, 15.5f, 6, 15.5f, 20, 0.5f, {Steel, 0});
  // The water replaces the lower helmet, whose disc reaches down to y = 22, and this is what makes
  // it look submerged. The wave crests and bubbles follow so that they stay visible.
  icon_wave(c, 1, 31, 18, 1.6f, 0.55f, 0, {Blue, A});
  constexpr IconPoint crests[] = {{4, 23}, {14, 25}, {22, 22}, {9, 28}, {20, 28.5f}};
  for (const IconPoint& p : crests) icon_line(c, p.x, p.y, p.x + 3.5f, p.y, 0.5f, {Blue, 3});
  icon_ring(c, 25, 12, 1, 2, {Ice, 3});
  icon_ring(c, 27, 6, 0.6f, 1.5f, {Ice, 3});
  icon_px(c, 23, 2, {Ice, 3});
}

// Burning planks.
void paint_icon_burnt(IconCanvas& c) {
  icon_polygon(c, {{28, 16.5f}, {30, 22}, {4, 28.5f}, {2, 23}}, {Wood, A});
  icon_line(c, 5, 25.5f, 28, 19.5f, 0.4f, {Wood, 0});
  // Reuses the plank's right-hand corners, so the charred part matches its outline and also hides
  // the groove there.
  icon_polygon(c, {{28, 16.5f}, {30, 22}, {21, 24.3f}, {19, 18.8f}}, {Black, A});
  icon_pixels(c, {{20, 20}, {23, 21}, {25, 19}, {27, 20}}, {Flame, 1});
  icon_pixels(c, {{6, 23}, {7, 23}, {6, 24}, {7, 24}, {13, 21}, {14, 21}, {13, 22}, {14, 22}}, {Black, 2});
  // Three flames nest inside each other with shades 0, 1 and 2, and one pixel of shade 3 marks the
  // hottest spot.
  icon_polygon(c, {{14, 21}, {13, 14}, {16, 9}, {17, 13}, {20, 4}, {22, 11}, {24.5f, 8}, {25.5f, 14}, {28, 17}},
               {Flame, 0});
  icon_polygon(c, {{16, 20}, {16, 15}, {18.4f, 12}, {17.8f, 12}, {19, 15}, {20.5f, 9}, {22, 14}, {24, 12},
                   {24.5f, 16}, {26, 18}},
               {Flame, 1});
  icon_polygon(c, {{18.5f, 19}, {19, 16}, {20.8f, 13}, {20.3f, 13}, {21.5f, 16}, {24.5f, 15}, {22.9f, 15},
                   {23.5f, 18}},
               {Flame, 2});
  icon_px(c, 21, 17, {Flame, 3});
  icon_pixels(c, {{11, 6}, {14, 3}, {26, 4}, {29, 10}, {8, 12}}, {Fire, 1});
}

// A catapult.
void paint_icon_siege(IconCanvas& c) {
  icon_line(c, 13, 24, 17, 13, 1, {DarkWood, A});
  icon_line(c, 21, 24, 17, 13, 1, {DarkWood, A});
  icon_line(c, 6, 22, 24, 7, 1.1f, {Wood, A});
  // The direction is nearly at right angles to the throwing arm, so the short half-axis of 2 lies
  // across the arm and the long one of 3.2 runs along it.
  icon_ellipse_dir(c, 24.5f, 6.5f, 2, 3.2f, 0.64421767f, 0.7648422f, {DarkWood, A});
  icon_disc(c, 25, 3.5f, 2.8f, {Stone, A});
  // The beam comes after the frame and arm to cover their lower ends, and before the wheels, which
  // stand in front of it.
  icon_rect(c, 3, 28, 22, 24, {Wood, A});
  icon_rect(c, 3, 28, 23, 23, {Wood, 0});
  icon_disc(c, 17, 13, 1.4f, {Black, A});
  icon_line(c, 6, 22, 10, 22, 0.5f, {Black, 1});
  for (float x : {8.0f, 23.0f}) {
    icon_disc(c, x, 25.5f, 4, {DarkWood, A});
    icon_ring(c, x, 25.5f, 2.6f, 3.3f, {DarkWood, 0});
    icon_disc(c, x, 25.5f, 1.2f, {Steel, A});
  }
  icon_rect(c, 1, 30, 30, 30, {Stone, A});
}

}  // namespace vt
