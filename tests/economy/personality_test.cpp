/*
 * Checks how creatures fight and feel in a small prepared world: who counts as a foe, how damage,
 * bombs and splash add up, and how mood and own abilities react to rooms, neighbours and health.
 * The tests place units with add, keep the returned index, write jobs, timers or hit points
 * straight into the unit and then call one step function. The world's random state is shared by
 * the whole game, so tests that depend on a roll copy it or set it before the step. No full game
 * tick runs here, so a timer changes only where the called step or the test itself changes it.
 */
#include "economy/personality.h"

#include <gtest/gtest.h>

#include "game/combat.h"
#include "game/rng.h"
#include "game/world.h"
#include "../game/dungeon_fixture.h"

namespace vt {
namespace {

struct PersonalityTest : ::testing::Test, testing::PocketWorld {
  PersonalityTest() : PocketWorld(11) {}
};

TEST_F(PersonalityTest, FoesInRadiusSkipsTheOutOfPlay) {
  // Emptying the list makes the indexes 0 to 7 match the order of the add calls, which the
  // expected lists below rely on.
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
  // The radius is exclusive: unit 2 stands exactly 1.0 away and is left out. Unit 3 is only 0.5
  // away but held, so its state rules it out, not the distance.
  EXPECT_EQ(foes_in_radius(game, 26.0f, 27.0f, 1.0f, 0), (std::vector<std::size_t>{0, 5}));
  // Seen from side 1 the knight is no foe and the side 0 kobold becomes one, while the side 2
  // kobold is a foe to both.
  EXPECT_EQ(foes_in_radius(game, 26.0f, 27.0f, 1.0f, 1), (std::vector<std::size_t>{1, 5}));
}

TEST_F(PersonalityTest, HurtUnitHalvesForShieldAndKills) {
  std::size_t k = add(CreatureKind::Kobold, false, 26.5f, 27.5f, 2);
  hurt_unit(game, k, 10.0f);
  EXPECT_FLOAT_EQ(at(k).hp, 65.0f);
  EXPECT_FLOAT_EQ(at(k).flash, 0.15f);
  at(k).shield = 1.0f;
  // The shield halves 10 to 5, taking 65 to 60. The last blow of 200 is halved to 100, still more
  // than the 60 left, so the unit dies through its shield.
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
  // The knights start at 140. The target loses 40, the shielded one at distance 1.0 from it loses
  // half of that, 20, and the one at distance 1.4 is out of reach and keeps everything.
  EXPECT_FLOAT_EQ(at(t).hp, 100.0f);
  EXPECT_FLOAT_EQ(at(shielded).hp, 120.0f);
  EXPECT_FLOAT_EQ(at(far).hp, 140.0f);
  EXPECT_FLOAT_EQ(at(cog).ab_cd, 10.0f);
  EXPECT_FLOAT_EQ(at(cog).cd, unit_kind_info(CreatureKind::Cogling).interval);
  // A hero's Cogling or a rival's throws no bombs.
  at(cog).ab_cd = 0.0f;
  // Both timers are cleared so that the change of side alone explains the refusal.
  at(cog).cd = 0.0f;
  at(cog).side = 3;
  EXPECT_FALSE(combat_ability(game, cog, t));
}

TEST_F(PersonalityTest, SplashHitsShieldedBystandersInFull) {
  std::size_t p = add(CreatureKind::Priestess, false, 24.5f, 27.5f);
  std::size_t t = add(CreatureKind::Knight, true, 28.5f, 27.5f);
  std::size_t by = add(CreatureKind::Knight, true, 29.5f, 27.5f);
  at(by).shield = 5.0f;
  // The generator state is copied before the attack, so drawing from the copy foretells the roll
  // without using it up. The roll scales the damage by a factor from 0.85 up to 1.15.
  std::uint32_t s = game.rng;
  const float damage = unit_damage(at(p)) * (0.85f + 0.3f * rand_float(s));
  ASSERT_TRUE(attack_step(game, p, at(t).id, 0.02f));
  // The bystander takes half the blow as splash, and its shield does not halve that again;
  // otherwise the loss would be a quarter. The tolerance absorbs the rounding from subtracting hit
  // points.
  EXPECT_NEAR(at(by).max_hp - at(by).hp, 0.5f * damage, 1e-3f);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Starts without units, so the only neighbours that can sway a mood are those a test adds.
struct PersonalityMood : ::testing::Test, testing::PocketWorld {
  PersonalityMood() : PocketWorld(11) { game.ents.clear(); }
};

TEST_F(PersonalityMood, LikedRoomCheersByJobTileOrStandingTile) {
  game.map.t[tile_index(26, 27)].k = TileKind::Lair;
  game.map.t[tile_index(27, 27)].k = TileKind::Training;
  struct Case {
    CreatureKind kind;
    JobKind job;
    std::uint64_t job_tile;
    bool walking;
    float gain;
  };
  const std::uint64_t lair = tile_index(26, 27), training = tile_index(27, 27);
  const Case cases[] = {
      {CreatureKind::Kobold, JobKind::Sleep, lair, false, 0.0f},      // loves Training
      {CreatureKind::Beetle, JobKind::Sleep, lair, false, 0.03f},     // loves the Lair
      {CreatureKind::Kobold, JobKind::Train, training, true, 0.0f},   // not there yet
      {CreatureKind::Kobold, JobKind::Train, training, false, 0.03f},
      {CreatureKind::Jailer, JobKind::Torment, 0, false, 0.03f},      // anywhere
      {CreatureKind::Kobold, JobKind::Torment, 0, false, 0.0f},
      {CreatureKind::Kobold, JobKind::None, 0, false, 0.03f},         // stands on Training
  };
  for (const Case& c : cases) {
    game.ents.clear();
    // The unit stands on the Training tile in every case, so the first row shows that a job's tile
    // outranks the tile underfoot: a Kobold asleep in the Lair gains nothing.
    const std::size_t u = add(c.kind, false, 27.5f, 27.5f);
    at(u).job = Job::of(c.job, c.job_tile);
    // A path that is not empty marks the unit as still on its way, and it then gets no cheer even
    // though it already stands on Training.
    if (c.walking) at(u).path = {training};
    at(u).happy = 0.5f;
    mood_step(game, u);
    EXPECT_FLOAT_EQ(at(u).happy, 0.5f + c.gain) << static_cast<int>(c.kind) << " " << static_cast<int>(c.job);
  }
}

TEST_F(PersonalityMood, HatedNeighbourCostsOnceAndIdleOnesMayBrawl) {
  const std::size_t mage = add(CreatureKind::Mage, false, 27.5f, 27.5f);
  const std::size_t kobold = add(CreatureKind::Kobold, false, 28.5f, 27.5f);
  add(CreatureKind::Ogre, false, 27.5f, 28.5f);
  at(mage).happy = 0.5f;
  at(mage).job = Job::of(JobKind::Train, 0);  // busy: loses mood, no brawl
  // The low roll is set up before the busy call on purpose: that call must not draw, which the
  // unchanged state proves.
  game.rng = testing::rng_drawing(0.0f, 0.1f);
  const std::uint32_t rng = game.rng;
  mood_step(game, mage);
  // Two neighbours stand one tile away, yet the mood drops by a single 0.015, from 0.5 to 0.485.
  EXPECT_FLOAT_EQ(at(mage).happy, 0.485f);
  EXPECT_EQ(game.rng, rng);

  at(mage).job = Job::of(JobKind::Attack, 0);  // fighting: nothing
  mood_step(game, mage);
  EXPECT_FLOAT_EQ(at(mage).happy, 0.485f);

  at(mage).job = Job::none();  // idle beside an idle Kobold: a low roll starts a brawl
  mood_step(game, mage);
  // A brawl is mutual: each unit's job holds the other's id, not its index in the list.
  EXPECT_EQ(at(mage).job, Job::of(JobKind::Brawl, at(kobold).id));
  EXPECT_EQ(at(kobold).job, Job::of(JobKind::Brawl, at(mage).id));
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"@unit.mage", "@unit.kobold"}));

  // Both jobs are reset, since a Kobold still brawling would not be idle and the high roll would
  // prove nothing.
  at(mage).job = at(kobold).job = Job::none();
  game.rng = testing::rng_drawing(0.2f, 1.0f);  // a high roll: no brawl
  mood_step(game, mage);
  EXPECT_EQ(at(mage).job, Job::none());
}

TEST_F(PersonalityMood, RestlessChainbreakerLosesMoodOutOfFights) {
  const std::size_t c = add(CreatureKind::Chainbreaker, false, 27.5f, 27.5f);
  // skill_cd runs below zero while no fight comes; this far down, one second costs 0.005 of mood.
  // The fight further on sets it back to 0, so the wait begins anew.
  at(c).skill_cd = -121.0f;
  at(c).happy = 0.5f;
  restless_step(game, c, 1.0f);
  EXPECT_FLOAT_EQ(at(c).happy, 0.495f);
  at(c).job = Job::of(JobKind::Attack, 1);
  restless_step(game, c, 1.0f);
  EXPECT_FLOAT_EQ(at(c).skill_cd, 0.0f);
  EXPECT_FLOAT_EQ(at(c).happy, 0.495f);
}

TEST_F(PersonalityMood, OwnAbilitiesFireAtTheirLevelAndHealth) {
  struct Case {
    CreatureKind kind;
    std::uint32_t level;
    float health;  // share of max_hp
    bool fires;
  };
  const Case cases[] = {
      {CreatureKind::Mage, 6, 0.29f, true},       {CreatureKind::Mage, 5, 0.29f, false},
      {CreatureKind::Mage, 6, 0.30f, false},      {CreatureKind::Gargoyle, 5, 0.39f, true},
      {CreatureKind::Gargoyle, 4, 0.39f, false},  {CreatureKind::Gargoyle, 5, 0.40f, false},
  };
  for (const Case& c : cases) {
    game.ents.clear();
    const std::size_t u = add(c.kind, false, 27.5f, 27.5f, 0, c.level);
    at(u).job = Job::of(JobKind::Attack, 99);
    at(u).hp = at(u).max_hp * c.health;
    creature_ability_step(game, u);
    // A started cooldown is the sign that the ability fired. The level limit is inclusive and the
    // health limit exclusive: a Mage of level 6 fires at 0.29 but not at exactly 0.30.
    EXPECT_EQ(at(u).ab_cd > 0.0f, c.fires) << static_cast<int>(c.kind) << " lv " << c.level << " at " << c.health;
  }
  // Shadow step without a bed lands beside the current side's core; Stone form shields.
  game.ents.clear();
  const std::size_t mage = add(CreatureKind::Mage, false, 27.5f, 27.5f, 0, 6);
  at(mage).job = Job::of(JobKind::Attack, 99);
  at(mage).hp = 0.2f * at(mage).max_hp;
  creature_ability_step(game, mage);
  EXPECT_FLOAT_EQ(at(mage).x, 29.5f);
  EXPECT_FLOAT_EQ(at(mage).y, 31.5f);
  // The step also drops the attack job, so the Mage does not walk straight back into the fight.
  EXPECT_EQ(at(mage).job, Job::none());
  EXPECT_FLOAT_EQ(at(mage).ab_cd, 30.0f);
}

TEST_F(PersonalityMood, HealingPulseNeedsTwoHurtCreatures) {
  const std::size_t p = add(CreatureKind::Priestess, false, 27.5f, 27.5f, 0, 5);
  const std::size_t k = add(CreatureKind::Kobold, false, 28.5f, 27.5f);
  at(p).hp = 0.5f * at(p).max_hp;
  creature_ability_step(game, p);  // only herself hurt
  EXPECT_FLOAT_EQ(at(p).ab_cd, 0.0f);
  // The Kobold is now the second hurt creature. Both gain a flat 30, so 10 becomes 40, and the 12
  // second cooldown starts only on this call.
  at(k).hp = 10.0f;
  const float her = at(p).hp;
  creature_ability_step(game, p);
  EXPECT_FLOAT_EQ(at(p).hp, her + 30.0f);
  EXPECT_FLOAT_EQ(at(k).hp, 40.0f);
  EXPECT_FLOAT_EQ(at(p).ab_cd, 12.0f);
}

}  // namespace
}  // namespace vt
