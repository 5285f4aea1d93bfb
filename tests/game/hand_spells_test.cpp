/*
 * Casts Lightning, Heal and Summon through run and checks who is hit, what is paid and which
 * message comes back. A test sets game.mana first, since a refused cast must leave it untouched
 * and an accepted one must take exactly the price. That price depends on other state:
 * talents.lv[2] for the two spells, the Workers already present for a summon.
 */
#include "game/hand_spells.h"

#include <gtest/gtest.h>

#include "game/commands.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

struct HandSpellsTest : ::testing::Test, testing::PocketWorld {
  HandSpellsTest() : PocketWorld(4) {}
};

TEST_F(HandSpellsTest, WarlockCosts) {
  struct Case {
    Action act;
    float cost, cost_warlock5;
    const char* refusal;
  };
  const Case cases[] = {
      {act::Lightning{26.5f, 26.5f}, 50.0f, 35.0f, "msg.no_mana_bolt"},
      {act::Heal{26.5f, 26.5f}, 60.0f, 42.0f, "msg.no_mana_heal"},
  };
  for (const Case& c : cases) {
    // Level 5 takes 30% off: 50 becomes 35 and 60 becomes 42.
    for (std::uint8_t w : {0, 5}) {
      game.talents.lv[2] = w;
      const float cost = w ? c.cost_warlock5 : c.cost;
      // Just short of the price, 49.99 in the first row at level 0, so the cast must be refused.
      game.mana = cost - 0.01f;
      run(c.act);
      EXPECT_EQ(last_key(), c.refusal);
      EXPECT_FLOAT_EQ(game.mana, cost - 0.01f);
      game.mana = 100.0f;
      run(c.act);
      EXPECT_NEAR(game.mana, 100.0f - cost, 1e-4f);
    }
  }
}

TEST_F(HandSpellsTest, LightningStrikesStandingHeroesButMonks) {
  game.counts.fill(0);  // no cells: beaten heroes die
  std::size_t a = add(CreatureKind::Archer, true, 26.5f, 26.5f, 1);
  std::size_t b = add(CreatureKind::Fairy, true, 27.5f, 26.5f, 1);
  // Monk, captive and Kobold all stand 0.5 tiles from the strike, nearer than the Fairy that dies
  // at 1.0, so what they are spares them. The last Knight is spared by its distance, 1.7 tiles.
  std::size_t monk = add(CreatureKind::Monk, true, 26.5f, 27.0f, 1);
  std::size_t captive = add(CreatureKind::Knight, true, 26.0f, 26.5f, 1);
  at(captive).captive = 1;
  std::size_t kobold = add(CreatureKind::Kobold, false, 26.5f, 26.0f);
  std::size_t far = add(CreatureKind::Knight, true, 28.2f, 26.5f, 1);
  at(a).hp = at(b).hp = 50.0f;
  game.mana = 50.0f;
  run(act::Lightning{26.5f, 26.5f});
  EXPECT_FALSE(at(a).alive);
  EXPECT_FALSE(at(b).alive);
  EXPECT_FLOAT_EQ(at(monk).hp, at(monk).max_hp);
  EXPECT_FLOAT_EQ(at(captive).hp, at(captive).max_hp);
  EXPECT_FLOAT_EQ(at(kobold).hp, at(kobold).max_hp);
  EXPECT_FLOAT_EQ(at(far).hp, at(far).max_hp);
}

TEST_F(HandSpellsTest, HealMendsAnyCreatureButHeroes) {
  std::size_t own = add(CreatureKind::Ogre, false, 26.5f, 26.5f);
  std::size_t rival = add(CreatureKind::Kobold, false, 27.5f, 27.5f, 3);
  std::size_t hero = add(CreatureKind::Knight, true, 26.5f, 27.5f, 1);
  for (std::size_t i : {own, rival, hero}) at(i).hp = 10.0f;
  game.mana = 60.0f;
  run(act::Heal{26.5f, 26.5f});
  // The Ogre gains 115 and the Kobold 37.5, so the amount depends on the creature. The hero stands
  // nearer than the Kobold, 1.0 against 1.41 tiles, yet gains nothing.
  EXPECT_FLOAT_EQ(at(own).hp, 125.0f);
  EXPECT_FLOAT_EQ(at(rival).hp, 47.5f);
  EXPECT_FLOAT_EQ(at(hero).hp, 10.0f);
}

TEST_F(HandSpellsTest, SummonCostGrowsAndNeedsOwnGround) {
  // The new game has four Workers: a summon costs 80, the sixth one 120.
  const std::size_t start = game.ents.size();
  game.mana = 1000.0f;
  run(act::Summon{30.5f, 29.5f});  // a Treasury tile by the core
  EXPECT_FLOAT_EQ(game.mana, 920.0f);
  run(act::Summon{30.5f, 29.5f});
  EXPECT_FLOAT_EQ(game.mana, 820.0f);
  run(act::Summon{30.5f, 29.5f});
  EXPECT_FLOAT_EQ(game.mana, 700.0f);
  EXPECT_EQ(game.ents.size(), start + 3);
  EXPECT_FLOAT_EQ(game.ents.back().x, 30.5f);

  // Unclaimed floor, a raised drawbridge of ours: the hint, no mana spent.
  Tile& bridge = game.map.t[tile_index(26, 26)];
  bridge = Tile{.k = TileKind::Drawbridge, .o = Side::Player, .rs = RS_RAISED_OR_LOCKED};
  for (auto [x, y] : {std::pair{25.5f, 25.5f}, {26.5f, 26.5f}}) {
    game.hint_times.fill(-1000.0f);
    run(act::Summon{x, y});
    EXPECT_EQ(last_key(), "hint.summon_where");
    EXPECT_FLOAT_EQ(game.mana, 700.0f);
  }
  bridge.rs = 0;  // lowered
  run(act::Summon{26.5f, 26.5f});
  // The price rises by 20 with each summon: this fourth one costs 140, the next 160, which 100
  // mana cannot pay.
  EXPECT_FLOAT_EQ(game.mana, 560.0f);
  game.mana = 100.0f;
  run(act::Summon{30.5f, 29.5f});
  EXPECT_EQ(last_key(), "msg.no_mana_cost");
  EXPECT_EQ(game.messages.back().args, std::vector<std::string>{"160"});
}

}  // namespace
}  // namespace vt
