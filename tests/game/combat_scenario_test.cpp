// A whole fight on a small dungeon: creatures beat a Knight, a Worker carries it to
// the prison, the hand moves it to the torture chamber, and the altar takes two
// creatures for a gift.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/combat.h"
#include "game/commands.h"
#include "game/rules.h"
#include "game/step.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace combat_scenario_test {  // named: its using-declarations stay inside it in a batch

using enum TileKind;

Game dungeon() {
  Map map = testing::pocket_map();
  for (Tile& t : map.t)
    if (t.k == Floor) t.o = Side::Player;
  for (std::int32_t y = 25; y <= 26; ++y)
    for (std::int32_t x = 24; x <= 25; ++x) map.t[tile_index(x, y)].k = Prison;
  for (std::int32_t y = 35; y <= 36; ++y)
    for (std::int32_t x = 35; x <= 36; ++x) map.t[tile_index(x, y)].k = Torture;
  map.t[tile_index(24, 36)].k = Altar;
  Game game = new_game(std::move(map), 21);
  recount_rooms(game);
  return game;
}

std::size_t add(Game& game, CreatureKind kind, bool hero, float x, float y, std::uint32_t level = 1) {
  return testing::place_unit(game, kind, hero, x, y, hero ? 1 : 0, level);
}

TEST(CombatScenario, BeatenKnightIsCapturedCarriedAndMoved) {
  Game game = dungeon();
  const std::size_t knight = add(game, CreatureKind::Knight, true, 28.5f, 28.5f);
  const std::uint32_t knight_id = game.ents[knight].id;
  const std::size_t fighters[] = {add(game, CreatureKind::Ogre, false, 26.5f, 28.5f),
                                  add(game, CreatureKind::Kobold, false, 28.5f, 31.0f),
                                  add(game, CreatureKind::Spider, false, 31.0f, 28.5f)};
  const float gold = game.gold;

  // The fight, step by step, each creature's cooldown running down by the tick.
  int ticks = 0;
  for (; ticks < 3000 && game.ents[knight].captive == 0; ++ticks) {
    for (std::size_t f : fighters) {
      game.ents[f].cd -= TICK;
      game.ents[f].repath -= TICK;
      ASSERT_TRUE(attack_step(game, f, knight_id, TICK));
    }
  }
  const Ent& k = game.ents[knight];
  ASSERT_EQ(k.captive, 1) << "after " << ticks << " ticks";
  EXPECT_TRUE(k.alive);
  EXPECT_FLOAT_EQ(k.hp, 1.0f);
  EXPECT_FLOAT_EQ(game.gold, gold + static_cast<float>(unit_kind_info(CreatureKind::Knight).bounty));
  EXPECT_TRUE(std::any_of(game.messages.begin(), game.messages.end(),
                          [](const Message& m) { return m.key == "msg.hero_captured"; }));

  // A Worker carries the prisoner to the nearest free cell, in the prison.
  step_game(game, {}, 30 * 50);
  ASSERT_EQ(game.ents[knight].captive, 3);
  const std::size_t cell = pos_to_tile(game.ents[knight].x, game.ents[knight].y);
  EXPECT_EQ(game.map.t[cell].k, Prison);
  EXPECT_EQ(game.map.t[cell].b, knight_id + 1);

  // The hand takes it out of the cell and locks it into the torture chamber.
  game.ents[knight].hp = 40.0f;
  step_game(game, {Command{act::Pickup{knight_id}, 0, 0}, Command{act::Drop{35.2f, 35.8f}, 1, 0}}, 0);
  const Ent& moved = game.ents[knight];
  EXPECT_EQ(moved.captive, 3);
  EXPECT_FALSE(moved.held);
  EXPECT_FLOAT_EQ(moved.hp, moved.max_hp);
  EXPECT_FLOAT_EQ(moved.x, 35.5f);
  EXPECT_FLOAT_EQ(moved.y, 35.5f);
  EXPECT_EQ(game.map.t[tile_index(35, 35)].b, knight_id + 1);
  EXPECT_EQ(game.map.t[cell].b, 0u);
}

TEST(CombatScenario, AltarGivesAGargoyleForAnOgreAndASpider) {
  Game game = dungeon();
  const std::uint32_t ogre = game.ents[add(game, CreatureKind::Ogre, false, 27.5f, 27.5f, 2)].id;
  const std::uint32_t spider = game.ents[add(game, CreatureKind::Spider, false, 27.5f, 28.5f)].id;
  game.mana = 100.0f;
  step_game(game, {Command{act::Pickup{ogre}, 0, 0}, Command{act::Drop{24.5f, 36.5f}, 1, 0}}, 0);
  EXPECT_FLOAT_EQ(game.mana, 130.0f);
  step_game(game, {Command{act::Pickup{spider}, 2, 0}, Command{act::Drop{24.5f, 36.5f}, 3, 0}}, 0);
  EXPECT_FLOAT_EQ(game.mana, 130.0f);
  const Ent& gift = game.ents.back();
  EXPECT_EQ(gift.kind, CreatureKind::Gargoyle);
  EXPECT_EQ(gift.level, 3u);
  EXPECT_TRUE(gift.alive);
  EXPECT_FLOAT_EQ(gift.x, 24.5f);
  EXPECT_EQ(std::count_if(game.messages.begin(), game.messages.end(),
                          [](const Message& m) { return m.key == "msg.altar_blessing"; }),
            1);
}

}  // namespace
}  // namespace vt
