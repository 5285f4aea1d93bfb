/*
 * Casts spells into a small prepared world and checks their price, their refusals and whom or what
 * they reach. Each cast is run as a command, so payment, message and effect are tested together.
 * Outcomes are read back from the mana, the newest message, the script events and the units or
 * tiles around the point. Every test fills the mana before it casts, because a cast that cannot be
 * paid is refused.
 */
#include "economy/spells.h"

#include <gtest/gtest.h>

#include "game/commands.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"
#include "../game/game_fixture.h"

namespace vt {
namespace spells_test {  // named: its using-declarations stay inside it in a batch

using enum SpellKind;

struct SpellsTest : ::testing::Test, testing::PocketWorld {
  // The script state must exist before a cast, since the cost test reads the events through
  // game.script.
  SpellsTest() : PocketWorld(3) { game.script = ScriptState{}; }
  void cast(SpellKind kind, float x, float y) { run(act::Cast{kind, x, y}); }
  bool refused_with(const char* key) const { return last_key() == key; }
};

TEST_F(SpellsTest, CostsAndRefusals) {
  struct Case {
    SpellKind kind;
    const char* refusal;  // with nobody and nothing at the point; null: it acts anyway
  };
  const Case cases[] = {
      {Eye, nullptr},
      {CaveIn, "hint.cavein_where"},
      {Haste, "hint.spell_own"},
      {Stoneskin, "hint.spell_own"},
      {GoldRain, "hint.treasury_full"},
      {Invisible, "hint.spell_own"},
      {Plague, "hint.spell_foe"},
      {Quake, nullptr},
      {Freeze, nullptr},
  };
  // Treasury room is what can still be added, so room plus gold is the full amount and GoldRain
  // has nothing left to give.
  game.gold = treasury_room(game) + game.gold;  // a full treasury
  for (std::uint8_t warlock : {0, 5}) {
    // Level 5 in this talent slot lowers each price to 0.7 of the table value; level 0 leaves it
    // whole.
    game.talents.lv[2] = warlock;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(fmt_spell_kind(c.kind)) + " warlock " + std::to_string(warlock));
      const float cost = spell_cost(game, c.kind);
      EXPECT_FLOAT_EQ(cost, SPELL_MANA[static_cast<std::size_t>(c.kind)] * (warlock ? 0.7f : 1.0f));
      game.messages.clear();
      // Several spells share the key hint.spell_own. Setting the hint times far back lets the same
      // hint appear again for the next case.
      game.hint_times.fill(-1000.0f);
      game.script->events.clear();
      // With exactly the price in hand, a spell that acts must end at 0 and a refused one must
      // keep all of it.
      game.mana = cost;
      cast(c.kind, 5.5f, 5.5f);  // deep in the rock
      // A cast that can be paid is reported to the scripts even when its target is then refused.
      ASSERT_EQ(game.script->events.size(), 1u);
      EXPECT_EQ(game.script->events[0].spell, fmt_spell_kind(c.kind));
      if (c.refusal) {
        EXPECT_TRUE(refused_with(c.refusal));
        EXPECT_FLOAT_EQ(game.mana, cost);
      } else {
        EXPECT_FLOAT_EQ(game.mana, 0.0f);
      }
      // One short: refused for mana, and the scripts hear nothing.
      game.mana = cost - 0.5f;
      cast(c.kind, 5.5f, 5.5f);
      EXPECT_TRUE(refused_with("msg.no_mana_cost"));
      EXPECT_EQ(game.script->events.size(), 1u);
    }
  }
}

TEST_F(SpellsTest, SpellsActForTheCaster) {
  add_side(game, 2, 10, 10);
  add_side(game, 3, 50, 50);
  // Each pair is a side and its team.
  game.teams = {{0, 1}, {2, 1}, {3, 2}};  // 0 and 2 are allies, 3 is not
  std::size_t mine = add(CreatureKind::Kobold, false, 26.5f, 26.5f, 0);
  std::size_t ally = add(CreatureKind::Kobold, false, 26.5f, 27.0f, 2);
  std::size_t rival = add(CreatureKind::Kobold, false, 27.0f, 26.5f, 3);
  std::size_t monk = add(CreatureKind::Monk, true, 26.0f, 26.5f);
  std::size_t knight = add(CreatureKind::Knight, true, 26.5f, 26.0f);
  std::size_t wild = add(CreatureKind::CaveBear, false, 26.0f, 26.0f, SIDE_WILD);

  game.mana = 1000.0f;
  cast(Haste, 26.5f, 26.5f);
  EXPECT_FLOAT_EQ(at(mine).haste, 30.0f);
  EXPECT_FLOAT_EQ(at(ally).haste, 0.0f);
  cast(Plague, 26.5f, 26.5f);
  // Plague passes by the caster's side, its ally and the Monk, but takes the Knight, the rival and
  // the wild bear.
  for (auto [i, hit] : {std::pair{mine, false}, {ally, false}, {rival, true}, {monk, false}, {knight, true},
                        {wild, true}})
    EXPECT_EQ(at(i).plague > 0.0f, hit) << creature_kind_name(at(i).kind) << " of side " << int(at(i).side);

  // Cast by side 3: its own Kobold is boosted, the player's is a foe.
  swap_in_side(game, 3);
  // Side 3 is the caster from here on, so the mana is filled again after the swap.
  game.mana = 1000.0f;
  cast(Stoneskin, 26.5f, 26.5f);
  EXPECT_FLOAT_EQ(at(rival).shield, 30.0f);
  EXPECT_FLOAT_EQ(at(mine).shield, 0.0f);
  // Read just before the Quake, so that the difference of 40 comes from that spell alone.
  const float hp = at(mine).hp;
  cast(Quake, 26.5f, 26.5f);
  EXPECT_FLOAT_EQ(at(mine).hp, hp - 40.0f);
  EXPECT_FLOAT_EQ(at(mine).stun, 2.0f);
  EXPECT_FLOAT_EQ(at(rival).stun, 0.0f);
  EXPECT_FLOAT_EQ(at(monk).stun, 0.0f);
}

// The Worker stands exactly at the point but is passed over. Of the others the Spider is 0.3 away
// and the Kobold 0.5, so the Spider is taken, although it was added last.
TEST_F(SpellsTest, InvisibleTakesTheNearestNonWorker) {
  std::size_t far = add(CreatureKind::Kobold, false, 27.0f, 26.5f);
  std::size_t worker = add(CreatureKind::Worker, false, 26.5f, 26.5f);
  std::size_t near = add(CreatureKind::Spider, false, 26.8f, 26.5f);
  game.mana = 100.0f;
  cast(Invisible, 26.5f, 26.5f);
  EXPECT_FLOAT_EQ(at(near).invis, 25.0f);
  EXPECT_FLOAT_EQ(at(far).invis, 0.0f);
  EXPECT_FLOAT_EQ(at(worker).invis, 0.0f);
}

TEST_F(SpellsTest, CaveInBuriesFloorAwayFromTheBorder) {
  for (std::int32_t y = 1; y <= 6; ++y)
    for (std::int32_t x = 1; x <= 6; ++x) game.map.t[tile_index(x, y)] = Tile{.k = TileKind::Floor, .o = Side::Player};
  game.map.t[tile_index(3, 3)].k = TileKind::Lair;  // rooms stand
  std::size_t moved = add(CreatureKind::Kobold, false, 2.5f, 2.5f);
  game.mana = 70.0f;
  cast(CaveIn, 2.5f, 2.5f);
  for (std::int32_t y = 1; y <= 3; ++y)
    for (std::int32_t x = 1; x <= 3; ++x) {
      // The spell covers the 3 x 3 tiles around (2, 2). Row 1 and column 1 touch the map border
      // and stay floor, and (3, 3) is a room, so only (2, 2), (3, 2) and (2, 3) turn to earth.
      const bool inner = x >= 2 && y >= 2 && !(x == 3 && y == 3);
      EXPECT_EQ(game.map.t[tile_index(x, y)].k, inner ? TileKind::Earth : (x == 3 && y == 3 ? TileKind::Lair : TileKind::Floor))
          << x << "," << y;
    }
  EXPECT_EQ(game.map.t[tile_index(2, 2)].o, Side::None);
  EXPECT_FLOAT_EQ(game.map.t[tile_index(2, 2)].h, 6.0f);
  // Two steps north is the border row 0 (rock); east lands on (4, 2).
  EXPECT_FLOAT_EQ(at(moved).x, 4.5f);
  EXPECT_FLOAT_EQ(at(moved).y, 2.5f);
  EXPECT_FLOAT_EQ(at(moved).hp, at(moved).max_hp - 60.0f);
  EXPECT_FLOAT_EQ(game.mana, 0.0f);

  // Nothing walkable two steps away: the unit stays in the new earth.
  std::size_t stuck = add(CreatureKind::Kobold, false, 30.5f, 26.5f);
  // All four tiles two steps from (30, 26), such as (32, 26) and (30, 24), lie inside this block
  // of rock.
  for (std::int32_t y = 24; y <= 29; ++y)
    for (std::int32_t x = 28; x <= 33; ++x)
      if (x != 30 || y != 26) game.map.t[tile_index(x, y)].k = TileKind::Rock;
  game.mana = 70.0f;
  cast(CaveIn, 30.5f, 26.5f);
  EXPECT_FLOAT_EQ(at(stuck).x, 30.5f);
  EXPECT_EQ(game.map.t[tile_index(30, 26)].k, TileKind::Earth);
}

TEST_F(SpellsTest, GoldRainUpToTheTreasury) {
  game.mana = 1000.0f;
  game.gold = 0.0f;
  cast(GoldRain, 30.5f, 30.5f);
  EXPECT_FLOAT_EQ(game.gold, 250.0f);
  // Leaves room for exactly 100, less than the 250 a full rain brings. The second cast adds only
  // those 100, and the two casts together take 200 mana.
  game.gold = treasury_room(game) + game.gold - 100.0f;
  const float before = game.gold;
  cast(GoldRain, 30.5f, 30.5f);
  EXPECT_FLOAT_EQ(game.gold, before + 100.0f);
  EXPECT_FLOAT_EQ(game.mana, 800.0f);
}

}  // namespace
}  // namespace vt
