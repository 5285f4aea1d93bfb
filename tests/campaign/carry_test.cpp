// Carries: which creatures come along and in what order, the gold share, talents and
// rune plans, for the single-player rule and for every side of a co-op match.
#include "campaign/carry.h"

#include <gtest/gtest.h>

#include "../game/game_fixture.h"

namespace vt {
namespace {

using testing::PocketWorld;

struct CarryOver : ::testing::Test, PocketWorld {
  CarryOver() : PocketWorld(7) {
    game.ents.clear();  // the four start Workers would never come along anyway
  }
  std::vector<std::uint32_t> carried_levels(const Carry& carry) {
    std::vector<std::uint32_t> levels;
    for (const CarriedCreature& c : carry.creatures) levels.push_back(c.level);
    return levels;
  }
};

TEST_F(CarryOver, FiveStrongestComeAlongStrongestFirst) {
  for (std::uint32_t level : {3u, 7u, 1u, 5u, 2u, 6u, 4u}) add(CreatureKind::Ogre, false, 30.5f, 30.5f, 0, level);
  // None of these may come along, however strong.
  add(CreatureKind::Worker, false, 30.5f, 30.5f, 0, 10);
  add(CreatureKind::Trader, false, 30.5f, 30.5f, 0, 10);
  add(CreatureKind::Knight, true, 30.5f, 30.5f, 1, 10);
  add(CreatureKind::Ogre, false, 30.5f, 30.5f, 2, 10);  // another side's
  at(add(CreatureKind::Ogre, false, 30.5f, 30.5f, 0, 10)).chained = true;
  at(add(CreatureKind::Ogre, false, 30.5f, 30.5f, 0, 10)).alive = false;

  const Carry carry = carry_over(game);
  EXPECT_EQ(carried_levels(carry), (std::vector<std::uint32_t>{7, 6, 5, 4, 3}));
  for (const CarriedCreature& c : carry.creatures) EXPECT_EQ(c.kind, CreatureKind::Ogre);
}

TEST_F(CarryOver, EqualStrengthKeepsListOrder) {
  for (int i = 0; i < 7; ++i) at(add(CreatureKind::Kobold, false, 30.5f, 30.5f)).xp = static_cast<float>(i);
  const Carry carry = carry_over(game);
  ASSERT_EQ(carry.creatures.size(), CARRIED_CREATURES);
  for (std::size_t i = 0; i < carry.creatures.size(); ++i) EXPECT_EQ(carry.creatures[i].xp, static_cast<float>(i));
}

TEST_F(CarryOver, GoldTalentsAndRunesComeEvenWithoutCreatures) {
  game.gold = 999.0f;
  game.talents.xp = 42.0f;
  game.talents.lv = {1, 0, 2, 3};
  game.rune_free = 2;
  game.rune_final = 1;
  game.rune_next = 3;
  const Carry carry = carry_over(game);
  EXPECT_TRUE(carry.creatures.empty());
  EXPECT_EQ(carry.gold, 199.0f);  // a fifth of 999 is 199.8
  EXPECT_EQ(carry.talents.xp, 42.0f);
  EXPECT_EQ(carry.talents.lv, (std::array<std::uint8_t, 4>{1, 0, 2, 3}));
  EXPECT_EQ(carry.rune_free, 2u);
  EXPECT_EQ(carry.rune_final, 4u);  // packed plans come back as final plans
}

TEST_F(CarryOver, DebtIsCarriedAsAFifthRoundedDown) {
  game.gold = -501.0f;
  EXPECT_EQ(carry_over(game).gold, -101.0f);  // a fifth of -501 is -100.2
}

TEST_F(CarryOver, CoopCarriesEverySideWithAnEconomy) {
  game.gold = 1000.0f;
  MasterState parked;
  parked.side = 2;
  parked.gold = -300.0f;
  parked.talents.xp = 9.0f;
  game.masters.push_back(parked);
  game.rune_free = 4;

  add(CreatureKind::Mage, false, 30.5f, 30.5f, 0, 2);
  add(CreatureKind::Trader, false, 30.5f, 30.5f, 2, 1);  // Traders may come in co-op
  add(CreatureKind::Ogre, false, 30.5f, 30.5f, 2, 4);
  at(add(CreatureKind::Ogre, false, 30.5f, 30.5f, 2, 9)).captive = 3;
  add(CreatureKind::Worker, false, 30.5f, 30.5f, 2, 9);

  const SideCarries carries = coop_carries(game);
  ASSERT_EQ(carries.size(), 2u);
  EXPECT_EQ(carries[0].first, 0);
  EXPECT_EQ(carries[0].second.gold, 200.0f);
  EXPECT_EQ(carries[0].second.rune_free, 0u);  // rune plans stay behind in co-op
  ASSERT_EQ(carries[0].second.creatures.size(), 1u);

  EXPECT_EQ(carries[1].first, 2);
  const Carry& second = carries[1].second;
  EXPECT_EQ(second.gold, 0.0f);  // negative gold carries nothing
  EXPECT_EQ(second.talents.xp, 9.0f);
  ASSERT_EQ(second.creatures.size(), 2u);
  EXPECT_EQ(second.creatures[0].kind, CreatureKind::Ogre);
  EXPECT_EQ(second.creatures[1].kind, CreatureKind::Trader);
}

}  // namespace
}  // namespace vt
