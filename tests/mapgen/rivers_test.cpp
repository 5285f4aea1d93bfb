#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "mapgen/mapgen.h"
#include "mapgen_fixture.h"

namespace vt {
namespace {

using testing::count_kind;
using testing::MapSizeGuard;

class Rivers : public ::testing::Test {
 protected:
  MapSizeGuard size_guard{64, 64};
  // Earth inside the rock border, with the player's square and core at row 30.
  Map map = testing::earth_world(64, 64, 30).map;
};

RiverSpec spec(float at, std::int32_t width, std::uint32_t bridges, bool vertical = false, bool lava = false) {
  return RiverSpec{.at = at, .width = width, .bridges = bridges, .lava = lava, .vertical = vertical};
}

TEST_F(Rivers, BridgesAreSpacedEvenlyAlongTheRiver) {
  struct Case {
    bool vertical;
    std::uint32_t bridges;
    std::set<std::uint32_t> positions;
  };
  for (const Case& c : {Case{false, 2, {17, 46}}, Case{false, 3, {12, 32, 51}}, Case{true, 2, {17, 46}}}) {
    Map m = map;
    const auto laid = carve_river(m, spec(0.7f, 3, c.bridges, c.vertical), 99);
    std::set<std::uint32_t> positions;
    for (const std::size_t i : laid) {
      EXPECT_EQ(m.t[i].k, TileKind::Bridge);
      EXPECT_EQ(m.t[i].o, Side::Hero);
      positions.insert(c.vertical ? tile_xy(i).y : tile_xy(i).x);
    }
    EXPECT_EQ(positions, c.positions);
    // Every bridge spans the whole river: three Water tiles become Bridge.
    EXPECT_EQ(laid.size(), 3 * c.bridges);
  }
}

TEST_F(Rivers, SparesEveryMastersGroundAndTheOuterRing) {
  // A rival's start placed before the river, across its middle line: the river must
  // not wall the rival in.
  for (std::int32_t y = 28; y <= 36; ++y)
    for (std::int32_t x = 40; x <= 48; ++x) map.t[tile_index(x, y)] = Tile{.k = TileKind::Floor, .o = Side::Rival2};
  const Map before = map;
  carve_river(map, spec(0.5f, 4, 2), 1234);
  std::size_t inner_ring_cut = 0;
  for (std::int32_t y = 0; y < 64; ++y) {
    for (std::int32_t x = 0; x < 64; ++x) {
      const Tile& was = before.t[tile_index(x, y)];
      const Tile& now = map.t[tile_index(x, y)];
      if (x == 0 || y == 0 || x == 63 || y == 63 || is_master_ground(was.o) || was.k == TileKind::Core) {
        ASSERT_EQ(was, now) << x << "," << y;
      }
      if ((x == 1 || x == 62) && now.k == TileKind::Water) ++inner_ring_cut;
      // The middle line stays within 8.4 tiles of its base row 32.
      if (now.k == TileKind::Water) {
        EXPECT_LE(std::abs(y - 32), 8 + 2) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inner_ring_cut, 0u);
  EXPECT_GT(count_kind(map, TileKind::Water), 150u);
}

TEST_F(Rivers, ZeroWidthCarvesNothingButStillOpensTheBanks) {
  const auto laid = carve_river(map, spec(0.3f, 0, 2), 5);
  EXPECT_TRUE(laid.empty());
  EXPECT_EQ(count_kind(map, TileKind::Water), 0u);
  // Two tiles of floor at each bridge position (offsets -1 and 0).
  EXPECT_EQ(count_kind(map, TileKind::Floor), count_kind(testing::earth_world(64, 64, 30).map, TileKind::Floor) + 4);
}

TEST_F(Rivers, WaterBridgesCrossLavaToo) {
  testing::fill(map, 2, 2, 61, 61, TileKind::Lava);
  const auto laid = carve_river(map, spec(0.2f, 3, 2), 8);
  // The bank tiles are lava, so each bridge is five tiles long.
  EXPECT_EQ(laid.size(), 10u);
  for (const std::size_t i : laid) EXPECT_EQ(map.t[i].k, TileKind::Bridge);
}

TEST_F(Rivers, LavaRiversGetLavaBridges) {
  const auto laid = carve_river(map, spec(0.75f, 3, 2, true, true), 8);
  EXPECT_GT(count_kind(map, TileKind::Lava), 100u);
  ASSERT_EQ(laid.size(), 6u);
  for (const std::size_t i : laid) EXPECT_EQ(map.t[i].k, TileKind::LavaBridge);
}

TEST_F(Rivers, AHugeWidthFloodsTheInnerMapWithoutRunningForAges) {
  const auto laid = carve_river(map, spec(0.5f, 2'000'000'000, 2), 3);
  // Everything inside the outer ring but the player's square is water or bridge.
  for (std::int32_t y = 1; y <= 62; ++y)
    for (std::int32_t x = 1; x <= 62; ++x) {
      const Tile& t = map.t[tile_index(x, y)];
      if (t.o == Side::Player) continue;
      EXPECT_TRUE(t.k == TileKind::Water || t.k == TileKind::Bridge) << x << "," << y;
    }
  EXPECT_EQ(laid.size(), 2u * 62u);  // bridges span whole columns 17 and 46
}

TEST_F(Rivers, SeedsDifferingInTheLowestBitGiveTheSameRiver) {
  Map a = map, b = map, c = map;
  EXPECT_EQ(carve_river(a, spec(0.6f, 4, 3), 40), carve_river(b, spec(0.6f, 4, 3), 41));
  EXPECT_EQ(a, b);
  carve_river(c, spec(0.6f, 4, 3), 42);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace vt
