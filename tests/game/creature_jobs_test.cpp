/*
 * Puts creatures straight into a job on a prepared dungeon, runs single job or rest steps and
 * checks whether the job goes on, ends or takes effect. Setting the job by hand skips the decision
 * that would normally choose it, so each test also sets up the place, timer or reservation the job
 * depends on. Tiles record a creature as its id plus one, with 0 meaning nobody, and several tests
 * check that these marks are cleared when a job ends.
 */
#include "game/creature_jobs.h"

#include <gtest/gtest.h>

#include "dungeon_fixture.h"
#include "game/sides.h"

namespace vt {
namespace creature_jobs_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum TileKind;

struct GameCreatureJobs : ::testing::Test {
  Game game = creature_dungeon();
  Ent& creature(CreatureKind kind, std::int32_t x, std::int32_t y) {
    // The added half puts the creature in the middle of its tile.
    spawn_unit(game, kind, false, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1);
    return game.ents.back();
  }
};

TEST_F(GameCreatureJobs, RoomWorkEndsAtOnceAwayFromItsTile) {
  struct Case {
    JobKind job;
    TileKind room;
  };
  for (const Case c : {Case{JobKind::Study, Library}, Case{JobKind::Pray, Temple}, Case{JobKind::Train, Training},
                       Case{JobKind::Eat, Farm}}) {
    Ent& u = creature(CreatureKind::Mage, 30, 27);
    const std::uint64_t room = tile_index(34, 36);  // a Training tile
    // Two tiles are reserved, the second unrelated to the job, to show that ending it frees every
    // reservation the creature holds.
    game.map.t[room].r = u.id + 1;
    game.map.t[tile_index(25, 25)].r = u.id + 1;
    // Training gets the creature's own tile, which is not a Training room; the others get a
    // Training tile away from where it stands. Either mismatch must end the job.
    u.job = Job::of(c.job, c.room == Training ? tile_index(30, 27) : room);
    // Time is left on the session, so the job cannot end merely by running out.
    u.timer = 5.0f;
    creature_job_step(game, game.ents.size() - 1, TICK);
    EXPECT_EQ(game.ents.back().job.kind, JobKind::None) << job_kind_name(c.job);
    EXPECT_EQ(game.map.t[room].r, 0u);
    EXPECT_EQ(game.map.t[tile_index(25, 25)].r, 0u);
  }
}

TEST_F(GameCreatureJobs, StudyAtTheManaCapStillTeaches) {
  paint(game.map, Box{28, 25, 29, 26}, Library);
  game.springs = 2;
  game.mana = 700.0f;  // 400 + 150 x 2
  Ent& u = creature(CreatureKind::Mage, 28, 25);
  u.job = Job::of(JobKind::Study, tile_index(28, 25));
  u.timer = 5.0f;
  creature_job_step(game, 0, TICK);
  EXPECT_EQ(u.job.kind, JobKind::Study);
  EXPECT_TRUE(u.working);
  EXPECT_FLOAT_EQ(game.mana, 700.0f);
  // Experience comes at 3 per second even though the full pool takes no more mana.
  EXPECT_FLOAT_EQ(u.xp, 3.0f * TICK);
  // Just under the cap, one step fills the missing 0.01 and stops at 700.
  game.mana = 699.99f;
  creature_job_step(game, 0, TICK);
  EXPECT_FLOAT_EQ(game.mana, 700.0f);
}

TEST_F(GameCreatureJobs, ALairOfLevelThreeRestsHalfAgainAsFast) {
  auto rest_gain = [&](std::uint8_t level) {
    // All rooms are at level 1 except entry 1, the Lair's. Clearing the entities makes the new
    // Ogre entry 0, which rest_step is given.
    game.room_level.assign(14, 1);
    game.room_level[1] = level;
    game.ents.clear();
    Ent& u = creature(CreatureKind::Ogre, 35, 25);
    // Well below full health, so the limit at max_hp cannot cut the gain short.
    u.hp = 0.3f * u.max_hp;
    u.job = Job::of(JobKind::Rest, tile_index(35, 25));
    const float before = u.hp;
    rest_step(game, 0, TICK);
    return game.ents[0].hp - before;
  };
  EXPECT_FLOAT_EQ(rest_gain(3), 1.5f * rest_gain(1));
}

// Healing the core works for whichever master's creature stands beside its own core.
TEST_F(GameCreatureJobs, CreaturesHealTheirOwnSidesCore) {
  add_side(game, 2, 34, 29);
  paint(game.map, Box{34, 29, 36, 31}, Core, Side::Rival1);
  // Makes side 2 the current one, so core_hp below means its core. Setting the hit points before
  // this would change another side's.
  swap_in_side(game, 2);
  game.core_hp = 1000.0f;
  Ent& healer = creature(CreatureKind::Priestess, 33, 30);
  healer.job = Job::of(JobKind::HealCore);
  creature_job_step(game, 0, TICK);
  EXPECT_EQ(healer.job.kind, JobKind::HealCore);
  EXPECT_FLOAT_EQ(game.core_hp, 1000.0f + 8.0f * TICK);
  EXPECT_FLOAT_EQ(healer.face, 1.0f);  // west of the core, looking east
  // Beside another master's core it does nothing.
  healer.x = 29.5f;
  creature_job_step(game, 0, TICK);
  EXPECT_EQ(healer.job.kind, JobKind::None);
}

TEST_F(GameCreatureJobs, ABrawlLastsAtMostEightSecondsAndSparesAQuarter) {
  Ent& a = creature(CreatureKind::Ogre, 30, 27);
  Ent& b = creature(CreatureKind::Ogre, 31, 27);
  const std::uint32_t ida = a.id, idb = b.id;
  game.ents[0].job = Job::of(JobKind::Brawl, idb);
  game.ents[1].job = Job::of(JobKind::Brawl, ida);
  game.ents[1].hp = 0.6f * game.ents[1].max_hp;
  float t = 0.0f;
  for (; t < 10.0f && game.ents[0].job.kind == JobKind::Brawl; t += TICK) {
    // The job step does not run cooldowns down itself; without this the brawlers would strike no
    // second blow.
    for (Ent& u : game.ents) u.cd -= TICK;
    creature_job_step(game, 0, TICK);
    // The first creature's step may have ended the brawl for both, so the second is stepped only
    // while it still fights.
    if (game.ents[1].job.kind == JobKind::Brawl) creature_job_step(game, 1, TICK);
  }
  // Eight seconds plus a margin for the last step and the rounding of the summed ticks.
  EXPECT_LE(t, 8.1f);
  EXPECT_GE(game.ents[1].hp, 0.25f * game.ents[1].max_hp);
  EXPECT_EQ(game.ents[1].job.kind, JobKind::None);
  EXPECT_FLOAT_EQ(game.ents[0].happy, 0.97f);
}

TEST_F(GameCreatureJobs, ALeaverOnAPortalIsGoneElsewhereItLooksAgain) {
  Ent& u = creature(CreatureKind::Kobold, 25, 35);
  u.job = Job::of(JobKind::Leave);
  game.map.t[tile_index(34, 25)].b = u.id + 1;
  creature_job_step(game, 0, TICK);
  EXPECT_FALSE(game.ents[0].alive);
  // A leaver gives up its bed too, so another creature can claim it.
  EXPECT_EQ(game.map.t[tile_index(34, 25)].b, 0u);
  Ent& v = creature(CreatureKind::Kobold, 30, 27);
  v.job = Job::of(JobKind::Leave);
  // The dead Kobold keeps its entry in the list, so this one is number 1.
  creature_job_step(game, 1, TICK);
  EXPECT_TRUE(game.ents[1].alive);
  ASSERT_FALSE(game.ents[1].path.empty());
  EXPECT_EQ(game.map.t[game.ents[1].path.back()].k, Portal);
}

}  // namespace
}  // namespace vt
