#include "game/waves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/rng.h"
#include "game/world.h"
#include "map/path.h"
#include "mapgen/mapgen.h"
#include "hero_fixture.h"

namespace vt {
namespace waves_test {  // named: its using-declarations stay inside it in a batch

using enum CreatureKind;
using testing::draws_between;
using testing::gate_world;

constexpr KindWeight KNIGHTS_AND_ARCHERS[] = {{Knight, 4}, {Archer, 3}};
constexpr KindWeight KNIGHTS[] = {{Knight, 1}};

TEST(GameWaves, ComposeWaveFindsTheCheapestLevelThatReachesTheBudget) {
  struct Case {
    const char* name;
    float budget;
    std::uint32_t level;
    std::optional<CreatureKind> leader;
    std::span<const KindWeight> weights;
    std::size_t size;
    std::uint32_t want_level;
  };
  const Case cases[] = {
      {"budget 0 stops at the minimum", 0.0f, 3, std::nullopt, KNIGHTS_AND_ARCHERS, 2, 3},
      {"leader plus one drawn pair", 0.0f, 3, Paladin, KNIGHTS_AND_ARCHERS, 2, 3},
      {"level 14 starts at 10", 0.0f, 14, std::nullopt, KNIGHTS_AND_ARCHERS, 2, 10},
      // A level-1 Knight adds sqrt(140 x 10) = 37.4: 13 give 486, 14 give 524.
      {"stops once the budget is met", 500.0f, 1, std::nullopt, KNIGHTS, 14, 1},
      // 18 level-1 Knights give 673: level 2 is tried with a fresh list (42.5 each).
      {"level rises when 18 fall short", 700.0f, 1, std::nullopt, KNIGHTS, 17, 2},
      {"an unreachable budget gives 18 of level 10", 1e9f, 1, std::nullopt, KNIGHTS_AND_ARCHERS, 18, 10},
  };
  for (const Case& c : cases) {
    Game game = gate_world();
    const WaveList list = compose_wave(game, c.budget, c.level, c.weights, c.leader, 2);
    ASSERT_EQ(list.size(), c.size) << c.name;
    for (WaveUnit u : list) EXPECT_EQ(u.level, c.want_level) << c.name;
    if (c.leader) {
      EXPECT_EQ(list.front().kind, *c.leader) << c.name;
    }
    if (c.budget > 0.0f && c.budget < 1e9f) {
      EXPECT_GE(wave_strength(list), c.budget) << c.name;
    }
  }
}

// Each drawn pair takes one state of the generator, modulo the total weight, walked
// through the weights in order.
TEST(GameWaves, ComposeWaveDrawsOncePerDrawnPair) {
  Game game = gate_world(11);
  std::uint32_t replay = game.rng;
  const WaveList list = compose_wave(game, 300.0f, 1, KNIGHTS_AND_ARCHERS, Paladin, 2);
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list.front(), (WaveUnit{Paladin, 1}));
  for (std::size_t i = 1; i < list.size(); ++i) {
    const std::uint32_t g = xorshift32(replay) % 7;
    EXPECT_EQ(list[i].kind, g < 4 ? Knight : Archer) << i;
  }
  EXPECT_EQ(replay, game.rng);
}

TEST(GameWaves, SpawnWavePlacesHeroesAtTheGateWithTwoDrawsEach) {
  for (bool defend : {false, true}) {
    Game game = gate_world();
    const std::size_t before = game.ents.size();
    const std::uint32_t rng = game.rng;
    std::uint32_t replay = rng;
    const float r1 = rand_float(replay);
    const float r2 = rand_float(replay);
    const WaveUnit list[] = {{Knight, 2}, {Archer, 1}, {Paladin, 3}};
    spawn_wave(game, list, defend);

    ASSERT_EQ(game.ents.size(), before + 3);
    // Two position draws per hero, and four of spawn_unit's own.
    EXPECT_EQ(draws_between(rng, game.rng), 3 * 2 + 3 * 4);
    const Ent& first = game.ents[before];
    EXPECT_FLOAT_EQ(first.x, 50.5f + 2.0f * r1);
    EXPECT_FLOAT_EQ(first.y, 29.5f + 2.0f * r2);
    for (std::size_t i = 0; i < 3; ++i) {
      const Ent& u = game.ents[before + i];
      EXPECT_EQ(u.kind, list[i].kind);
      EXPECT_EQ(u.level, list[i].level);
      EXPECT_TRUE(u.hero);
      EXPECT_GE(u.x, 50.5f);
      EXPECT_LT(u.x, 52.5f);
      EXPECT_GE(u.y, 29.5f);
      EXPECT_LT(u.y, 31.5f);
      EXPECT_EQ(u.guard, defend);
      if (defend) EXPECT_EQ(u.home, (std::pair{51.5f, 30.5f}));
      else EXPECT_FALSE(u.home);
    }
    EXPECT_FALSE(game.effects.empty());
  }
}

// A map built without a gate keeps (0, 0) as its gate, in the rock frame round the
// map. A wave a script sends there must stand where it can dig its way to the core,
// or it waits in the rock for ever and a "kill every hero" goal is never met.
TEST(GameWaves, WaveOnAMapWithoutAGateCanDigToTheCore) {
  for (std::uint32_t seed : {1u, 77u, 4242u}) {
    Game game = new_game(generate_map(seed, 72, 64, MapGenOptions{}), seed);
    ASSERT_EQ(game.map.gate, (TilePos{0, 0}));
    const std::size_t before = game.ents.size();
    const WaveList list(12, WaveUnit{Knight, 1});
    spawn_wave(game, list, false);
    for (std::size_t i = before; i < game.ents.size(); ++i) {
      const Ent& u = game.ents[i];
      EXPECT_TRUE(find_dig_path_to_core(game.map.t, pos_to_tile(u.x, u.y)))
          << "seed " << seed << ": hero at " << u.x << ", " << u.y;
    }
  }
}

TEST(GameWaves, EntriesLieOnTheBorderFacingTheGate) {
  Game game = gate_world();
  const std::uint32_t rng = game.rng;
  plan_wave_entries(game);
  // One draw per candidate: the pocket's border tiles on the gate's side of the core
  // (7 on the top row, 6 on the bottom row, 11 on the east column).
  EXPECT_EQ(draws_between(rng, game.rng), 24);
  ASSERT_FALSE(game.planned_entries.empty());
  for (const TilePos e : game.planned_entries) {
    EXPECT_GE(e.x, 31);
    const bool border = e.x == 37 || e.y == 25 || e.y == 37;
    EXPECT_TRUE(border) << e.x << "," << e.y;
  }
  if (game.planned_entries.size() == 2) {
    const auto dx = game.planned_entries[0].x - game.planned_entries[1].x;
    const auto dy = game.planned_entries[0].y - game.planned_entries[1].y;
    EXPECT_GE(dx * dx + dy * dy, 100);
  }
}

TEST(GameWaves, GroundBehindTheCoreGivesNoEntries) {
  Game game = gate_world();
  for (std::int32_t y = 25; y < 38; ++y)
    for (std::int32_t x = 24; x < 38; ++x) {
      Tile& t = game.map.t[tile_index(x, y)];
      if (t.k != TileKind::Core) t.o = x <= 29 ? Side::Player : Side::None;
    }
  game.planned_entries = {{1, 1}};
  const std::uint32_t rng = game.rng;
  plan_wave_entries(game);
  EXPECT_TRUE(game.planned_entries.empty());
  EXPECT_EQ(game.rng, rng);
}

TEST(GameWaves, EntriesTheHeroesCannotReachAreRefused) {
  Game game = gate_world();
  // Rock between the gate and the pocket: no entry until the probes run out.
  for (std::int32_t y = 25; y < 38; ++y) game.map.t[tile_index(45, y)] = Tile{.k = TileKind::Rock};
  plan_wave_entries(game);
  // 24 candidates, 12 searched in vain: the 13th examined passes unsearched.
  ASSERT_EQ(game.planned_entries.size(), 2u);

  std::uint32_t counter = 0;
  const std::size_t gate = tile_index(51, 30);
  for (int i = 1; i <= 12; ++i) EXPECT_FALSE(probe_reachable_limited(counter, gate, game, 37, 30)) << i;
  EXPECT_TRUE(probe_reachable_limited(counter, gate, game, 37, 30));
  EXPECT_EQ(counter, 13u);
}

TEST(GameWaves, ProbeDoesNotCrossTheAttackedGround) {
  Game game = gate_world();
  std::uint32_t counter = 0;
  const std::size_t gate = tile_index(51, 30);
  EXPECT_TRUE(probe_reachable_limited(counter, gate, game, 37, 30));
  // The west edge lies beyond the pocket: the way there leads across it.
  EXPECT_FALSE(probe_reachable_limited(counter, gate, game, 24, 30));
}

// A large territory is sampled: about 300 candidates examined, one draw each.
TEST(GameWaves, LargeTerritoriesAreSampled) {
  set_map_size(256, 256);
  Map map;
  map.w = map.h = 256;
  map.t.assign(256 * 256, Tile{});
  // A comb of claimed floor: every other column is a border of its own.
  for (std::int32_t y = 2; y < 254; ++y)
    for (std::int32_t x = 2; x < 254; x += 2) map.t[tile_index(x, y)] = Tile{.k = TileKind::Floor, .o = Side::Player};
  map.core = {10, 128};
  map.gate = {250, 128};
  Game game;  // no start layout needed: the plan reads only the map and the units
  game.map = std::move(map);
  const std::uint32_t rng = game.rng;
  plan_wave_entries(game);
  const int draws = draws_between(rng, game.rng);
  EXPECT_GT(draws, 250);
  EXPECT_LE(draws, 310);
  set_map_size(64, 64);
}

}  // namespace
}  // namespace vt
