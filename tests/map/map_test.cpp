/*
 * Checks the rules for finding tiles by position, for what can be walked on, for looking up
 * neighbouring cores and wall plans, and for accepting a stored map. Index conversions and bounds
 * use the map size shared by the whole thread, not one kept with the tiles. A test that needs
 * another size therefore creates a guard first, then builds its tiles, and the guard puts the old
 * size back at the end. check_map is the exception: it is tested without a guard and judges a map
 * by the map's own width and height.
 */
#include "map/map.h"

#include <gtest/gtest.h>

#include "map_fixture.h"

namespace vt {
namespace {

using SizeGuard = testing::MapSizeGuard;

// The length comes from the size in use, so the guard has to be made before this is called, or the
// tiles will not match the indices.
std::vector<Tile> filled(TileKind kind) {
  Tile t;
  t.k = kind;
  return std::vector<Tile>(map_tile_count(), t);
}

// Has no guard because it tests the size a test starts with. Index 4095 is 63 * 64 + 63, the last
// tile.
TEST(MapTiles, DefaultSizeIsSixtyFourSquare) {
  MapSize s = map_size();
  EXPECT_EQ(s.w, 64u);
  EXPECT_EQ(s.h, 64u);
  const TileXY p = tile_xy(4095);
  EXPECT_EQ(p.x, 63u);
  EXPECT_EQ(p.y, 63u);
  EXPECT_FALSE(in_map(64, 0));
}

TEST(MapTiles, BoundsAndIndexConversions) {
  SizeGuard size(10, 7);
  EXPECT_TRUE(in_map(0, 0));
  EXPECT_TRUE(in_map(9, 6));
  EXPECT_FALSE(in_map(-1, 0));
  EXPECT_FALSE(in_map(0, -1));
  EXPECT_FALSE(in_map(10, 0));
  EXPECT_FALSE(in_map(0, 7));
  // Rows follow each other, so (3, 2) on a map 10 wide is 2 * 10 + 3 = 23.
  EXPECT_EQ(tile_index(3, 2), 23u);
  EXPECT_EQ(tile_xy(23).x, 3u);
  EXPECT_EQ(tile_xy(23).y, 2u);
  auto tiles = filled(TileKind::Floor);
  // x = 10 in row 0 would give index 10, a real tile at (0, 1). Null shows that x is checked by
  // itself and not just the index.
  EXPECT_EQ(tile_at(tiles, 10, 0), nullptr);
  EXPECT_EQ(tile_at(tiles, 3, 2), &tiles[23]);
}

TEST(MapTiles, KindSetsMatchTheirMembers) {
  EXPECT_TRUE(kind_in(WALKABLE_KINDS, TileKind::Door));
  EXPECT_FALSE(kind_in(PASSABLE_KINDS, TileKind::Door));
  EXPECT_FALSE(kind_in(WALKABLE_KINDS, TileKind::Drawbridge));
  EXPECT_TRUE(kind_in(ORE_KINDS, TileKind::Diamond));
  EXPECT_FALSE(kind_in(WALKABLE_KINDS, static_cast<TileKind>(39)));
  // The set has each bit on, yet 200 is not in it: the kind's range must be tested apart from the
  // bits.
  EXPECT_FALSE(kind_in(~KindSet{0}, static_cast<TileKind>(200)));
}

// A drawbridge is missing from WALKABLE_KINDS, yet a lowered one can be walked on, so is_walkable
// has to look at the tile's state as well as its kind.
TEST(MapTiles, WalkabilityOfSpecialKinds) {
  SizeGuard size(4, 1);
  std::vector<Tile> tiles(4);
  tiles[0].k = TileKind::Drawbridge;
  tiles[1].k = TileKind::Drawbridge;
  tiles[1].rs = RS_RAISED_OR_LOCKED;
  tiles[2].k = TileKind::Door;
  tiles[2].rs = RS_RAISED_OR_LOCKED;
  tiles[3].k = TileKind::Grove;
  EXPECT_TRUE(is_walkable(tiles, 0, 0));
  EXPECT_FALSE(is_walkable(tiles, 1, 0));
  EXPECT_TRUE(is_walkable(tiles, 2, 0));  // a locked door is still ground to stand on
  EXPECT_TRUE(is_walkable(tiles, 3, 0));
  // Outside the map the answer is false, without reading past the four tiles.
  EXPECT_FALSE(is_walkable(tiles, 4, 0));
  for (TileKind k : {TileKind::Water, TileKind::Lava, TileKind::Core, TileKind::Tower, TileKind::Rock,
                     TileKind::Earth, TileKind::Steel, TileKind::Gold}) {
    tiles[3].k = k;
    EXPECT_FALSE(is_walkable(tiles, 3, 0)) << tile_kind_name(k);
  }
}

TEST(MapTiles, CoreNextToPrefersNorthAndIgnoresOtherTeams) {
  SizeGuard size(3, 3);
  auto tiles = filled(TileKind::Floor);
  tiles[tile_index(1, 0)] = Tile{.k = TileKind::Core, .o = Side::Player};
  tiles[tile_index(0, 1)] = Tile{.k = TileKind::Core, .o = Side::Player};
  tiles[tile_index(2, 1)] = Tile{.k = TileKind::Core, .o = Side::Rival1};
  // The player has a core to the north and one to the west; the fixed order of directions picks
  // the north one.
  EXPECT_EQ(core_next_to(tiles, tile_index(1, 1), Side::Player), tile_index(1, 0));
  EXPECT_EQ(core_next_to(tiles, tile_index(1, 1), Side::Rival1), tile_index(2, 1));
  EXPECT_EQ(core_next_to(tiles, tile_index(1, 1), Side::Rival2), std::nullopt);
  // A tile on the border looks only inside the map.
  EXPECT_EQ(core_next_to(tiles, tile_index(0, 0), Side::Player), tile_index(1, 0));
}

// Over every tile of maps of several shapes with cores strewn over them, edges and
// corners included: the first core tile of the team to the north, east, south or
// west, never one that lies across the map's edge at the other end of a row.
TEST(MapTiles, CoreNextToLooksOnlyInsideTheMap) {
  // Maps one tile wide or high lack neighbours on two sides throughout. On the 7 x 5 map, tile 6
  // ends the first row and index 7 is (0, 1), so a core there is not its eastern neighbour.
  struct Shape {
    std::uint32_t w, h;
  };
  for (const Shape shape : {Shape{1, 1}, Shape{1, 9}, Shape{9, 1}, Shape{7, 5}, Shape{64, 64}, Shape{97, 70}}) {
    SizeGuard size(shape.w, shape.h);
    std::vector<Tile> tiles(std::size_t{shape.w} * shape.h, Tile{.k = TileKind::Floor});
    // The start value depends only on the shape, so a failure comes back with the same tiles on
    // each run. Unsigned arithmetic may wrap here.
    std::uint32_t r = shape.w * 131u + shape.h;
    for (Tile& t : tiles) {
      r = r * 1103515245u + 12345u;
      // The higher bits are used because the low bits of such a generator repeat after a few
      // steps. Rival2 gets no core, so the search for it must come back empty.
      if ((r >> 16) % 3 == 0) t = Tile{.k = TileKind::Core, .o = (r >> 20) % 2 == 0 ? Side::Player : Side::Rival1};
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      const auto x = static_cast<std::int32_t>(i % shape.w), y = static_cast<std::int32_t>(i / shape.w);
      for (const Side team : {Side::Player, Side::Rival1, Side::Rival2}) {
        // The expected answer is found the slow way: tile_at gives null outside the map, and the
        // break keeps the first hit in DIRS4 order, which must be the order core_next_to uses.
        std::optional<std::size_t> plain;
        for (const Dir d : DIRS4) {
          const Tile* t = tile_at(std::span<const Tile>(tiles), x + d.dx, y + d.dy);
          if (t != nullptr && t->k == TileKind::Core && t->o == team) {
            plain = tile_index(x + d.dx, y + d.dy);
            break;
          }
        }
        ASSERT_EQ(core_next_to(tiles, i, team), plain) << shape.w << " x " << shape.h << " tile " << i;
      }
    }
  }
}

// Applying a map changes the size for the whole thread; the guard undoes that at the end of the
// test. The single portal moves only into an empty list. When the list already has entries, both
// stay as they were.
TEST(MapTiles, ApplyMapSizeMovesTheLegacyPortal) {
  SizeGuard size(64, 64);
  Map map;
  map.w = 80;
  map.h = 70;
  map.portal = TilePos{5, 7};
  apply_map_size(map);
  EXPECT_EQ(map_size().w, 80u);
  EXPECT_EQ(map_size().h, 70u);
  EXPECT_EQ(map.portals, (std::vector<TilePos>{TilePos{5, 7}}));
  EXPECT_FALSE(map.portal.has_value());

  map.portals = {TilePos{1, 2}};
  map.portal = TilePos{5, 7};
  apply_map_size(map);
  EXPECT_EQ(map.portals, (std::vector<TilePos>{TilePos{1, 2}}));
  EXPECT_EQ(map.portal, (TilePos{5, 7}));
}

TEST(MapTiles, PortalOwnerReadsThePortalTile) {
  SizeGuard size(4, 4);
  Map map;
  map.w = map.h = 4;
  map.t = filled(TileKind::Floor);
  map.t[tile_index(2, 3)] = Tile{.k = TileKind::Portal, .o = Side::Rival2};
  map.portals = {TilePos{0, 0}, TilePos{2, 3}};
  // The second argument counts portals, not tiles. The first portal lies on plain floor without an
  // owner, so None comes back.
  EXPECT_EQ(portal_owner(map, 0), Side::None);
  EXPECT_EQ(portal_owner(map, 1), Side::Rival2);
}

TEST(MapTiles, NamesRoundTripExactly) {
  for (std::size_t k = 0; k < TILE_KIND_COUNT; ++k) {
    const auto kind = static_cast<TileKind>(k);
    EXPECT_EQ(tile_kind_from_name(tile_kind_name(kind)), kind);
  }
  EXPECT_EQ(tile_kind_from_name("Grove"), TileKind::Grove);
  EXPECT_EQ(tile_kind_from_name("grove"), std::nullopt);
  EXPECT_EQ(side_from_name("Rival3"), Side::Rival3);
  EXPECT_EQ(side_from_name("rival3"), std::nullopt);
  // None has the code 7, apart from the codes 0 and 4 checked for the sides below.
  EXPECT_EQ(mark_code(Side::None), 7);
  EXPECT_EQ(mark_code(Side::Player), 0);
  EXPECT_EQ(mark_code(Side::Rival3), 4);
}

// Stored maps are outside input: a tile list that does not fill the map, or a flag
// list longer than it, must be refused before any index is used.
TEST(MapTiles, CheckMapRefusesInconsistentSizes) {
  Map map;
  map.w = 3;
  map.h = 2;
  map.t.resize(6);
  EXPECT_TRUE(check_map(map).has_value());
  map.explored.assign(6, 1);
  // A flag list may be shorter than the map: two sky flags for six tiles pass. Only a longer one
  // is refused.
  map.sky.assign(2, 1);
  EXPECT_TRUE(check_map(map).has_value());

  // The faulty maps below are mostly copies of this good one with a single thing broken, so each
  // error has one cause.
  Map short_tiles = map;
  short_tiles.t.resize(5);
  EXPECT_EQ(check_map(short_tiles).error(), "tile count does not match map size");
  Map huge = map;
  // 2^40 * 2^30 is 2^70, which does not fit 64 bits, so the check must not rest on a wrapped
  // product.
  huge.w = std::uint64_t{1} << 40;
  huge.h = std::uint64_t{1} << 30;
  EXPECT_EQ(check_map(huge).error(), "tile count does not match map size");
  // Few enough tiles, but a strip no screen or texture of the game can hold.
  Map strip;
  strip.w = MAX_MAP_TILES;
  strip.h = 1;
  // The tile count matches the size, so only the limit on a side can refuse the strip. The same
  // tiles pass as 256 x 256.
  strip.t.resize(MAX_MAP_TILES);
  EXPECT_EQ(check_map(strip).error(), "map side past 256 tiles");
  strip.w = 1;
  strip.h = MAX_MAP_TILES;
  EXPECT_EQ(check_map(strip).error(), "map side past 256 tiles");
  strip.w = 256;
  strip.h = 256;
  EXPECT_TRUE(check_map(strip).has_value());
  Map empty = map;
  empty.w = 0;
  // With width 0 and no tiles the counts agree, 0 and 0, so this needs a check of its own.
  empty.t.clear();
  EXPECT_EQ(check_map(empty).error(), "map has no tiles");
  Map long_flags = map;
  long_flags.explored.assign(7, 0);
  EXPECT_EQ(check_map(long_flags).error(), "flag list longer than the map");
}

TEST(MapTiles, WallPlanNextTo) {
  SizeGuard size(3, 3);
  auto tiles = filled(TileKind::Floor);
  const std::size_t centre = tile_index(1, 1);
  const std::size_t north = tile_index(1, 0);
  const std::size_t east = tile_index(2, 1);
  const std::size_t south = tile_index(1, 2);
  EXPECT_EQ(wall_plan_next_to(tiles, {}, 0, centre, 5), std::nullopt);

  std::vector<WallPlan> plans = {{south, 0}, {north, 0}};
  // South stands first in the list but north is returned: the order of directions decides, not the
  // order of the plans.
  EXPECT_EQ(wall_plan_next_to(tiles, plans, 0, centre, 5), north);
  // Another side's plan is ignored.
  EXPECT_EQ(wall_plan_next_to(tiles, std::vector<WallPlan>{{east, 2}}, 0, centre, 5), std::nullopt);
  // A plan another worker reserved is skipped for the next direction; our own is fine.
  tiles[north].r = 9;
  EXPECT_EQ(wall_plan_next_to(tiles, plans, 0, centre, 5), south);
  // The last argument is the worker asking. Worker 9 holds the reservation on the north tile and
  // still gets it, while worker 5 is sent south.
  EXPECT_EQ(wall_plan_next_to(tiles, plans, 0, centre, 9), north);
}

}  // namespace
}  // namespace vt
