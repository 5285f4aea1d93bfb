#include "economy/wood.h"

#include <gtest/gtest.h>

#include "game/stats.h"
#include "mapgen/mapgen_fixture.h"

namespace vt {
namespace {

using testing::MapSizeGuard;

class Wood : public ::testing::Test {
 protected:
  MapSizeGuard size_guard{64, 64};
  Game game = open_floor();

  // Earth world with an open floor hall from (20, 10) to (50, 50).
  static Game open_floor() {
    Game g = testing::earth_world(64, 64, 30);
    testing::fill(g.map, 20, 10, 50, 50, TileKind::Floor);
    return g;
  }
  Tile& at(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
  // Ticks until the tile turns into a Mushroom, at most `limit`.
  int ticks_until_mushroom(std::size_t tile, int limit) {
    for (int n = 1; n <= limit; ++n) {
      wood_tick(game);
      if (game.map.t[tile].k == TileKind::Mushroom) return n;
    }
    return -1;
  }
};

TEST_F(Wood, FellingGivesWoodAndOnlyMushroomsGrowBack) {
  at(30, 20).k = TileKind::Tree;
  at(32, 20).k = TileKind::Mushroom;
  const float wood = game.wood;
  fell_tree(game, tile_index(30, 20));
  EXPECT_EQ(game.wood, wood + 3.0f);
  EXPECT_TRUE(game.woodwork.regrow.empty());
  fell_tree(game, tile_index(32, 20));
  EXPECT_EQ(game.wood, wood + 7.0f);
  ASSERT_EQ(game.woodwork.regrow.size(), 1u);
  EXPECT_EQ(game.woodwork.regrow[0], (std::pair<std::uint64_t, float>{tile_index(32, 20), 90.0f}));
  ASSERT_GT(game.stats.c.size(), std::size_t{STAT_WOOD});
  EXPECT_EQ(game.stats.c[STAT_WOOD], 7.0f);
  EXPECT_EQ(game.effects.size(), 2u);
}

TEST_F(Wood, AFelledMushroomGrowsBackAfterNinetySeconds) {
  const std::size_t tile = tile_index(30, 20);
  at(30, 20).k = TileKind::Grove;  // the dig left the grove behind
  game.woodwork.regrow.emplace_back(tile, 90.0f);
  const int ticks = ticks_until_mushroom(tile, 5000);
  EXPECT_GE(ticks, 4499);
  EXPECT_LE(ticks, 4501);
  const Tile& t = at(30, 20);
  EXPECT_EQ(t.h, 4.0f);
  EXPECT_EQ(t.f, 1.0f);
  EXPECT_EQ(t.rs, RS_ON_GROVE);
  EXPECT_TRUE(game.woodwork.regrow.empty());
  EXPECT_EQ(game.woodwork.growing, std::vector<std::uint64_t>{tile});
}

TEST_F(Wood, RegrowthWaitsForAUnitToStepAsideAndGivesUpOnClaimedGround) {
  const std::size_t tile = tile_index(30, 20);
  at(30, 20).rs = 3;  // bit 0 only is kept: it stood on a grove
  game.woodwork.regrow.emplace_back(tile, 0.01f);
  spawn_unit(game, CreatureKind::Worker, false, 30.5f, 20.5f, 1);
  wood_tick(game);
  EXPECT_EQ(at(30, 20).k, TileKind::Floor);
  ASSERT_EQ(game.woodwork.regrow.size(), 1u);
  EXPECT_EQ(game.woodwork.regrow[0].second, 30.0f);
  game.ents[0].x = 25.5f;
  const int ticks = ticks_until_mushroom(tile, 2000);
  EXPECT_GE(ticks, 1499);
  EXPECT_LE(ticks, 1501);
  EXPECT_EQ(at(30, 20).rs, RS_ON_GROVE);

  // Claimed ground: the entry is dropped and nothing grows.
  at(34, 20).o = Side::Player;
  game.woodwork.regrow.emplace_back(tile_index(34, 20), 0.01f);
  wood_tick(game);
  EXPECT_TRUE(game.woodwork.regrow.empty());
  EXPECT_EQ(at(34, 20).k, TileKind::Floor);
}

TEST_F(Wood, ASproutIsFullyGrownAfterThreeHundredSeconds) {
  const std::size_t tile = tile_index(30, 20);
  at(30, 20) = Tile{.k = TileKind::Mushroom, .h = 4.0f, .f = 1.0f};
  game.woodwork.growing = {tile, tile_index(40, 40)};  // the second is no mushroom: it leaves at once
  int ticks = 0;
  while (!game.woodwork.growing.empty() && ticks < 20000) {
    wood_tick(game);
    ++ticks;
    if (ticks == 1) {
      EXPECT_EQ(game.woodwork.growing, std::vector<std::uint64_t>{tile});
    }
  }
  // Counting down in single-precision steps ends a few ticks past the 15000th.
  EXPECT_NEAR(ticks, 15000, 5);
  EXPECT_EQ(at(30, 20).f, 0.0f);

  // A saved list naming a tile past the map is dropped, not followed.
  game.woodwork.growing = {99999};
  game.woodwork.regrow = {{99999, 0.01f}};
  wood_tick(game);
  EXPECT_TRUE(game.woodwork.growing.empty());
  EXPECT_TRUE(game.woodwork.regrow.empty());
}

TEST_F(Wood, MushroomsNeedOpenGroundAllRound) {
  struct Case {
    TileKind neighbour;
    bool grows;
  };
  for (const Case c : {Case{TileKind::Floor, true}, Case{TileKind::Treasury, true}, Case{TileKind::Grove, true},
                       Case{TileKind::Obsidian, true}, Case{TileKind::Earth, false}, Case{TileKind::Bridge, false},
                       Case{TileKind::Door, false}, Case{TileKind::Water, false}, Case{TileKind::Lava, false},
                       Case{TileKind::Mushroom, false}}) {
    Game g = open_floor();
    g.map.t[tile_index(31, 21)].k = c.neighbour;
    EXPECT_EQ(tree_can_grow(g.map.t, 30, 20), c.grows) << tile_kind_name(c.neighbour);
  }
  EXPECT_TRUE(tree_can_grow(game.map.t, 25, 25));
  at(25, 25).o = Side::Player;
  EXPECT_FALSE(tree_can_grow(game.map.t, 25, 25));
  at(26, 25).k = TileKind::Grove;
  EXPECT_TRUE(tree_can_grow(game.map.t, 26, 25));
  EXPECT_FALSE(tree_can_grow(game.map.t, 0, 0));
  EXPECT_FALSE(tree_can_grow(game.map.t, -1, 5));
}

TEST_F(Wood, GroveGroundIsUnownedFloorOrAnyGroveUnderRock) {
  at(30, 20).o = Side::Player;
  at(31, 20) = Tile{.k = TileKind::Grove, .o = Side::Player};
  EXPECT_TRUE(is_grove_ground(game, 32, 20));
  EXPECT_FALSE(is_grove_ground(game, 30, 20));
  EXPECT_TRUE(is_grove_ground(game, 31, 20));
  EXPECT_FALSE(is_grove_ground(game, 5, 5));   // earth
  EXPECT_FALSE(is_grove_ground(game, 64, 20));  // outside
  game.map.sky.assign(tile_index(32, 20) + 1, 0);
  game.map.sky[tile_index(32, 20)] = 1;
  EXPECT_FALSE(is_grove_ground(game, 32, 20));
  EXPECT_TRUE(is_grove_ground(game, 33, 20));  // past the end of the sky list
}

TEST_F(Wood, SiteSearchesContinueInTileOrder) {
  // Grove sites: 5 x 5 of grove ground more than 12 tiles from the point.
  const auto first = find_grove_site(game, 12, 31, 0);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, tile_index(22, 12));
  EXPECT_EQ(find_grove_site(game, 12, 31, *first + 1), tile_index(23, 12));
  EXPECT_EQ(find_grove_site(game, 35, 30, 0), tile_index(22, 12));
  EXPECT_EQ(find_grove_site(game, 30, 12, 0), tile_index(43, 12));
  EXPECT_FALSE(find_grove_site(game, 12, 31, tile_index(48, 48) + 1).has_value());

  // Den sites: unowned floor, walkable all round, more than 18 from the point and
  // more than 11 (Manhattan) from every cave listed.
  const std::vector<DwarfCave> caves = {DwarfCave{{30, 11}, 2}};
  const auto den = find_den_site(game, 12, 31, caves, 0);
  ASSERT_TRUE(den.has_value());
  EXPECT_EQ(*den, tile_index(42, 11));
  EXPECT_EQ(find_den_site(game, 12, 31, {}, 0), tile_index(21, 11));
  EXPECT_EQ(find_den_site(game, 12, 31, caves, *den + 1), tile_index(43, 11));
}

}  // namespace
}  // namespace vt
