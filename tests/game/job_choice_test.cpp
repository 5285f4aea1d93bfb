/*
 * Checks what choose_creature_job picks for an idle creature: leaving, sleep, food, the flag, a
 * room activity or a stroll. Each test builds a dungeon, sets the creature's needs, and fixes the
 * generator where the outcome hangs on a draw. The choice is then read from the unit's job and
 * from the end of its path. Reservations in the tiles' r and jobs already held by others narrow
 * what is on offer.
 */
#include "game/job_choice.h"

#include <gtest/gtest.h>

#include <functional>

#include "dungeon_fixture.h"

namespace vt {
namespace job_choice_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum TileKind;

// Both corners belong to the box, so x1 and y1 are visited too.
void for_box(Game& game, Box b, const std::function<void(Tile&)>& f) {
  for (std::int32_t y = b.y0; y <= b.y1; ++y)
    for (std::int32_t x = b.x0; x <= b.x1; ++x) f(game.map.t[tile_index(x, y)]);
}

TEST(GameJobChoice, NeedsComeFirstThenRoomsThenAStroll) {
  struct Case {
    const char* name;
    std::function<void(Game&, Ent&)> setup;
    float draw_lo, draw_hi;  // the next gameplay draw
    JobKind job;
    TileKind at;  // the kind of the job's tile or of the path's end; Rock: not checked
  };
  const std::uint64_t flag_tile = tile_index(28, 28);
  const Case cases[] = {
      {"unhappy leaves even when tired and hungry",
       [](Game&, Ent& u) {
         // Energy and hunger are bad enough to call for bed or food on their own, so the row
         // proves that unhappiness is looked at first.
         u.happy = 0.0f;
         u.energy = 0.1f;
         u.hunger = 2.0f;
       },
       0.0f, 1.0f, JobKind::Leave, Portal},
      {"tired goes to a bed", [](Game&, Ent& u) { u.energy = 0.2f; }, 0.0f, 1.0f, JobKind::Sleep, Lair},
      {"hungry goes to the farm", [](Game&, Ent& u) { u.hunger = 1.2f; }, 0.0f, 1.0f, JobKind::Eat, Farm},
      {"a little hungry follows the flag",
       [=](Game& g, Ent& u) {
         u.hunger = 1.2f;
         g.flag = flag_tile;
       },
       0.0f, 1.0f, JobKind::Rally, Rock},
      {"very hungry eats before rallying",
       [=](Game& g, Ent& u) {
         // With a flag set, hunger 1.2 still rallies but 1.6 eats first, so the limit lies between
         // them. Without a flag 1.2 is already enough to eat.
         u.hunger = 1.6f;
         g.flag = flag_tile;
       },
       0.0f, 1.0f, JobKind::Eat, Farm},
      {"wounded under the flag goes to bed",
       [=](Game& g, Ent& u) {
         u.hp = 0.4f * u.max_hp;
         g.flag = flag_tile;
       },
       0.0f, 1.0f, JobKind::Sleep, Lair},
      {"idle trains on a low draw", [](Game&, Ent&) {}, 0.0f, 0.8f, JobKind::Train, Training},
      {"idle strolls on a high draw", [](Game&, Ent&) {}, 0.8f, 1.0f, JobKind::Wander, Rock},
      {"idle strolls when gold is short", [](Game& g, Ent&) { g.gold = 4.0f; }, 0.0f, 0.8f, JobKind::Wander, Rock},
      {"training tiles taken by others are not used",
       [](Game& g, Ent&) { for_box(g, TRAINING, [](Tile& t) { t.r = 999; }); },
       0.0f, 0.8f, JobKind::Wander, Rock},
      {"its own reservation does not stop it",
       [](Game& g, Ent& u) {
         for_box(g, TRAINING, [](Tile& t) { t.r = 999; });
         // Every training tile is taken by 999 except this one, which carries the creature's own
         // mark, its id plus one. It must count as free to its holder.
         g.map.t[tile_index(36, 37)].r = u.id + 1;
       },
       0.0f, 0.8f, JobKind::Train, Training},
  };
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    spawn_unit(game, CreatureKind::Kobold, false, 30.5f, 27.5f, 1);
    Ent& u = game.ents.back();
    u.energy = 1.0f;
    u.hunger = 0.0f;
    c.setup(game, u);
    // Set after the setup and right before the choice, so that the choice gets the intended draw.
    game.rng = rng_drawing(c.draw_lo, c.draw_hi);
    choose_creature_job(game, 0);
    const Ent& v = game.ents[0];
    EXPECT_EQ(v.job.kind, c.job) << c.name;
    if (c.at == Rock) continue;
    // An empty path means the creature already stands where the job is done.
    const std::uint64_t end = v.path.empty() ? pos_to_tile(v.x, v.y) : v.path.back();
    EXPECT_EQ(game.map.t[end].k, c.at) << c.name;
    if (c.job != JobKind::Leave) {
      EXPECT_EQ(v.job.arg, end) << c.name;
    }
  }
}

TEST(GameJobChoice, ATiredCreatureWithoutALairSleepsOnTheSpotUnhappily) {
  Game game = creature_dungeon();
  paint(game.map, LAIR, Floor);
  // The tiles were changed directly, so the room counts must be brought up to date before the
  // choice relies on them.
  recount_rooms(game);
  spawn_unit(game, CreatureKind::Kobold, false, 30.5f, 27.5f, 1);
  Ent& u = game.ents.back();
  u.energy = 0.2f;
  // Each choice to sleep without a bed costs 0.1 happiness, so the second pass expects 0.8.
  for (const float happy : {0.9f, 0.8f}) {
    choose_creature_job(game, 0);
    EXPECT_EQ(u.job, Job::of(JobKind::Sleep, tile_index(30, 27)));
    EXPECT_FLOAT_EQ(u.happy, happy);
  }
  ASSERT_EQ(game.messages.size(), 1u);  // the hint shows at most every 30 s
  EXPECT_EQ(game.messages[0].key, "hint.no_beds");
  // Wounded with energy left and no Lair: no rest, the room activities follow.
  u.energy = 1.0f;
  u.hp = 0.4f * u.max_hp;
  game.rng = rng_drawing(0.0f, 0.8f);
  choose_creature_job(game, 0);
  EXPECT_EQ(u.job.kind, JobKind::Train);
}

TEST(GameJobChoice, AJailerTormentsAPrisonerNobodyElseTorments) {
  Game game = creature_dungeon();
  spawn_unit(game, CreatureKind::Knight, true, 27.5f, 33.5f, 1);
  game.ents[0].captive = 3;
  // The id is kept rather than a reference, because the spawns below can move the units in memory,
  // and the Torment job names its target by id.
  const std::uint32_t prisoner = game.ents[0].id;
  spawn_unit(game, CreatureKind::Jailer, false, 30.5f, 27.5f, 1);
  spawn_unit(game, CreatureKind::Jailer, false, 31.5f, 27.5f, 1);
  // Rested and fed, so that no need comes before the room activities.
  for (Ent& u : game.ents) {
    u.energy = 1.0f;
    u.hunger = 0.0f;
  }
  game.rng = rng_drawing(0.0f, 0.85f);
  choose_creature_job(game, 1);
  EXPECT_EQ(game.ents[1].job, Job::of(JobKind::Torment, prisoner));
  EXPECT_GE(game.ents[1].timer, 12.0f);
  EXPECT_LT(game.ents[1].timer, 20.0f);
  EXPECT_EQ(tormented_ids(game.ents), std::vector<std::uint32_t>{prisoner});
  // The same draw range as for the first Jailer, so the difference must come from the prisoner
  // being taken already.
  game.rng = rng_drawing(0.0f, 0.85f);
  choose_creature_job(game, 2);
  EXPECT_NE(game.ents[2].job.kind, JobKind::Torment);
}

}  // namespace
}  // namespace vt
