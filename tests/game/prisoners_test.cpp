/*
 * Follows captured heroes from being knocked out to changing sides, starving, dying or going free,
 * and a chained creature until it is released. In the captive field 1 is lying knocked out, 3 is
 * locked in a room and 0 is free. Longer stories run the whole game until a condition holds, while
 * the short ones set a timer just before its end and call prisoner_step once.
 */
#include "game/prisoners.h"

#include <gtest/gtest.h>

#include "dungeon_fixture.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/unit_update.h"

namespace vt {
namespace prisoners_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum TileKind;

constexpr Box TORTURE{28, 25, 31, 26};
constexpr Box PRISON{28, 36, 29, 37};

// The reference points into the unit list, and another spawn may move the units, so callers should
// finish with it or keep the id first.
Ent& knight_at(Game& game, float x, float y, std::uint8_t captive) {
  spawn_unit(game, CreatureKind::Knight, true, x, y, 1);
  Ent& k = game.ents.back();
  k.captive = captive;
  if (captive == 1) k.hp = 1.0f;
  return k;
}

// A knocked-out Knight is carried to the torture chamber, where a Jailer works on
// it until it changes sides.
TEST(GamePrisoners, ATorturedKnightDefectsToTheChambersMaster) {
  Game game = creature_dungeon(2);
  paint(game.map, TORTURE, Torture);
  recount_rooms(game);
  // Ids are kept here because the list may change during the long runs below; units are looked up
  // again each time.
  const std::uint32_t knight = knight_at(game, 28.5f, 33.5f, 1).id;
  spawn_unit(game, CreatureKind::Worker, false, 27.5f, 29.5f, 1);
  spawn_unit(game, CreatureKind::Jailer, false, 33.5f, 27.5f, 1);
  const std::uint32_t jailer = game.ents.back().id;
  // A rested and fed Jailer has no need of its own that would keep it from the work.
  game.ents.back().energy = 1.0f;
  game.ents.back().hunger = 0.0f;

  ASSERT_TRUE(run_until(game, 30.0f, [&] { return unit_by_id(game, knight)->captive == 3; }));
  const Ent& locked = *unit_by_id(game, knight);
  EXPECT_EQ(game.map.t[pos_to_tile(locked.x, locked.y)].k, Torture);
  // Being locked in has healed the Knight from 1 health to its full amount.
  EXPECT_FLOAT_EQ(locked.hp, locked.max_hp);

  bool tormented = false;
  ASSERT_TRUE(run_until(game, 100.0f, [&] {
    const Ent* j = unit_by_id(game, jailer);
    // The job is remembered as soon as it is seen, since it may be over by the time the run stops.
    tormented = tormented || j->job == Job::of(JobKind::Torment, knight);
    const Ent* k = unit_by_id(game, knight);
    // A dead Knight also ends the run, so the check for a null pointer below tells death from a
    // change of sides.
    return k == nullptr || !k->hero;
  }));
  EXPECT_TRUE(tormented);
  const Ent* turned = unit_by_id(game, knight);
  ASSERT_NE(turned, nullptr) << "died under torture";
  EXPECT_EQ(turned->side, SIDE_PLAYER);
  EXPECT_EQ(turned->captive, 0);
  EXPECT_FLOAT_EQ(turned->happy, 0.6f);
  EXPECT_EQ(game.messages.back().key, "msg.defected");
  // No tile may still carry the Knight's claim, stored as its id plus 1.
  for (const Tile& t : game.map.t) EXPECT_NE(t.b, knight + 1);

  // It now fights on the player's side: a hero is its foe, and it is the hero's.
  Ent& hero = knight_at(game, turned->x + 1.0f, turned->y, 0);
  // Looked up again because adding the hero may have moved the units.
  const Ent& defector = *unit_by_id(game, knight);
  EXPECT_TRUE(is_foe(game, hero, defector));
  EXPECT_TRUE(is_foe(game, defector, hero));
}

TEST(GamePrisoners, ADefectorJoinsTheSideThatOwnsTheChamber) {
  Game game = creature_dungeon();
  add_side(game, 2, 10, 10);
  paint(game.map, TORTURE, Torture, Side::Rival1);
  Ent& k = knight_at(game, 29.5f, 25.5f, 3);
  // One more tick passes 5 seconds, when the next chance to defect is due; the prepared random
  // state makes it succeed.
  k.torture_t = 4.99f;
  game.rng = rng_drawing(0.0f, 0.02f);
  prisoner_step(game, 0, TICK);
  EXPECT_FALSE(k.hero);
  EXPECT_EQ(k.side, 2);
}

TEST(GamePrisoners, APrisonerStarvesInThreeMinutes) {
  Game game = creature_dungeon();
  paint(game.map, PRISON, Prison);
  recount_rooms(game);
  const std::uint32_t id = knight_at(game, 28.5f, 36.5f, 3).id;
  run_for(game, 179.0f);
  ASSERT_NE(unit_by_id(game, id), nullptr);
  // Health drains evenly over 180 seconds, so after 179 about one part in 180 is left, and another
  // 1.5 seconds go past the end.
  EXPECT_NEAR(unit_by_id(game, id)->hp, unit_by_id(game, id)->max_hp / 180.0f, 0.5f);
  run_for(game, 1.5f);
  EXPECT_EQ(unit_by_id(game, id), nullptr);
  EXPECT_EQ(game.messages.back().key, "msg.prisoner_starved");
}

TEST(GamePrisoners, OutsideACellAPrisonerGoesFreeAndALyingHeroDiesAfterAMinute) {
  Game game = creature_dungeon();
  Ent& loose = knight_at(game, 29.5f, 27.5f, 3);
  prisoner_step(game, 0, TICK);
  EXPECT_EQ(loose.captive, 0);
  EXPECT_FLOAT_EQ(loose.hp, 0.3f * loose.max_hp);

  Ent& lying = knight_at(game, 29.5f, 27.5f, 1);
  // The same timer counts the minute a knocked-out hero lies on the ground. Neither this death nor
  // the release above posts a message.
  lying.torture_t = 59.99f;
  prisoner_step(game, 1, TICK);
  EXPECT_FALSE(game.ents[1].alive);
  EXPECT_TRUE(game.messages.empty());
}

TEST(GamePrisoners, AChainedCreatureJoinsWhenTheGroundReachesIt) {
  Game game = creature_dungeon();
  spawn_unit(game, CreatureKind::Gargoyle, false, 21.5f, 30.5f, 1);
  game.ents.back().chained = true;
  // No claimed ground touches the creature yet, so this update must leave it chained.
  update_units(game);
  EXPECT_TRUE(game.ents[0].chained);
  // A diagonal neighbour is enough: the creature stands on tile 21, 30.
  game.map.t[tile_index(22, 31)].o = Side::Player;  // the south-east neighbour
  update_units(game);
  const Ent& g = game.ents[0];
  EXPECT_FALSE(g.chained);
  EXPECT_FALSE(g.settled);
  EXPECT_EQ(g.job.kind, JobKind::Register);
  EXPECT_FLOAT_EQ(g.timer, 1.0f);
  EXPECT_EQ(game.freed, 1u);
  EXPECT_EQ(game.messages.back().key, "msg.creature_freed");
}

}  // namespace
}  // namespace vt
