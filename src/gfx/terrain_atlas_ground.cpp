// Tile floors and walls of the terrain atlas: each texture is a pure function of
// the cell-local pixel and the variant v, so neighbouring tiles of one kind differ
// only through the hash seeds.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/num.h"
#include "base/angles.h"
#include "gfx/terrain_atlas.h"

namespace vt {
namespace {

// Brick textures drawn straight from brick_pixel.
struct BrickTexture {
  int first_cell;
  // Added to the variant number to form the seed. The offsets lie at least ten apart, so no two of
  // these textures share a seed across their variants.
  int seed_offset;
  Rgb base;
  Rgb mortar;
  int amp;
};
constexpr BrickTexture FLOOR_BRICKS{12, 0, {64, 56, 50}, {34, 30, 28}, 10};
constexpr BrickTexture PLAYER_BRICKS{16, 10, {78, 44, 58}, {36, 20, 28}, 10};
constexpr BrickTexture HERO_BRICKS{20, 20, {132, 136, 150}, {80, 84, 96}, 12};
constexpr BrickTexture CORE_BRICKS{44, 40, {86, 32, 34}, {40, 14, 16}, 10};
constexpr BrickTexture PORTAL_BRICKS{48, 50, {66, 44, 92}, {32, 20, 46}, 10};
constexpr BrickTexture TORTURE_BRICKS{76, 94, {52, 40, 44}, {26, 16, 18}, 10};
constexpr BrickTexture LAVA_BRIDGE_BRICKS{106, 161, {104, 98, 96}, {46, 40, 40}, 12};

Rgba8 bricks(const BrickTexture& t, int x, int y, int v) {
  return brick_pixel(x, y, static_cast<std::uint32_t>(v + t.seed_offset), t.base, t.mortar, t.amp);
}

std::uint32_t seed(int v, int offset) { return static_cast<std::uint32_t>(v + offset); }

// Thin crack lines are tested first. Elsewhere the tone is the sum of one random step per 4 x 4
// block and a finer one per pixel, which gives both lumps and grain.
Rgba8 rock_pixel(int x, int y, int v) {
  if ((x + 3 * y + 5 * v) % 23 == 0 || euclid_mod(v + 2 * x - y, 31) == 0) return {40, 40, 48, 255};
  // 4 x 4 blocks, every second block row shifted by one block.
  const int bx = x / 4 + (y / 4) % 2;
  const int by = y / 4;
  const float a = hash_frac(bx, by, seed(v, 21)) * 20.0f - 10.0f;
  const float b = hash_frac(x, y, seed(v, 5)) * 10.0f - 5.0f;
  const int val = sat_cast<int>(b + a);
  return shade({80, 80, 92}, val);
}

// Scatters six nuggets and colours each pixel by its distance to the nearest one, from a bright
// core through gold to a dark rim, with soil beyond. The centres depend on k and v alone, so every
// pixel of a cell recomputes the same six.
Rgba8 gold_pixel(int x, int y, int v) {
  float m = 0.0f;
  for (int k = 0; k < 6; ++k) {
    // The remainder plus 2 keeps centres within 2 to 13, away from the cell border.
    const int cx = static_cast<int>(hash_noise(k, 1, seed(v, 40)) % 12) + 2;
    const int cy = static_cast<int>(hash_noise(k, 2, seed(v, 40)) % 12) + 2;
    const int dx = x - cx;
    const int dy = y - cy;
    float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    // With the 0.5 taken off, a direct neighbour at distance 1 scores 0.5 and joins the bright
    // core; for an odd nugget the core is the centre pixel alone.
    if (k % 2 == 0) dist -= 0.5f;  // nuggets 0, 2 and 4 are larger
    // The k == 0 case loads the first distance, since the starting value 0 would otherwise beat
    // all of them.
    if (k == 0 || dist < m) m = dist;
  }
  if (m < 0.6f) return {255, 240, 150, 255};
  if (m < 1.4f) return {240, 196, 52, 255};
  if (m < 2.0f) return {168, 118, 30, 255};
  return soil_pixel(x, y, seed(v, 60));
}

Rgba8 player_floor_pixel(int x, int y, int v) {
  // Gem dots sit on a fixed 8 x 8 grid that ignores the brick offset.
  if (x % 8 == 4 && y % 8 == 4 && hash_noise(x / 8, y / 8, seed(v, 0)) % 2 == 0) return {150, 60, 80, 255};
  return bricks(PLAYER_BRICKS, x, y, v);
}

Rgba8 treasury_pixel(int x, int y, int v) {
  const int j = noise_term(x, y, seed(v, 30), 10.0f);
  if (x % 4 == 0 || y % 4 == 0) return shade({65, 47, 17}, j);
  // Squares between the grid lines alternate like a chessboard: pixel (5, 1) has block sum 1 and
  // is darker, (5, 5) has sum 2 and is lighter.
  if ((x / 4 + y / 4) % 2 == 1) return shade({95, 69, 25}, j);
  return shade({115, 87, 31}, j);
}

// Straw-like strands: k rises by 2 per column and 1 per row, and a per-row jitter of 0 to 2 breaks
// up the diagonals. k % 5 then picks one of five tones, adding 0, 4, 8, 12 or 16 to each channel.
Rgba8 lair_pixel(int x, int y, int v) {
  const int k = y + static_cast<int>(hash_noise(y, 0, seed(v, 0)) % 3) + 2 * x;
  const int j = noise_term(x, y, seed(v, 31), 18.0f);
  const int m = 4 * (k % 5);
  return shade({103 + m, 77 + m, 37 + m}, j);
}

Rgba8 farm_pixel(int x, int y, int v) {
  const int j = noise_term(x, y, seed(v, 33), 14.0f);
  // Halving the coordinates makes the green patches 2 x 2 pixels.
  if (hash_frac(x / 2, y / 2, seed(v, 32)) > 0.55f) return shade({51, 91, 33}, j);
  return shade({55, 39, 25}, j);
}

Rgba8 training_pixel(int x, int y, int v) {
  if (y % 4 == 0) return {58, 38, 24, 255};
  // Each four-row board gets exactly one end joint, because x runs through all 16 remainders: a
  // hash remainder of 5 puts it at x = 11.
  if ((static_cast<std::uint32_t>(x) + hash_noise(y / 4, 0, seed(v, 34))) % 16 == 0) return {58, 38, 24, 255};
  int j = noise_term(x, y, seed(v, 35), 10.0f);
  // The factor 5 moves the knots from board to board: columns 0, 7 and 14 in the first, 2 and 9 in
  // the second.
  if ((5 * (y / 4) + x) % 7 == 0) j -= 10;  // a knot
  return shade({116, 80, 48}, j);
}

// A bordered carpet covers pixels 3 to 12 both ways, and floorboards fill the rest.
Rgba8 library_pixel(int x, int y, int v) {
  if (x >= 3 && x <= 12 && y >= 3 && y <= 12) {
    if (x == 3 || x == 12 || y == 3 || y == 12) return {170, 130, 50, 255};
    return shade({116, 30, 42}, noise_term(x, y, seed(v, 36), 10.0f));
  }
  if (x % 4 == 0) return {40, 24, 16, 255};
  // x & 4 is 0 or 4, so every second board is slightly lighter.
  return shade({74, 46, 32}, noise_term(x, y, seed(v, 37), 10.0f) + (x & 4));
}

Rgba8 gate_pixel(int x, int y, int v) {
  const float w = std::sin(static_cast<float>(y) * 0.5f) * 3.0f;
  const float t = static_cast<float>(x) * 0.7f + w + static_cast<float>(v) * 4.0f;
  if (euclid_mod(sat_cast<int>(t), 9) == 0) return {150, 150, 165, 255};
  return shade({190, 190, 200}, noise_term(x, y, seed(v, 60), 12.0f));
}

// Bricks are 8 wide and 4 high, with mortar in their last row and column. Adding y & 4 to x shifts
// every second course by half a brick.
Rgba8 reinforced_earth_pixel(int x, int y, int v) {
  const int shifted = (y & 4) + x;
  if (y % 4 == 3 || shifted % 8 == 7) return shade({70, 26, 30}, noise_term(x, y, seed(v, 90), 8.0f));
  const int j = noise_term(x, y, seed(v, 92), 14.0f);
  const int h = static_cast<int>(hash_noise(shifted / 8, y / 4, seed(v, 91)) & 3);
  // Each brick gets its own tone step of 0, 5, 10 or 15, and its top row is 10 lighter than the
  // rest as if lit from above.
  const int e = j + 5 * h + (y % 4 == 0 ? -3 : -13);
  return shade({84, 76, 74}, e);
}

Rgba8 torture_pixel(int x, int y, int v) {
  // The grate has bars in rows and columns 4, 7 and 10; the holes between them fall through to the
  // brick floor.
  if (x >= 4 && x <= 11 && y >= 4 && y <= 11 && (y % 3 == 1 || x % 3 == 1)) {
    return shade({96, 44, 30}, noise_term(x, y, seed(v, 93), 12.0f));
  }
  return bricks(TORTURE_BRICKS, x, y, v);
}

// The ring and the central dot are the same in all variants, so only the veins and noise change
// with v. The centre 7.5 lies between pixels, which makes the dot exactly the four middle ones.
Rgba8 temple_pixel(int x, int y, int v) {
  const float dx = static_cast<float>(x) - 7.5f;
  const float dy = static_cast<float>(y) - 7.5f;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d >= 5.0f && d < 6.0f) return {170, 70, 40, 255};
  if (d < 1.5f) return {220, 150, 60, 255};
  const float w = std::sin(static_cast<float>(y) * 0.7f) * 2.0f;
  const float t = static_cast<float>(x) * 0.6f + w + static_cast<float>(v) * 3.0f;
  if (euclid_mod(sat_cast<int>(t), 7) == 0) return {70, 54, 66, 255};
  return shade({44, 34, 46}, noise_term(x, y, seed(v, 95), 10.0f));
}

// The sines complete whole periods within 16 pixels, one down and two across, so the ripple lines
// meet at the edges of cells of the same variant.
Rgba8 water_pixel(int x, int y, int v) {
  const float w = std::sin(static_cast<float>(y + 3 * v) * TAU * 0.0625f) * 1.6f;
  const float u = std::sin(static_cast<float>(x) * TAU * 0.125f) * 0.6f + w;
  const int k = sat_cast<int>(std::round(u));  // halves away from zero
  // The mask gives 0 to 7 even when k is negative: k = -1 at pixel (0, 0) yields 7.
  const int e = (k + 2 * y + x) & 7;
  const int j = noise_term(x, y, seed(v, 120), 10.0f);
  if (e == 0) return shade({65, 115, 165}, j);
  if (e == 1) return shade({45, 87, 135}, j);
  return shade({19, 45, 83}, j);
}

Rgba8 lava_pixel(int x, int y, int v) {
  const float p = static_cast<float>(v) * 1.3f;
  const float xf = static_cast<float>(x) * 0.0625f;
  const float yf = static_cast<float>(y) * 0.0625f;
  const float a = std::sin(yf * TAU * 2.0f + p) * 1.2f;
  const float s1 = std::sin((2.0f * yf + xf) * TAU + p) * 0.45f;
  const float s2 = std::sin((3.0f * xf - yf) * TAU + a) * 0.35f;
  const float s3 = std::sin((2.0f * xf + 3.0f * yf) * TAU + 2.0f * p) * 0.2f;
  const float s = s3 + (s1 + s2);
  const int j = noise_term(x, y, seed(v, 134), 16.0f);
  if (s > 0.62f) {
    const int e = (j - 8) / 2;  // glowing crust: red stays clamped at 255
    return shade({255, 228, 120}, e);
  }
  if (s > 0.3f) return shade({247, 162, 47}, j);
  if (s > -0.35f) return shade({232, 102, 17}, j);
  if (s > -0.7f) return shade({192, 56, 10}, j);
  return shade({142, 32, 6}, j);
}

Rgba8 bridge_pixel(int x, int y, int v) {
  if (x < 2 || x > 13) return (y + v) % 4 == 0 ? Rgba8{150, 120, 80, 255} : Rgba8{96, 70, 42, 255};
  if (y % 4 == 0) return {40, 26, 16, 255};
  // Nail-like dark spots in the third row of each plank. Sixteen columns against a divisor of 13
  // give one or two per plank.
  if (y % 4 == 2 && (static_cast<std::uint32_t>(x) + (hash_noise(y / 4, 1, seed(v, 150)) & 15)) % 13 == 0) {
    return {60, 40, 24, 255};
  }
  const int j = noise_term(x, y, seed(v, 151), 14.0f);
  return shade({126, 88, 52}, (y & 4) ? j - 1 : j - 7);
}

Rgba8 lava_bridge_pixel(int x, int y, int v) {
  if (x < 2 || x > 13) return shade({60, 56, 56}, noise_term(x, y, seed(v, 160), 10.0f));
  return bricks(LAVA_BRIDGE_BRICKS, x, y, v);
}

// Bricks are 10 wide and 5 high, with every second course shifted by 5. Since 16 is not a multiple
// of 5, row 15 is a single row of a fourth course.
Rgba8 hero_reinforced_earth_pixel(int x, int y, int v) {
  const int q = y / 5;
  const int f = y % 5;
  const int o = 5 * (q % 2);
  if (f == 4 || (x + o) % 10 == 9) return shade({70, 76, 92}, noise_term(x, y, seed(v, 140), 8.0f));
  const int j = noise_term(x, y, seed(v, 142), 12.0f);
  const int h = static_cast<int>(hash_noise((x + o) / 10, q, seed(v, 141)) & 3);
  return shade({150, 150, 160}, j + 5 * h + (f == 0 ? -4 : -14));
}

using GroundPixelFn = Rgba8 (*)(int x, int y, int v);

struct GroundTexture {
  int first_cell;
  int variants;
  GroundPixelFn pixel;
};

// Turns a brick constant into a plain function, so that it fits the table's function pointer type
// without carrying any state.
template <const BrickTexture& T>
Rgba8 brick_texture_pixel(int x, int y, int v) {
  return bricks(T, x, y, v);
}

// Each entry claims first_cell up to first_cell + variants - 1, and these ranges must not overlap.
// Cells 56-71, 80-83 and 88-95 are not painted from this table.
constexpr GroundTexture GROUND_TEXTURES[] = {
    {0, 4, rock_pixel},
    {4, 4, [](int x, int y, int v) { return soil_pixel(x, y, static_cast<std::uint32_t>(v)); }},
    {8, 4, gold_pixel},
    {12, 4, brick_texture_pixel<FLOOR_BRICKS>},
    {16, 4, player_floor_pixel},
    {20, 4, brick_texture_pixel<HERO_BRICKS>},
    {24, 4, treasury_pixel},
    {28, 4, lair_pixel},
    {32, 4, farm_pixel},
    {36, 4, training_pixel},
    {40, 4, library_pixel},
    {44, 4, brick_texture_pixel<CORE_BRICKS>},
    {48, 4, brick_texture_pixel<PORTAL_BRICKS>},
    {52, 4, gate_pixel},
    {72, 4, reinforced_earth_pixel},
    {76, 4, torture_pixel},
    {84, 4, temple_pixel},
    {96, 4, water_pixel},
    {100, 4, lava_pixel},
    {104, 2, bridge_pixel},
    {106, 2, lava_bridge_pixel},
    {108, 4, hero_reinforced_earth_pixel},
};

}  // namespace

void paint_ground_cells(RgbaImage& atlas) {
  for (const GroundTexture& texture : GROUND_TEXTURES) {
    for (int v = 0; v < texture.variants; ++v) {
      // The variant number is both the offset into the cells and the painter's v: water variant 2
      // lands in cell 98.
      paint_cell(atlas, texture.first_cell + v, [&](int x, int y) { return texture.pixel(x, y, v); });
    }
  }
}

}  // namespace vt
