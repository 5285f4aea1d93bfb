/*
 * Turns pixel coordinates and a seed into colours and writes them into RGBA images. Every texture
 * choice is a pure function of position and seed, so pixels can be painted in any order with the
 * same result. A painter adds signed offsets to a base colour, and shade clamps the sum only at
 * the end. The pixel accessors share one offset calculation that checks cell, coordinates and
 * buffer size before memory is touched.
 */
#include "gfx/atlas_paint.h"

#include <algorithm>
#include <cstddef>

#include "base/check.h"
#include "base/num.h"

namespace vt {

std::uint32_t hash_noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = (x * 0x165667B1u) ^ (y * 0x27D4EB2Fu) ^ (seed * 0x85EBCA77u);
  h ^= h >> 13;
  h *= 0x4BF19F61u;
  h ^= h >> 16;
  return h;
}

float hash_frac(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Dividing by 65535 rather than 65536 is what lets the result reach exactly 1.0.
  return static_cast<float>(hash_noise(x, y, seed) & 0xFFFFu) / 65535.0f;
}

int noise_term(std::uint32_t x, std::uint32_t y, std::uint32_t seed, float amp) {
  // Truncation makes the top value rare: with amp 6 the result is 0 to 5, and 6 only when the low
  // 16 hash bits are all ones.
  return sat_cast<int>(hash_frac(x, y, seed) * amp);
}

namespace {
std::uint8_t clamp_channel(std::int32_t v) {
  // The clamp must come before the narrowing cast, or 265 would wrap to 9.
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v, 0, 255));
}
}  // namespace

Rgba8 shade(Rgb c, int offset) {
  return {clamp_channel(c.r + offset), clamp_channel(c.g + offset), clamp_channel(c.b + offset), 255};
}

Rgba8 mortar_shade(Rgb c) { return shade(c, -18); }

Rgba8 soil_pixel(int x, int y, std::uint32_t s) {
  // The pebble test comes first, so a pixel that passes both tests is a pebble. The different seed
  // offsets give each test its own pattern.
  if (hash_noise(x, y, s + 99) % 37 == 0) return {150, 120, 90, 255};
  if (hash_noise(x, y, s + 98) % 29 == 0) return {62, 42, 28, 255};
  // Integer division gives each 3 x 3 patch one coarse tone of -8 to 8; the per-pixel grain adds
  // -7 to 7.
  const float a = hash_frac(x / 3, y / 3, s + 11) * 16.0f - 8.0f;
  const float b = hash_frac(x, y, s) * 14.0f - 7.0f;
  const int val = sat_cast<int>(b + a);
  return shade({98, 68, 44}, val);
}

Rgba8 brick_pixel(int x, int y, std::uint32_t seed, Rgb base, Rgb mortar, int amp) {
  // On an odd row, x = 13, y = 9 gives by = 1, sx = 17, fx = 1 and bx = 2.
  const int by = y / 8;
  const int fy = y % 8;
  const int odd = by % 2;
  const int sx = x + 4 * odd;
  const int fx = (sx % 16) % 8;
  // The brick column comes from sx before the wrap: the brick that runs over the
  // right edge of an odd row is column 2 on the right and column 0 on the left.
  const int bx = sx / 8;

  // Mortar takes the top row and left column of each brick, leaving a 7 x 7 face where fx and fy
  // run from 1 to 7.
  if (fy == 0 || fx == 0) return shade(mortar, noise_term(x, y, seed + 7, 6.0f));

  // Both values hash the brick position, not the pixel, so a whole brick agrees on its kind and
  // crack offset. Five of the nine kinds stay plain.
  const std::uint32_t kind = hash_noise(bx, by, seed + 17) % 9;
  const int d = static_cast<int>(hash_noise(bx, by, seed + 18) % 3);
  switch (kind) {
    case 0:  // crack falling to the right
      // With d = 1 the crack runs through (1,2), (2,3) and so on, and the second test widens it at
      // rows 3 and 6.
      if (fx + d == fy || (fx + d == fy + 1 && fy % 3 == 0)) return shade(mortar, -6);
      break;
    case 1:  // crack falling to the left
      if (fx + fy + d == 9) return shade(mortar, -6);
      break;
    case 2:  // chipped top-left corner
      if (fx + fy < 5) {
        if (hash_noise(x, y, seed + 19) % 3 == 0) return mortar_shade(base);
        return shade(mortar, noise_term(x, y, seed + 20, 10.0f) - 4);
      }
      break;
    case 3:  // speckled
      if ((5u * static_cast<std::uint32_t>(fy) + seed + 3u * static_cast<std::uint32_t>(fx)) % 7 == 0 ||
          fx == fy / 2 + 2) {
        return shade(mortar, 2);
      }
      break;
    default:
      break;
  }

  // t is one tone per brick and n is grain per pixel, centred by amp / 2. With amp 10, a face
  // pixel without bevel gets an offset from -11 to 11.
  const int t = static_cast<int>(hash_noise(bx, by, seed + 3) % 5);
  const int n = sat_cast<int>(static_cast<float>(amp) * hash_frac(x, y, seed));
  int bevel = 0;
  if (fx == 1 || fy == 1) {
    bevel = 10;
  } else if (fx == 7 || fy == 7) {
    bevel = -8;
  }
  return shade(base, 3 * t + n - amp / 2 + bevel - 6);
}

RgbaImage blank_atlas_image() {
  RgbaImage image;
  image.width = ATLAS_WIDTH;
  image.height = ATLAS_HEIGHT;
  image.pixels.assign(static_cast<std::size_t>(ATLAS_WIDTH) * ATLAS_HEIGHT * 4, 0);
  return image;
}

namespace {
std::size_t cell_pixel_offset(const RgbaImage& image, int cell, int x, int y) {
  VT_CHECK(cell >= 0 && cell < ATLAS_CELLS);
  VT_CHECK(x >= 0 && x < ATLAS_CELL && y >= 0 && y < ATLAS_CELL);
  // Cell 17 at (2, 3) maps to pixel (18, 19); in a 256-wide image that is byte (19 * 256 + 18) * 4
  // = 19528.
  const int columns = ATLAS_WIDTH / ATLAS_CELL;
  const int px = ATLAS_CELL * (cell % columns) + x;
  const int py = ATLAS_CELL * (cell / columns) + y;
  VT_CHECK(px < image.width && py < image.height);
  const std::size_t offset = (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
                              static_cast<std::size_t>(px)) * 4;
  VT_CHECK(offset + 4 <= image.pixels.size());
  return offset;
}
}  // namespace

void put_cell_pixel(RgbaImage& image, int cell, int x, int y, Rgba8 colour) {
  const std::size_t o = cell_pixel_offset(image, cell, x, y);
  image.pixels[o] = colour.r;
  image.pixels[o + 1] = colour.g;
  image.pixels[o + 2] = colour.b;
  image.pixels[o + 3] = colour.a;
}

void put_opaque_pixel(RgbaImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  VT_CHECK(x >= 0 && y >= 0 && x < image.width && y < image.height);
  std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                   static_cast<std::size_t>(x)) * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = 255;
}

Rgba8 get_cell_pixel(const RgbaImage& image, int cell, int x, int y) {
  const std::size_t o = cell_pixel_offset(image, cell, x, y);
  return {image.pixels[o], image.pixels[o + 1], image.pixels[o + 2], image.pixels[o + 3]};
}

}  // namespace vt
