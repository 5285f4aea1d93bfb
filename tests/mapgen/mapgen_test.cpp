/*
 * Runs the map generator with fixed seeds and checks the Map it returns, tile by tile or through
 * one hash. One test replays the first random draws beside the generator, golden hashes pin the
 * whole sequence, and the rest check rules on sizes, ownership, ore and options. Draw order is
 * therefore part of the contract: one draw added or moved shifts what comes after it. Tile lookups
 * go through tile_index, which follows the map size in use, so each map is read while its own size
 * is set.
 */
#include "mapgen/mapgen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/rng.h"
#include "map/path.h"
#include "mapgen_fixture.h"

namespace vt {
namespace {

using testing::count_kind;
using testing::map_hash;
using testing::MapSizeGuard;

// gtest builds a new fixture for each test, so the guard exists before the test body starts and
// goes only after it ends.
class Mapgen : public ::testing::Test {
 protected:
  MapSizeGuard size_guard{64, 64};
};

// The other options keep their defaults; a plain MapGenOptions{} makes a map without a gate.
MapGenOptions with_gate() {
  MapGenOptions o;
  o.hero_gate = true;
  return o;
}

TEST_F(Mapgen, SizeIsClampedAndBecomesTheMapSizeInUse) {
  struct Case {
    std::size_t w, h, want_w, want_h;
  };
  // Each side is clamped to 64..256 on its own: 10 rises to 64 and 300 falls to 256, while the 72
  // beside a raised 48 stays.
  for (const Case c : {Case{10, 300, 64, 256}, Case{72, 48, 72, 64}, Case{400, 100, 256, 100}}) {
    const Map map = generate_map(5, c.w, c.h, MapGenOptions{});
    EXPECT_EQ(map.w, c.want_w);
    EXPECT_EQ(map.h, c.want_h);
    EXPECT_EQ(map.t.size(), c.want_w * c.want_h);
    EXPECT_EQ(MAP_SIZE.w, map.w);
    EXPECT_EQ(MAP_SIZE.h, map.h);
  }
}

// The first draws, replayed by hand: ten discarded, one variant per tile, then the
// core row, the gate and the first portal.
TEST_F(Mapgen, FirstDrawsGiveVariantsCoreRowGateAndFirstPortal) {
  const std::uint32_t seed = 20240611;
  const std::int32_t w = 96, h = 80;
  const Map map = generate_map(seed, w, h, with_gate());

  // Setting the lowest bit keeps the xorshift state from being zero, where it would stay zero for
  // good.
  std::uint32_t s = seed | 1u;
  for (int i = 0; i < 10; ++i) xorshift32(s);
  // One draw per tile in storage order, 96 * 80 = 7680 in all; a single draw more or less here
  // would put every value below out of step.
  for (const Tile& t : map.t) ASSERT_EQ(t.v, xorshift32(s) & 3u);
  // The core row lies in h / 2 - 5 to h / 2 + 3, which is 35 to 43 at height 80.
  const auto q = static_cast<std::int32_t>(xorshift32(s) % 9) + h / 2 - 5;
  const auto gx = w + static_cast<std::int32_t>(xorshift32(s) % 5) - 15;
  // With h = 80 the remainder is 0 to 56, so the gate row is 10 to 66, the latter being h - 14.
  const auto gy = static_cast<std::int32_t>(xorshift32(s) % (h - 23)) + 10;
  const auto px = static_cast<std::int32_t>(xorshift32(s) % 7) + 24;
  // This draw picks the side of the core and the next one the distance. They are separate
  // statements because the order of two draws within one expression is not fixed by the language.
  const float a = rand_float(s);
  const auto b = static_cast<std::int32_t>(xorshift32(s) % 5);
  // The portal starts 10 to 14 rows below the core row, or 10 to 14 above it, and is then held to
  // 5..h - 9.
  const std::int32_t py = std::clamp(a >= 0.5f ? q + b + 10 : q + b - 14, 5, h - 9);

  EXPECT_EQ(map.core, (TilePos{11, q}));
  EXPECT_EQ(map.gate, (TilePos{gx, gy}));
  ASSERT_FALSE(map.portals.empty());
  EXPECT_EQ(map.portals[0], (TilePos{px, py}));
}

// Any change to the order or number of draws changes these.
TEST_F(Mapgen, GoldenMaps) {
  struct Case {
    std::uint32_t seed;
    std::size_t w, h;
    MapGenOptions options;
    std::uint64_t hash;
  };
  // Between them the cases cover a gate, several portals with caves, plain defaults at the largest
  // size, and a fixed core row without portals.
  MapGenOptions caves = with_gate();
  caves.portal_count = 3;
  caves.cave_count = 2;
  MapGenOptions fixed_row;
  fixed_row.core_row = 23;
  fixed_row.portal_count = 0;
  const Case cases[] = {
      {7, 64, 64, with_gate(), 489648127893728607ull},
      {12345, 96, 80, caves, 6777575582084449667ull},
      {99, 256, 256, MapGenOptions{}, 9461544727341630700ull},
      {3, 72, 48, fixed_row, 11184233727493620512ull},
  };
  for (const Case& c : cases) {
    const Map map = generate_map(c.seed, c.w, c.h, c.options);
    EXPECT_EQ(map_hash(map), c.hash) << "seed " << c.seed;
  }
}

TEST_F(Mapgen, PropertiesHoldOverManySeeds) {
  const std::size_t sizes[][2] = {{64, 64}, {96, 80}, {128, 72}, {72, 64}};
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    // The seed modulo 4 picks the size, so each of the four sizes is met by six seeds.
    const auto w = static_cast<std::int32_t>(sizes[seed % 4][0]), h = static_cast<std::int32_t>(sizes[seed % 4][1]);
    const Map map = generate_map(seed * 7919u, static_cast<std::size_t>(w), static_cast<std::size_t>(h), with_gate());

    const float j = static_cast<float>(w * h) / 4096.0f;
    // By default there is one portal per 4096 tiles, rounded, and at least one: 96 x 80 gives
    // 1.875 and so 2, while 72 x 64 gives 1.125 and so 1.
    EXPECT_EQ(map.portals.size(), static_cast<std::size_t>(std::max(1.0f, std::round(j))));
    EXPECT_TRUE(map.treasures.empty());

    // The core position is the top left tile of its 3 x 3 block, not the centre.
    const auto [cx, q] = map.core;
    EXPECT_EQ(cx, 11);
    EXPECT_GE(q, h / 2 - 5);
    EXPECT_LE(q, h / 2 + 3);
    EXPECT_GE(map.gate.x, w - 15);
    EXPECT_LE(map.gate.x, w - 11);
    EXPECT_GE(map.gate.y, 10);
    EXPECT_LE(map.gate.y, h - 14);

    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const Tile& t = map.t[tile_index(x, y)];
        ASSERT_EQ(t.h, 6.0f);
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) {
          ASSERT_EQ(t.k, TileKind::Rock);
          ASSERT_EQ(t.g, 0);
        }
        const bool in_core = x >= 11 && x <= 13 && y >= q && y <= q + 2;
        ASSERT_EQ(t.k == TileKind::Core, in_core) << x << "," << y;
        // The claimed square is 9 x 9 with the core in its middle, and nothing generated later may
        // take a tile of it.
        if (x >= 8 && x <= 16 && y >= q - 3 && y <= q + 5) {
          ASSERT_EQ(t.o, Side::Player);
          ASSERT_EQ(t.k, in_core ? TileKind::Core : TileKind::Floor);
        }
        switch (t.k) {
          case TileKind::Gold: EXPECT_TRUE(t.g >= 250 && t.g <= 1600); break;
          case TileKind::Silver: EXPECT_TRUE(t.g >= 200 && t.g <= 400); break;
          case TileKind::Ruby: EXPECT_TRUE(t.g >= 500 && t.g <= 1200); break;
          case TileKind::Diamond: EXPECT_TRUE(t.g >= 1000 && t.g <= 1800); break;
          // Only ore carries an amount, so a tile that is turned into another kind must have its
          // amount cleared.
          default: EXPECT_EQ(t.g, 0);
        }
      }
    }
    EXPECT_EQ(count_kind(map, TileKind::Gate), 9u);
    // The gate position is also a top left corner, so adding one to each coordinate gives the
    // centre of its nine tiles.
    const std::size_t gate_centre = tile_index(map.gate.x + 1, map.gate.y + 1);
    EXPECT_TRUE(find_dig_path_to_core(map.t, gate_centre).has_value());
  }
}

TEST_F(Mapgen, SameInputsGiveTheSameMapAndTheLowestSeedBitIsIgnored) {
  MapGenOptions o = with_gate();
  o.cave_count = 2;
  const Map a = generate_map(40, 96, 96, o);
  EXPECT_EQ(a, generate_map(40, 96, 96, o));
  // 40 and 41 both become 41 once the lowest bit is set, whereas 42 becomes 43 and must differ.
  EXPECT_EQ(a, generate_map(41, 96, 96, o));
  EXPECT_NE(map_hash(a), map_hash(generate_map(42, 96, 96, o)));
}

TEST_F(Mapgen, WithoutPortalsOnlyTheFirstPortalsClearingIsMissing) {
  MapGenOptions none, one;
  // Asking for no portals must not shift later draws, or the two maps would differ far from the
  // clearing.
  none.portal_count = 0;
  one.portal_count = 1;
  const Map a = generate_map(77, 80, 72, none);
  const Map b = generate_map(77, 80, 72, one);
  EXPECT_TRUE(a.portals.empty());
  ASSERT_EQ(b.portals.size(), 1u);
  const TilePos p = b.portals[0];
  for (std::int32_t y = 0; y < 72; ++y)
    for (std::int32_t x = 0; x < 80; ++x) {
      // The 7 x 7 clearing reaches two tiles beyond the 3 x 3 portal on each side, hence -2 and +4
      // from its top left corner.
      const bool clearing = x >= p.x - 2 && x <= p.x + 4 && y >= p.y - 2 && y <= p.y + 4;
      if (!clearing) {
        ASSERT_EQ(a.t[tile_index(x, y)], b.t[tile_index(x, y)]) << x << "," << y;
      }
    }
  EXPECT_EQ(count_kind(a, TileKind::Portal), 0u);
  EXPECT_EQ(count_kind(b, TileKind::Portal), 9u);
}

// Counts from a document are capped at what the map holds: a 7 x 7 clearing per
// portal, a 9 x 9 mound per treasure cave.
TEST_F(Mapgen, PortalAndCaveCountsAreCappedByTheMapArea) {
  MapGenOptions o;
  o.portal_count = 4000000000u;
  o.cave_count = 4000000000u;
  const Map map = generate_map(9, 64, 64, o);
  // Integer division gives 4096 / 49 = 83 portals, and 4096 / 81 = 50 caves below.
  EXPECT_EQ(map.portals.size(), 64u * 64u / 49u);
  EXPECT_EQ(map.treasures.size(), 64u * 64u / 81u);
}

TEST_F(Mapgen, WithoutTheGateNoHeroGroundExists) {
  const Map map = generate_map(5, 96, 80, MapGenOptions{});
  // A gate position of (0, 0) stands for no gate, as that tile lies in the rock border.
  EXPECT_EQ(map.gate, (TilePos{0, 0}));
  EXPECT_EQ(count_kind(map, TileKind::Gate), 0u);
  EXPECT_EQ(testing::count_tiles(map, [](const Tile& t) { return t.o == Side::Hero; }), 0u);
}

TEST_F(Mapgen, TreasureCavesAreHollowGoldMounds) {
  MapGenOptions o = with_gate();
  o.cave_count = 3;
  const Map map = generate_map(2024, 128, 128, o);
  ASSERT_EQ(map.treasures.size(), 3u);
  // A treasure position is the centre of its cave, unlike the corner positions of core, gate and
  // portals.
  for (const TilePos c : map.treasures) {
    for (std::int32_t y = c.y - 2; y <= c.y + 2; ++y)
      for (std::int32_t x = c.x - 2; x <= c.x + 2; ++x) {
        const Tile& t = map.t[tile_index(x, y)];
        // Later steps (player square, portals, gate) may claim a corner of a cave.
        if (t.o == Side::None && t.k != TileKind::Portal) {
          EXPECT_EQ(t.k, TileKind::Floor);
        }
      }
    std::size_t rich = 0;
    for (std::int32_t y = c.y - 4; y <= c.y + 4; ++y)
      for (std::int32_t x = c.x - 4; x <= c.x + 4; ++x) rich += map.t[tile_index(x, y)].g >= 800 ? 1 : 0;
    // The 9 x 9 mound less its 5 x 5 hollow leaves 56 tiles of shell; the bound is far lower
    // because later steps may take some of them.
    EXPECT_GT(rich, 10u);
  }
}

TEST_F(Mapgen, FixedCoreRowIsUsedAndKeptInsideTheBorder) {
  struct Case {
    std::int32_t asked, want;
  };
  // The last row allowed is 59 at height 64: the core then fills rows 59 to 61, just inside the
  // two border rows.
  for (const Case c : {Case{20, 20}, Case{2, 2}, Case{-7, 2}, Case{1000, 59}, Case{60, 59}}) {
    MapGenOptions o = with_gate();
    o.core_row = c.asked;
    const Map map = generate_map(11, 64, 64, o);
    EXPECT_EQ(map.core, (TilePos{11, c.want})) << c.asked;
    EXPECT_EQ(count_kind(map, TileKind::Core), 9u);
    // At row 2 the claimed square would start at row -1, and at row 59 it would end at row 64, so
    // the outermost rows show that it is cut off at the border.
    for (std::int32_t x = 0; x < 64; ++x) {
      EXPECT_EQ(map.t[tile_index(x, 0)].k, TileKind::Rock);
      EXPECT_EQ(map.t[tile_index(x, 63)].k, TileKind::Rock);
    }
  }
}

}  // namespace
}  // namespace vt
