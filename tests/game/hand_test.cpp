/*
 * Drives the hand's commands (Pickup, Drop, Slap, SendGold, Talent) through run and compares
 * units, tiles, hand and messages with what each rule allows. Most rules turn on whose ground a
 * unit stands on, so the fixture claims a strip of rows and tests place units on or off it. A Drop
 * acts on what an earlier Pickup put into game.hand. The last test checks that script text parses
 * into the same commands.
 */
#include "game/hand.h"

#include <gtest/gtest.h>

#include "game/commands.h"
#include "game/rules.h"
#include "game/simrun.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

// The pocket's rows 25 to 28 are the player's ground; the rest is unclaimed.
struct HandTest : ::testing::Test, testing::PocketWorld {
  HandTest() : PocketWorld(9) {
    // Only the owner is written, so the tiles keep their kind. Tests use y 26.5 for own ground and
    // y 34.5 for ground that is not.
    for (std::int32_t y = 25; y <= 28; ++y)
      for (std::int32_t x = 24; x < 38; ++x) game.map.t[tile_index(x, y)].o = Side::Player;
  }
  // Changes the kind alone: the tile keeps its owner, so a Prison or Altar placed in the claimed
  // rows still accepts a drop.
  void tile(std::int32_t x, std::int32_t y, TileKind k) { game.map.t[tile_index(x, y)].k = k; }
};

TEST_F(HandTest, WhoCanBePickedUp) {
  add_side(game, 5, 10, 10);
  struct Case {
    const char* name;
    CreatureKind kind;
    bool hero;
    // As the rows below use it, captive is 0 for a free unit, 1 knocked out, 2 carried and 3
    // imprisoned.
    std::uint8_t side, captive;
    float y;  // row 26 is own ground, row 34 is not
    bool taken;
    const char* hint;
  };
  const Case cases[] = {
      {"own creature", CreatureKind::Kobold, false, 0, 0, 26.5f, true, ""},
      {"own creature off own ground", CreatureKind::Kobold, false, 0, 0, 34.5f, true, ""},
      {"rival master's creature", CreatureKind::Kobold, false, 2, 0, 26.5f, false, ""},
      {"other human master's creature", CreatureKind::Kobold, false, 5, 0, 26.5f, false, ""},
      {"wild beast", CreatureKind::CaveBear, false, 6, 0, 26.5f, false, ""},
      {"standing hero", CreatureKind::Knight, true, 1, 0, 26.5f, false, ""},
      {"knocked-out hero", CreatureKind::Knight, true, 1, 1, 26.5f, true, ""},
      {"imprisoned hero", CreatureKind::Knight, true, 1, 3, 26.5f, true, ""},
      {"carried hero", CreatureKind::Knight, true, 1, 2, 26.5f, false, ""},
      {"knocked-out hero off own ground", CreatureKind::Knight, true, 1, 1, 34.5f, false,
       "hint.pickup_prisoner_where"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Units taken in earlier rows would otherwise count towards the limit of eight, and an old
    // message would hide a silent refusal, which is expected to read as an empty key.
    game.hand.clear();
    game.messages.clear();
    game.hint_times.fill(-1000.0f);
    std::size_t u = add(c.kind, c.hero, 26.5f, c.y, c.side);
    at(u).captive = c.captive;
    run(act::Pickup{at(u).id});
    EXPECT_EQ(at(u).held, c.taken);
    EXPECT_EQ(game.hand.size(), c.taken ? 1u : 0u);
    EXPECT_EQ(last_key(), c.hint);
  }

  // Eight in the hand: nothing more, whoever it is.
  game.hand.assign(8, 9999);
  // A creature the table above lets the hand take, so only the full hand can refuse it.
  std::size_t u = add(CreatureKind::Kobold, false, 26.5f, 26.5f);
  run(act::Pickup{at(u).id});
  EXPECT_FALSE(at(u).held);
  EXPECT_EQ(last_key(), "hint.hand_full");
}

TEST_F(HandTest, PickingUpACarrierDropsItsLoad) {
  std::size_t worker = add(CreatureKind::Worker, false, 26.5f, 26.5f);
  std::size_t hero = add(CreatureKind::Knight, true, 26.5f, 26.5f, 1);
  at(hero).captive = 2;
  at(hero).carrier = at(worker).id;
  // A tile's r holds the reserving unit's id plus one, so that 0 can mean free: id 7 is stored as
  // 8. Picking the Worker up must release this as well as the hero.
  game.map.t[tile_index(27, 26)].r = at(worker).id + 1;
  run(act::Pickup{at(worker).id});
  EXPECT_TRUE(at(worker).held);
  EXPECT_EQ(at(hero).captive, 1);
  EXPECT_EQ(at(hero).carrier, 0u);
  EXPECT_EQ(game.map.t[tile_index(27, 26)].r, 0u);
}

TEST_F(HandTest, DropIntoCells) {
  tile(26, 26, TileKind::Prison);
  std::size_t first = add(CreatureKind::Knight, true, 30.5f, 26.5f, 1);
  std::size_t second = add(CreatureKind::Archer, true, 31.5f, 26.5f, 1);
  for (std::size_t h : {first, second}) {
    at(h).captive = 1;
    at(h).hp = 1.0f;
    run(act::Pickup{at(h).id});
    // Off the tile's centre on purpose: a hero put into the cell is moved to x 26.5, while one
    // that finds it taken stays at 26.2.
    run(act::Drop{26.2f, 26.7f});
  }
  EXPECT_EQ(at(first).captive, 3);
  EXPECT_FLOAT_EQ(at(first).hp, at(first).max_hp);
  EXPECT_FLOAT_EQ(at(first).x, 26.5f);
  EXPECT_EQ(game.map.t[tile_index(26, 26)].b, at(first).id + 1);
  EXPECT_EQ(at(second).captive, 1);  // the cell was taken
  EXPECT_FLOAT_EQ(at(second).hp, 1.0f);
  EXPECT_FLOAT_EQ(at(second).x, 26.2f);
  EXPECT_TRUE(game.hand.empty());

  // Off own ground, or off the map: refused, still in the hand.
  std::size_t k = add(CreatureKind::Kobold, false, 27.5f, 27.5f);
  run(act::Pickup{at(k).id});
  // Row 34 is on the map but unclaimed. The -0.5 lies just outside it, and a plain cast to an
  // integer would turn it into column 0.
  for (auto [x, y] : {std::pair{30.5f, 34.5f}, {-0.5f, 26.5f}}) {
    run(act::Drop{x, y});
    EXPECT_EQ(game.hand.size(), 1u);
    EXPECT_TRUE(at(k).held);
  }
  EXPECT_EQ(last_key(), "hint.drop_where");
}

TEST_F(HandTest, AltarGiftsAndBlessings) {
  tile(26, 26, TileKind::Altar);
  std::size_t watcher = add(CreatureKind::Kobold, false, 30.5f, 27.5f);
  at(watcher).happy = 0.5f;
  auto sacrifice = [&](CreatureKind kind, std::uint32_t level) {
    // The unit starts on claimed ground, since it could not be dropped on the altar without being
    // picked up first.
    std::size_t u = add(kind, false, 27.5f, 27.5f, 0, level);
    run(act::Pickup{at(u).id});
    run(act::Drop{26.5f, 26.5f});
    return u;
  };
  game.mana = 100.0f;
  std::size_t ogre = sacrifice(CreatureKind::Ogre, 2);
  EXPECT_FALSE(at(ogre).alive);
  // A blessing brings 15 mana per level here: 30 for this level 2 Ogre, 15 for each level 1 Ogre
  // at the end.
  EXPECT_FLOAT_EQ(game.mana, 130.0f);
  EXPECT_FLOAT_EQ(at(watcher).happy, 0.7f);
  EXPECT_EQ(last_key(), "msg.altar_blessing");
  EXPECT_EQ(game.altar_last, CreatureKind::Ogre);

  const std::size_t before = game.ents.size();
  sacrifice(CreatureKind::Spider, 1);
  // Two more entries: the Spider itself, which stays in the list, and the Gargoyle given for the
  // Ogre and Spider in a row.
  ASSERT_EQ(game.ents.size(), before + 2);
  EXPECT_EQ(game.ents.back().kind, CreatureKind::Gargoyle);
  EXPECT_EQ(game.ents.back().level, 3u);
  EXPECT_EQ(last_key(), "msg.altar_gift");
  EXPECT_EQ(game.messages.back().args, std::vector<std::string>{"@unit.gargoyle"});
  EXPECT_FLOAT_EQ(game.mana, 130.0f);  // no blessing for the Spider
  // The gift uses up the remembered kind, so the next sacrifice starts a new pair.
  EXPECT_FALSE(game.altar_last.has_value());

  // The same kind twice makes no gift, only a second blessing: 130 + 15 + 15 = 160.
  sacrifice(CreatureKind::Ogre, 1);
  sacrifice(CreatureKind::Ogre, 1);
  EXPECT_FLOAT_EQ(game.mana, 160.0f);  // two blessings
}

TEST_F(HandTest, SlapsAndPunches) {
  std::size_t own = add(CreatureKind::Kobold, false, 26.5f, 26.5f);
  at(own).job = Job::of(JobKind::Sleep, 5);
  run(act::Slap{at(own).id});
  run(act::Slap{at(own).id});  // no pause between own slaps
  // Each slap takes 3.75, a twentieth of the Kobold's 75 hit points.
  EXPECT_FLOAT_EQ(at(own).hp, 75.0f - 2 * 3.75f);
  EXPECT_FLOAT_EQ(at(own).boost, 15.0f);
  EXPECT_EQ(at(own).job, Job::none());
  EXPECT_EQ(game.stats.c.at(STAT_SLAPS), 2.0f);

  std::size_t hero = add(CreatureKind::Knight, true, 30.5f, 26.5f, 1);
  game.time = 10.0f;
  run(act::Slap{at(hero).id});
  EXPECT_FLOAT_EQ(at(hero).stun, 1.0f);
  // A punch at 10.0 blocks the next one for half a second. At 10.4 it must do nothing, and at
  // exactly 10.5 it must work again.
  EXPECT_FLOAT_EQ(game.punch_ready, 10.5f);
  EXPECT_FLOAT_EQ(at(hero).x, 29.7f);  // pushed back against its facing
  // Cleared by hand, so that a stun seen later can only come from a new punch.
  at(hero).stun = 0.0f;
  game.time = 10.4f;
  run(act::Slap{at(hero).id});
  EXPECT_FLOAT_EQ(at(hero).stun, 0.0f);
  game.time = 10.5f;
  run(act::Slap{at(hero).id});
  EXPECT_FLOAT_EQ(at(hero).stun, 1.0f);

  std::size_t away = add(CreatureKind::Kobold, false, 30.5f, 34.5f, 2);
  // Well past punch_ready, so the refusal is due to the ground and not to the pause.
  game.time = 20.0f;
  run(act::Slap{at(away).id});
  EXPECT_FLOAT_EQ(at(away).stun, 0.0f);
  EXPECT_EQ(last_key(), "hint.punch_where");
}

TEST_F(HandTest, SendGoldLimitedByTheReceiver) {
  add_side(game, 2, 10, 10);
  game.all_allied = true;
  // game.gold belongs to the side swapped in. Side 2 must be in place to set or read its gold, and
  // side 0 must be back before run, because the current side is the one that sends.
  swap_in_side(game, 2);
  // Gold plus free room is the full capacity. With 100 gold and room for 900, this sets 880 and
  // leaves 120.
  game.gold = treasury_room(game) + game.gold - 120.0f;  // room for 120
  const float receiver_gold = game.gold;
  swap_in_side(game, 0);
  game.gold = 1000.0f;
  run(act::SendGold{2, 500});
  EXPECT_FLOAT_EQ(game.gold, 880.0f);
  EXPECT_EQ(last_key(), "msg.gold_sent");
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"120", "@net.side2"}));
  swap_in_side(game, 2);
  EXPECT_FLOAT_EQ(game.gold, receiver_gold + 120.0f);
  swap_in_side(game, 0);

  run(act::SendGold{2, 500});  // full now
  EXPECT_EQ(last_key(), "msg.gold_full");
  EXPECT_FLOAT_EQ(game.gold, 880.0f);
  game.all_allied = false;
  game.messages.clear();
  run(act::SendGold{2, 500});  // not allies: nothing at all
  EXPECT_TRUE(game.messages.empty());
  game.all_allied = true;
  // Less than one whole coin. Side 2 is still full, so this message also shows that the sender's
  // gold is checked before the receiver's room.
  game.gold = 0.5f;
  run(act::SendGold{2, 500});
  EXPECT_EQ(last_key(), "msg.gold_none");
}

TEST_F(HandTest, TalentPoints) {
  game.talents.xp = 300.0f;
  run(act::Talent{1});
  EXPECT_EQ(game.talents.lv[1], 1);
  EXPECT_EQ(last_key(), "msg.talent_learned");
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"@talent.warlord", "1"}));
  game.messages.clear();
  run(act::Talent{2});  // no point left
  run(act::Talent{4});  // no such branch
  EXPECT_EQ(game.talents.lv[2], 0);
  EXPECT_TRUE(game.messages.empty());
  ASSERT_FALSE(game.sounds.empty());
  EXPECT_EQ(game.sounds.back().id, 28);
  // Plenty of experience, so only the limit of five levels can stop the next point.
  game.talents.xp = 1e6f;
  game.talents.lv[0] = 5;
  run(act::Talent{0});
  EXPECT_EQ(game.talents.lv[0], 5);
}

TEST_F(HandTest, ScriptVerbs) {
  auto lines = parse_sim_script(
      "0 hero Knight 26.5 26.5 3\n"
      "1 pickup 7\n"
      "1 drop 26.5 27\n"
      "1 slap 7\n"
      "2 cast Quake 26.5 26.5\n"
      "2 cast 8 1 1\n"
      "3 lightning 1 2\n"
      "3 heal 1 2\n"
      "3 summon 1 2\n"
      "4 talent Warlock\n"
      "4 sendgold 2 500\n");
  // Stops the test here on a parse error, since the lines below dereference the result.
  ASSERT_TRUE(lines) << lines.error();
  ASSERT_EQ(lines->size(), 11u);
  (*lines)[0].setup(game);
  EXPECT_TRUE(game.ents.back().hero);
  EXPECT_EQ(game.ents.back().level, 3u);
  EXPECT_EQ(game.ents.back().kind, CreatureKind::Knight);
  EXPECT_EQ(std::get<act::Pickup>(*(*lines)[1].act).ent, 7u);
  EXPECT_FLOAT_EQ(std::get<act::Drop>(*(*lines)[2].act).y, 27.0f);
  EXPECT_EQ(std::get<act::Cast>(*(*lines)[4].act).spell, SpellKind::Quake);
  // A spell can be given by name or by number; 8 selects Freeze.
  EXPECT_EQ(std::get<act::Cast>(*(*lines)[5].act).spell, SpellKind::Freeze);
  EXPECT_TRUE(std::holds_alternative<act::Summon>(*(*lines)[8].act));
  EXPECT_EQ(std::get<act::Talent>(*(*lines)[9].act).branch, 2);
  EXPECT_EQ(std::get<act::SendGold>(*(*lines)[10].act).amount, 500u);

  // One fault per line: unknown creature, spell and talent, a missing coordinate, a negative id,
  // and level 0.
  for (const char* bad : {"0 hero Dragon 1 1\n", "0 cast Fireball 1 1\n", "0 talent Chef\n", "0 drop 1\n",
                          "0 pickup -3\n", "0 hero Knight 1 1 0\n"})
    EXPECT_FALSE(parse_sim_script(bad)) << bad;
}

}  // namespace
}  // namespace vt
