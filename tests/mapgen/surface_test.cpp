/*
 * Lays a surface over a small hand-built world and checks what changes on each side of its edge.
 * generate_surface fills the map's sky list, and the tests find the edge of each row from that
 * list before looking at the wall, the tunnels running west and the open ground to the east. Some
 * tests first place liquids, bridges or a hero tile to see how these are converted or spared. The
 * last test needs no world and samples the noise function directly.
 */
#include "mapgen/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "map/path.h"
#include "mapgen_fixture.h"

namespace vt {
namespace {

using testing::MapSizeGuard;

class Surface : public ::testing::Test {
 protected:
  // Declared before the world so that it is built first and destroyed last; earth_world sets the
  // map size itself.
  MapSizeGuard size_guard{64, 64};
  Game game = testing::earth_world(64, 64, 30);

  Tile& at(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
  // Valid only after generate_surface has run, since earth_world leaves the sky list unfilled.
  bool sky(std::int32_t x, std::int32_t y) const { return game.map.sky[tile_index(x, y)] != 0; }
  // The edge column of a row: the last column before the sky.
  std::int32_t edge(std::int32_t y) const {
    // Testing x < 64 first keeps the scan inside the row. A row without sky gives 63, and one that
    // is open from column 0 gives -1.
    std::int32_t x = 0;
    while (x < 64 && !sky(x, y)) ++x;
    return x - 1;
  }
};

TEST_F(Surface, HalfTheMapOpensToTheSkyEastOfAWavyEdge) {
  generate_surface(game, 42, 0.5f, 3);
  ASSERT_EQ(game.map.sky.size(), 64u * 64u);
  std::set<std::int32_t> edges;
  for (std::int32_t y = 0; y < 64; ++y) {
    const std::int32_t e = edge(y);
    edges.insert(e);
    // Half of 64 puts the edge around column 32, and it may wander three columns to either side.
    EXPECT_GE(e, 29);
    EXPECT_LE(e, 35);
    for (std::int32_t x = e + 1; x < 64; ++x) {
      ASSERT_TRUE(sky(x, y));
      // The sky covers the map's border as well, but the rock there must not turn to grass.
      if (x >= 62 || y < 2 || y >= 62) {
        EXPECT_EQ(at(x, y).k, TileKind::Rock);  // the border stays
      }
    }
  }
  EXPECT_GT(edges.size(), 1u);
  // The centre of the core is well west of the edge and must stay underground and unchanged.
  EXPECT_FALSE(sky(12, 31));
  EXPECT_EQ(at(12, 31).k, TileKind::Core);
  // Grass with trees and outcrops: no earth or ore is left on the surface.
  std::size_t trees = 0;
  for (std::int32_t y = 2; y < 62; ++y)
    for (std::int32_t x = edge(y) + 1; x < 62; ++x) {
      const Tile& t = at(x, y);
      EXPECT_TRUE(t.k == TileKind::Floor || t.k == TileKind::Rock || t.k == TileKind::Tree);
      // Trees keep the height value 6, while grass and outcrops drop to 0, even where the outcrop
      // is rock.
      EXPECT_EQ(t.h, t.k == TileKind::Tree ? 6.0f : 0.0f);
      trees += t.k == TileKind::Tree ? 1 : 0;
    }
  EXPECT_GT(trees, 50u);
}

TEST_F(Surface, WithoutTunnelsTheEdgeWallIsUnbroken) {
  generate_surface(game, 42, 0.5f, 0);
  // The wall is two tiles thick, the edge column and the one west of it, and without tunnels it
  // runs through all rows, the border included.
  for (std::int32_t y = 0; y < 64; ++y) {
    const std::int32_t e = edge(y);
    EXPECT_EQ(at(e, y).k, TileKind::Rock) << y;
    EXPECT_EQ(at(e - 1, y).k, TileKind::Rock) << y;
  }
}

TEST_F(Surface, TunnelsRunWestFromThreeRowOpeningsInTheWall) {
  // The untouched copy tells tiles that the tunnels dug from those that were open already.
  const Game before = game;
  generate_surface(game, 7, 0.5f, 3);
  std::vector<std::int32_t> open_rows;
  for (std::int32_t y = 0; y < 64; ++y)
    if (at(edge(y), y).k == TileKind::Floor) open_rows.push_back(y);
  // Three openings of three rows each make nine, which also shows that no two openings overlap.
  ASSERT_EQ(open_rows.size(), 9u);
  for (std::size_t k = 0; k < 3; ++k) {
    // The rows were collected in ascending order, so each group of three is one opening with its
    // middle row, the tunnel's own, at index 3k + 1.
    const std::int32_t r = open_rows[3 * k + 1];
    EXPECT_EQ(open_rows[3 * k], r - 1);
    EXPECT_EQ(open_rows[3 * k + 2], r + 1);
    EXPECT_EQ(at(edge(r) - 1, r).k, TileKind::Floor);
    // The tunnel row is dug west until it meets open ground; the rows beside it are not.
    std::int32_t x = edge(r) - 2;
    // The walk stops at the first tile that was walkable before, such as the player's square, or
    // at column 3, next to the border.
    for (; x >= 3 && !is_walkable_tile(before.map.t[tile_index(x, r)]); --x) EXPECT_EQ(at(x, r).k, TileKind::Floor);
    // The edge differs from row to row, so the smallest of the three is used: three columns west
    // of it is beyond the two-tile wall in all of them, and there only the middle row may be dug.
    const std::int32_t west = std::min({edge(r - 1), edge(r), edge(r + 1)}) - 3;
    EXPECT_EQ(at(west, r).k, TileKind::Floor);
    EXPECT_EQ(at(west, r - 1).k, before.map.t[tile_index(west, r - 1)].k);
    EXPECT_EQ(at(west, r + 1).k, before.map.t[tile_index(west, r + 1)].k);
  }
}

TEST_F(Surface, TunnelsBridgeTheRiversOnTheirWay) {
  // Water over the whole edge zone and a lava river west of it: the surface would be
  // cut off from the dungeon but for the tunnels, which cross both on bridges.
  for (std::int32_t y = 2; y < 62; ++y) {
    for (std::int32_t x = 27; x <= 40; ++x) at(x, y).k = TileKind::Water;
    for (std::int32_t x = 23; x <= 24; ++x) at(x, y).k = TileKind::Lava;
  }
  generate_surface(game, 7, 0.5f, 3);
  std::vector<std::int32_t> rows;
  // Column 33 was flooded in all these rows, so a bridge there marks a tunnel. Three rows, not
  // nine, means that a crossing is one tile wide.
  for (std::int32_t y = 0; y < 64; ++y)
    if (at(33, y).k == TileKind::Bridge) rows.push_back(y);
  ASSERT_EQ(rows.size(), 3u);
  for (const std::int32_t r : rows) {
    for (std::int32_t x = 27; x <= 40; ++x) EXPECT_EQ(at(x, r).k, TileKind::Bridge) << x << "," << r;
    for (std::int32_t x = 23; x <= 24; ++x) EXPECT_EQ(at(x, r).k, TileKind::LavaBridge) << x << "," << r;
    EXPECT_EQ(at(33, r).o, Side::None);
    // Goes from the surface to a floor tile beside the core, so one gap in either crossing or in
    // the tunnel would break it.
    EXPECT_TRUE(find_walk_path(game.map.t, tile_index(50, r), tile_index(14, 34))) << r;
  }
  EXPECT_EQ(at(33, rows[0] + 2).k, TileKind::Water);  // the rows between keep their river
}

TEST_F(Surface, LiquidsAndBridgesCoolUnderTheSky) {
  // Column 50 is east of any edge this fraction can give, so all five tiles lie under the sky. The
  // odd height and amount show that only the kind changes.
  at(50, 20) = Tile{.k = TileKind::Lava, .h = 3.0f, .g = 7};
  at(50, 22).k = TileKind::Obsidian;
  at(50, 24).k = TileKind::LavaBridge;
  // An owned drawbridge survives: it loses the lava flag but keeps its raised or locked state. The
  // one without an owner, below, is cleared like other ground.
  at(50, 26) = Tile{.k = TileKind::Drawbridge, .o = Side::Player, .rs = RS_OVER_LAVA | RS_RAISED_OR_LOCKED};
  at(50, 28) = Tile{.k = TileKind::Drawbridge, .rs = RS_OVER_LAVA};
  generate_surface(game, 3, 0.5f, 3);
  EXPECT_EQ(at(50, 20), (Tile{.k = TileKind::Water, .h = 3.0f, .g = 7}));
  EXPECT_TRUE(at(50, 22).k == TileKind::Floor || at(50, 22).k == TileKind::Rock || at(50, 22).k == TileKind::Tree);
  EXPECT_EQ(at(50, 24).k, TileKind::Bridge);
  EXPECT_EQ(at(50, 26).k, TileKind::Drawbridge);
  EXPECT_EQ(at(50, 26).rs, RS_RAISED_OR_LOCKED);
  EXPECT_NE(at(50, 28).k, TileKind::Drawbridge);
}

TEST_F(Surface, HeroesGetRoomAroundTheirGround) {
  at(45, 30) = Tile{.k = TileKind::Gate, .o = Side::Hero};
  generate_surface(game, 11, 0.5f, 3);
  // The cleared room reaches three tiles each way from the hero tile, a 7 x 7 square in which
  // neither trees nor outcrops may stand.
  for (std::int32_t y = 27; y <= 33; ++y)
    for (std::int32_t x = 42; x <= 48; ++x) {
      const TileKind k = at(x, y).k;
      EXPECT_TRUE(k != TileKind::Tree && k != TileKind::Rock) << x << "," << y;
    }
}

TEST_F(Surface, SameSeedGivesTheSameSurface) {
  Game other = game;
  // The other world starts without this list, so equal maps show that old sky data has no
  // influence.
  game.map.sky.assign(10, 1);  // a list of the wrong length is replaced
  generate_surface(game, 5, 0.4f, 2);
  generate_surface(other, 5, 0.4f, 2);
  EXPECT_EQ(game.map, other.map);
  Game third = testing::earth_world(64, 64, 30);
  generate_surface(third, 6, 0.4f, 2);
  EXPECT_NE(game.map, third.map);
}

// Values from a document out of range act as the nearest one that fits the map.
TEST_F(Surface, FractionAndTunnelCountAreClampedToTheMap) {
  struct Case {
    float fraction;
    std::uint32_t tunnels;
    float as_fraction;
    std::uint32_t as_tunnels;
  };
  // NaN counts as 0, because it fits no range, and four billion tunnels act as eight on a map 64
  // rows high.
  for (const Case c : {Case{1e30f, 3, 1.0f, 3}, Case{-2.0f, 3, 0.0f, 3}, Case{std::nanf(""), 3, 0.0f, 3},
                       Case{0.5f, 4000000000u, 0.5f, 8}}) {
    Game asked = testing::earth_world(64, 64, 30);
    // Both runs start from the same world and use the same seed, so a difference can only come
    // from how the values were clamped.
    Game same = asked;
    generate_surface(asked, 9, c.fraction, c.tunnels);
    generate_surface(same, 9, c.as_fraction, c.as_tunnels);
    EXPECT_EQ(asked.map, same.map) << c.fraction << " " << c.tunnels;
  }
}

TEST(SurfaceNoise, SmoothBetweenLatticePointsAndWithinRange) {
  for (std::uint32_t i = 0; i < 50; ++i) {
    // The end of one cell must meet the start of the next, or the noise would show a step at each
    // lattice line.
    const float before = lattice_noise(99, i, 0.9999f, 3, 0.25f);
    const float after = lattice_noise(99, i + 1, 0.0f, 3, 0.25f);
    EXPECT_NEAR(before, after, 1e-3f);
    for (float f : {0.0f, 0.3f, 0.5f, 0.8f}) {
      // The second axis runs against the first, so a fraction of 0 on one is paired with a full 1
      // on the other, the far end of the cell.
      const float n = lattice_noise(1234, i, f, i * 7, 1.0f - f);
      EXPECT_GE(n, 0.0f);
      EXPECT_LE(n, 1.0f);
    }
  }
}

}  // namespace
}  // namespace vt
