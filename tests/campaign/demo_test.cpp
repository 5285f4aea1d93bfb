/*
 * Checks the demo battle from its making to its upkeep: demo_world builds a game and a camera view
 * from a seed, and step_game then plays it with no orders. The random state in the demo record
 * ties the tests together, since equal seeds must give equal saves and a spawn must use a fixed
 * number of draws even when it places nobody. Several tests reach into that record, moving its
 * timers or emptying the unit list, so that one rule can be watched without the rest of the battle
 * interfering.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/demo.h"
#include "game/commands.h"
#include "game/rng.h"
#include "game/step.h"
#include "savegame/game_json.h"

namespace vt {
namespace {

// Turns seconds into ticks at 50 a second; adding 0.5 before the cut rounds to the nearest tick,
// so 24.9 s gives 1245 ticks and 0.02 s gives one. Stepping one tick per call also lets a test
// stop between any two ticks.
void run_seconds(Game& game, float seconds) {
  const auto ticks = static_cast<std::uint32_t>(seconds * 50.0f + 0.5f);
  for (std::uint32_t i = 0; i < ticks; ++i) step_game(game, {}, 1);
}

// Counts one camp of the battle; the dead still in the list and the captives are left out, so
// neither fills a place under the limits tested below.
std::size_t living(const Game& game, bool hero) {
  return static_cast<std::size_t>(
      std::ranges::count_if(game.ents, [&](const Ent& u) { return u.alive && u.captive == 0 && u.hero == hero; }));
}

const Tile& at(const Game& game, std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }

bool trap_at(const Game& game, std::int32_t x, std::int32_t y) {
  return std::ranges::any_of(game.traps, [&](const Trap& t) { return t.tile == tile_index(x, y); });
}

TEST(DemoWorld, SameSeedGivesTheSameWorldAndTheSameBattle) {
  DemoWorld a = demo_world(1234567);
  DemoWorld b = demo_world(1234567);
  EXPECT_EQ(game_to_json(a.game), game_to_json(b.game));
  EXPECT_NE(game_to_json(a.game), game_to_json(demo_world(7654321).game));
  // Sixty seconds are 3000 ticks for each world, enough for a difference in any random draw or
  // order of updates to show in the saved text.
  run_seconds(a.game, 60.0f);
  run_seconds(b.game, 60.0f);
  EXPECT_EQ(game_to_json(a.game), game_to_json(b.game));
  EXPECT_EQ(a.game.demo->seed, b.game.demo->seed);
}

TEST(DemoWorld, FollowsTheRecipe) {
  const DemoWorld w = demo_world(99);
  const Game& g = w.game;
  EXPECT_EQ(g.map.w, 72u);
  EXPECT_EQ(g.map.h, 64u);
  EXPECT_FLOAT_EQ(w.view.target_x, 46.5f);
  EXPECT_FLOAT_EQ(w.view.zoom, 21.0f);

  EXPECT_EQ(at(g, 8, 17).k, TileKind::Lair);
  EXPECT_EQ(at(g, 23, 26).k, TileKind::Forge);
  EXPECT_EQ(at(g, 24, 14).k, TileKind::Library);
  EXPECT_EQ(at(g, 23, 20).k, TileKind::Treasury);
  EXPECT_EQ(at(g, 23, 20).g, 300);
  EXPECT_EQ(at(g, 24, 23).k, TileKind::ManaSpring);
  EXPECT_EQ(at(g, 35, 23).k, TileKind::Floor) << "the ford";
  EXPECT_TRUE(at(g, 27, 10).rf || kind_in(SOLID_KINDS, at(g, 27, 10).k)) << "the player's wall";

  EXPECT_EQ(g.map.gate.x, 61);
  EXPECT_EQ(g.map.gate.y, 22);
  // The gate position is the corner with the lowest x and y of a 3 by 3 block, so (61, 22) covers
  // x 61 to 63 and y 22 to 24.
  for (std::int32_t y = 22; y <= 24; ++y)
    for (std::int32_t x = 61; x <= 63; ++x) EXPECT_EQ(at(g, x, y).k, TileKind::Gate);
  EXPECT_FALSE(g.gate_on);
  EXPECT_TRUE(open_to_sky(g.map, tile_index(60, 10)));
  EXPECT_FALSE(open_to_sky(g.map, tile_index(50, 10)));

  // Towers and traps are looked up by index from here on, so the order in which demo_world places
  // them is part of what is tested.
  ASSERT_EQ(g.towers.size(), 7u);
  EXPECT_EQ(at(g, 30, 18).k, TileKind::Tower);
  EXPECT_EQ(at(g, 30, 18).o, Side::Player);
  EXPECT_EQ(at(g, 43, 15).o, Side::Hero);
  EXPECT_TRUE(g.towers[6].hero);
  EXPECT_EQ(g.towers[3].kind, TowerKind::Rune);
  ASSERT_EQ(g.traps.size(), 10u);
  EXPECT_EQ(at(g, 27, 23).k, TileKind::Door);
  EXPECT_EQ(g.traps[1].kind, TrapKind::IronDoor);
  EXPECT_FLOAT_EQ(g.traps[1].hp, 1100.0f);
  EXPECT_FLOAT_EQ(g.traps[3].hp, 150.0f);

  ASSERT_TRUE(g.demo);
  EXPECT_EQ(g.demo->tower_slots.size(), 7u);
  EXPECT_EQ(g.demo->trap_slots.size(), 10u);
  EXPECT_FLOAT_EQ(g.demo->spell_t, 6.0f);
  // Twelve opening spawns of four draws each.
  std::uint32_t state = (99u * 0x2C9277B5u) | 1u;
  // Replays the 48 draws on a copy of the starting state. The low bit is set because xorshift
  // turns zero into zero and would stay there. Any further draw from this state while the world is
  // built makes the check fail.
  for (int i = 0; i < 48; ++i) xorshift32(state);
  EXPECT_EQ(g.demo->seed, state);
  // Twelve spawns make at most six a side, and the total of at least eight leaves room for four
  // that placed nobody.
  EXPECT_LE(living(g, false), 6u);
  EXPECT_LE(living(g, true), 6u);
  EXPECT_GE(living(g, false) + living(g, true), 8u);
}

TEST(DemoWorld, BattleKeepsGoingWithAtMostNineASide) {
  for (std::uint32_t seed : {1u, 2024u}) {
    DemoWorld w = demo_world(seed);
    for (int second = 0; second < 600; ++second) {
      // The limit is looked at once a second, after 50 ticks, through ten minutes of battle for
      // both seeds.
      run_seconds(w.game, 1.0f);
      ASSERT_LE(living(w.game, false), 9u) << "seed " << seed << " at " << second << " s";
      ASSERT_LE(living(w.game, true), 9u) << "seed " << seed << " at " << second << " s";
    }
    EXPECT_GT(living(w.game, false), 0u);
    EXPECT_GT(living(w.game, true), 0u);
    EXPECT_EQ(w.game.state, STATE_PLAYING);
    EXPECT_TRUE(w.game.messages.empty());
    EXPECT_FLOAT_EQ(w.game.core_hp, 2000.0f);
  }
}

TEST(DemoWorld, RefusesPlayerCommands) {
  DemoWorld w = demo_world(5);
  queue_command(w.game, act::Dig{Rect{20, 20, 21, 21}});
  // Names a unit that exists, so the empty queue comes from the demo refusing orders and not from
  // an unknown target. It needs at least one opening spawn to have placed a unit.
  queue_command(w.game, act::Slap{w.game.ents.front().id});
  EXPECT_TRUE(w.game.pending.empty());
}

TEST(DemoWorld, DoorIsRebuiltAfterTwentyFiveSecondsButNotWhileOccupied) {
  DemoWorld w = demo_world(77);
  Game& g = w.game;
  const std::uint64_t door = tile_index(27, 17);
  std::erase_if(g.traps, [&](const Trap& t) { return t.tile == door; });
  g.ents.clear();
  // Nobody spawns or walks into the doorway while we watch.
  g.demo->spawn_t = 1000.0f;

  // 1245 ticks bring the wait to 24.9 s, just short of the 25 s due; the ten ticks that follow
  // bring it to 25.1 s and the door is back.
  run_seconds(g, 24.9f);
  EXPECT_FALSE(trap_at(g, 27, 17));
  run_seconds(g, 0.2f);
  ASSERT_TRUE(trap_at(g, 27, 17));
  EXPECT_EQ(at(g, 27, 17).k, TileKind::Door);
  EXPECT_FLOAT_EQ(g.traps.back().hp, 400.0f);

  // A unit in the doorway when the door is due: no door, and the wait starts over.
  std::erase_if(g.traps, [&](const Trap& t) { return t.tile == door; });
  // Slot 0 belongs to the doorway at (27, 17). One tick of 0.02 s takes its wait from 24.99 s past
  // 25 s, while the ogre stands on the middle of that tile.
  g.demo->trap_slots[0].idle = 24.99f;
  spawn_unit(g, CreatureKind::Ogre, false, 27.5f, 17.5f, 1);
  run_seconds(g, 0.02f);
  EXPECT_FALSE(trap_at(g, 27, 17));
  EXPECT_LT(g.demo->trap_slots[0].idle, 0.1f);
}

TEST(DemoWorld, SpawnOnAWallSpawnsNothingButTakesFourDraws) {
  DemoWorld w = demo_world(31);
  Game& g = w.game;
  // With the whole 72 by 64 map turned to rock, the spawn has no open ground wherever its draws
  // put it.
  for (std::int32_t y = 0; y < 64; ++y)
    for (std::int32_t x = 0; x < 72; ++x) g.map.t[tile_index(x, y)].k = TileKind::Rock;
  const std::size_t units = g.ents.size();
  // The state is copied before the spawn and moved on by four draws, which must match even though
  // no unit came; otherwise one blocked spawn would shift the draws of later ones.
  std::uint32_t state = g.demo->seed;
  for (int i = 0; i < 4; ++i) xorshift32(state);
  demo_spawn(g, true);
  EXPECT_EQ(g.ents.size(), units);
  EXPECT_EQ(g.demo->seed, state);

  Game plain;
  demo_spawn(plain, true);
  EXPECT_TRUE(plain.ents.empty()) << "no demo record, no spawn";
}

TEST(DemoWorld, PlacingATowerTwiceKeepsTheFirst) {
  DemoWorld w = demo_world(8);
  Game& g = w.game;
  const std::size_t towers = g.towers.size();
  // A tower already stands at (30, 18), so the call hands back that one, and its kind stays Arrow
  // although a Cannon was asked for.
  const std::uint32_t id = demo_place_tower(g, 30, 18, TowerKind::Cannon, 1).id;
  EXPECT_EQ(g.towers.size(), towers);
  EXPECT_EQ(id, g.towers[0].id);
  EXPECT_EQ(g.towers[0].kind, TowerKind::Arrow);
  const Tower& fresh = demo_place_tower(g, 20, 24, TowerKind::Magic, 1);
  EXPECT_TRUE(fresh.hero);
  EXPECT_GE(fresh.level, 1u);
  EXPECT_LE(fresh.level, 2u);
  // The level is not fixed by the call, so the expected hit points follow the one it got: 300 at
  // level 1, 420 at level 2.
  EXPECT_FLOAT_EQ(fresh.hp, 300.0f * (fresh.level == 1 ? 1.0f : 1.4f));
  EXPECT_EQ(at(g, 20, 24).o, Side::Hero);
}

}  // namespace
}  // namespace vt
