/*
 * Checks how update_towers picks targets, deals damage, charges mana and handles a razed tower,
 * using a small world with its units removed. The fixture's helpers put a tower on the map and
 * units in game.ents; a test then steps the towers and reads the damage from the hit points that
 * are left. Units are handled by their slot in game.ents, so a scene that clears the list has to
 * add its units anew. The last test leaves the step out and queries nearest_hero_tower on a list
 * of its own.
 */
#include "game/towers.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/sides.h"

namespace vt {
namespace {

using CK = CreatureKind;

// A pocket world with one master's tower at (24, 31); heroes get plenty of hit points
// so that every hit shows as a loss.
struct GameTowers : testing::PocketWorld, ::testing::Test {
  GameTowers() : PocketWorld(7) {
    game.ents.clear();
    game.hints_on = true;
    // Open floor across the pocket: the core would block the towers' sight.
    for (Tile& t : game.map.t)
      if (t.k == TileKind::Core) t.k = TileKind::Floor;
  }
  // Tile and record are written together, and the tile's owner follows `hero`. The reference
  // points into game.towers, so another call may invalidate it: use it before adding the next
  // tower.
  Tower& tower(TowerKind kind, std::uint32_t level = 1, std::int32_t x = 24, std::int32_t y = 31, bool hero = false) {
    game.map.t[tile_index(x, y)] = Tile{.k = TileKind::Tower, .o = hero ? Side::Hero : Side::Player};
    game.towers.push_back(Tower{.id = game.next_id++, .kind = kind, .tile = tile_index(x, y), .level = level,
                                .hp = tower_full_hp(kind, level), .hero = hero});
    return game.towers.back();
  }
  std::size_t hero(float x, float y, float hp = 1000.0f, CK kind = CK::Knight) {
    const std::size_t i = add(kind, true, x, y, SIDE_HEROES);
    at(i).hp = at(i).max_hp = hp;
    return i;
  }
  // Holds only for units that started with 1000 hit points, the default of hero().
  float lost(std::size_t i) const { return 1000.0f - game.ents[i].hp; }
};

TEST_F(GameTowers, RangeMinimumRangeAndLevelScaling) {
  struct Case {
    TowerKind kind;
    std::uint32_t level;
    float distance;
    float damage;  // 0: no shot
  };
  // Damage grows with level: an Arrow goes from 10 to 22 at level 3, a Cannon from 32 to 48 at
  // level 2. The pairs 5.9/6.1 and 7.4/7.6 bracket the Arrow's reach, and the Cannon's miss at 1.5
  // shows its minimum range.
  const Case cases[] = {
      {TowerKind::Arrow, 1, 5.9f, 10.0f},   {TowerKind::Arrow, 1, 6.1f, 0.0f},
      {TowerKind::Arrow, 3, 7.4f, 22.0f},   {TowerKind::Arrow, 3, 7.6f, 0.0f},
      {TowerKind::Rune, 2, 10.7f, 82.5f},   {TowerKind::Magic, 1, 6.9f, 24.0f},
      {TowerKind::Cannon, 1, 1.5f, 0.0f},   {TowerKind::Cannon, 1, 2.5f, 32.0f},
      {TowerKind::Cannon, 2, 9.2f, 48.0f},  {TowerKind::Arrow, 0, 7.4f, 22.0f},  // level 0 counts as the top
      {TowerKind::Arrow, 9, 7.4f, 22.0f},
  };
  for (const Case& c : cases) {
    game.towers.clear();
    game.ents.clear();
    // Refilled for each case, because a Magic tower pays for its shot.
    game.mana = 100.0f;
    tower(c.kind, c.level);
    // The tower on tile (24, 31) has its centre at (24.5, 31.5), so the offset in x is the whole
    // distance.
    const std::size_t h = hero(24.5f + c.distance, 31.5f);
    update_towers(game);
    EXPECT_NEAR(lost(h), c.damage, 1e-3f) << static_cast<int>(c.kind) << " L" << c.level << " at " << c.distance;
    // A tower that found no target must not have started its cooldown.
    if (c.damage == 0.0f) {
      EXPECT_LE(game.towers[0].cd, 0.0f);
    }
  }
  EXPECT_FLOAT_EQ(tower_full_hp(TowerKind::Cannon, 0), 855.0f);
}

TEST_F(GameTowers, SightThroughFloorNotEarthAndTiesGoToTheEarlierUnit) {
  tower(TowerKind::Arrow);
  // The earth lies between the tower and the hidden hero. All three heroes stand exactly 3 away
  // and the hidden one is first in the list, so without the earth it would win the tie.
  game.map.t[tile_index(26, 31)].k = TileKind::Earth;
  const std::size_t hidden = hero(27.5f, 31.5f);
  const std::size_t first = hero(24.5f, 34.5f), second = hero(24.5f, 28.5f);
  update_towers(game);
  EXPECT_EQ(lost(hidden), 0.0f);
  EXPECT_EQ(lost(first), 10.0f);
  EXPECT_EQ(lost(second), 0.0f);
}

TEST_F(GameTowers, MagicTowersNeedManaUnlessTheyAreKnights) {
  tower(TowerKind::Magic);
  const std::size_t h = hero(27.5f, 31.5f);
  // Less than the 8 a shot costs: the tower posts the hint and waits a full second before it tries
  // again.
  game.mana = 5.0f;
  update_towers(game);
  EXPECT_EQ(lost(h), 0.0f);
  EXPECT_EQ(last_key(), "hint.tower_mana");
  EXPECT_FLOAT_EQ(game.towers[0].cd, 1.0f);
  game.mana = 20.0f;
  // Sixty steps outlast that wait but leave room for one shot only: 24 hit points lost, and 20 - 8
  // = 12 mana left.
  for (int i = 0; i < 60; ++i) update_towers(game);
  EXPECT_EQ(lost(h), 24.0f);
  EXPECT_FLOAT_EQ(game.mana, 12.0f);

  game.towers.clear();
  game.mana = 0.0f;
  tower(TowerKind::Magic, 1, 24, 31, true);
  const std::size_t imp = add(CK::Ogre, false, 27.5f, 31.5f);
  at(imp).hp = at(imp).max_hp = 1000.0f;
  update_towers(game);
  EXPECT_EQ(1000.0f - at(imp).hp, 24.0f);
}

TEST_F(GameTowers, RuneChainJumpsThreeTimesAndShieldsHalve) {
  tower(TowerKind::Rune);
  // The tower hits a, then the bolt jumps 2.5 at a time to b, c and d at 0.75, 0.65 and 0.55 of
  // 55. The shield halves d's share to 15.125. e is also 2.5 from d, so it is the limit of three
  // jumps that spares it, not the distance.
  const std::size_t a = hero(28.5f, 31.5f), b = hero(31.0f, 31.5f), c = hero(33.5f, 31.5f), d = hero(36.0f, 31.5f);
  const std::size_t e = hero(36.0f, 34.0f);
  at(d).shield = 5.0f;
  update_towers(game);
  EXPECT_FLOAT_EQ(lost(a), 55.0f);
  EXPECT_FLOAT_EQ(lost(b), 0.75f * 55.0f);
  EXPECT_FLOAT_EQ(lost(c), 0.65f * 55.0f);
  EXPECT_FLOAT_EQ(lost(d), 0.5f * 0.55f * 55.0f);
  EXPECT_EQ(lost(e), 0.0f);
}

TEST_F(GameTowers, InvisibleHeroIsHitOnlyBySplashAndPierce) {
  tower(TowerKind::Cannon);
  // The unseen hero stands 1 beyond the target, near enough for the splash.
  const std::size_t shown = hero(29.5f, 31.5f), unseen = hero(30.5f, 31.5f);
  at(unseen).invis = 5.0f;
  update_towers(game);
  EXPECT_FLOAT_EQ(lost(shown), 32.0f);
  EXPECT_GT(lost(unseen), 0.0f);
  EXPECT_GT(at(shown).x, 29.5f - 0.36f);

  game.towers.clear();
  game.ents.clear();
  tower(TowerKind::Arrow);
  // The second hero is 0.1 off the line of fire and still takes 6 of the arrow's 10.
  const std::size_t near = hero(27.5f, 31.5f), behind = hero(29.5f, 31.6f);
  at(behind).invis = 5.0f;
  update_towers(game);
  EXPECT_FLOAT_EQ(lost(near), 10.0f);
  EXPECT_FLOAT_EQ(lost(behind), 6.0f);
}

TEST_F(GameTowers, KnightsCannonSplashesCreaturesNotHeroes) {
  tower(TowerKind::Cannon, 1, 24, 31, true);
  const std::size_t imp = add(CK::Ogre, false, 29.5f, 31.5f), close = add(CK::Ogre, false, 30.0f, 31.5f);
  // As close to the struck Ogre as the second Ogre is, 0.5, so only its side can spare the knight.
  const std::size_t knight = hero(29.5f, 32.0f);
  for (std::size_t i : {imp, close}) at(i).hp = at(i).max_hp = 1000.0f;
  update_towers(game);
  EXPECT_FLOAT_EQ(1000.0f - at(imp).hp, 32.0f);
  EXPECT_GT(1000.0f - at(close).hp, 0.0f);
  EXPECT_EQ(lost(knight), 0.0f);
}

TEST_F(GameTowers, RazingAKnightsTowerCountsAndRestoresFloor) {
  tower(TowerKind::Rune);
  Tower& enemy = tower(TowerKind::Arrow, 1, 30, 27, true);
  enemy.hp = 10.0f;
  enemy.cd = 5.0f;
  // Copied before the step, which erases the razed tower's record and leaves `enemy` unusable.
  const std::uint64_t site = enemy.tile;
  update_towers(game);
  ASSERT_EQ(game.towers.size(), 1u);
  EXPECT_EQ(game.towers_razed, 1u);
  EXPECT_EQ(game.map.t[site].k, TileKind::Floor);
  EXPECT_EQ(last_key(), "msg.enemy_tower_destroyed");
  EXPECT_EQ(game.messages.back().args.at(0), "@tower.arrow");
}

TEST_F(GameTowers, NothingInReachLeavesTheTowerReady) {
  tower(TowerKind::Arrow);
  game.gate_on = false;
  // 12 across and 5 down from the tower's centre: 13 away, far beyond an Arrow's reach.
  hero(36.5f, 36.5f);
  update_towers(game);
  EXPECT_LE(game.towers[0].cd, 0.0f);
  EXPECT_FLOAT_EQ(game.towers[0].flash, 0.0f);
}

TEST_F(GameTowers, RivalTowerPaysManaAndTakesTheBountyForItsMaster) {
  add_side(game, 2, 50, 50);
  tower(TowerKind::Magic, 1, 36, 31);
  // tower() marked the tile as the player's; the new owner makes side 2 pay for the shot and
  // collect for the kill.
  game.map.t[tile_index(36, 31)].o = static_cast<Side>(default_team(2));
  const std::size_t h = hero(33.5f, 31.5f, 1.0f);
  const float mana = game.mana, gold = game.gold;
  update_towers(game);
  EXPECT_FALSE(at(h).alive);
  EXPECT_EQ(game.side, 0);
  EXPECT_FLOAT_EQ(game.mana, mana);
  EXPECT_FLOAT_EQ(game.gold, gold);
  ASSERT_EQ(game.masters.size(), 1u);
  EXPECT_FLOAT_EQ(game.masters[0].mana, 92.0f);
  EXPECT_GT(game.masters[0].gold, 1500.0f);
}

TEST_F(GameTowers, NearestHeroTowerPicksTheClosestKnightsTower) {
  const std::vector<Tower> towers = {{.id = 1, .tile = tile_index(10, 10)},
                                     {.id = 2, .tile = tile_index(14, 10), .hero = true},
                                     {.id = 3, .tile = tile_index(6, 10), .hero = true},
                                     {.id = 4, .tile = tile_index(11, 10), .hero = true}};
  // Distances run to tile centres: tower 4 is 1 away, towers 2 and 3 are 4 away. Tower 1 is at
  // distance 0 but is not a knights' tower, so it never counts, not even in the last query, which
  // finds nothing within 0.5.
  EXPECT_EQ(nearest_hero_tower(towers, 10.5f, 10.5f, 5.0f), 4u);
  EXPECT_EQ(nearest_hero_tower(towers, 9.0f, 10.5f, 3.0f), 3u);  // 3 and 4 tie at 2.5: list order
  EXPECT_EQ(nearest_hero_tower(towers, 10.5f, 10.5f, 0.5f), std::nullopt);
}

}  // namespace
}  // namespace vt
