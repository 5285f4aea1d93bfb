/*
 * Builds fortresses from small layouts on a plain earth world and checks the tiles, towers and
 * units that result. Most expected coordinates follow from the layout's rectangle: its far wall is
 * at x + w - 1, its centre at x + w / 2 in integer division, and likewise for y. The later tests
 * combine parts that compete for the same tiles, such as vaults, the shard room, towers and units,
 * and so pin down which part yields.
 */
#include "mapgen/fortress.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/rng.h"
#include "mapgen_fixture.h"

namespace vt {
namespace {

using testing::count_kind;
using testing::MapSizeGuard;

class Fortress : public ::testing::Test {
 protected:
  // Members are constructed in this order, so the guard exists before the world is made and
  // outlives it.
  MapSizeGuard size_guard{64, 64};
  Game game = testing::earth_world(64, 64, 30);

  const Tile& at(std::int32_t x, std::int32_t y) const { return game.map.t[tile_index(x, y)]; }
  Tile& at(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
};

FortLayout rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  FortLayout f;
  f.x = x, f.y = y, f.w = w, f.h = h;
  return f;
}

bool is_hero_wall(const Tile& t) { return t.k == TileKind::Earth && t.rf && t.o == Side::Hero && t.h == 30.0f; }

TEST_F(Fortress, WallsWithGatesOpeningOntoShortPassages) {
  FortLayout f = rect(30, 10, 21, 15);  // walls at x 30 and 50, y 10 and 24; centre (40, 17)
  // Four openings are expected, three tiles wide and centred in their walls, although the list
  // also holds a 7.
  f.gates = {0, 1, 2, 3, 7};
  build_fortress(game, f);
  EXPECT_TRUE(is_hero_wall(at(30, 10)));
  EXPECT_TRUE(is_hero_wall(at(50, 24)));
  EXPECT_TRUE(is_hero_wall(at(30, 20)));
  EXPECT_EQ(at(35, 15).k, TileKind::Floor);
  EXPECT_EQ(at(35, 15).o, Side::Hero);
  EXPECT_EQ(at(35, 15).h, 0.0f);
  for (std::int32_t k = -1; k <= 1; ++k) {
    for (const auto& [x, y] : {std::pair{40 + k, 10}, std::pair{50, 17 + k}, std::pair{40 + k, 24}, std::pair{30, 17 + k}}) {
      EXPECT_EQ(at(x, y).k, TileKind::Floor) << x << "," << y;
      EXPECT_EQ(at(x, y).o, Side::Hero);
    }
    // Two tiles of passage outside each gate, unowned.
    for (const auto& [x, y] : {std::pair{40 + k, 8}, std::pair{52, 17 + k}, std::pair{40 + k, 26}, std::pair{28, 17 + k}}) {
      EXPECT_EQ(at(x, y).k, TileKind::Floor) << x << "," << y;
      EXPECT_EQ(at(x, y).o, Side::None);
    }
  }
  EXPECT_EQ(at(40, 7).k, TileKind::Earth);
}

TEST_F(Fortress, GatePassagesOpenEarthOreAndSteelButNotRock) {
  // With the north wall at y 3, the two passage rows are y 2 and y 1, so the ore and steel set
  // below lie in the outer row.
  FortLayout f = rect(30, 3, 11, 9);  // centre column 35
  f.gates = {0};
  at(34, 1).k = TileKind::Steel;
  at(36, 1).k = TileKind::Gold;
  build_fortress(game, f);
  EXPECT_EQ(at(34, 1).k, TileKind::Floor);
  EXPECT_EQ(at(36, 1).k, TileKind::Floor);
  EXPECT_EQ(at(35, 1).k, TileKind::Rock);
  EXPECT_EQ(at(35, 2).k, TileKind::Floor);
}

TEST_F(Fortress, NeverWritesTheOutermostRing) {
  // The north and west walls would fall on row 0 and column 0, which must stay unowned. The rest
  // of the fort is still built, as the ends of the other two walls show.
  build_fortress(game, rect(0, 0, 12, 12));
  for (std::int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(at(i, 0).o, Side::None);
    EXPECT_EQ(at(0, i).o, Side::None);
  }
  EXPECT_TRUE(is_hero_wall(at(1, 11)));
  EXPECT_TRUE(is_hero_wall(at(11, 1)));
}

TEST_F(Fortress, VaultsHoldTheirGoldInNinePilesDrawnFromTheGameGenerator) {
  struct Case {
    std::uint32_t vaults;
    std::int32_t gold, per_tile;
    std::size_t treasury;
  };
  // At most 4 vaults are built, so asking for 6 gives 4 * 9 = 36 treasury tiles. The gold is meant
  // per vault, not shared between them: 4000 / 9 gives 444 a tile, remainder dropped. A tile gets
  // at least 1, even for -50.
  for (const Case c : {Case{6, 4000, 444, 36}, Case{4, 10, 1, 36}, Case{1, 900, 100, 9}, Case{2, -50, 1, 18}}) {
    Game g = testing::earth_world(64, 64, 30);
    g.rng = 12345;
    FortLayout f = rect(25, 20, 21, 17);
    f.vaults = c.vaults;
    f.vault_gold = c.gold;
    build_fortress(g, f);
    EXPECT_EQ(count_kind(g.map, TileKind::Treasury), c.treasury);
    // Replay the draws: nine per vault, rows top to bottom.
    std::uint32_t s = 12345;
    // North-west corners of the 5 x 5 vaults in building order; the offsets 1 to 3 below skip
    // their walls. A different order would pair the draws with the wrong tiles.
    const std::int32_t tops[4][2] = {{26, 21}, {40, 21}, {26, 31}, {40, 31}};
    for (std::size_t v = 0; v < c.treasury / 9; ++v)
      for (std::int32_t y = 1; y <= 3; ++y)
        for (std::int32_t x = 1; x <= 3; ++x) {
          const Tile& t = g.map.t[tile_index(tops[v][0] + x, tops[v][1] + y)];
          const float r = rand_float(s);
          EXPECT_EQ(t.k, TileKind::Treasury);
          EXPECT_EQ(t.g, c.per_tile);
          EXPECT_EQ(t.rs, r < 0.08f ? 3 : r < 0.25f ? 2 : r < 0.45f ? 1 : 0);
        }
    // Equal states mean the build made exactly the replayed draws: 18 for two vaults, for
    // instance.
    EXPECT_EQ(g.rng, s);
  }
  // The north-west vault's door is in its east wall.
  Game g = testing::earth_world(64, 64, 30);
  FortLayout f = rect(25, 20, 21, 17);
  f.vaults = 1;
  build_fortress(g, f);
  EXPECT_EQ(g.map.t[tile_index(30, 23)].k, TileKind::Floor);
  EXPECT_TRUE(is_hero_wall(g.map.t[tile_index(30, 22)]));
}

TEST_F(Fortress, TowersTakeTheirSpotsLevelsAndHitPoints) {
  struct Case {
    std::uint32_t asked, level;
    float hp[4];
  };
  // Levels are clamped to 1 to 3, so 0 becomes 1 and 5 becomes 3. Hit points are the level 1 value
  // times 1.4 or 1.9: the cannon's 450 becomes 630, then 855.
  for (const Case c : {Case{0, 1, {300, 450, 300, 1400}}, Case{2, 2, {420, 630, 420, 1960}},
                       Case{5, 3, {570, 855, 570, 2660}}}) {
    Game g = testing::earth_world(64, 64, 30);
    g.next_id = 50;
    FortLayout f = rect(25, 20, 21, 17);
    f.tower_level = c.asked;
    // Nine towers for eight spots: the last one is dropped and uses up no id.
    f.towers = {TowerKind::Arrow, TowerKind::Cannon, TowerKind::Magic, TowerKind::Rune, TowerKind::Arrow,
                TowerKind::Arrow, TowerKind::Arrow, TowerKind::Arrow, TowerKind::Rune};
    build_fortress(g, f);
    ASSERT_EQ(g.towers.size(), 8u);
    EXPECT_EQ(g.next_id, 58u);
    const TilePos spots[8] = {{27, 22}, {43, 22}, {27, 34}, {43, 34}, {35, 22}, {35, 34}, {27, 28}, {43, 28}};
    for (std::size_t i = 0; i < 8; ++i) {
      const Tower& t = g.towers[i];
      EXPECT_EQ(t.tile, tile_index(spots[i].x, spots[i].y));
      EXPECT_EQ(t.id, 50 + i);
      EXPECT_EQ(t.level, c.level);
      EXPECT_EQ(t.hp, i < 4 ? c.hp[i] : c.hp[0]);
      EXPECT_TRUE(t.hero);
      EXPECT_EQ(t.cd, 1.0f);
      EXPECT_EQ(g.map.t[t.tile].k, TileKind::Tower);
      EXPECT_EQ(g.map.t[t.tile].o, Side::Hero);
    }
  }
}

TEST_F(Fortress, CornerTowersStepPastTheVaultsAndBlockedSpotsAreSkipped) {
  auto tower_tiles = [](const Game& g) {
    std::vector<std::size_t> tiles;
    for (const Tower& t : g.towers) tiles.push_back(t.tile);
    return tiles;
  };
  FortLayout wide = rect(10, 10, 31, 21);  // centre (25, 20)
  wide.vaults = 4;
  wide.towers.assign(4, TowerKind::Arrow);
  build_fortress(game, wide);
  // With vaults the corner spots move five columns inward, from x 12 and 38 to 17 and 33, clear of
  // the 5 x 5 vaults.
  EXPECT_EQ(tower_tiles(game), (std::vector<std::size_t>{tile_index(17, 12), tile_index(33, 12), tile_index(17, 28),
                                                         tile_index(33, 28)}));

  // Narrow: the corner spots cross the centre onto the shard room (centre (27, 24)),
  // the vault covers spot 7, and a tower already standing takes a spot's place.
  Game g = testing::earth_world(64, 64, 30);
  FortLayout f = rect(20, 20, 15, 9);
  f.vaults = 1;
  f.shard = true;
  f.towers.assign(8, TowerKind::Arrow);
  build_fortress(g, f);
  // All four corner spots land on column 27. Row 22 is the shard room's north wall, so both
  // northern corners and the north middle fail. Row 26 is the room's door, where the third tower
  // stands and then blocks the fourth and sixth. The seventh spot, (22, 24), is vault treasury,
  // which leaves (32, 24) for the eighth.
  EXPECT_EQ(tower_tiles(g), (std::vector<std::size_t>{tile_index(27, 26), tile_index(32, 24)}));
  EXPECT_EQ(g.map.t[tile_index(27, 24)].k, TileKind::Shard);
}

TEST_F(Fortress, UnknownTowerKindsLeaveTheirSpotsEmpty) {
  FortLayout f = rect(25, 20, 21, 17);
  f.towers = {static_cast<TowerKind>(4), TowerKind::Cannon, static_cast<TowerKind>(255)};
  build_fortress(game, f);
  ASSERT_EQ(game.towers.size(), 1u);
  // The cannon keeps the second spot; an unknown kind before it does not move it up.
  EXPECT_EQ(game.towers[0].tile, tile_index(43, 22));
  EXPECT_EQ(count_kind(game.map, TileKind::Tower), 1u);
}

// Layouts come from documents: a fortress at the far end of the coordinates
// lies wholly off the map and changes nothing.
TEST_F(Fortress, FortressFarOffTheMapChangesNothing) {
  const Game before = game;
  constexpr std::int32_t far = std::numeric_limits<std::int32_t>::max();
  // The far walls would lie at x + w - 1, beyond what 32 bits can hold.
  FortLayout f = rect(far, far, 21, 17);
  f.vaults = 4;
  f.vault_gold = 900;
  f.towers.assign(8, TowerKind::Arrow);
  f.gates = {0, 1, 2, 3};
  f.shard = true;
  build_fortress(game, f);
  EXPECT_EQ(game.map, before.map);
  EXPECT_TRUE(game.towers.empty());
}

TEST_F(Fortress, GarrisonStandsGuardOnARingAroundTheCentre) {
  // The radii fit 0.3 * (side - 7): 21 gives 4.2, 15 gives 2.4 and 9 gives 0.6. Two units stand
  // half a turn apart, starting in the east. Level 0 is raised to 1.
  FortLayout f = rect(20, 20, 21, 15);  // centre (30, 27); ring radii 4.2 and 2.4
  f.garrison = {{CreatureKind::Knight, 0}, {CreatureKind::Archer, 3}};
  build_fortress(game, f);
  ASSERT_EQ(game.ents.size(), 2u);
  const Ent& east = game.ents[0];
  EXPECT_TRUE(east.hero);
  EXPECT_TRUE(east.guard);
  EXPECT_EQ(east.level, 1u);
  EXPECT_FLOAT_EQ(east.x, 30.5f + 4.2f);
  EXPECT_FLOAT_EQ(east.y, 27.5f);
  EXPECT_EQ(east.home, (std::pair{east.x, east.y}));
  EXPECT_EQ(game.ents[1].level, 3u);
  EXPECT_NEAR(game.ents[1].x, 30.5f - 4.2f, 1e-4f);

  // A 9 x 9 fort has a ring of 0.6 tiles.
  Game small = testing::earth_world(64, 64, 30);
  FortLayout s = rect(30, 10, 9, 9);
  s.garrison = {{CreatureKind::Knight, 2}};
  build_fortress(small, s);
  EXPECT_FLOAT_EQ(small.ents[0].x, 34.5f + 0.6f);
}

TEST_F(Fortress, GarrisonSpotInAWallFallsBackToTheNorthSide) {
  // The vault covers x 29 to 33 and y 21 to 25, so tile (29, 25) is its corner. The fallback is
  // the centre column, two rows below the north wall's row.
  FortLayout f = rect(20, 20, 15, 11);  // ring spot (29.9, 25.5) lies in the north-east vault's wall
  f.vaults = 2;
  f.garrison = {{CreatureKind::Knight, 1}};
  build_fortress(game, f);
  ASSERT_EQ(game.ents.size(), 1u);
  EXPECT_FLOAT_EQ(game.ents[0].x, 27.5f);
  EXPECT_FLOAT_EQ(game.ents[0].y, 22.5f);
}

TEST_F(Fortress, PatrolsStartOnAlternateWaypoints) {
  FortLayout f = rect(20, 20, 21, 15);  // waypoints (23, 29), (32, 23), (37, 25), (28, 31)
  // Group g starts on waypoint (2 * g) mod 4, and the empty group still takes its number. Members
  // stand 0.4 tiles apart in x, and patrol_k is the waypoint after the starting one.
  f.patrols = {{{CreatureKind::Knight, 2}, {CreatureKind::Archer, 1}}, {}, {{CreatureKind::Paladin, 0}}};
  build_fortress(game, f);
  ASSERT_EQ(game.ents.size(), 3u);
  const std::vector<TilePos> route = {{23, 29}, {32, 23}, {37, 25}, {28, 31}};
  EXPECT_FLOAT_EQ(game.ents[0].x, 23.3f);
  EXPECT_FLOAT_EQ(game.ents[1].x, 23.7f);
  EXPECT_FLOAT_EQ(game.ents[0].y, 29.5f);
  EXPECT_EQ(game.ents[0].patrol_k, 1u);
  // The third group (index 2) starts on waypoint 0 again: (2 * 2) mod 4.
  EXPECT_FLOAT_EQ(game.ents[2].x, 23.3f);
  EXPECT_EQ(game.ents[2].patrol_k, 1u);
  for (const Ent& e : game.ents) {
    EXPECT_TRUE(e.hero);
    EXPECT_EQ(e.patrol, route);
  }

  // On a 5 x 5 fort all four waypoints lie in the walls.
  Game small = testing::earth_world(64, 64, 30);
  FortLayout s = rect(30, 10, 5, 5);
  s.patrols = {{{CreatureKind::Knight, 2}}};
  build_fortress(small, s);
  // Unlike the garrison, a patrol has no fallback spot: its units are left out.
  EXPECT_TRUE(small.ents.empty());
}

TEST_F(Fortress, HeroGateAndShardRoomInTheMiddle) {
  FortLayout f = rect(20, 15, 21, 21);  // centre (30, 25)
  f.hero_gate = true;
  f.shard = true;
  build_fortress(game, f);
  // The gate is 3 x 3 around the centre, rows 24 to 26. The shard room, centred three rows further
  // south, overwrites row 26 with its wall, which leaves 6 gate tiles.
  EXPECT_EQ(game.map.gate, (TilePos{29, 24}));
  // The shard room's north wall runs along the gate's bottom row.
  EXPECT_EQ(count_kind(game.map, TileKind::Gate), 6u);
  EXPECT_TRUE(is_hero_wall(at(30, 26)));
  EXPECT_EQ(at(30, 28).k, TileKind::Shard);
  EXPECT_EQ(at(30, 30).k, TileKind::Floor);  // the room's door
  EXPECT_TRUE(is_hero_wall(at(29, 30)));
  EXPECT_TRUE(is_hero_wall(at(28, 28)));
}

}  // namespace
}  // namespace vt
