#pragma once
// Painting primitives of the terrain atlas: the lattice hash every texture grows
// from, integer colours with clamping, the soil and brick painters, and pixel
// access by cell. Pure CPU code: no drawing layer, no random generator, so the
// atlas comes out byte-identical on every run. The icon, unit and cursor sheets
// share the opaque pixel writer.
#include <cstdint>
#include <optional>

#include "platform/png.h"

namespace vt {

constexpr int ATLAS_WIDTH = 256;
constexpr int ATLAS_HEIGHT = 224;
constexpr int ATLAS_CELL = 16;  // cells are 16 x 16 pixels, 16 per row, 14 rows
constexpr int ATLAS_CELLS = (ATLAS_WIDTH / ATLAS_CELL) * (ATLAS_HEIGHT / ATLAS_CELL);

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A colour before clamping. Recipes add signed offsets to it, so it stays signed.
struct Rgb {
  std::int32_t r = 0, g = 0, b = 0;
};

// 32-bit lattice hash; all arithmetic wraps modulo 2^32.
std::uint32_t hash_noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

// Low 16 bits of hash_noise scaled to [0, 1] in single precision (0xFFFF gives 1.0).
float hash_frac(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

// trunc(hash_frac * amp): the usual noise term j of a recipe, 0..amp.
int noise_term(std::uint32_t x, std::uint32_t y, std::uint32_t seed, float amp);

// c + offset on every channel, each clamped to 0..255, opaque.
Rgba8 shade(Rgb c, int offset = 0);

// c darkened by 18 per channel (the chipped-corner colour of bricks).
Rgba8 mortar_shade(Rgb c);

// Brown soil with pebbles and specks; seed s picks the variant.
Rgba8 soil_pixel(int x, int y, std::uint32_t s);

// 8 x 8 bricks, odd brick rows shifted by 4, each brick plain, cracked, chipped
// or speckled by a hash of its position. x and y are cell-local (0..15).
Rgba8 brick_pixel(int x, int y, std::uint32_t seed, Rgb base, Rgb mortar, int amp);

// A zero-filled (transparent black) atlas-sized image.
RgbaImage blank_atlas_image();

// Writes pixel (x, y) of cell `cell`; out-of-range writes are a broken invariant.
void put_cell_pixel(RgbaImage& image, int cell, int x, int y, Rgba8 colour);

Rgba8 get_cell_pixel(const RgbaImage& image, int cell, int x, int y);

// Writes the opaque colour (r, g, b) at pixel (x, y) of the whole image (not of a
// cell); out-of-range writes are a broken invariant.
void put_opaque_pixel(RgbaImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Calls pixel(x, y) for every pixel of the cell, row by row. The painter returns
// a colour, or an empty optional to leave the pixel as it is.
template <class PixelFn>
void paint_cell(RgbaImage& image, int cell, PixelFn&& pixel) {
  for (int y = 0; y < ATLAS_CELL; ++y) {
    for (int x = 0; x < ATLAS_CELL; ++x) {
      const std::optional<Rgba8> colour = pixel(x, y);
      if (colour) put_cell_pixel(image, cell, x, y, *colour);
    }
  }
}

}  // namespace vt
