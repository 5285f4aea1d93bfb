/*
 * Places a few units on a pocket map, takes single 0.02 s combat steps and checks what they leave
 * behind: hit points, cooldowns, jobs, paths and positions. Each test starts from a fresh world,
 * but the cases of a loop share one, so they trim the entity list or reset what an earlier blow
 * left. Ordinary blows draw from the game's generator, so an exact damage check predicts the roll
 * after the units are placed and before the step. The last tests call the line and strength
 * functions directly.
 */
#include "game/combat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

struct CombatTest : ::testing::Test, testing::PocketWorld {
  CombatTest() : PocketWorld(7) {}

  // The roll factor of the next blow, read from a copy of the generator.
  float next_roll() {
    // Drawing from a copy leaves game.rng where it was, so the blow that follows gets the same
    // number; a draw of 0.5 gives a factor of 1.0. Call it right before the step, since a draw in
    // between makes the prediction stale.
    std::uint32_t s = game.rng;
    return 0.85f + 0.3f * rand_float(s);
  }
  // Both ends are included: 0 to 14 lays fifteen tiles.
  void floor_row(std::int32_t y, std::int32_t x0, std::int32_t x1) {
    for (std::int32_t x = x0; x <= x1; ++x) game.map.t[tile_index(x, y)].k = TileKind::Floor;
  }
};

TEST_F(CombatTest, ReachAndChase) {
  struct Case {
    const char* name;
    CreatureKind kind;
    float gap;  // from the attacker at x = 0 along the row
    bool result, struck;
  };
  // Reach is the kind's range plus 0.45, and the limit itself still hits. The Knight's comes to
  // 1.45, so 1.46 just misses.
  const float melee = unit_kind_info(CreatureKind::Knight).range + 0.45f;
  const float archer = unit_kind_info(CreatureKind::Archer).range + 0.45f;
  const Case cases[] = {
      {"melee at range + 0.45", CreatureKind::Knight, melee, true, true},
      {"melee at range + 0.46", CreatureKind::Knight, 1.46f, true, false},
      {"archer at its reach", CreatureKind::Archer, archer, true, true},
      {"archer just beyond", CreatureKind::Archer, archer + 0.01f, true, false},
      {"11.9 tiles: a chase", CreatureKind::Knight, 11.9f, true, false},
      {"12.01 tiles: given up", CreatureKind::Knight, 12.01f, false, false},
  };
  // An open lane that runs past the farthest target at 12.01, so distance alone decides each case.
  floor_row(20, 0, 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the pair the previous case added, which would otherwise still stand in the lane.
    game.ents.resize(4);
    std::size_t a = add(c.kind, false, 0.0f, 20.5f);
    std::size_t t = add(CreatureKind::Knight, true, c.gap, 20.5f);
    const float hp = at(t).hp;
    EXPECT_EQ(attack_step(game, a, at(t).id, 0.02f), c.result);
    EXPECT_EQ(at(t).hp < hp, c.struck);
    // The cooldown starts with a blow, not with an attempt: a chase or a target given up leaves it
    // at 0.
    EXPECT_EQ(at(a).cd > 0.0f, c.struck);
    // Only a chase searches a path (and waits 0.6 s before the next search).
    EXPECT_FLOAT_EQ(at(a).repath, c.result && !c.struck ? 0.6f : 0.0f);
  }
}

TEST_F(CombatTest, ArcherBehindRockChases) {
  std::size_t a = add(CreatureKind::Archer, false, 26.5f, 27.5f);
  std::size_t t = add(CreatureKind::Knight, true, 29.5f, 27.5f);
  // Tile 28 lies on the line from 26.5 to 29.5, so the Archer has to walk although the distance is
  // short enough to shoot.
  game.map.t[tile_index(28, 27)].k = TileKind::Rock;
  EXPECT_TRUE(attack_step(game, a, at(t).id, 0.02f));
  EXPECT_FLOAT_EQ(at(t).hp, at(t).max_hp);
  EXPECT_FALSE(at(a).path.empty());
  game.map.t[tile_index(28, 27)].k = TileKind::Floor;
  // The chase started no cooldown, so with the rock gone the very next step can shoot.
  at(a).path.clear();
  EXPECT_TRUE(attack_step(game, a, at(t).id, 0.02f));
  EXPECT_LT(at(t).hp, at(t).max_hp);
}

TEST_F(CombatTest, JailerPullsThenStrikes) {
  std::size_t j = add(CreatureKind::Jailer, false, 26.5f, 27.5f);
  std::size_t t = add(CreatureKind::Knight, true, 29.5f, 27.5f);
  ASSERT_TRUE(attack_step(game, j, at(t).id, 0.02f));
  // The chain drops the target 0.9 tiles from the Jailer: 26.5 + 0.9 = 27.4. That is within its
  // striking reach, so the next step can land a blow.
  EXPECT_FLOAT_EQ(at(t).x, 27.4f);
  EXPECT_FLOAT_EQ(at(t).y, 27.5f);
  EXPECT_FLOAT_EQ(at(j).skill_cd, 6.0f);
  EXPECT_FLOAT_EQ(at(t).hp, at(t).max_hp);  // the pull takes the step
  EXPECT_FLOAT_EQ(at(j).cd, 0.0f);
  ASSERT_TRUE(attack_step(game, j, at(t).id, 0.02f));
  EXPECT_LT(at(t).hp, at(t).max_hp);

  // Back at three tiles, the chain waits for its cooldown (the Jailer walks up
  // instead); then it pulls again.
  at(t).x = 29.5f;
  attack_step(game, j, at(t).id, 0.02f);
  EXPECT_FLOAT_EQ(at(t).x, 29.5f);
  at(j).skill_cd = 0.0f;
  attack_step(game, j, at(t).id, 0.02f);
  // Measured from the Jailer's present place, because it walked towards the target in the step
  // before and is no longer at 26.5.
  EXPECT_FLOAT_EQ(at(t).x, at(j).x + 0.9f);
}

TEST_F(CombatTest, BlowDamage) {
  // A second master gives attacker and target separate talents: side 0's are read from
  // game.talents, side 2's from its entry in masters.
  add_side(game, 2, 10, 10);
  auto& rival = game.masters.back();
  struct Case {
    const char* name;
    std::uint32_t level;
    std::uint8_t gear, warlord_att, warlord_def;
    bool shield;
    float factor;  // on (1 + 0.12 (level - 1)) x damage x gear x roll
  };
  // Warlord 4 multiplies the blow its side deals by 1.2 and divides the blow its side takes by
  // 1.2, so with both the effects cancel out.
  const Case cases[] = {
      {"plain", 1, 0, 0, 0, false, 1.0f},
      {"level 5, gear 2", 5, 2, 0, 0, false, 1.0f},
      {"gear above 3 counts as 3", 1, 7, 0, 0, false, 1.0f},
      {"attacker's Warlord 4", 1, 0, 4, 0, false, 1.2f},
      {"defender's Warlord 4", 1, 0, 0, 4, false, 1.0f / 1.2f},
      {"both Warlords", 1, 0, 4, 4, false, 1.0f},
      {"shielded", 1, 0, 0, 0, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ents.resize(4);
    game.talents.lv[1] = c.warlord_att;
    rival.talents.lv[1] = c.warlord_def;
    std::size_t a = add(CreatureKind::Knight, false, 26.5f, 27.5f, 0, c.level);
    at(a).gear = c.gear;
    std::size_t t = add(CreatureKind::Ogre, false, 27.5f, 27.5f, 2);
    at(t).shield = c.shield ? 5.0f : 0.0f;
    // Level 5 gives 1 + 0.12 x 4 = 1.48. The roll in the next expression is read after both units
    // are placed and before the blow.
    const float lv = 1.0f + 0.12f * static_cast<float>(c.level - 1);
    const float expected = lv * 11.0f * GEAR_FACTOR[std::min<std::uint8_t>(c.gear, 3)] * next_roll() * c.factor;
    const float hp = at(t).hp;
    ASSERT_TRUE(attack_step(game, a, at(t).id, 0.02f));
    EXPECT_NEAR(hp - at(t).hp, expected, 1e-3f);
    // The kind is stored plus one, which keeps kind 0 apart from a zero field.
    EXPECT_EQ(at(t).bane, static_cast<std::uint8_t>(CreatureKind::Knight) + 1);
    EXPECT_FLOAT_EQ(at(a).cd, unit_kind_info(CreatureKind::Knight).interval);
  }
}

TEST_F(CombatTest, OwnCreatureFightsBackAndKillsCountStandingHeroes) {
  std::size_t hero = add(CreatureKind::Knight, true, 26.5f, 27.5f);
  std::size_t kobold = add(CreatureKind::Kobold, false, 27.5f, 27.5f);
  ASSERT_TRUE(attack_step(game, hero, at(kobold).id, 0.02f));
  // Being hit is enough to give the kobold this job; the test never orders it to attack.
  EXPECT_EQ(at(kobold).job, Job::of(JobKind::Attack, at(hero).id));

  game.counts[ROOM_PRISON] = 5;  // room for prisoners: a beaten hero is captured
  // With half a hit point left, one blow beats either victim. The standing hero counts as a kill
  // although there is room to capture him; the one already captive does not.
  for (std::uint8_t captive : {0, 1}) {
    std::size_t victim = add(CreatureKind::Archer, true, 26.5f, 28.5f);
    at(victim).hp = 0.5f;
    at(victim).captive = captive;
    const std::uint32_t kills = at(kobold).kills;
    // The blow of the first pass started the cooldown, which would keep the second pass from
    // striking.
    at(kobold).cd = 0.0f;
    ASSERT_TRUE(attack_step(game, kobold, at(victim).id, 0.02f));
    EXPECT_EQ(at(kobold).kills, kills + (captive == 0 ? 1u : 0u));
  }
}

TEST_F(CombatTest, StompNeedsTwoFoesShriekNone) {
  std::size_t ogre = add(CreatureKind::Ogre, false, 26.5f, 27.5f, 0, 4);
  std::size_t k1 = add(CreatureKind::Knight, true, 27.5f, 27.5f);
  const float hp = at(k1).hp;
  ASSERT_TRUE(attack_step(game, ogre, at(k1).id, 0.02f));
  EXPECT_LT(at(k1).hp, hp);  // one foe: a normal blow
  EXPECT_FLOAT_EQ(at(ogre).ab_cd, 0.0f);
  EXPECT_FLOAT_EQ(at(k1).stun, 0.0f);

  std::size_t k2 = add(CreatureKind::Knight, true, 26.5f, 28.5f);
  at(k2).shield = 3.0f;
  at(ogre).cd = 0.0f;
  // The stomp uses unit_damage without a roll, so its exact share can be checked. Both hit points
  // are read here because the first blow has already wounded k1.
  const float h1 = at(k1).hp, h2 = at(k2).hp, d = unit_damage(at(ogre));
  ASSERT_TRUE(attack_step(game, ogre, at(k1).id, 0.02f));
  EXPECT_FLOAT_EQ(at(k1).hp, h1 - 0.6f * d);
  EXPECT_FLOAT_EQ(at(k2).hp, h2 - 0.3f * d);  // the shield halves it
  EXPECT_FLOAT_EQ(at(k1).stun, 1.0f);
  EXPECT_FLOAT_EQ(at(ogre).ab_cd, 8.0f);

  // A side-0 Bat of level 5 shrieks with nobody near (its target is a prisoner);
  // the same Bat of side 2 just bites.
  for (std::uint8_t side : {0, 2}) {
    std::size_t bat = add(CreatureKind::Bat, false, 34.5f, 34.5f, side, 5);
    std::size_t prisoner = add(CreatureKind::Knight, true, 35.5f, 34.5f);
    at(prisoner).captive = 3;
    ASSERT_TRUE(attack_step(game, bat, at(prisoner).id, 0.02f));
    EXPECT_FLOAT_EQ(at(bat).ab_cd, side == 0 ? 10.0f : 0.0f);
    // The shriek takes the place of the bite, so side 0's prisoner keeps its full hit points.
    EXPECT_EQ(at(prisoner).hp < at(prisoner).max_hp, side != 0);
  }
}

TEST_F(CombatTest, TowerHitsAndPathBeside) {
  const std::size_t site = tile_index(28, 27);
  game.map.t[site].k = TileKind::Tower;
  game.towers.push_back(Tower{.id = 900, .kind = TowerKind::Arrow, .tile = site, .hp = 300.0f, .hero = true});
  std::size_t ram = add(CreatureKind::Ram, true, 27.5f, 27.5f);
  // A Ram deals double damage to a tower, on top of the usual roll.
  const float expected = unit_damage(at(ram)) * next_roll() * 2.0f;
  ASSERT_TRUE(attack_tower(game, ram, 900, 0.02f));
  EXPECT_NEAR(300.0f - game.towers[0].hp, expected, 1e-3f);

  // About 9 tiles from the tower, so the Knight has to walk. Its path must end at most one tile
  // from the tower on either axis.
  std::size_t knight = add(CreatureKind::Knight, true, 34.5f, 34.5f);
  ASSERT_TRUE(attack_tower(game, knight, 900, 0.02f));
  ASSERT_FALSE(at(knight).path.empty());
  const auto [x, y] = tile_xy(at(knight).path.back());
  EXPECT_LE(std::abs(static_cast<int>(x) - 28), 1);
  EXPECT_LE(std::abs(static_cast<int>(y) - 27), 1);
  // No tower has the id 901, and the false result tells the caller there is nothing to attack.
  EXPECT_FALSE(attack_tower(game, knight, 901, 0.02f));
}

TEST_F(CombatTest, TowerLineClearPastCoreNotTower) {
  struct Case {
    TileKind between;
    bool clear;
  };
  for (const Case c : {Case{TileKind::Floor, true}, Case{TileKind::Core, true}, Case{TileKind::Tower, false},
                       Case{TileKind::Earth, false}}) {
    // The line starts in tile 26 and ends at tile 28, so tile 27 is the only one between them and
    // its kind decides the result.
    game.map.t[tile_index(27, 27)].k = c.between;
    EXPECT_EQ(tower_line_clear(game.map.t, 26.5f, 27.5f, tile_index(28, 27)), c.clear)
        << tile_kind_name(c.between);
  }
  // Next door, nothing lies between.
  game.map.t[tile_index(27, 27)].k = TileKind::Rock;
  EXPECT_TRUE(tower_line_clear(game.map.t, 26.5f, 27.5f, tile_index(27, 27)));
}

TEST_F(CombatTest, StrengthMeasures) {
  std::vector<Ent> units(3);
  units[0].kind = CreatureKind::Knight;
  units[0].hero = true;
  units[1] = units[0];
  units[1].captive = 1;  // prisoners do not count
  units[2].kind = CreatureKind::Ogre;  // not a hero
  auto [count, strength] = group_strength(units, true);
  // Of the three units only the free hero counts: 140 x 11 / 1.1 = 1400, whose root is about 37.4.
  EXPECT_EQ(count, 1u);
  EXPECT_FLOAT_EQ(strength, std::sqrt(140.0f * 11.0f / 1.1f));
  EXPECT_EQ(group_strength({}, true).second, 0.0f);

  Ent weak, strong;
  weak.kind = strong.kind = CreatureKind::Kobold;
  weak.max_hp = strong.max_hp = 75.0f;
  strong.gear = 1;
  // A single unit's measure is the plain product without the root: 75 x 8 / 0.9 is about 666.7.
  EXPECT_FLOAT_EQ(unit_strength(weak), 75.0f * 8.0f / 0.9f);
  EXPECT_TRUE(unit_stronger(strong, weak));
  // The comparison is strict: a unit does not outrank its equal, as a standard ordering requires.
  EXPECT_FALSE(unit_stronger(weak, weak));
}

}  // namespace
}  // namespace vt
