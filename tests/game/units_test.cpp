#include "game/units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/rng.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

TEST(GameUnits, SpawnValues) {
  Game game = new_game(testing::pocket_map(), 9);
  game.ents.clear();
  game.next_id = 1;
  std::uint32_t rng = game.rng;
  std::uint32_t id = spawn_unit(game, CreatureKind::Knight, false, 3.5f, 4.5f, 3);
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(game.next_id, 2u);
  const Ent& u = game.ents.back();
  EXPECT_FLOAT_EQ(u.hp, 182.0f);
  EXPECT_FLOAT_EQ(u.max_hp, 182.0f);
  EXPECT_EQ(u.name, 0xc5e69025u);
  std::uint32_t expected = rng;
  float u1 = rand_float(expected), u2 = rand_float(expected), u3 = rand_float(expected), u4 = rand_float(expected);
  EXPECT_EQ(game.rng, expected);
  EXPECT_FLOAT_EQ(u.think, u1);
  EXPECT_FLOAT_EQ(u.energy, 0.7f + 0.3f * u2);
  EXPECT_FLOAT_EQ(u.hunger, 0.3f * u3);
  EXPECT_FLOAT_EQ(u.anim, 10.0f * u4);
  EXPECT_FLOAT_EQ(u.dir, 1.5707964f);

  for (auto [kind, hero] : {std::pair{CreatureKind::Ram, false}, {CreatureKind::Trader, false},
                            {CreatureKind::Catapult, false}, {CreatureKind::Knight, true}}) {
    spawn_unit(game, kind, hero, 1, 1, 1);
    EXPECT_EQ(game.ents.back().name, 0u) << creature_kind_name(kind);
  }
}

// A document may ask for level 0; it once wrapped to a level of four billion.
TEST(GameUnits, LevelZeroSpawnsAtLevelOne) {
  Game game = new_game(testing::pocket_map(), 9);
  spawn_unit(game, CreatureKind::Knight, false, 3.5f, 4.5f, 0);
  const Ent zero = game.ents.back();
  spawn_unit(game, CreatureKind::Knight, false, 3.5f, 4.5f, 1);
  const Ent one = game.ents.back();
  EXPECT_EQ(zero.level, 1u);
  EXPECT_EQ(zero.max_hp, one.max_hp);
  EXPECT_EQ(unit_damage(zero), unit_damage(one));
}

TEST(GameUnits, DamageAndOwnership) {
  Ent u;
  u.kind = CreatureKind::Ogre;
  u.level = 1;
  u.gear = 5;
  EXPECT_FLOAT_EQ(unit_damage(u), 20.0f * 1.38f);
  u.level = 6;
  u.gear = 0;
  EXPECT_FLOAT_EQ(unit_damage(u), 1.6f * 20.0f);

  std::vector<Ent> units(3, u);
  units[1].alive = false;
  units[2].kind = CreatureKind::Worker;
  EXPECT_TRUE(is_own_creature(units[1]));  // life is not tested
  EXPECT_EQ(count_own_creatures(units), 1u);
}

TEST(GameUnits, PosToTileClampsAndSaturates) {
  set_map_size(64, 64);
  EXPECT_EQ(pos_to_tile(-3.2f, 1e12f), 63u * 64u);
  EXPECT_EQ(pos_to_tile(std::nanf(""), 2.9f), 2u * 64u);
  EXPECT_EQ(pos_to_tile(5.99f, 0.0f), 5u);
}

TEST(GameUnits, JobTextAndEquality) {
  EXPECT_EQ(job_debug_text(Job::of(JobKind::Dig, 130)), "Dig(130)");
  EXPECT_EQ(job_debug_text(Job::of(JobKind::Attack, 7)), "Attack(7)");
  EXPECT_EQ(job_debug_text(Job::none()), "None");
  EXPECT_EQ(Job::of(JobKind::Wander, 5), Job::of(JobKind::Wander));
  EXPECT_NE(Job::of(JobKind::Dig, 1), Job::of(JobKind::Claim, 1));
  EXPECT_EQ(job_kind_from_name("AttackCore"), JobKind::AttackCore);
  EXPECT_FALSE(job_kind_from_name("attack").has_value());
}

}  // namespace
}  // namespace vt
