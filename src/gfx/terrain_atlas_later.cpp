// Later cells of the terrain atlas: ore veins, the later room floors, steel, the
// rival masters' floors, obsidian, outdoor ground (grass, snow, grove) and the
// prop sprites (treasure heaps, dust, crack, mushroom, tree, pumpkin).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/num.h"
#include "gfx/terrain_atlas.h"

namespace vt {
namespace {

constexpr Rgba8 opaque_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

std::uint32_t tile_seed(int v, int offset) { return static_cast<std::uint32_t>(v + offset); }

// --- ores -----------------------------------------------------------------

struct Crystal {
  // Centre pixel within the cell.
  int cx, cy;
  float bonus;  // 0, or -0.5 for a slightly larger crystal
};

struct OreKind {
  int first_cell;
  // The variant number is added to it for the soil around the crystals.
  std::uint32_t soil_seed;
  // Upper distance limits for c1, c2 and c3. They must rise in that order because ore_pixel takes
  // the first one that fits.
  float t1, t2, t3;
  Rgba8 c1, c2, c3;
  std::array<std::array<Crystal, 5>, 2> crystals;  // per variant
  // How many of the five slots are in use. An unused slot is zeroed and would paint a crystal at
  // the top left corner if counted.
  std::array<int, 2> crystal_count;
};

constexpr OreKind ORES[] = {
    {115, 170, 0.8f, 2.0f, 2.8f, opaque_rgb(245, 245, 255), opaque_rgb(180, 186, 200), opaque_rgb(100, 104, 118),
     {{{{{10, 2, 0.0f}, {8, 4, 0.0f}, {10, 8, -0.5f}, {3, 9, -0.5f}, {5, 11, -0.5f}}},
       {{{4, 7, -0.5f}, {12, 10, -0.5f}, {5, 12, 0.0f}, {7, 13, -0.5f}, {12, 13, 0.0f}}}}},
     {5, 5}},
    {117, 180, 0.64f, 1.6f, 2.4f, opaque_rgb(255, 150, 170), opaque_rgb(210, 30, 60), opaque_rgb(110, 16, 36),
     {{{{{9, 2, -0.5f}, {6, 8, -0.5f}, {5, 10, 0.0f}, {2, 12, -0.5f}, {9, 12, 0.0f}}},
       {{{5, 2, -0.5f}, {4, 4, 0.0f}, {3, 5, -0.5f}, {6, 5, -0.5f}, {10, 5, 0.0f}}}}},
     {5, 5}},
    {119, 190, 0.56f, 1.4f, 2.2f, opaque_rgb(255, 255, 255), opaque_rgb(150, 230, 255), opaque_rgb(70, 140, 190),
     {{{{{3, 2, -0.5f}, {2, 4, 0.0f}, {5, 6, -0.5f}, {10, 9, -0.5f}}},
       {{{3, 2, -0.5f}, {4, 6, -0.5f}, {2, 8, -0.5f}, {2, 11, 0.0f}, {8, 12, 0.0f}}}}},
     {4, 5}},
};

// Distances are counted in steps along rows and columns, so crystals are diamonds. In the first
// ore, a crystal without bonus uses c1 at its centre, c2 at one step and c3 at two; a bonus of
// -0.5 extends each colour by one step. v must be 0 or 1.
Rgba8 ore_pixel(const OreKind& ore, int x, int y, int v) {
  // Larger than any distance inside a 16-pixel cell, so the first crystal always replaces it.
  float d = 99.0f;
  for (int i = 0; i < ore.crystal_count[v]; ++i) {
    const Crystal& c = ore.crystals[v][i];
    d = std::min(d, static_cast<float>(std::abs(x - c.cx) + std::abs(y - c.cy)) + c.bonus);
  }
  if (d < ore.t1) return ore.c1;
  if (d < ore.t2) return ore.c2;
  if (d < ore.t3) return ore.c3;
  return soil_pixel(x, y, ore.soil_seed + static_cast<std::uint32_t>(v));
}

// --- room floors ----------------------------------------------------------

Rgba8 aerie_pixel(int x, int y, int v) {
  // Layers are tested from the top down and the first hit wins: feathers, twigs, straw, then the
  // brick floor.
  if (hash_noise(x, y, tile_seed(v, 232)) % 41 == 0) return opaque_rgb(235, 232, 225);  // feathers
  if (euclid_mod(3 * x + 7 * y + 5 * v, 13) == 0 || euclid_mod(5 * x - 2 * y + v, 17) == 0) {
    return opaque_rgb(96, 66, 40);  // twigs
  }
  // Halving x but not y makes each straw piece two pixels wide and one high.
  if (hash_frac(x / 2, y, tile_seed(v, 231)) > 0.62f) {
    const int j = noise_term(x, y, tile_seed(v, 233), 20.0f);
    return shade({180, 150, 70}, j);  // straw
  }
  return brick_pixel(x, y, tile_seed(v, 230), {70, 62, 58}, {36, 30, 30}, 8);
}

Rgba8 steel_pixel(int x, int y, int v) {
  // Four 8 x 8 plates per cell, each with its seam along the top and left edges.
  if (x % 8 == 0 || y % 8 == 0) return opaque_rgb(44, 48, 58);  // seams
  // Gives rivets at rows and columns 2, 6, 10 and 14.
  if ((x % 8 == 2 || x % 8 == 6) && y % 4 == 2) return opaque_rgb(170, 176, 190);  // rivets
  if (hash_frac(x / 2, y / 2, tile_seed(v, 240)) > 0.86f) {
    return shade({120, 70, 40}, noise_term(x, y, tile_seed(v, 241), 16.0f));  // corrosion
  }
  // Row 0 of a plate is the seam, so its first visible row is the one with remainder 1.
  const int e = y % 8 == 1 ? 5 : -5;  // the top row of each plate catches the light
  return shade({96, 102, 116}, noise_term(x, y, tile_seed(v, 242), 10.0f) + e);
}

// Data for one brick floor with gem dots. All of these floors share rival_floor_pixel and differ
// only in colours and cells.
struct RivalFloor {
  int first_cell;
  Rgb base, mortar;
  Rgba8 gem;
};

constexpr RivalFloor RIVAL_FLOORS[] = {
    {135, {44, 74, 50}, {20, 36, 24}, opaque_rgb(90, 170, 100)},
    {139, {44, 54, 86}, {20, 24, 44}, opaque_rgb(90, 120, 200)},
    {189, {74, 62, 26}, {36, 30, 12}, opaque_rgb(210, 185, 70)},
};

Rgba8 rival_floor_pixel(const RivalFloor& floor, int x, int y, int v) {
  // The only candidates are (4, 4), (12, 4), (4, 12) and (12, 12); each shows a gem when its hash
  // is even.
  if (x % 8 == 4 && y % 8 == 4 && hash_noise(x / 8, y / 8, tile_seed(v, 251)) % 2 == 0) return floor.gem;
  return brick_pixel(x, y, tile_seed(v, 250), floor.base, floor.mortar, 10);
}

Rgba8 forge_pixel(int x, int y, int v) {
  // Embers follow two families of slanted lines, the second of which skips rows 0 and 8. The
  // variant shifts both.
  if (euclid_mod(7 * x + 3 * y + 11 * v, 23) == 0 || (y % 8 != 0 && (x + 2 * y + v) % 19 == 0)) {
    return opaque_rgb(255, 120, 40);  // embers
  }
  if (hash_noise(x, y, tile_seed(v, 301)) % 13 == 0) return opaque_rgb(120, 120, 130);
  return brick_pixel(x, y, tile_seed(v, 300), {52, 46, 46}, {22, 18, 18}, 8);
}

Rgba8 prison_pixel(int x, int y, int v) {
  // Only variants 0 and 2 carry a grate, so plain floor appears between grates.
  const bool grated = v == 0 || v == 2;
  // The frame and the even columns are dark; brick shows through columns 7 and 9 in rows 6 to 9.
  if (grated && x >= 5 && x <= 10 && y >= 5 && y <= 10 && (x == 5 || x == 10 || x % 2 == 0 || y == 5 || y == 10)) {
    return opaque_rgb(30, 30, 34);
  }
  return brick_pixel(x, y, tile_seed(v, 310), {58, 56, 60}, {28, 26, 30}, 6);
}

Rgba8 graveyard_pixel(int x, int y, int v) {
  // One random value serves both tests, so the higher limit has to come first: above 0.86 is moss,
  // and what remains above 0.8 is pebble.
  const float n = hash_frac(x, y, tile_seed(v, 320));
  if (n > 0.86f) return opaque_rgb(70, 96, 52);  // moss
  if (n > 0.8f) return opaque_rgb(110, 106, 100);  // pebble
  // Halved coordinates give the soil 2 x 2 clumps, while moss and pebbles are single pixels.
  return shade({44, 32, 26}, noise_term(x / 2, y / 2, tile_seed(v, 321), 16.0f));
}

Rgba8 guard_post_pixel(int x, int y, int v) {
  // Every cell has its own border, so adjoining tiles show a line two pixels wide.
  if (x == 0 || x == 15 || y == 0 || y == 15) return opaque_rgb(120, 30, 34);
  return brick_pixel(x, y, tile_seed(v, 330), {76, 66, 62}, {36, 30, 30}, 8);
}

Rgba8 arena_pixel(int x, int y, int v) {
  if (hash_frac(x / 3, y / 3, tile_seed(v, 340)) > 0.9f) return opaque_rgb(110, 60, 40);  // blood
  // A seam every third row, moved by one row in alternate strips of four columns: for v = 0,
  // columns 0-3 have seams at rows 0, 3, 6 and so on, columns 4-7 at 2, 5, 8.
  if ((y + (x / 4 + v) % 2) % 3 == 0) return opaque_rgb(170, 140, 96);  // plank seams
  return shade({189, 157, 105}, noise_term(x, y, tile_seed(v, 341), 14.0f));
}

// The sine bends the veins by up to 3 columns, and v shifts its phase so that the variants differ.
// k can be negative near the left edge, which is why euclid_mod takes the remainder.
Rgba8 altar_pixel(int x, int y, int v) {
  const float s = 3.0f * std::sin(0.5f * static_cast<float>(y) + static_cast<float>(v));
  const int k = sat_cast<int>(0.7f * static_cast<float>(x) + s);
  if (euclid_mod(k + y, 11) == 0) return opaque_rgb(150, 20, 30);  // veins
  return shade({25, 21, 27}, noise_term(x, y, tile_seed(v, 350), 10.0f));
}

// --- other ground ---------------------------------------------------------

Rgba8 obsidian_pixel(int x, int y, int v) {
  // One hash decides both the glowing cracks and the lighter flecks. In the second crack family
  // only even hashes glow, which breaks those lines into dots.
  const std::uint32_t h = hash_noise(x, y, tile_seed(v, 400));
  if (euclid_mod(5 * x + 3 * y + 7 * v, 29) == 0 || (h % 2 == 0 && (x + 2 * y + v) % 23 == 0)) {
    return opaque_rgb(230, 90, 30);
  }
  if (h % 11 == 0) return opaque_rgb(70, 60, 90);
  if ((x + y) % 7 == 0) return opaque_rgb(34, 26, 40);
  return opaque_rgb(22, 16, 26);
}

Rgba8 grass_pixel(int x, int y, int v) {
  // All tests share one hash, so their order sets the odds: flowers get only values that neither
  // 11 nor 6 divides. A hash of 23 is a yellow flower, but 138 is a darker blade because 6 divides
  // it.
  const std::uint32_t h = hash_noise(x, y, tile_seed(v, 440));
  if (h % 11 == 0) return opaque_rgb(176, 200, 96);
  if (h % 6 == 0) return opaque_rgb(112, 150, 62);
  if (h % 23 == 0) return opaque_rgb(236, 220, 110);  // yellow flower
  if (h % 37 == 0) return opaque_rgb(230, 236, 240);  // white flower
  return opaque_rgb(140, 176, 78);
}

Rgba8 snow_pixel(int x, int y, int v) {
  const std::uint32_t h = hash_noise(x, y, tile_seed(v, 450));
  // Tested before the grass tip, so a hash of 207, divisible by both 9 and 23, stays snow.
  if (h % 9 == 0) return opaque_rgb(214, 222, 236);
  if (h % 23 == 0) return opaque_rgb(150, 170, 120);  // a grass tip
  return opaque_rgb(236, 240, 248);
}

Rgba8 grove_pixel(int x, int y, int v) {
  const std::uint32_t h = hash_noise(x, y, tile_seed(v, 520));
  // The two glowing dots come before the paving test, so they appear on stone and undergrowth
  // alike.
  if (h % 41 == 0) return opaque_rgb(150, 255, 220);
  if (h % 29 == 0) return opaque_rgb(200, 150, 255);
  // Patches of 3 x 3 pixels become paving when the remainder is 3 or 4, about two in five.
  if (hash_noise(x / 3, y / 3, tile_seed(v, 530)) % 5 >= 3) {
    return brick_pixel(x, y, tile_seed(v, 0), {52, 58, 56}, {26, 30, 30}, 8);
  }
  if (h % 4 == 0) return opaque_rgb(46, 112, 96);
  if (h % 3 == 0) return opaque_rgb(30, 84, 74);
  return opaque_rgb(38, 98, 84);
}

using LaterPixelFn = Rgba8 (*)(int x, int y, int v);

// A floor whose four variants fill the cells from first_cell on. The count is fixed in
// paint_later_cells, not stored here.
struct LaterTexture {
  int first_cell;
  LaterPixelFn pixel;
};

// Four-variant textures.
constexpr LaterTexture LATER_TEXTURES[] = {
    {126, aerie_pixel},    {130, steel_pixel},    {144, forge_pixel},    {166, prison_pixel},
    {170, graveyard_pixel}, {174, guard_post_pixel}, {178, arena_pixel}, {182, altar_pixel},
    {195, obsidian_pixel}, {204, grass_pixel},    {211, snow_pixel},     {216, grove_pixel},
};

// --- sprites --------------------------------------------------------------

// The half ellipse a treasure heap stands in; row 15 stays empty.
std::optional<float> heap_ellipse(int x, int y) {
  if (y > 14) return std::nullopt;
  // The centre is (7.5, 11) with half-widths 7 and 5. The heap starts at row 7, and the cut after
  // row 14 gives it a flat foot.
  const float a = (static_cast<float>(x) - 7.5f) / 7.0f;
  const float b = (static_cast<float>(y) - 11.0f) / 5.0f;
  const float e = a * a + b * b;
  if (!(e < 1.0f)) return std::nullopt;
  // The value grows from about 0 in the middle to 1 at the edge, so callers use it to darken the
  // rim.
  return e;
}

std::optional<Rgba8> silver_heap_pixel(int x, int y) {
  const std::optional<float> e = heap_ellipse(x, y);
  if (!e) return std::nullopt;
  if (y % 2 == 0) return opaque_rgb(240, 242, 250);
  // Bar ends are staggered like brickwork: columns 0, 4, 8 and 12 in one odd row, then 2, 6, 10
  // and 14 in the next.
  if ((y % 4 == 1 && x % 4 == 0) || (y % 4 == 3 && (x + 2) % 4 == 0)) return opaque_rgb(110, 114, 128);  // bar ends
  if (*e > 0.6f) return opaque_rgb(150, 156, 172);
  return opaque_rgb(196, 200, 216);
}

struct GemHeap {
  int cell;
  // Passed to the highlight hash, so the two heaps sparkle in different places.
  std::uint32_t seed;
  Rgba8 line, highlight, body;
};

constexpr GemHeap GEM_HEAPS[] = {
    {122, 200, opaque_rgb(120, 12, 36), opaque_rgb(255, 150, 170), opaque_rgb(215, 30, 60)},
    {123, 210, opaque_rgb(80, 150, 200), opaque_rgb(255, 255, 255), opaque_rgb(170, 232, 255)},
};

std::optional<Rgba8> gem_heap_pixel(const GemHeap& heap, int x, int y) {
  const std::optional<float> e = heap_ellipse(x, y);
  if (!e) return std::nullopt;
  // a and c count along the two diagonals, and their zero lines form a diamond lattice. x - y may
  // be negative, hence euclid_mod for c.
  const int a = (x + y) % 4;
  const int c = euclid_mod(x - y, 4);
  if (a == 0 || c == 0) return heap.line;  // facet lines
  // Adding 16 keeps the difference positive, as integer division rounds towards zero and would
  // merge the facets either side of x = y. The hash takes one value per facet, so whole facets
  // light up.
  if (hash_noise((x + y) / 4, (x - y + 16) / 4, heap.seed) % 3 == 0 || (a == 1 && c == 1)) return heap.highlight;
  if (*e > 0.65f) return heap.line;
  return heap.body;
}

struct Puff {
  int cx, cy, r;
};
// Order matters where puffs overlap: the first one that contains the pixel decides its colour.
constexpr Puff DUST_PUFFS[] = {{5, 5, 3}, {5, 9, 3}, {13, 7, 1}, {5, 13, 2}, {1, 11, 3},
                               {5, 4, 3}, {9, 6, 1}, {2, 14, 1}, {2, 2, 2}};

std::optional<Rgba8> dust_pixel(int x, int y) {
  for (const Puff& p : DUST_PUFFS) {
    // The limit is exclusive, so a puff with r = 1 is a single pixel and one with r = 3 reaches
    // two steps from its centre.
    if (std::abs(x - p.cx) + std::abs(y - p.cy) >= p.r) continue;
    // The half above the centre is light and the rest is chequered in two darker tones, which
    // gives each puff volume.
    if (y < p.cy) return opaque_rgb(120, 110, 104);
    return (x + y) % 2 == 0 ? opaque_rgb(84, 76, 72) : opaque_rgb(66, 60, 56);
  }
  return std::nullopt;
}

std::optional<Rgba8> crack_pixel(int x, int y) {
  const float fy = static_cast<float>(y);
  // Column of the crack in this row. Two sines of different pitch make it wander irregularly
  // between 4 and 12.
  const float c = std::sin(1.9f * fy) + (3.0f * std::sin(0.7f * fy) + 8.0f);
  const float d = static_cast<float>(x) - c;
  const bool on_crack = std::fabs(d) < 0.7f;
  // A branch leaves the crack at row 10 and drifts 0.8 columns further right per row: 0.8 away at
  // row 10, 4.8 at row 15.
  const bool on_branch = y >= 10 && std::fabs(d - static_cast<float>(y - 9) * 0.8f) < 0.6f;
  // The alpha of 200 leaves the crack partly transparent, unlike the opaque colours used elsewhere
  // here.
  if (on_crack || on_branch) return Rgba8{20, 14, 14, 200};
  return std::nullopt;
}

Rgba8 mushroom_stem_pixel(int x, int y) {
  if (x % 4 == 0) return opaque_rgb(150, 140, 130);
  if (hash_noise(x, y, 410) % 9 == 0) return opaque_rgb(170, 160, 150);
  return opaque_rgb(200, 192, 178);
}

Rgba8 mushroom_cap_pixel(int x, int y) {
  constexpr int spots[4][2] = {{4, 4}, {11, 6}, {6, 11}, {12, 12}};
  for (const auto& s : spots) {
    const int dx = x - s[0];
    const int dy = y - s[1];
    // Squared distances below 3 cover a full 3 x 3 block, corners included, since a corner scores
    // 2.
    if (dx * dx + dy * dy < 3) return opaque_rgb(150, 255, 230);
  }
  if ((x + y) % 5 == 0) return opaque_rgb(90, 50, 130);
  return opaque_rgb(120, 66, 170);
}

Rgba8 tree_bark_pixel(int x, int y) {
  if (x % 5 == 0 || hash_noise(x, y, 420) % 7 == 0) return opaque_rgb(60, 40, 24);
  return opaque_rgb(96, 66, 40);
}

// Sprinkles dark and light leaves over the fill colour. The dark test runs first, so a hash of 35
// is dark; s gives each kind of foliage its own pattern.
Rgba8 leaves_pixel(int x, int y, std::uint32_t s, Rgba8 fill) {
  const std::uint32_t h = hash_noise(x, y, s);
  if (h % 5 == 0) return opaque_rgb(14, 40, 30);
  if (h % 7 == 0) return opaque_rgb(52, 96, 62);
  return fill;
}

Rgba8 pumpkin_pixel(int x, int y) {
  const bool eye = (y == 5 || y == 6) && (x == 4 || x == 5 || x == 10 || x == 11);
  const bool mouth = y == 10 && x >= 3 && x <= 12;
  const bool tooth = y == 11 && (x == 6 || x == 8 || x == 10);
  // The face is tested before the ribs, which would otherwise cut through it at columns 4, 8 and
  // 12.
  if (eye || mouth || tooth) return opaque_rgb(255, 230, 90);
  if (x % 4 == 0) return opaque_rgb(190, 90, 20);  // ribs
  return opaque_rgb(240, 128, 30);
}

}  // namespace

void paint_later_cells(RgbaImage& atlas) {
  for (const OreKind& ore : ORES) {
    // Must match the two crystal layouts stored per ore, because v indexes them directly.
    for (int v = 0; v < 2; ++v) {
      paint_cell(atlas, ore.first_cell + v, [&](int x, int y) { return ore_pixel(ore, x, y, v); });
    }
  }
  for (const LaterTexture& texture : LATER_TEXTURES) {
    for (int v = 0; v < 4; ++v) {
      paint_cell(atlas, texture.first_cell + v, [&](int x, int y) { return texture.pixel(x, y, v); });
    }
  }
  for (const RivalFloor& floor : RIVAL_FLOORS) {
    for (int v = 0; v < 4; ++v) {
      paint_cell(atlas, floor.first_cell + v, [&](int x, int y) { return rival_floor_pixel(floor, x, y, v); });
    }
  }
  // From here on come single-cell sprites without variants. Painters that return an optional leave
  // the pixels they decline transparent.
  paint_cell(atlas, 121, silver_heap_pixel);
  for (const GemHeap& heap : GEM_HEAPS) {
    paint_cell(atlas, heap.cell, [&](int x, int y) { return gem_heap_pixel(heap, x, y); });
  }
  paint_cell(atlas, 124, dust_pixel);
  paint_cell(atlas, 125, crack_pixel);
  paint_cell(atlas, 199, mushroom_stem_pixel);
  paint_cell(atlas, 200, mushroom_cap_pixel);
  paint_cell(atlas, 201, tree_bark_pixel);
  paint_cell(atlas, 202, [](int x, int y) { return leaves_pixel(x, y, 430, opaque_rgb(26, 64, 44)); });
  paint_cell(atlas, 203, [](int x, int y) { return leaves_pixel(x, y, 431, opaque_rgb(32, 72, 40)); });
  paint_cell(atlas, 215, pumpkin_pixel);
}

}  // namespace vt
