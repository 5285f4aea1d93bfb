/*
 * Checks bridges over a river from building to collapse: cost, refusals, fire, wear, the
 * drawbridge's movement and lava cooled by frost. The fixture puts a claimed floor west of five
 * columns of water, and tests either send player commands through run or write tiles with lay.
 * Fire, wear and cooling live in game.bridgework as lists keyed by tile index, which bridges_tick
 * advances by 0.02 s a call. Tests that count ticks or random draws call it alone, so the rest of
 * the game stands still; only the mending test runs the whole game.
 */
#include "economy/bridges.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../game/dungeon_fixture.h"
#include "../game/hero_fixture.h"
#include "economy/weather.h"
#include "game/heroes.h"
#include "game/simrun.h"
#include "game/stats.h"
#include "game/step.h"

namespace vt {
namespace bridges_test {  // named: its using-declarations stay inside it in a batch

using testing::PocketWorld;
using enum TileKind;

// The pocket's floor claimed by the player and a river five tiles wide east of it
// (x 38..42), with rock beyond: nothing there for a Worker to claim.
constexpr std::int32_t RIVER_X0 = 38, RIVER_X1 = 42, ROW = 30;

// The claimed floor serves as the bank that a bridge must start from. Assigning a whole Tile to
// the river also clears any owner set just before.
Map river_map() {
  Map map = testing::pocket_map();
  for (Tile& t : map.t)
    if (t.k == Floor) t.o = Side::Player;
  for (std::int32_t y = 20; y < 42; ++y) {
    for (std::int32_t x = RIVER_X0; x <= RIVER_X1; ++x) map.t[tile_index(x, y)] = Tile{.k = Water};
  }
  return map;
}

// The base class builds its own game first; the constructor then replaces it with the river map.
// Clearing creatures and messages means that a test meets only what it adds, and message counts
// start at zero.
struct EconomyBridges : PocketWorld, ::testing::Test {
  EconomyBridges() : PocketWorld(5) {
    game = new_game(river_map(), 5);
    game.ents.clear();
    game.messages.clear();
  }
  Tile& tile(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
  std::size_t count_messages(const std::string& key) const {
    return static_cast<std::size_t>(std::count_if(game.messages.begin(), game.messages.end(),
                                                  [&](const Message& m) { return m.key == key; }));
  }
  // An entry in burning pairs a tile index with the seconds the fire has lasted.
  bool is_burning(std::int32_t x, std::int32_t y) const {
    const auto& b = game.bridgework.burning;
    return std::any_of(b.begin(), b.end(), [&](const auto& e) { return e.first == tile_index(x, y); });
  }
  // Lays bridge tiles directly, bank first.
  void lay(std::int32_t x0, std::int32_t x1, TileKind kind = Bridge, std::uint8_t rs = 0) {
    // Writing the tiles directly costs no gold or wood and sends no message. It also resets a row
    // that an earlier pass of a loop has changed.
    for (std::int32_t x = x0; x <= x1; ++x) tile(x, ROW) = Tile{.k = kind, .o = Side::Player, .rs = rs};
  }
  // Fifty ticks make one second of bridge time; creatures neither walk nor fight in between.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) bridges_tick(game);
  }
};

TEST_F(EconomyBridges, DragAcrossTheRiverBuildsWhatTheGoldPaysForAndGoesOnLater) {
  // At 10 gold a tile, 30 gold pays for columns 38, 39 and 40. The drag stops there and keeps what
  // it has built.
  game.gold = 30.0f;
  run(act::Bridge{{RIVER_X0, ROW, RIVER_X1, ROW}});
  for (std::int32_t x = RIVER_X0; x <= RIVER_X1; ++x) EXPECT_EQ(tile(x, ROW).k, x < 41 ? Bridge : Water) << x;
  EXPECT_EQ(tile(RIVER_X0, ROW).o, Side::Player);
  EXPECT_FLOAT_EQ(game.gold, 0.0f);
  EXPECT_FLOAT_EQ(game.wood, 6.0f);
  EXPECT_EQ(count_messages("msg.no_gold"), 1u);

  game.gold = 100.0f;
  game.messages.clear();
  // The same drag passes over the three finished tiles without charging again, so only two are
  // paid for: 100 - 20 = 80.
  run(act::Bridge{{RIVER_X0, ROW, RIVER_X1, ROW}});
  EXPECT_EQ(tile(41, ROW).k, Bridge);
  EXPECT_EQ(tile(42, ROW).k, Bridge);
  EXPECT_FLOAT_EQ(game.gold, 80.0f);
  EXPECT_TRUE(game.messages.empty());
}

TEST_F(EconomyBridges, CostsDependOnTheBridgeAndWhatItSpans) {
  struct Case {
    bool drawbridge;
    TileKind under;
    float gold, wood;
    TileKind built;
    std::uint8_t rs;
  };
  // The price depends on both the bridge and the ground. A drawbridge is the same tile kind over
  // water and lava, so RS_OVER_LAVA has to record which one returns when it goes.
  const Case cases[] = {
      {false, Water, 10, 2, Bridge, 0},
      {false, Lava, 75, 0, LavaBridge, 0},
      {true, Water, 120, 4, Drawbridge, 0},
      {true, Lava, 150, 0, Drawbridge, RS_OVER_LAVA},
  };
  for (const Case& c : cases) {
    // Resetting the whole tile lets each case build on the same spot beside the bank, with no
    // bridge left from the case before.
    tile(RIVER_X0, ROW) = Tile{.k = c.under};
    game.gold = 1000.0f;
    game.wood = 10.0f;
    build_bridge(game, RIVER_X0, ROW, RIVER_X0, ROW, c.drawbridge);
    EXPECT_EQ(tile(RIVER_X0, ROW).k, c.built);
    EXPECT_EQ(tile(RIVER_X0, ROW).rs, c.rs);
    EXPECT_FLOAT_EQ(game.gold, 1000.0f - c.gold);
    EXPECT_FLOAT_EQ(game.wood, 10.0f - c.wood);
  }
}

TEST_F(EconomyBridges, RefusalsNameWhatIsMissing) {
  // One water tile takes 2 wood, so with 1 not even the first is built.
  game.wood = 1.0f;
  run(act::Bridge{{RIVER_X0, ROW, RIVER_X1, ROW}});
  EXPECT_EQ(last_key(), "msg.no_wood");
  EXPECT_EQ(tile(RIVER_X0, ROW).k, Water);

  game.wood = 10.0f;
  // Column 40 has water on its west side at 39, so the drag touches no ground to start from.
  run(act::Bridge{{RIVER_X0 + 2, ROW, RIVER_X1, ROW}});  // no bank beside the drag
  EXPECT_EQ(last_key(), "hint.bridge_where");
  // A hint is held back for a while after it was shown. Moving the stored times far into the past
  // lets the next one through.
  game.hint_times.fill(-1000.0f);
  run(act::Bridge{{26, 26, 27, 27}});
  EXPECT_EQ(last_key(), "hint.bridge_river");
}

TEST_F(EconomyBridges, DrawbridgeCommandBuildsWhereThereIsNoDrawbridgeAndCyclesOne) {
  run(act::Drawbridge{{RIVER_X0, ROW, RIVER_X0, ROW}});
  ASSERT_EQ(tile(RIVER_X0, ROW).k, Drawbridge);
  EXPECT_EQ(tile(RIVER_X0, ROW).rs, 0);
  EXPECT_FLOAT_EQ(game.gold, 1500.0f - 120.0f);
  // The same command on a standing drawbridge raises it instead of building, so the gold must not
  // change.
  run(act::Drawbridge{{RIVER_X0, ROW, RIVER_X0, ROW}});
  EXPECT_EQ(tile(RIVER_X0, ROW).rs, RS_RAISED_OR_LOCKED);
  EXPECT_EQ(last_key(), "msg.drawbridge_up");
  EXPECT_FLOAT_EQ(game.gold, 1500.0f - 120.0f);
}

TEST_F(EconomyBridges, LightningSetsTheBridgeBurningAndOnlyWalkersBurn) {
  lay(RIVER_X0, RIVER_X1);
  const std::size_t kobold = add(CreatureKind::Kobold, false, 40.5f, ROW + 0.5f);
  const std::size_t bat = add(CreatureKind::Bat, false, 40.5f, ROW + 0.5f);
  run(act::Lightning{40.5f, ROW + 0.5f});
  ASSERT_TRUE(is_burning(40, ROW));
  EXPECT_EQ(count_messages("msg.bridge_fire"), 1u);
  // Health is read after the strike, so that any harm from the lightning itself stays out of the
  // comparison. The fire then takes 0.12 a tick, or 6 a second.
  const float kobold_hp = at(kobold).hp, bat_hp = at(bat).hp;
  ticks(1);
  EXPECT_FLOAT_EQ(at(kobold).hp, kobold_hp - 0.12f);
  EXPECT_FLOAT_EQ(at(bat).hp, bat_hp);
}

TEST_F(EconomyBridges, StoneBridgesNeverBurn) {
  lay(RIVER_X0, RIVER_X0, LavaBridge);
  lay(RIVER_X0 + 1, RIVER_X0 + 1, Drawbridge, RS_OVER_LAVA);
  ignite_bridge(game, RIVER_X0 + 0.5f, ROW + 0.5f);
  ignite_bridge(game, RIVER_X0 + 1.5f, ROW + 0.5f);
  EXPECT_TRUE(game.bridgework.burning.empty());
  // RS_OVER_LAVA decides what the removed drawbridge leaves behind: lava here, not water.
  tear_down_bridge(game, tile_index(RIVER_X0 + 1, ROW));
  EXPECT_EQ(tile(RIVER_X0 + 1, ROW).k, Lava);
}

TEST_F(EconomyBridges, FireSpreadsOnTheGameplayGenerator) {
  for (const bool spreads : {true, false}) {
    lay(RIVER_X0, RIVER_X1);
    // The fire's age goes from 1.99 to 2.01 in one tick, and spreading is tried only when a whole
    // second is passed.
    game.bridgework.burning = {{tile_index(40, ROW), 1.99f}};
    // The next tick crosses two seconds: one draw for each bridge beside the fire (E, then W).
    game.rng = spreads ? testing::rng_drawing(0.0f, 0.35f) : testing::rng_drawing(0.35f, 1.0f);
    const std::uint32_t before = game.rng;
    ticks(1);
    EXPECT_EQ(is_burning(41, ROW), spreads);
    // Both neighbours get a draw whether or not the fire spreads. North and south are water and
    // take none, so two draws are expected in either case.
    EXPECT_EQ(testing::draws_between(before, game.rng), 2);
    ticks(1);  // no new whole second: no draw
    EXPECT_EQ(testing::draws_between(before, game.rng), 2);
  }
}

TEST_F(EconomyBridges, ABurntBridgeFallsAndItsWalkersGoAshoreOrDrown) {
  lay(RIVER_X0, RIVER_X0);      // beside the bank
  tile(40, ROW) = Tile{.k = Bridge, .o = Side::Player};  // alone in the water
  const std::size_t ashore = add(CreatureKind::Knight, false, RIVER_X0 + 0.5f, ROW + 0.5f);
  const std::size_t drowned = add(CreatureKind::Knight, false, 40.5f, ROW + 0.5f);
  // Six seconds of fire cost about 36 health. With 1000 the knights outlast it, so a death can
  // come only from the fall.
  at(ashore).hp = at(drowned).hp = 1000.0f;
  ignite_bridge(game, RIVER_X0 + 0.5f, ROW + 0.5f);
  ignite_bridge(game, 40.5f, ROW + 0.5f);
  // 299 ticks are 5.98 s, just short of the six seconds a bridge burns; two more pass the limit.
  ticks(299);
  EXPECT_EQ(tile(40, ROW).k, Bridge);
  ticks(2);
  EXPECT_EQ(tile(RIVER_X0, ROW).k, Water);
  EXPECT_EQ(tile(40, ROW).k, Water);
  EXPECT_EQ(tile(40, ROW).o, Side::None);
  EXPECT_TRUE(game.bridgework.burning.empty());
  EXPECT_TRUE(at(ashore).alive);
  // Column 37 is the bank, so the walker is put at its centre, 37.5. The other knight has water on
  // all sides and no such tile.
  EXPECT_FLOAT_EQ(at(ashore).x, RIVER_X0 - 0.5f);
  EXPECT_FALSE(at(drowned).alive);
  EXPECT_FLOAT_EQ(game.stats.c[STAT_BURNT], 2.0f);
}

TEST_F(EconomyBridges, RainUnderTheSkyKeepsFireOff) {
  lay(RIVER_X0, RIVER_X1);
  // The sky map holds one entry for each tile. Only the first bridge tile is opened, so the second
  // shows that rain has no effect under rock.
  game.map.sky.assign(game.map.t.size(), 0);
  game.map.sky[tile_index(RIVER_X0, ROW)] = 1;
  game.weather.kind = game.weather.shown = WEATHER_RAIN;
  struct Case {
    float level;
    bool burns;
  };
  for (const Case c : {Case{0.4f, true}, Case{0.41f, false}}) {
    // A fire left from the first pass would make the second look as if it had caught.
    game.bridgework.burning.clear();
    // The rain must be stronger than 0.4 to stop a fire: at exactly 0.4 the bridge still burns.
    game.weather.level = c.level;
    ignite_bridge(game, RIVER_X0 + 0.5f, ROW + 0.5f);
    ignite_bridge(game, RIVER_X0 + 1.5f, ROW + 0.5f);  // under rock
    EXPECT_EQ(is_burning(RIVER_X0, ROW), c.burns) << c.level;
    EXPECT_TRUE(is_burning(RIVER_X0 + 1, ROW));
  }
}

TEST_F(EconomyBridges, AKnightWearsABridgeDownAndAWorkerMendsIt) {
  lay(RIVER_X0, RIVER_X1);
  const std::size_t knight = add(CreatureKind::Knight, true, RIVER_X0 - 0.5f, ROW + 0.5f, 1);
  const std::size_t bridge = tile_index(RIVER_X0, ROW);
  at(knight).job = Job::of(JobKind::TearBridge, bridge);
  // One second of tearing adds 0.12 wear, so a knight needs a little over eight seconds to bring
  // down a bridge.
  ASSERT_TRUE(tear_bridge_step(game, knight, 1.0f));
  ASSERT_EQ(game.bridgework.wear.size(), 1u);
  EXPECT_FLOAT_EQ(game.bridgework.wear[0].second, 0.12f);

  // With the knight dead nothing adds wear while the worker mends. The worker gets no job here and
  // has to find the bridge by itself.
  at(knight).alive = false;
  add(CreatureKind::Worker, false, 34.5f, ROW + 0.5f);
  EXPECT_TRUE(testing::run_until(game, 30.0f, [&] { return game.bridgework.wear.empty(); }));
  EXPECT_EQ(tile(RIVER_X0, ROW).k, Bridge);
}

TEST_F(EconomyBridges, ABridgeWornThroughFalls) {
  lay(RIVER_X0, RIVER_X1);
  const std::size_t bridge = tile_index(RIVER_X0, ROW);
  // 8 s at 0.12 make 0.96, still below the 1.0 at which the bridge falls.
  wear_bridge(game, bridge, 8.0f);
  EXPECT_EQ(tile(RIVER_X0, ROW).k, Bridge);
  wear_bridge(game, bridge, 0.5f);  // 0.96 + 0.06
  EXPECT_EQ(tile(RIVER_X0, ROW).k, Water);
  EXPECT_TRUE(game.bridgework.wear.empty());
  EXPECT_EQ(last_key(), "msg.bridge_torn");
}

TEST_F(EconomyBridges, AnAutomaticDrawbridgeRisesBeforeEnemiesAndLowersWhenTheyGo) {
  lay(RIVER_X0, RIVER_X0 + 1, Drawbridge, RS_AUTOMATIC);
  // Watches come every half second. Setting the timer below one tick makes the next call look for
  // enemies at once.
  auto watch = [&] {
    game.bridgework.watch_t = 0.01f;
    ticks(1);
  };
  // 6 tiles from the nearer tile's centre is not near; 5.9 is.
  const std::size_t hero = add(CreatureKind::Knight, true, RIVER_X0 + 1.5f + 6.0f, ROW + 0.5f, 1);
  watch();
  EXPECT_EQ(tile(RIVER_X0, ROW).rs, RS_AUTOMATIC);
  // The knight is now 5.9 from tile 39 but 6.9 from tile 38. Both rise, so joined drawbridge tiles
  // move as one.
  at(hero).x -= 0.1f;
  watch();
  EXPECT_EQ(tile(RIVER_X0, ROW).rs, RS_AUTOMATIC | RS_RAISED_OR_LOCKED);
  EXPECT_EQ(tile(RIVER_X0 + 1, ROW).rs, RS_AUTOMATIC | RS_RAISED_OR_LOCKED);
  EXPECT_EQ(last_key(), "msg.drawbridge_rises");
  EXPECT_FLOAT_EQ(game.bridgework.watch_t, 0.5f);
  at(hero).alive = false;
  // The last watch reset the timer to 0.5, so this tick doesn't notice that the enemy is gone.
  ticks(1);  // between watches nothing changes
  EXPECT_EQ(tile(RIVER_X0, ROW).rs, RS_AUTOMATIC | RS_RAISED_OR_LOCKED);
  watch();
  EXPECT_EQ(tile(RIVER_X0, ROW).rs, RS_AUTOMATIC);
  EXPECT_EQ(tile(RIVER_X0 + 1, ROW).rs, RS_AUTOMATIC);
}

TEST_F(EconomyBridges, FrostTurnsLavaToObsidianForAWhile) {
  for (std::int32_t x = RIVER_X0; x <= RIVER_X1; ++x) tile(x, ROW) = Tile{.k = Lava};
  tile(40, ROW + 3) = Tile{.k = Lava};
  cool_lava(game, 40.5f, ROW + 0.5f, 40.0f);
  // Centres within 2.5 tiles turn (38 and 42 lie 2 away), 3 away does not.
  for (std::int32_t x = RIVER_X0; x <= RIVER_X1; ++x) EXPECT_EQ(tile(x, ROW).k, Obsidian) << x;
  EXPECT_EQ(tile(40, ROW + 3).k, Lava);
  // A cooled tile keeps the longer of the two times, so 40 s still holds and is not replaced by
  // 10.
  cool_lava(game, 40.5f, ROW + 0.5f, 10.0f);  // a weaker frost does not shorten it
  const std::size_t walker = add(CreatureKind::Kobold, false, 40.5f, ROW + 0.5f);
  // 1995 ticks are 39.9 s and the next ten reach 40.1, so the lava returns between the two checks
  // and kills whoever stands on it.
  ticks(1995);
  EXPECT_EQ(tile(40, ROW).k, Obsidian);
  EXPECT_TRUE(at(walker).alive);
  ticks(10);
  EXPECT_EQ(tile(40, ROW).k, Lava);
  EXPECT_TRUE(game.bridgework.cooled.empty());
  EXPECT_FALSE(at(walker).alive);
}

TEST(EconomyBridgesVerb, BridgeLinesBecomeBridgeCommands) {
  auto lines = parse_sim_script("3 bridge 1 2 3 4\n");
  ASSERT_TRUE(lines) << lines.error();
  EXPECT_EQ(std::get<act::Bridge>(*(*lines)[0].act).r, (Rect{1, 2, 3, 4}));
  // A rectangle needs all four numbers; with one missing the script is refused.
  EXPECT_FALSE(parse_sim_script("3 bridge 1 2 3\n"));
}

}  // namespace
}  // namespace vt
