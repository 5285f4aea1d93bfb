#include "game/creatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dungeon_fixture.h"
#include "game/simrun.h"
#include "savegame/world_check.h"
#include "game/unit_update.h"

namespace vt {
namespace creatures_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum TileKind;

TileKind kind_at(const Game& game, std::uint64_t tile) { return game.map.t[tile].k; }

// A Kobold's first minutes: it arrives at the portal, registers, makes its bed,
// eats when hungry, trains while the purse allows, and fetches its wage.
TEST(GameCreatures, AKoboldSettlesEatsTrainsAndIsPaid) {
  Game game = creature_dungeon();
  const std::uint32_t id = arrive_creature(game, CreatureKind::Kobold, 25.5f, 35.5f);
  auto kobold = [&]() -> Ent& { return *unit_by_id(game, id); };
  kobold().energy = 1.0f;
  kobold().hunger = 0.0f;

  // Two seconds of registering, then a free Lair tile is its bed.
  run_for(game, 1.9f);
  EXPECT_EQ(kobold().job.kind, JobKind::Register);
  ASSERT_TRUE(run_until(game, 0.3f, [&] { return kobold().job.kind == JobKind::MakeBed; }));
  ASSERT_TRUE(kobold().bed);
  const std::uint64_t bed = *kobold().bed;
  EXPECT_EQ(kind_at(game, bed), Lair);
  EXPECT_EQ(game.map.t[bed].b, id + 1);
  ASSERT_TRUE(run_until(game, 20.0f, [&] { return kobold().settled; }));
  EXPECT_EQ(pos_to_tile(kobold().x, kobold().y), bed);
  EXPECT_EQ(game.map.t[bed].b, id + 1);
  EXPECT_EQ(std::count_if(game.map.t.begin(), game.map.t.end(), [](const Tile& t) { return t.b != 0; }), 1);

  // Hungry: it walks to the farm, eats one meal there and is fed.
  kobold().hunger = 1.2f;
  ASSERT_TRUE(run_until(game, 20.0f, [&] { return kobold().job.kind == JobKind::Eat; }));
  const std::uint64_t meal = kobold().job.arg;
  EXPECT_EQ(kind_at(game, meal), Farm);
  EXPECT_EQ(game.map.t[meal].r, id + 1);
  ASSERT_TRUE(run_until(game, 20.0f, [&] { return kobold().job.kind != JobKind::Eat; }));
  EXPECT_LT(kobold().hunger, 0.01f);
  EXPECT_FLOAT_EQ(game.map.t[meal].f, 2.0f);
  EXPECT_EQ(game.map.t[meal].r, 0u);

  // With gold to spare it trains and runs up the bill; once the bill plus one
  // exceeds the gold it stops in the middle of its session.
  ASSERT_TRUE(run_until(game, 60.0f, [&] { return kobold().job.kind == JobKind::Train && kobold().working; }));
  const float xp = kobold().xp, bill = game.training_bill;
  run_for(game, 1.0f);
  ASSERT_EQ(kobold().job.kind, JobKind::Train);
  EXPECT_GT(kobold().xp, xp);
  EXPECT_GT(game.training_bill, bill);
  EXPECT_GT(kobold().timer, 0.5f);
  game.gold = game.training_bill + 0.9f;
  run_for(game, 2.0f * TICK);
  EXPECT_NE(kobold().job.kind, JobKind::Train);
  for (const Tile& t : game.map.t) EXPECT_EQ(t.r, 0u);

  // Payday: it fetches 60 from a treasury tile and is pleased.
  game.gold = 1000.0f;
  run_for(game, 0.1f);  // the gold is laid out on the treasury
  kobold().pay_due = 60.0f;
  kobold().pay_t = 0.5f;
  kobold().happy = 0.5f;
  ASSERT_TRUE(run_until(game, 1.0f, [&] { return kobold().job.kind == JobKind::FetchWage; }));
  const std::uint64_t vault = kobold().job.arg;
  EXPECT_EQ(kind_at(game, vault), Treasury);
  ASSERT_TRUE(run_until(game, 20.0f, [&] { return kobold().pay_due == 0.0f; }));
  EXPECT_FLOAT_EQ(game.gold, 940.0f);
  EXPECT_FLOAT_EQ(kobold().happy, 0.7f);

  // With nothing anywhere to pay it with, it is angered.
  game.gold = 0.0f;
  run_for(game, 0.1f);
  kobold().pay_due = 40.0f;
  kobold().pay_t = 0.1f;
  ASSERT_TRUE(run_until(game, 1.0f, [&] { return kobold().pay_due == 0.0f; }));
  EXPECT_FLOAT_EQ(kobold().happy, 0.25f);
  EXPECT_EQ(game.messages.back().key, "msg.wage_unpaid");
}

// The same world and seed give the same world after 10,000 steps of 30 creatures.
TEST(GameCreatures, RunsOfThirtyCreaturesAreRepeatable) {
  auto run = [] {
    Game game = creature_dungeon(11);
    constexpr CreatureKind kinds[] = {CreatureKind::Kobold, CreatureKind::Spider, CreatureKind::Mage,
                                      CreatureKind::Ogre,   CreatureKind::Bat,    CreatureKind::Priestess};
    for (int i = 0; i < 30; ++i)
      arrive_creature(game, kinds[i % 6], 24.5f + static_cast<float>(i % 13), 28.5f + static_cast<float>(i / 13));
    step_game(game, {}, 10000);
    return world_hash(game);
  };
  const std::uint64_t first = run();
  EXPECT_EQ(run(), first);
}

// A bed claimed in a decision while registering is given back when the creature
// looks for the bed it will make: nobody holds two.
TEST(GameCreatures, ARegisteringCreatureEndsUpWithOneBed) {
  Game game = creature_dungeon();
  const std::uint32_t id = arrive_creature(game, CreatureKind::Kobold, 25.5f, 35.5f);
  const std::uint64_t claimed = tile_index(36, 26);
  game.ents[0].bed = claimed;
  game.map.t[claimed].b = id + 1;
  game.ents[0].timer = TICK;
  game.ents[0].think = 10.0f;
  update_units(game);
  const Ent& u = game.ents[0];
  ASSERT_EQ(u.job.kind, JobKind::MakeBed);
  EXPECT_EQ(u.bed, u.job.arg);
  EXPECT_EQ(std::count_if(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) { return t.b == id + 1; }), 1);
}

TEST(GameCreatures, APriestessHealsTheWorstWoundedNearbyThenHerself) {
  Game game = creature_dungeon();
  spawn_unit(game, CreatureKind::Priestess, false, 30.5f, 27.5f, 1);
  game.ents[0].hp = 0.5f * game.ents[0].max_hp;  // her own ratio is the bar
  struct Patient {
    float dx, ratio;
  };
  for (const Patient p : {Patient{1.0f, 0.45f}, Patient{2.0f, 0.3f}, Patient{4.6f, 0.1f}, Patient{3.0f, 0.55f}}) {
    spawn_unit(game, CreatureKind::Ogre, false, 30.5f + p.dx, 27.5f, 1);
    game.ents.back().hp = p.ratio * game.ents.back().max_hp;
  }
  for (Ent& u : game.ents) u.think = 10.0f;
  update_units(game);
  EXPECT_FLOAT_EQ(game.ents[2].hp, 0.3f * game.ents[2].max_hp + 20.0f);
  EXPECT_FLOAT_EQ(game.ents[1].hp, 0.45f * game.ents[1].max_hp);
  EXPECT_FLOAT_EQ(game.ents[3].hp, 0.1f * game.ents[3].max_hp);  // out of reach
  EXPECT_FLOAT_EQ(game.ents[0].skill_cd, 2.5f);
  // Nobody nearby worse off than she is: she heals herself.
  game.ents.resize(1);
  game.ents[0].skill_cd = 0.0f;
  const float hp = game.ents[0].hp;
  update_units(game);
  EXPECT_FLOAT_EQ(game.ents[0].hp, hp + 20.0f);
}

// Siege engines need nothing; without a gate near the flag they roll up to it and wait.
TEST(GameCreatures, ARamRollsToTheFlagAndWaits) {
  Game game = creature_dungeon();  // the gate stands: a free game without it is won at once
  spawn_unit(game, CreatureKind::Ram, false, 25.5f, 28.5f, 1);
  game.ents[0].hunger = 1.5f;
  game.ents[0].happy = 0.2f;
  game.flag = tile_index(35, 28);
  run_for(game, 15.0f);
  const Ent& ram = game.ents[0];
  EXPECT_FLOAT_EQ(ram.hunger, 0.0f);
  EXPECT_FLOAT_EQ(ram.happy, 1.0f);
  EXPECT_TRUE(ram.path.empty());
  EXPECT_LE(std::hypot(ram.x - 35.5f, ram.y - 28.5f), 2.0f);
  const float x = ram.x;
  run_for(game, 3.0f);
  EXPECT_FLOAT_EQ(game.ents[0].x, x);
}

TEST(GameCreatures, ArriveVerbPlacesAnUnsettledCreature) {
  auto lines = parse_sim_script("1 arrive Ogre 30 27\n");
  ASSERT_TRUE(lines) << lines.error();
  Game game = creature_dungeon();
  (*lines)[0].setup(game);
  ASSERT_EQ(game.ents.size(), 1u);
  const Ent& ogre = game.ents[0];
  EXPECT_EQ(ogre.kind, CreatureKind::Ogre);
  EXPECT_FALSE(ogre.settled);
  EXPECT_EQ(ogre.job.kind, JobKind::Register);
  EXPECT_FLOAT_EQ(ogre.x, 30.5f);
  EXPECT_EQ(ogre.side, game.local_side);
  for (const char* bad : {"1 arrive Dragon 1 1\n", "1 arrive Ogre 1\n", "1 arrive Ogre x 1\n"})
    EXPECT_FALSE(parse_sim_script(bad)) << bad;
}

}  // namespace
}  // namespace vt
