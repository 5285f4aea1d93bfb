#pragma once
// The achievement icons: 28 pictures of 32 x 32 pixels in one 256 x 128 atlas. A
// painter only lays down shapes as (colour ramp, shade) pairs on an IconCanvas; the
// builder then shades the pixels left to automatic shading from their neighbours
// (light from the top left), outlines every shape and looks the colours up, so all
// icons share one style.
#include <array>
#include <cstdint>

#include "platform/png.h"

namespace vt {

inline constexpr int ICON_SIZE = 32;
inline constexpr int ICON_COUNT = 28;
inline constexpr int ICON_ATLAS_WIDTH = 256;
inline constexpr int ICON_ATLAS_HEIGHT = 128;

// Colour ramps of the icons; the value is the ramp number stored in the canvas.
enum class IconRamp : std::uint8_t {
  Erase = 0,  // empty (transparent)
  Steel, Gold, Wood, Stone, Red, Flame, Blue, Violet, Green, Bone, Purple, Black,
  Copper, Leaf, DarkWood, Ice, Cyan, BrightGold, Navy,
  White,  // glow ramp: casts no outline
  Fire,   // glow ramp: casts no outline
  Brown,
};

inline constexpr int ICON_RAMP_COUNT = 22;
inline constexpr std::uint8_t ICON_SHADE_AUTO = 255;

struct IconRgb {
  std::uint8_t r, g, b;
};

// ICON_RAMPS[n - 1] holds the four shades (0 darkest .. 3 lightest) of ramp n.
extern const std::array<std::array<IconRgb, 4>, ICON_RAMP_COUNT> ICON_RAMPS;

inline constexpr IconRgb ICON_OUTLINE{18, 12, 16};

// Two layers of 32 x 32 bytes, index y * 32 + x: the ramp (0 empty) and the shade
// (0..3 fixed, 255 automatic).
struct IconCanvas {
  std::array<std::uint8_t, 2 * ICON_SIZE * ICON_SIZE> bytes{};

  void clear();  // ramp layer 0, shade layer 255
  std::uint8_t ramp(int x, int y) const { return bytes[y * ICON_SIZE + x]; }
  std::uint8_t shade(int x, int y) const { return bytes[ICON_SIZE * ICON_SIZE + y * ICON_SIZE + x]; }
  // Writes both layers; pixels outside the canvas are ignored.
  void set(int x, int y, IconRamp ramp, std::uint8_t shade);
};

// Shades, outlines and colours one canvas into the 32 x 32 cell at (x0, y0) of an
// RGBA image. Empty pixels that are not outline are left untouched.
void icon_canvas_to_image(const IconCanvas& canvas, RgbaImage& image, int x0, int y0);

// Runs the 28 painters and returns the 256 x 128 atlas (icon k at column k % 8,
// row k / 8; cells 28..31 stay transparent). The start-up makes ICON_ATLAS from it.
RgbaImage build_icon_atlas();

}  // namespace vt
