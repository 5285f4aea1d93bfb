// Furniture that reads more than the tile hash: the Treasury chest shows the
// tile's gold and its sort, training gear moves while a creature trains beside
// it, bookshelves fill with hashed books, torture devices turn while a captive
// stands near, and Prison bars grow only on the sides facing open floor.
#include <algorithm>
#include <array>
#include <cmath>

#include "map/map.h"
#include "base/angles.h"
#include "render3d/figures.h"
#include "render3d/prop_models.h"

namespace vt {

namespace {

// ---------------------------------------------------------------------------
// Treasury

constexpr float CHEST_FULL_GOLD = 500.0f;

// The heap's colour by the gold's origin in `rs`: diamond, ruby, silver, gold.
constexpr Color heap_colour(std::uint8_t origin) {
  // Any origin other than 1, 2 or 3 falls to the default, so an unexpected byte still gives a gold
  // heap.
  switch (origin) {
    case 3: return plain(0.706f, 0.922f, 1.0f);
    case 2: return plain(0.863f, 0.157f, 0.275f);
    case 1: return plain(0.804f, 0.824f, 0.882f);
    default: return plain(0.941f, 0.769f, 0.235f);
  }
}

// ---------------------------------------------------------------------------
// Training

Color frame_wood(float f) { return shaded(0.392f, 0.275f, 0.173f, f); }

// Training gear passes `busy_tiles` here. The torture wheel makes the same `near_any` test with
// `captive_tiles` instead.
bool in_use(const PropTile& t, const std::unordered_set<std::uint64_t>& tiles, std::uint64_t w) {
  return near_any(tiles, t.x, t.y, w);
}

// Each upright's centre height is half its own height, so it stands on the floor. The crossbar's
// 0.66 reaches exactly the outer faces of the posts: 0.3 + 0.03 on each side.
constexpr std::array<PropPiece, 3> RACK = {{
    {-0.3f, 0.3f, 0.0f, 0.06f, 0.60f, 0.06f, 0.392f, 0.275f, 0.173f},
    {0.3f, 0.3f, 0.0f, 0.06f, 0.60f, 0.06f, 0.392f, 0.275f, 0.173f},
    {0.0f, 0.56f, 0.0f, 0.66f, 0.05f, 0.08f, 0.431f, 0.306f, 0.188f},
}};

// The target's rings, front to back; they shake together.
constexpr std::array<PropPiece, 4> TARGET_RINGS = {{
    {0.0f, 0.55f, 0.0f, 0.50f, 0.50f, 0.04f, 0.902f, 0.882f, 0.824f},
    {0.0f, 0.55f, -0.01f, 0.36f, 0.36f, 0.04f, 0.784f, 0.157f, 0.157f},
    {0.0f, 0.55f, -0.02f, 0.22f, 0.22f, 0.04f, 0.902f, 0.882f, 0.824f},
    {0.0f, 0.55f, -0.03f, 0.10f, 0.10f, 0.04f, 0.784f, 0.157f, 0.157f},
}};

// ---------------------------------------------------------------------------
// Library

// Byte colours of the books, picked by a hash per book.
constexpr std::array<std::array<std::uint8_t, 3>, 6> SHELF_BOOK_COLOURS = {{
    {150, 40, 40},
    {40, 80, 140},
    {60, 120, 60},
    {160, 130, 50},
    {100, 60, 120},
    {180, 170, 150},
}};

// The layers climb from the post: the slab spans 0.60 to 0.64, the pages 0.65 to 0.67 and the red
// strip 0.66 to 0.68. The strip's extra 0.01 keeps its top face clear of the pages' face.
constexpr std::array<PropPiece, 4> LECTERN = {{
    {0.0f, 0.30f, 0.0f, 0.10f, 0.60f, 0.10f, 0.353f, 0.235f, 0.149f},
    {0.0f, 0.62f, 0.0f, 0.42f, 0.04f, 0.30f, 0.431f, 0.290f, 0.180f},
    {0.0f, 0.66f, 0.0f, 0.30f, 0.02f, 0.20f, 0.902f, 0.871f, 0.784f},
    {0.0f, 0.67f, 0.0f, 0.01f, 0.02f, 0.20f, 0.471f, 0.157f, 0.157f},
}};

// ---------------------------------------------------------------------------
// Torture

constexpr float WHEEL_REST = 0.3f;  // radians, while no captive is near

constexpr std::array<PropPiece, 8> IRON_MAIDEN = {{
    {0.0f, 0.42f, 0.06f, 0.40f, 0.84f, 0.20f, 0.275f, 0.275f, 0.314f},
    {0.0f, 0.78f, 0.06f, 0.30f, 0.12f, 0.20f, 0.353f, 0.353f, 0.392f},
    {-0.12f, 0.42f, -0.14f, 0.18f, 0.80f, 0.04f, 0.314f, 0.314f, 0.361f},
    {0.08f, 0.20f, -0.06f, 0.03f, 0.03f, 0.12f, 0.667f, 0.667f, 0.706f},
    {0.08f, 0.36f, -0.06f, 0.03f, 0.03f, 0.12f, 0.667f, 0.667f, 0.706f},
    {0.08f, 0.52f, -0.06f, 0.03f, 0.03f, 0.12f, 0.667f, 0.667f, 0.706f},
    {0.08f, 0.68f, -0.06f, 0.03f, 0.03f, 0.12f, 0.667f, 0.667f, 0.706f},
    {0.0f, 0.50f, 0.17f, 0.08f, 0.08f, 0.02f, 0.627f, 0.157f, 0.157f},
}};

// The brazier's tripod: feet at radius 0.2 on the floor, tops at radius 0.08,
// at 0, 120 and 240 degrees, as (foot dx, foot dz, top dx, top dz).
constexpr std::array<std::array<float, 4>, 3> BRAZIER_LEGS = {{
    {0.2f, 0.0f, 0.08f, 0.0f},
    {-0.0999f, 0.1732f, -0.0400f, 0.0693f},
    {-0.1001f, -0.1731f, -0.0401f, -0.0693f},
}};

// ---------------------------------------------------------------------------
// Prison

// Open floor a cell's bars face: the walkable kinds without Prison (a lowered
// Drawbridge counts too, tested by name).
constexpr KindSet OPEN_FLOOR_KINDS = WALKABLE_KINDS & ~kind_bit(TileKind::Prison);
// Pins the computed mask, so a change to the walkable kinds or to their bit positions that alters
// it stops the build here instead of silently moving the prison bars.
static_assert(OPEN_FLOOR_KINDS == 0x4BDE8E5DF8);

// The kind alone settles every case but the Drawbridge, whose answer depends on a state bit in
// `rs` that a set of kinds cannot hold.
bool open_floor(const Tile& t) {
  return kind_in(OPEN_FLOOR_KINDS, t.k) || (t.k == TileKind::Drawbridge && (t.rs & RS_RAISED_OR_LOCKED) == 0);
}

}  // namespace

// Cubes are placed by their centre and take no angle, so the chest is turned in two parts:
// `turn.at` moves each off-centre piece, and `size` swaps width and depth for the odd quarter
// turns. The arguments of `turn.at` are the sideways offset, the offset towards the front, and the
// height. A new piece needs both helpers unless it is square or centred.
void draw_treasury_chest(const PropTile& t) {
  // The remainder picks one of four quarter turns: 3, for example, gives an angle of 270 degrees
  // and swapped sizes.
  const std::uint32_t q = t.h % 4;
  const float a = static_cast<float>(q) * (PI / 2.0f);
  const Turn turn{t.X, t.Z, std::cos(a), std::sin(a)};
  const bool odd = q % 2 == 1;
  const auto size = [odd](float x, float y, float z) { return odd ? glm::vec3{z, y, x} : glm::vec3{x, y, z}; };
  // 250 gold gives 0.5, and anything from 500 up stays at 1, so the heap stops growing there.
  const float fill = std::clamp(static_cast<float>(t.tile.g) / CHEST_FULL_GOLD, 0.0f, 1.0f);
  const Color wood = shaded(0.431f, 0.275f, 0.141f, t.f), brass = shaded(0.667f, 0.549f, 0.275f, t.f);

  prop_cube({t.X, 0.16f, t.Z}, size(0.56f, 0.32f, 0.40f), wood);
  prop_cube({t.X, 0.16f, t.Z}, size(0.58f, 0.05f, 0.42f), brass);
  prop_cube(turn.at(0.0f, 0.21f, 0.18f), size(0.08f, 0.10f, 0.02f), brass);
  // Less than 10 gold (10 / 500 = 0.02) counts as empty: the lid lies flat on the box and no heap
  // is drawn.
  if (fill < 0.02f) {
    prop_cube({t.X, 0.36f, t.Z}, size(0.58f, 0.08f, 0.42f), wood);
    return;
  }
  // The open lid is the same board stood on edge at the back, 0.32 high around a centre at 0.5.
  prop_cube(turn.at(0.0f, -0.24f, 0.5f), size(0.58f, 0.32f, 0.06f), wood);
  // The heap's height runs from about 0.07 to 0.32; half full, it is 0.06 + 0.26 * 0.5 = 0.19. Its
  // base stays at 0.02 because the centre is raised by half the height.
  const float hh = 0.06f + 0.26f * fill;
  const Color heap = heap_colour(t.tile.rs);
  prop_cube({t.X, hh / 2.0f + 0.02f, t.Z}, size(0.50f, hh, 0.34f), heap);
  // Above 350 gold a smaller second layer and three nuggets are added. That layer starts at `hh` +
  // 0.01, just under the heap's top at `hh` + 0.02, so no gap shows between them.
  if (!(fill > 0.7f)) return;
  prop_cube(turn.at(0.05f, 0.02f, hh + 0.05f), size(0.30f, 0.08f, 0.22f), heap);
  const Color nugget = plain(1.0f, 0.941f, 0.706f);
  const std::uint32_t h = t.h;
  // Each pair holds two shift counts, so the three nuggets read different bits of `h`. The offsets
  // run from -0.16 to 0.16 sideways and from -0.06 to 0.06 in depth, and stay put from frame to
  // frame because nothing else feeds them.
  for (const auto [su, sv] : std::array<std::array<std::uint32_t, 2>, 3>{{{0, 0}, {3, 2}, {6, 4}}}) {
    const float u = static_cast<float>((h >> su) % 5) * 0.08f - 0.16f;
    const float v = static_cast<float>((h >> sv) % 3) * 0.06f - 0.06f;
    prop_cube(turn.at(u, v, hh + 0.1f), {0.06f, 0.03f, 0.06f}, nugget);
  }
}

// Only the arms turn; the post, body, head and foot ignore the angle. While nobody trains nearby
// the angle is 0 to 6 radians from `h`, so idle dummies differ in pose but hold still.
void draw_training_dummy(const PropTile& t, const PropFrame& frame) {
  const float a = in_use(t, frame.usage.busy_tiles, frame.w) ? frame.a6 : static_cast<float>(t.h % 7);
  const float c = std::cos(a), s = std::sin(a);
  prop_cube({t.X, 0.35f, t.Z}, {0.08f, 0.70f, 0.08f}, frame_wood(t.f));
  prop_cube({t.X, 0.50f, t.Z}, {0.20f, 0.28f, 0.20f}, shaded(0.784f, 0.667f, 0.392f, t.f));
  prop_cube({t.X, 0.72f, t.Z}, {0.14f, 0.14f, 0.14f}, shaded(0.824f, 0.706f, 0.471f, t.f));
  // One line through the centre makes both arms, each reaching 0.3 from the axis. At angle 0 they
  // lie along x.
  prop_line({t.X - 0.3f * c, 0.58f, t.Z - 0.3f * s}, {t.X + 0.3f * c, 0.58f, t.Z + 0.3f * s}, 0.06f,
            shaded(0.471f, 0.329f, 0.196f, t.f));
  prop_cube({t.X, 0.03f, t.Z}, {0.34f, 0.06f, 0.34f}, shaded(0.314f, 0.220f, 0.141f, t.f));
}

void draw_weapon_rack(const PropTile& t) {
  draw_pieces(RACK, t.X, t.Z, t.f);
  const Color blade = shaded(0.745f, 0.765f, 0.804f, t.f), guard = shaded(0.431f, 0.314f, 0.157f, t.f);
  // The blades end at 0.30 + 0.23 = 0.53, just under the crossbar's lower face at 0.535. Guards
  // 0.10 wide at a spacing of 0.15 leave 0.05 between neighbours.
  for (const float dx : {-0.15f, 0.0f, 0.15f}) {
    prop_cube({t.X + dx, 0.30f, t.Z + 0.03f}, {0.03f, 0.46f, 0.02f}, blade);
    prop_cube({t.X + dx, 0.12f, t.Z + 0.03f}, {0.10f, 0.02f, 0.03f}, guard);
  }
}

void draw_archery_target(const PropTile& t, const PropFrame& frame) {
  // The sway is added to the x of the rings alone, so the post behind them stays still. It is zero
  // when no creature trains nearby.
  const float d = in_use(t, frame.usage.busy_tiles, frame.w) ? frame.s14 : 0.0f;
  prop_cube({t.X, 0.25f, t.Z + 0.1f}, {0.06f, 0.50f, 0.06f}, frame_wood(t.f));
  draw_pieces(TARGET_RINGS, t.X + d, t.Z, t.f);
}

void draw_bookshelf(const PropTile& t) {
  const std::uint32_t h = t.h;
  prop_cube({t.X, 0.45f, t.Z}, {0.86f, 0.90f, 0.30f}, shaded(0.275f, 0.173f, 0.110f, t.f));
  const Color plank = shaded(0.353f, 0.235f, 0.149f, t.f);
  // The rows sit at 0.18, 0.46 and 0.74. The tallest book ends at `yb` + 0.13, below the next
  // plank's underside at `yb` + 0.165 and, in the top row, below the case's top at 0.90.
  for (std::uint32_t r = 0; r < 3; ++r) {
    const float yb = 0.18f + 0.28f * static_cast<float>(r);
    prop_cube({t.X, yb - 0.1f, t.Z}, {0.80f, 0.03f, 0.32f}, plank);
    const std::uint32_t row_seed = (r * 668265263u) ^ (h * 0x85EBCA77u);
    float c = -0.36f;
    std::uint32_t k = 0;
    do {
      // Row, position and `h` are mixed into one number for the colour. The products wrap around,
      // which is well defined for unsigned values, so a shelf keeps the same books in every frame.
      std::uint32_t hb = row_seed ^ (k * 374761393u);
      hb ^= hb >> 13;
      hb *= 1274126177u;
      hb ^= hb >> 16;
      // Widths come out as 0.05, 0.07 or 0.09. The remainder by 24 keeps the shift below 32, where
      // shifting a 32-bit value would be undefined; the height below does the same with 20.
      const float w = 0.05f + 0.02f * static_cast<float>((h >> ((5u * r + k) % 24u)) % 3u);
      const float height = 0.16f + 0.025f * static_cast<float>((h >> (k % 20u)) % 3u);
      const auto& rgb = SHELF_BOOK_COLOURS[hb % 6u];
      const Color colour = shaded(static_cast<float>(rgb[0]) / 255.0f, static_cast<float>(rgb[1]) / 255.0f,
                                  static_cast<float>(rgb[2]) / 255.0f, t.f);
      // `c` is the book's left edge, hence the half width added to it. Drawing only 0.9 of the
      // width leaves a thin gap before the next book.
      prop_cube({t.X + c + w / 2.0f, yb - 0.08f + height / 2.0f, t.Z - 0.02f}, {0.9f * w, height, 0.24f}, colour);
      // Every book is at least 0.05 wide, so the loop ends. The last one starts before 0.34 and is
      // at most 0.09 wide, so it stays inside the case's half width of 0.43.
      c += w;
      ++k;
    } while (c < 0.34f);
  }
}

void draw_lectern(const PropTile& t) {
  draw_pieces(LECTERN, t.X, t.Z, t.f);
  // A black disc at a quarter opacity, raised 0.01 so that it does not share the floor's plane.
  draw_disc({t.X, 0.01f, t.Z}, 0.25f, {0.0f, 0.0f, 0.0f, 0.25f}, 12);
}

void draw_torture_wheel(const PropTile& t, const PropFrame& frame) {
  const float a = near_any(frame.usage.captive_tiles, t.x, t.y, frame.w) ? frame.a15 : WHEEL_REST;
  const Color post = shaded(0.314f, 0.220f, 0.141f, t.f), wood = shaded(0.471f, 0.329f, 0.196f, t.f);
  prop_cube({t.X - 0.28f, 0.25f, t.Z}, {0.06f, 0.50f, 0.06f}, post);
  prop_cube({t.X + 0.28f, 0.25f, t.Z}, {0.06f, 0.50f, 0.06f}, post);
  // Points on the rim lie in the plane across x, 0.36 around a hub at height 0.5, so the lowest
  // point clears the floor by 0.14.
  const auto rim = [&t](float e) { return glm::vec3{t.X, 0.5f + 0.36f * std::sin(e), t.Z + 0.36f * std::cos(e)}; };
  // Each pass draws a spoke and the straight piece of rim to the next spoke, 45 degrees on. The
  // eighth piece ends a full turn from the start and so closes the rim.
  for (int k = 0; k < 8; ++k) {
    const float th = a + static_cast<float>(k) * (PI / 4.0f), th2 = th + PI / 4.0f;
    prop_line({t.X, 0.5f, t.Z}, rim(th), 0.03f, wood);
    prop_line(rim(th), rim(th2), 0.05f, wood);
  }
  // The axle's half length of 0.31 reaches the outer faces of the posts, 0.28 + 0.03.
  prop_cube({t.X, 0.5f, t.Z}, {0.62f, 0.06f, 0.06f}, shaded(0.353f, 0.353f, 0.392f, t.f));
}

void draw_iron_maiden(const PropTile& t) { draw_pieces(IRON_MAIDEN, t.X, t.Z, t.f); }

void draw_brazier(const PropTile& t) {
  const Color leg = shaded(0.235f, 0.235f, 0.259f, t.f);
  for (const auto& [fx, fz, tx, tz] : BRAZIER_LEGS)
    prop_line({t.X + fx, 0.0f, t.Z + fz}, {t.X + tx, 0.45f, t.Z + tz}, 0.03f, leg);
  prop_cube({t.X, 0.50f, t.Z}, {0.32f, 0.08f, 0.32f}, shaded(0.196f, 0.180f, 0.180f, t.f));
  prop_line({t.X + 0.05f, 0.52f, t.Z}, {t.X + 0.30f, 0.80f, t.Z + 0.1f}, 0.02f, shaded(0.471f, 0.471f, 0.510f, t.f));
}

void draw_prison_bars(const PropTile& t, const PropFrame&) {
  const Color iron = shaded(0.275f, 0.275f, 0.306f, t.f);
  for (const auto [dx, dy] : DIRS4) {
    const Tile* next = tile_at(t.map.t, t.x + dx, t.y + dy);
    // Sides at the map's edge get no bars, and neither do sides towards another Prison tile, so
    // adjoining cells read as one room.
    if (!next || !open_floor(*next)) continue;
    const auto fdx = static_cast<float>(dx), fdy = static_cast<float>(dy);
    // The bars stand 0.46 out from the centre, just inside the tile. Swapping `fdx` and `fdy` in
    // the offsets lays the row along the edge: for the east side (1, 0) the five bars share one x
    // and spread over z.
    const float ex = t.X + 0.46f * fdx, ez = t.Z + 0.46f * fdy;
    for (const float o : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f})
      prop_cube({ex + o * fdy, 0.4f, ez + o * fdx}, {0.04f, 0.80f, 0.04f}, iron);
    // The south and east rails reach a little past the corners, the others stop short.
    const float length = dx + dy > 0 ? 1.05f : 0.95f;
    const glm::vec3 size = dy != 0 ? glm::vec3{length, 0.04f, 0.05f} : glm::vec3{0.05f, 0.04f, length};
    prop_cube({ex, 0.78f, ez}, size, iron);
  }
}

}  // namespace vt
