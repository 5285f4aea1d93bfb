/*
 * Runs update_units on a dungeon that starts without units and checks what a step does to them:
 * levelling, ageing under stun, death by poison, the choice of behaviour, the spread of plague and
 * the facing of a worker. The tests spawn units, overwrite the fields that matter, step the game
 * and then look the units up again, because a step can remove units from the list. Which behaviour
 * ran is told from the traces it leaves, such as the new value of think.
 */
#include "game/unit_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "dungeon_fixture.h"
#include "game/creatures.h"
#include "game/sides.h"

namespace vt {
namespace unit_update_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;

// A unit that does nothing on its own: chained, far from the player's ground.
Ent& idle_unit(Game& game, CreatureKind kind, bool hero) {
  // The new unit is the last in game.ents. The reference returned points into that list, so finish
  // with it before spawning another unit.
  spawn_unit(game, kind, hero, 40.5f, 50.5f, 1);
  Ent& u = game.ents.back();
  u.chained = true;
  return u;
}

TEST(GameUnitUpdate, LevelUps) {
  struct Case {
    std::uint32_t level;
    float xp;
    std::uint8_t gear;
    bool hero;
    std::uint32_t level_after;
    float xp_after;
    bool posted;
  };
  // Leaving level n costs 100 * n experience and the rest is carried over: 350 at level 1 pays 100
  // and then 200, which gives level 3 with 50 left.
  const Case cases[] = {
      {1, 99.9f, 0, false, 1, 99.9f, false},   // just short
      {1, 100.0f, 0, false, 2, 0.0f, false},   // exactly the threshold
      {2, 250.0f, 0, false, 3, 50.0f, true},   // level 3 is announced
      {1, 350.0f, 0, false, 3, 50.0f, true},   // two levels in one step
      {10, 5000.0f, 0, false, 10, 5000.0f, false},  // the top level keeps its experience
      {9, 1000.0f, 0, false, 10, 100.0f, true},
      {2, 250.0f, 0, true, 3, 50.0f, false},   // heroes are silent
      {4, 400.0f, 5, false, 5, 0.0f, true},    // gear above 3 counts as 3
  };
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    Ent& u = idle_unit(game, CreatureKind::Ogre, c.hero);
    u.level = c.level;
    u.xp = c.xp;
    u.gear = c.gear;
    // Made-up health, far below an Ogre's, so that the gain from a new level stands out.
    u.max_hp = 10.0f;
    u.hp = 5.0f;
    update_units(game);
    const Ent& v = game.ents.back();
    const std::string label = std::to_string(c.level) + "/" + std::to_string(c.xp);
    EXPECT_EQ(v.level, c.level_after) << label;
    EXPECT_NEAR(v.xp, c.xp_after, 1e-3f) << label;
    EXPECT_EQ(!game.messages.empty() && game.messages.back().key == "msg.level_up", c.posted) << label;
    // A creature's level-up makes a sound even where no message is posted, as on reaching level 2.
    EXPECT_EQ(game.sounds.empty(), c.hero || c.level_after == c.level) << label;
    if (c.level_after != c.level) {
      // The new maximum is worked out from the Ogre's base of 230, not from the 10 set above. At
      // level 2 without gear it is 230 * 1.15 = 264.5, and the current health becomes 5 + 264.5 -
      // 10 = 259.5.
      const float want = 230.0f * (1.0f + 0.15f * static_cast<float>(c.level_after - 1)) *
                         GEAR_FACTOR[std::min<std::size_t>(c.gear, 3)];
      EXPECT_FLOAT_EQ(v.max_hp, want) << label;
      EXPECT_FLOAT_EQ(v.hp, 5.0f + want - 10.0f) << label;  // the gain heals
    }
  }
}

TEST(GameUnitUpdate, AStunnedUnitOnlyAgesAndNewUnitsWaitForTheNextStep) {
  Game game = creature_dungeon();
  Ent& u = idle_unit(game, CreatureKind::Kobold, false);
  u.stun = 1.0f;
  // Enough to pay for two levels, yet the level must stay at 1 while the stun lasts.
  u.xp = 500.0f;
  u.cd = u.think = u.repath = 1.0f;
  u.flash = u.skill_cd = u.ab_cd = 1.0f;
  const float anim = u.anim;
  update_units(game);
  const Ent& v = game.ents.back();
  EXPECT_EQ(v.level, 1u);
  // These four timers stand still under a stun, while flash, skill_cd and the stun itself lose
  // 0.02 and the animation runs on.
  EXPECT_FLOAT_EQ(v.cd, 1.0f);
  EXPECT_FLOAT_EQ(v.think, 1.0f);
  EXPECT_FLOAT_EQ(v.repath, 1.0f);
  EXPECT_FLOAT_EQ(v.ab_cd, 1.0f);
  EXPECT_FLOAT_EQ(v.flash, 0.98f);
  EXPECT_FLOAT_EQ(v.skill_cd, 0.98f);
  EXPECT_FLOAT_EQ(v.anim, anim + TICK);
  EXPECT_FLOAT_EQ(v.stun, 0.98f);
}

TEST(GameUnitUpdate, PoisonKillsInTheSameStep) {
  Game game = creature_dungeon();
  Ent& u = idle_unit(game, CreatureKind::Kobold, false);
  u.plague = 5.0f;
  u.hp = 0.05f;
  update_units(game);
  // The dead unit is also taken off the list within the step, not just marked.
  EXPECT_TRUE(game.ents.empty());
}

// Each unit runs exactly one behaviour, chosen in a fixed order.
TEST(GameUnitUpdate, BehaviourChoice) {
  struct Case {
    const char* name;
    std::function<void(Game&, Ent&)> setup;
    // Gets a null pointer when the step removed the unit, so only the case that expects a removal
    // may go without reading it.
    std::function<bool(const Game&, const Ent*)> ran;
  };
  const Case cases[] = {
      {"chained creature on own ground is freed",
       [](Game&, Ent& u) {
         u.chained = true;
         // Moves the unit onto the player's ground, where its chain comes off and it goes to
         // register.
         u.x = 28.5f;
       },
       [](const Game&, const Ent* u) { return !u->chained && u->job.kind == JobKind::Register; }},
      {"captive in the demo is removed",
       [](Game& g, Ent& u) {
         g.demo.emplace();
         u.hero = true;
         u.captive = 1;
       },
       [](const Game&, const Ent* u) { return u == nullptr; }},
      {"demo unit decides every half second",
       [](Game& g, Ent&) { g.demo.emplace(); },
       [](const Game&, const Ent* u) { return u->think == 0.5f; }},
      {"knocked-out hero lies",
       [](Game&, Ent& u) {
         u.hero = true;
         u.captive = 1;
       },
       [](const Game&, const Ent* u) { return u->torture_t > 0.0f; }},
      {"army of a side without economy marches",
       [](Game&, Ent& u) { u.side = 3; },
       [](const Game&, const Ent* u) { return u->think == 0.5f; }},
      {"hero of a living rival heart marches",
       [](Game& g, Ent& u) {
         // Side 2 needs an entry among the rivals, or this hero would have no living heart to
         // march for.
         g.rivals.emplace_back().side = 2;
         u.hero = true;
         u.side = 2;
       },
       [](const Game&, const Ent* u) { return u->think == 0.5f; }},
      {"trader returns to its stall",
       [](Game&, Ent& u) {
         u.kind = CreatureKind::Trader;
         // Three tiles from where the unit is spawned, and a single step puts it there.
         u.home = {{27.5f, 27.5f}};
       },
       [](const Game&, const Ent* u) { return u->x == 27.5f && u->happy == 1.0f; }},
      {"wild beast decides every 0.4 s",
       [](Game&, Ent& u) { u.side = SIDE_WILD; },
       [](const Game&, const Ent* u) { return u->think == 0.4f; }},
      {"own creature grows hungry",
       [](Game&, Ent&) {},
       [](const Game&, const Ent* u) { return u->hunger > 0.0f && u->think >= 0.4f && u->think < 0.7f; }},
      {"creature of side 1 without a heart acts as a creature",
       [](Game&, Ent& u) { u.side = SIDE_HEROES; },
       [](const Game&, const Ent* u) { return u->hunger > 0.0f && u->think >= 0.4f && u->think < 0.7f; }},
  };
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    spawn_unit(game, CreatureKind::Kobold, false, 30.5f, 27.5f, 1);
    Ent& u = game.ents.back();
    // With think at 0 a decision is due in this very step, and with hunger at 0 the smallest
    // growth shows.
    u.think = 0.0f;
    u.hunger = 0.0f;
    c.setup(game, u);
    // Kept because the step may remove the unit, after which `u` must not be read.
    const std::uint32_t id = u.id;
    update_units(game);
    EXPECT_TRUE(c.ran(game, unit_by_id(game, id))) << c.name;
  }
}

TEST(GameUnitUpdate, PlagueSpreadsToFoesOfThePlayerOnly) {
  Game game = creature_dungeon();
  Ent& sick = idle_unit(game, CreatureKind::Kobold, false);
  // Neither the player's nor one of the sides in the table below, yet its plague still reaches
  // their units.
  sick.side = 3;
  sick.plague = 5.0f;
  struct Near {
    CreatureKind kind;
    bool hero;
    std::uint8_t side;
    float dx;
    bool caught;
  };
  const Near near[] = {
      {CreatureKind::Knight, true, 0, 0.5f, true},   // heroes catch it whatever their side
      {CreatureKind::Monk, true, 0, 0.5f, false},    // Monks never
      {CreatureKind::Ogre, false, 0, 0.5f, false},   // the player's creatures never
      {CreatureKind::Ogre, false, 2, 0.5f, true},
      {CreatureKind::Ogre, false, 2, -1.3f, false},  // too far
  };
  for (const Near& n : near) {
    Ent& o = idle_unit(game, n.kind, n.hero);
    o.chained = false;
    o.side = n.side;
    // Offsets from the sick unit, which shares the spawn point: 0.5 is near enough to catch the
    // plague, 1.3 is not.
    o.x += n.dx;
  }
  // Set after the spawns, because spawning draws from the same generator and would use up the
  // prepared draw.
  game.rng = rng_drawing(0.0f, 0.02f);
  update_units(game);
  for (std::size_t i = 0; i < std::size(near); ++i) {
    // Slot 0 holds the sick unit, so the table's rows start at slot 1.
    const Ent& o = game.ents[i + 1];
    EXPECT_EQ(o.plague > 0.0f, near[i].caught) << i;
  }
}

// A unit at work turns toward what it works on, and keeps its heading once that is gone.
TEST(GameUnitUpdate, AWorkerAtItsJobFacesIt) {
  Game game = creature_dungeon();
  game.map.t[tile_index(30, 28)].k = TileKind::Torture;
  spawn_unit(game, CreatureKind::Jailer, false, 30.5f, 27.5f, 1);
  spawn_unit(game, CreatureKind::Knight, true, 30.5f, 28.5f, 1);
  // Taken only after both spawns, since the second could have moved the list.
  Ent& jailer = game.ents[0];
  game.ents[1].captive = 3;
  // The long timers, full energy and empty hunger keep the jailer at the job given below instead
  // of choosing another.
  jailer.think = 10.0f;
  jailer.mood_t = 10.0f;
  jailer.energy = 1.0f;
  jailer.hunger = 0.0f;
  jailer.timer = 5.0f;
  jailer.dir = 0.0f;
  jailer.job = Job::of(JobKind::Torment, game.ents[1].id);
  update_units(game);
  EXPECT_TRUE(game.ents[0].working);
  // The prisoner is one tile further along y at the same x, hence dy = 1 and dx = 0.
  EXPECT_FLOAT_EQ(game.ents[0].dir, std::atan2(1.0f, 0.0f));  // south, toward the prisoner
  // A heading that differs from the one toward the prisoner, so that a turn made after the death
  // would show. The jailer stays in slot 0 even if the dead knight behind it is removed.
  game.ents[0].dir = 1.0f;
  game.ents[1].alive = false;
  update_units(game);
  EXPECT_FLOAT_EQ(game.ents[0].dir, 1.0f);
}

}  // namespace
}  // namespace vt
