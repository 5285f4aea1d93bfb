/*
 * Checks how thieves rob a treasury and leave by the gate, and how rangers' snares are laid,
 * sprung and removed. The shared setup empties the treasury and remembers one tile, so each test
 * decides where gold lies. Gold is kept twice, on the tile and in the side's total, and a theft
 * has to lower both. The step functions are called directly on a unit's index, and their timers
 * move only when a test runs them down or sets them.
 */
#include "economy/rogues.h"

#include <gtest/gtest.h>

#include "../game/hero_fixture.h"
#include "economy/names.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {
namespace {

// The hero world (gate at (50, 29)) with all treasury gold taken off the tiles but
// for one tile beside the core.
struct EconomyRogues : ::testing::Test {
  Game game = testing::gate_world(13);
  // Zero stands for not found yet, so the constructor keeps the first treasury tile it meets.
  std::size_t vault = 0;

  EconomyRogues() {
    game.ents.clear();
    for (std::size_t i = 0; i < game.map.t.size(); ++i) {
      Tile& t = game.map.t[i];
      if (t.k != TileKind::Treasury) continue;
      if (vault == 0) vault = i;
      // The vault is emptied too, and the side's total is left alone; tests that steal set both.
      t.g = 0;
    }
  }
  std::size_t add(CreatureKind kind, bool hero, float x, float y, std::uint8_t side = 0) {
    return testing::place_unit(game, kind, hero, x, y, side);
  }
  // Puts the thief on the centre of the vault tile, so his first step can grab without walking.
  // The caller sets game.gold to match.
  std::size_t thief_in_vault(std::int32_t gold) {
    game.map.t[vault].g = gold;
    const auto [x, y] = tile_xy(vault);
    return add(CreatureKind::Thief, true, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1);
  }
  // One tick of the thief with his grab timer running as the unit update runs it.
  void thief_tick(std::size_t i) {
    game.ents[i].cd -= TICK;
    game.ents[i].repath -= TICK;
    thief_step(game, i, TICK);
  }
  // Returns an empty key for an empty log, so a missing message fails the comparison instead of
  // reading past the end.
  std::string last_key() const { return game.messages.empty() ? "" : game.messages.back().key; }
};

TEST_F(EconomyRogues, AThiefEmptiesASmallHoard) {
  const std::size_t thief = thief_in_vault(10);
  game.gold = 800.0f;
  ASSERT_TRUE(thief_step(game, thief, TICK));
  // A grab is capped by what lies on the tile: 10 here, though he could take 25.
  EXPECT_EQ(game.ents[thief].carry, 10);
  EXPECT_EQ(game.map.t[vault].g, 0);
  EXPECT_FLOAT_EQ(game.gold, 790.0f);
  EXPECT_EQ(last_key(), "msg.thief_in_treasury");
}

TEST_F(EconomyRogues, AThiefTakesTwentyFiveEveryHalfSecondUntilTheSackIsFull) {
  const std::size_t thief = thief_in_vault(400);
  game.gold = 400.0f;
  thief_tick(thief);
  EXPECT_EQ(game.ents[thief].carry, 25);
  for (int i = 0; i < 26; ++i) thief_tick(thief);  // half a second, give or take the float timer
  EXPECT_EQ(game.ents[thief].carry, 50);
  // Eight more grabs fill the sack from 50 to 250 and need about four seconds; 250 ticks leave
  // some to spare. The surplus time also shows that he stops when full, with 150 of 400 left.
  for (int i = 0; i < 250; ++i) thief_tick(thief);
  EXPECT_EQ(game.ents[thief].carry, THIEF_SACK);
  EXPECT_EQ(game.map.t[vault].g, 150);
  EXPECT_FLOAT_EQ(game.gold, 150.0f);
}

TEST_F(EconomyRogues, AFullSackEscapesAtTheGateOrFightsOnWithoutOne) {
  const std::size_t thief = add(CreatureKind::Thief, true, 51.5f, 31.9f, 1);
  game.ents[thief].carry = THIEF_SACK;
  game.gate_on = false;
  // False tells the caller that the thief has nothing to do here and should fight. He keeps his
  // gold and stays in play.
  EXPECT_FALSE(thief_step(game, thief, TICK));
  EXPECT_TRUE(game.ents[thief].alive);

  game.gate_on = true;
  EXPECT_TRUE(thief_step(game, thief, TICK));
  // Escaping uses the same alive flag as dying; the message with the carried amount tells the two
  // apart.
  EXPECT_FALSE(game.ents[thief].alive);
  ASSERT_FALSE(game.messages.empty());
  EXPECT_EQ(game.messages.back().key, "msg.thief_escaped");
  EXPECT_EQ(game.messages.back().args, std::vector<std::string>{"250"});
}

TEST_F(EconomyRogues, AThiefDigsTowardTreasuryGoldAndFightsWhenThereIsNone) {
  const std::size_t thief = add(CreatureKind::Thief, true, 45.5f, 30.5f, 1);
  EXPECT_FALSE(thief_step(game, thief, TICK));
  EXPECT_TRUE(game.ents[thief].path.empty());

  game.map.t[vault].g = 100;
  // The first call found no gold and may have set the wait before the next search; clearing it
  // lets this step look for a path at once.
  game.ents[thief].repath = 0.0f;
  EXPECT_TRUE(thief_step(game, thief, TICK));
  ASSERT_FALSE(game.ents[thief].path.empty());
  EXPECT_EQ(game.ents[thief].path.back(), vault);
}

TEST(EconomyRoguesSteal, StealingTakesWholeGoldTheSideHas) {
  Game game = testing::gate_world(2);
  const std::size_t tile = tile_index(29, 30);
  game.map.t[tile].g = 40;
  game.gold = 12.7f;
  // The smallest of three limits counts: 25 asked, 40 on the tile and 12 whole gold in the total
  // of 12.7. The tile falls by the same 12, to 28.
  EXPECT_EQ(steal_gold(game, 0, tile, 25), 12);
  EXPECT_EQ(game.map.t[tile].g, 28);
  EXPECT_EQ(steal_gold(game, 3, tile, 25), 0);  // no such side
}

struct EconomySnares : EconomyRogues {
  // Set after the base class has built the world, because tile_index depends on the current map
  // size. It is the tile under a unit at (28.5, 27.5).
  const std::size_t spot = tile_index(28, 27);
};

TEST_F(EconomySnares, RangersLaySnaresOnMasterGroundOnly) {
  const std::size_t ranger = add(CreatureKind::Ranger, true, 28.5f, 27.5f, 1);
  ranger_step(game, ranger);
  EXPECT_EQ(game.snares, std::vector<std::uint64_t>{spot});
  // Laying a snare costs 18 seconds of waiting, while an unsuitable tile costs only 2 before the
  // next try.
  EXPECT_FLOAT_EQ(game.ents[ranger].skill_cd, 18.0f);

  game.ents[ranger].skill_cd = 0.0f;  // the same tile again does not suit
  ranger_step(game, ranger);
  EXPECT_EQ(game.snares.size(), 1u);
  EXPECT_FLOAT_EQ(game.ents[ranger].skill_cd, 2.0f);

  game.ents[ranger].skill_cd = 0.0f;
  game.ents[ranger].x = 45.5f;  // the unowned earth corridor
  game.map.t[tile_index(45, 27)] = Tile{.k = TileKind::Floor};
  ranger_step(game, ranger);
  EXPECT_EQ(game.snares.size(), 1u);

  // The full list holds another tile throughout, so the ranger's own spot would suit and only the
  // limit stops him. His timer then stays at 0.
  game.snares.assign(MAX_SNARES, tile_index(26, 26));
  game.ents[ranger].x = 28.5f;
  game.ents[ranger].skill_cd = 0.0f;
  game.map.t[spot].o = Side::Player;
  ranger_step(game, ranger);
  EXPECT_EQ(game.snares.size(), MAX_SNARES);
  EXPECT_FLOAT_EQ(game.ents[ranger].skill_cd, 0.0f);
}

TEST_F(EconomySnares, ASnareWaitsForAWalkingMastersCreature) {
  game.snares = {spot};
  const std::size_t bat = add(CreatureKind::Bat, false, 28.5f, 27.5f);
  add(CreatureKind::Knight, true, 28.5f, 27.5f, 1);
  // Neither unit springs it: the bat is the master's but flies, and the knight walks but is a
  // hero.
  snares_tick(game);
  EXPECT_EQ(game.snares.size(), 1u);
  EXPECT_EQ(game.ents[bat].stun, 0.0f);

  const std::size_t kobold = add(CreatureKind::Kobold, false, 28.5f, 27.5f);
  // A fixed start makes the loss plain: 25 off 60 leaves 35. The snare is used up by this one
  // catch.
  game.ents[kobold].hp = 60.0f;
  snares_tick(game);
  EXPECT_TRUE(game.snares.empty());
  EXPECT_FLOAT_EQ(game.ents[kobold].hp, 35.0f);
  EXPECT_FLOAT_EQ(game.ents[kobold].stun, 3.0f);
  EXPECT_EQ(game.ents[kobold].bane, BANE_SNARE);
  ASSERT_FALSE(game.messages.empty());
  EXPECT_EQ(game.messages.back().key, "msg.snare_caught");
}

TEST_F(EconomySnares, AFloodedSnareGoes) {
  game.snares = {spot, tile_index(26, 26)};
  game.map.t[spot].k = TileKind::Water;
  snares_tick(game);
  // Only the snare under water goes; the one on the other tile stays in the list.
  EXPECT_EQ(game.snares, std::vector<std::uint64_t>{tile_index(26, 26)});
}

}  // namespace
}  // namespace vt
