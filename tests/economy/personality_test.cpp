#include "economy/personality.h"

#include <gtest/gtest.h>

#include "game/combat.h"
#include "game/rng.h"
#include "game/world.h"
#include "../game/game_fixture.h"

namespace vt {
namespace {

struct PersonalityTest : ::testing::Test, testing::PocketWorld {
  PersonalityTest() : PocketWorld(11) {}
};

TEST_F(PersonalityTest, FoesInRadiusSkipsTheOutOfPlay) {
  game.ents.clear();
  add(CreatureKind::Knight, true, 26.0f, 27.0f);         // 0: a foe
  add(CreatureKind::Kobold, false, 26.5f, 27.0f);        // 1: own side
  add(CreatureKind::Knight, true, 27.0f, 27.0f);         // 2: exactly at the radius
  add(CreatureKind::Knight, true, 26.0f, 27.5f);         // 3: held
  at(3).held = true;
  add(CreatureKind::Knight, true, 26.0f, 26.5f);         // 4: captive
  at(4).captive = 1;
  add(CreatureKind::Kobold, false, 25.5f, 27.0f, 2);     // 5: a rival's: a foe
  add(CreatureKind::Kobold, false, 25.5f, 27.5f, 2);     // 6: chained
  at(6).chained = true;
  add(CreatureKind::Knight, true, 25.5f, 26.5f);         // 7: dead
  at(7).alive = false;
  EXPECT_EQ(foes_in_radius(game, 26.0f, 27.0f, 1.0f, 0), (std::vector<std::size_t>{0, 5}));
  EXPECT_EQ(foes_in_radius(game, 26.0f, 27.0f, 1.0f, 1), (std::vector<std::size_t>{1, 5}));
}

TEST_F(PersonalityTest, HurtUnitHalvesForShieldAndKills) {
  std::size_t k = add(CreatureKind::Kobold, false, 26.5f, 27.5f, 2);
  hurt_unit(game, k, 10.0f);
  EXPECT_FLOAT_EQ(at(k).hp, 65.0f);
  EXPECT_FLOAT_EQ(at(k).flash, 0.15f);
  at(k).shield = 1.0f;
  hurt_unit(game, k, 10.0f);
  EXPECT_FLOAT_EQ(at(k).hp, 60.0f);
  hurt_unit(game, k, 200.0f);
  EXPECT_FALSE(at(k).alive);
}

TEST_F(PersonalityTest, BombHitsAroundTheTarget) {
  std::size_t cog = add(CreatureKind::Cogling, false, 26.5f, 27.5f, 0, 4);
  std::size_t t = add(CreatureKind::Knight, true, 27.5f, 27.5f);
  std::size_t shielded = add(CreatureKind::Knight, true, 28.5f, 27.5f);
  at(shielded).shield = 2.0f;
  std::size_t far = add(CreatureKind::Knight, true, 28.9f, 27.5f);
  ASSERT_TRUE(attack_step(game, cog, at(t).id, 0.02f));
  EXPECT_FLOAT_EQ(at(t).hp, 100.0f);
  EXPECT_FLOAT_EQ(at(shielded).hp, 120.0f);
  EXPECT_FLOAT_EQ(at(far).hp, 140.0f);
  EXPECT_FLOAT_EQ(at(cog).ab_cd, 10.0f);
  EXPECT_FLOAT_EQ(at(cog).cd, unit_kind_info(CreatureKind::Cogling).interval);
  // A hero's Cogling or a rival's throws no bombs.
  at(cog).ab_cd = 0.0f;
  at(cog).cd = 0.0f;
  at(cog).side = 3;
  EXPECT_FALSE(combat_ability(game, cog, t));
}

TEST_F(PersonalityTest, SplashHitsShieldedBystandersInFull) {
  std::size_t p = add(CreatureKind::Priestess, false, 24.5f, 27.5f);
  std::size_t t = add(CreatureKind::Knight, true, 28.5f, 27.5f);
  std::size_t by = add(CreatureKind::Knight, true, 29.5f, 27.5f);
  at(by).shield = 5.0f;
  std::uint32_t s = game.rng;
  const float damage = unit_damage(at(p)) * (0.85f + 0.3f * rand_float(s));
  ASSERT_TRUE(attack_step(game, p, at(t).id, 0.02f));
  EXPECT_NEAR(at(by).max_hp - at(by).hp, 0.5f * damage, 1e-3f);
}

}  // namespace
}  // namespace vt
