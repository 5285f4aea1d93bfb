/*
 * Checks how a beaten unit ends up: slain, captured, tamed, burned or simply dead, along with the
 * gold, messages and reservations that follow. The outcome depends on the unit's side and on room
 * in the prison, which the tests set through the room counts before calling kill_unit. The later
 * tests need no fixture and check the mission goals, free beds and side strength by changing the
 * game's fields directly between calls.
 */
#include "game/death.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

struct DeathTest : ::testing::Test {
  Game game = new_game(testing::pocket_map(), 5);
  std::size_t add(CreatureKind kind, bool hero, std::uint8_t side = 0) {
    // Gold, counts and the like belong to the side swapped in, so side 0 is made current first.
    // The unit's own side is then overwritten, which lets one helper add heroes, wild beasts and
    // creatures.
    swap_in_side(game, 0);
    spawn_unit(game, kind, hero, 26.5f, 26.5f, 1);
    game.ents.back().side = side;
    return game.ents.size() - 1;
  }
  // Changes the totals without painting rooms on the map, so a recount would undo it.
  void set_rooms(std::uint64_t prison, std::uint64_t torture) {
    game.counts[ROOM_PRISON] = prison;
    game.counts[ROOM_TORTURE] = torture;
  }
  // Needs at least one message, since back() on an empty list is undefined.
  const std::string& last_key() { return game.messages.back().key; }
};

TEST_F(DeathTest, HeroDiesOrIsCapturedByPrisonRoom) {
  // Two torture tiles make one cell, and the whole-number division turns a single tile into none,
  // so the Knight cannot be captured.
  set_rooms(0, 1);  // torture / 2 = 0 cells
  std::size_t knight = add(CreatureKind::Knight, true, 1);
  // Sixteen treasury tiles hold 16 x 500 + 2000 = 10000, so the gold starts at 9950. The bounty is
  // cut to the 50 that still fit, and the message reports that amount.
  game.gold = game.counts[ROOM_TREASURY] * 500.0f + 2000.0f - 50.0f;  // 50 gold of room left
  kill_unit(game, knight);
  EXPECT_FALSE(game.ents[knight].alive);
  EXPECT_EQ(last_key(), "msg.hero_slain");
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"@unit.knight", "50"}));

  set_rooms(1, 0);
  std::size_t archer = add(CreatureKind::Archer, true, 1);
  // A reservation in the hero's name, to show that capture releases it just as death would.
  game.map.t[100].r = game.ents[archer].id + 1;
  kill_unit(game, archer);
  EXPECT_TRUE(game.ents[archer].alive);
  EXPECT_EQ(game.ents[archer].captive, 1);
  EXPECT_FLOAT_EQ(game.ents[archer].hp, 1.0f);
  EXPECT_EQ(game.map.t[100].r, 0u);
  EXPECT_EQ(last_key(), "msg.hero_captured");

  // The Archer fills the cell although he still lies where he fell, with captive at 1.
  std::size_t priest = add(CreatureKind::Priest, true, 1);  // the one cell is taken
  kill_unit(game, priest);
  EXPECT_FALSE(game.ents[priest].alive);
}

TEST_F(DeathTest, BossPaysRoomAndRune) {
  std::size_t boss = add(CreatureKind::Paladin, true, 1);
  game.ents[boss].boss = 2;
  // Far above what the treasury holds, so the boss pays 0 gold; the free rune is granted all the
  // same.
  game.gold = 1e6f;  // full treasury
  kill_unit(game, boss);
  EXPECT_EQ(game.rune_free, 1u);
  // Searched for by key, because the boss message need not be the last one.
  auto boss_message = std::find_if(game.messages.begin(), game.messages.end(),
                                   [](const Message& m) { return m.key == "msg.boss_slain"; });
  ASSERT_NE(boss_message, game.messages.end());
  EXPECT_EQ(boss_message->args, (std::vector<std::string>{"@boss.seraphine", "0"}));
}

TEST_F(DeathTest, WildBeastIsTamedWhenThereIsRoom) {
  set_rooms(2, 0);
  std::size_t bear = add(CreatureKind::CaveBear, false, SIDE_WILD);
  kill_unit(game, bear);
  const Ent& b = game.ents[bear];
  EXPECT_TRUE(b.alive);
  // Taming uses the same room as capture but makes the bear a creature of side 0, still without a
  // bed, at 40% of its health.
  EXPECT_EQ(b.side, 0);
  EXPECT_FALSE(b.settled);
  EXPECT_FLOAT_EQ(b.hp, 0.4f * b.max_hp);
  EXPECT_EQ(last_key(), "msg.beast_tamed");
}

TEST_F(DeathTest, OwnCreatureDeathCountsAndReports) {
  std::size_t imp = add(CreatureKind::Spider, false, 0);
  std::size_t carried = add(CreatureKind::Knight, true, 1);
  // The prisoner is being carried. When its carrier dies it must fall back to 1 with no carrier,
  // or it would stay tied to a dead creature.
  game.ents[carried].captive = 2;
  game.ents[carried].carrier = game.ents[imp].id;
  kill_unit(game, imp);
  EXPECT_EQ(game.ents[carried].captive, 1);
  EXPECT_EQ(game.ents[carried].carrier, 0u);
  EXPECT_FLOAT_EQ(game.stats.c[2], 1.0f);
  EXPECT_EQ(last_key(), "msg.creature_died");
}

TEST_F(DeathTest, BurnAndPush) {
  // Units start at 26.5, 26.5, so one tile east is water and one tile south is lava.
  game.map.t[tile_index(27, 26)].k = TileKind::Water;
  game.map.t[tile_index(26, 27)].k = TileKind::Lava;
  std::size_t knight = add(CreatureKind::Knight, false, 0);
  push_unit(game, knight, 1.0f, 0.0f);  // a walker stays out of water
  EXPECT_FLOAT_EQ(game.ents[knight].x, 26.5f);
  std::size_t bat = add(CreatureKind::Bat, false, 0);
  push_unit(game, bat, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(game.ents[bat].x, 27.5f);

  // Puts the Knight in the hand as well, to check that a dead unit does not stay there.
  game.hand = {game.ents[knight].id};
  push_unit(game, knight, 0.0f, 1.0f);  // into the lava
  EXPECT_FALSE(game.ents[knight].alive);
  EXPECT_TRUE(game.hand.empty());
  EXPECT_EQ(last_key(), "msg.creature_burned");
  std::size_t count = game.messages.size();
  // Burning twice must not report or count the same death again.
  burn_unit(game, knight);  // already dead: nothing
  EXPECT_EQ(game.messages.size(), count);
}

TEST(GameRules, GoalsTable) {
  Game game = new_game(testing::pocket_map(), 5);
  EXPECT_TRUE(goal_met(game, GoalKind::Shards, 0));  // no mission
  game.mission = MissionState{};
  // The target comes from the mission, not from the goal's number: two shards are needed although
  // 0 is passed.
  game.mission->shards = 2;
  EXPECT_FALSE(goal_met(game, GoalKind::Shards, 0));
  game.shards_taken = 2;
  EXPECT_TRUE(goal_met(game, GoalKind::Shards, 0));
  EXPECT_FALSE(goal_met(game, GoalKind::Heart, 0));
  game.gate_hp = 0.0f;
  EXPECT_TRUE(goal_met(game, GoalKind::Heart, 0));
  game.loot = 99.0f;
  EXPECT_FALSE(goal_met(game, GoalKind::Loot, 100));
  // One standing hero tower is enough to keep this goal open, as one rival is for the next.
  game.towers.push_back(Tower{.hero = true});
  EXPECT_FALSE(goal_met(game, GoalKind::Towers, 0));
  game.rivals.push_back(Rival{});
  EXPECT_FALSE(goal_met(game, GoalKind::Rivals, 0));
  game.springs = 3;
  EXPECT_TRUE(goal_met(game, GoalKind::Springs, 3));
  game.freed = 1;
  EXPECT_FALSE(goal_met(game, GoalKind::Freed, 2));

  // Survive(3) during wave 3 holds once no attacking hero is left.
  game.wave = 3;
  spawn_unit(game, CreatureKind::Knight, true, 26.5f, 26.5f, 1);
  EXPECT_FALSE(goal_met(game, GoalKind::Survive, 3));
  EXPECT_FALSE(goal_met(game, GoalKind::KillAll, 0));
  // A guard does not take part in the wave, so Survive holds, but he is still a free hero and
  // blocks KillAll until he is captive.
  game.ents.back().guard = true;
  EXPECT_TRUE(goal_met(game, GoalKind::Survive, 3));
  EXPECT_FALSE(goal_met(game, GoalKind::KillAll, 0));
  game.ents.back().captive = 1;
  EXPECT_TRUE(goal_met(game, GoalKind::KillAll, 0));
}

TEST(GameRules, CountsBedsAndStrength) {
  Game game = new_game(testing::pocket_map(), 5);
  EXPECT_EQ(game.counts[ROOM_TREASURY], 16u);
  game.counts[ROOM_LAIR] = 3;
  EXPECT_EQ(free_beds(game), 3u);
  // Far more creatures than the 3 beds: the result stops at 0 instead of wrapping round below it.
  for (int i = 0; i < 100; ++i) spawn_unit(game, CreatureKind::Kobold, false, 26.5f, 26.5f, 1);
  EXPECT_EQ(free_beds(game), 0u);

  // A fresh game, so the hundred Kobolds do not add to the strength.
  Game g2 = new_game(testing::pocket_map(), 5);
  std::size_t tile = tile_index(26, 26);
  // The tower counts for side 0 through the owner of the tile it stands on.
  g2.map.t[tile].o = Side::Player;
  g2.towers.push_back(Tower{.kind = TowerKind::Arrow, .tile = tile, .level = 0});
  // Level 0 counts as level 3: damage 10 x 2.2 x 0.5 / 0.8 per second, 300 x 1.9 x 0.5 hit points.
  EXPECT_FLOAT_EQ(side_strength(g2, 0), std::sqrt(10.0f * 2.2f * 0.5f / 0.8f * (300.0f * 1.9f * 0.5f)));
  EXPECT_EQ(wave_target(g2), 0);
  g2.core_hp = 0.0f;
  EXPECT_EQ(wave_target(g2), 0);  // no side stands: the current side
}

}  // namespace
}  // namespace vt
