#include "game/world.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/rng.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/stats.h"
#include "game_fixture.h"

namespace vt {
namespace world_test {  // named: its helpers stay apart from other test files' in a batch

Map pocket_map() {
  Map map = testing::pocket_map();
  map.t[tile_index(29, 29)].k = TileKind::Earth;  // a wall inside the treasury square stays
  return map;
}

TEST(GameWorld, NewGameStartValues) {
  Game game = new_game(pocket_map(), 0);
  EXPECT_EQ(game.rng & 1u, 1u);
  EXPECT_EQ(game.next_id, 5u);
  ASSERT_EQ(game.ents.size(), 4u);
  const float ys[] = {30.3f, 31.0f, 31.7f, 32.4f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(game.ents[i].id, static_cast<std::uint32_t>(i + 1));
    EXPECT_EQ(game.ents[i].kind, CreatureKind::Worker);
    EXPECT_FLOAT_EQ(game.ents[i].x, 29.5f);
    EXPECT_FLOAT_EQ(game.ents[i].y, ys[i]);
    EXPECT_EQ(game.ents[i].side, 0);
  }
  int treasury = 0;
  for (const Tile& t : game.map.t) treasury += t.k == TileKind::Treasury;
  EXPECT_EQ(treasury, 25 - 9 - 1);  // the core's own tiles and the wall keep their kind
  EXPECT_EQ(game.map.t[tile_index(29, 29)].k, TileKind::Earth);
  EXPECT_FLOAT_EQ(game.gold, 1500.0f);
  EXPECT_FLOAT_EQ(game.wave_timer, 300.0f);
  EXPECT_EQ(game.fx_rng, 0x2545f491u);
  EXPECT_FLOAT_EQ(game.hint_times[47], -1000.0f);
}

TEST(GameWorld, SeedZeroGivesStateOneAndSpawnsDrawFourTimes) {
  Game g0 = new_game(pocket_map(), 0);
  std::uint32_t expected = 1;
  for (int i = 0; i < 16; ++i) xorshift32(expected);
  EXPECT_EQ(g0.rng, expected);
  EXPECT_NE(new_game(pocket_map(), 1).rng, new_game(pocket_map(), 2).rng);
}

TEST(GameStep, HalfSecondFrameRunsTwelveTicks) {
  Game game = new_game(pocket_map(), 3);
  update_game(game, 0.5f);
  EXPECT_EQ(game.tick, 12u);
  EXPECT_NEAR(game.accumulator, 0.0f, 1e-5f);
  EXPECT_NEAR(game.time, 0.24f, 1e-5f);

  game.paused = true;
  update_game(game, 0.1f);
  EXPECT_EQ(game.tick, 17u);
  EXPECT_NEAR(game.time, 0.24f, 1e-5f);  // paused: ticks run, time stands
}

TEST(GameStep, TreasuryPlacement) {
  Game game = new_game(pocket_map(), 3);
  // Three empty treasury tiles only.
  int kept = 0;
  for (Tile& t : game.map.t) {
    if (t.k == TileKind::Treasury && kept++ >= 3) t.k = TileKind::Floor;
  }
  game.reserve = 0.0f;
  game.gold = 1200.0f;
  place_treasury_gold(game);
  std::vector<std::int32_t> gold;
  for (const Tile& t : game.map.t)
    if (t.k == TileKind::Treasury) gold.push_back(t.g);
  EXPECT_EQ(gold, (std::vector<std::int32_t>{500, 500, 200}));
  EXPECT_FLOAT_EQ(game.reserve, 0.0f);

  // Gold dropped by 30 while the tiles hold more: random tiles give it back.
  std::uint32_t rng_before = game.rng;
  game.gold = 1170.0f;
  place_treasury_gold(game);
  std::int64_t total = 0;
  for (const Tile& t : game.map.t)
    if (t.k == TileKind::Treasury) total += t.g;
  EXPECT_EQ(total, 1170);
  EXPECT_NE(game.rng, rng_before);

  // Gold lying on a plain floor is swept away.
  game.map.t[tile_index(25, 26)].g = 40;
  place_treasury_gold(game);
  EXPECT_EQ(game.map.t[tile_index(25, 26)].g, 0);
}

// 66 x 66 tiles: not a whole number of eight-tile blocks, so the last four tiles are
// the tail of the whole-map passes.
Map odd_map() {
  set_map_size(66, 66);
  Map map;
  map.w = map.h = 66;
  map.t.assign(66 * 66, Tile{.k = TileKind::Floor});
  map.core = {30, 30};
  return map;
}

TEST(GameStep, FarmsGrowByTheLevelOfTheFirstSideWithTheirTeam) {
  Game game = new_game(odd_map(), 3);
  game.room_level = {0, 0, 3};
  add_side(game, 6, 40, 40);  // sides 5 and 6 both farm for team 0; side 5 comes first
  add_side(game, 5, 40, 50);
  add_side(game, 2, 50, 12);
  game.masters[0].room_level = {0, 0, 5};
  game.masters[1].room_level = {0, 0, 2};
  game.masters[2].room_level = {0, 0, 4};
  const std::size_t last = game.map.t.size() - 1;
  game.map.t[last] = Tile{.k = TileKind::Farm, .o = Side::Player};
  game.map.t[last - 1] = Tile{.k = TileKind::Farm, .o = Side::Rival2, .f = 2.9999f};
  game.map.t[last - 2] = Tile{.k = TileKind::Farm, .o = Side::None};
  game.map.t[5] = Tile{.k = TileKind::Farm, .o = Side::Rival1};
  step_game(game, {}, 1);
  EXPECT_FLOAT_EQ(game.map.t[last].f, 1.5f * 0.02f / 18.0f);
  EXPECT_FLOAT_EQ(game.map.t[last - 1].f, 3.0f);  // no side of that team: factor 1, up to 3
  EXPECT_FLOAT_EQ(game.map.t[last - 2].f, 1.25f * 0.02f / 18.0f);
  EXPECT_FLOAT_EQ(game.map.t[5].f, 1.75f * 0.02f / 18.0f);
}

TEST(GameStep, SidesSharingATeamCountTheGoldLaidBeforeThem) {
  Game game = new_game(odd_map(), 3);
  int kept = 0;
  for (Tile& t : game.map.t)
    if (t.k == TileKind::Treasury && kept++ >= 3) t.k = TileKind::Floor;
  game.gold = 1200.0f;
  game.reserve = 0.0f;
  add_side(game, 2, 50, 12);
  game.masters[0].owner = 1;
  game.masters[0].gold = 1300.0f;
  game.paused = true;
  game.map.t.back().g = 40;  // stray gold in the tail of the map
  step_game(game, {}, 1);
  std::vector<std::int32_t> gold;
  for (const Tile& t : game.map.t)
    if (t.k == TileKind::Treasury) gold.push_back(t.g);
  EXPECT_EQ(gold, (std::vector<std::int32_t>{500, 500, 300}));  // side 2 finds 1200 of its 1300 there
  EXPECT_FLOAT_EQ(game.reserve, 0.0f);
  EXPECT_FLOAT_EQ(game.masters[0].reserve, 0.0f);
  EXPECT_EQ(game.map.t.back().g, 0);
}

TEST(GameStep, SamplesAreThinnedAt720) {
  Game game = new_game(pocket_map(), 3);
  game.stats.samples.resize(720);
  game.stats.sample_t = 0.01f;
  step_game(game, {}, 1);
  EXPECT_EQ(game.stats.samples.size(), 361u);
}

TEST(GameStep, SameSeedSameWorld) {
  Game a = new_game(pocket_map(), 42), b = new_game(pocket_map(), 42);
  for (int i = 0; i < 10000; ++i) {
    step_game(a, {}, 1);
    step_game(b, {}, 1);
  }
  EXPECT_EQ(a.rng, b.rng);
  EXPECT_EQ(a.map.t, b.map.t);
  EXPECT_EQ(a.tick, b.tick);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace world_test {

TEST(GameStep, TreasuryPlacementCopesWithAnyStoredGold) {
  Game game = new_game(pocket_map(), 3);
  for (Tile& t : game.map.t)
    if (t.k == TileKind::Treasury) t.g = 0;
  std::size_t first = 0;
  while (game.map.t[first].k != TileKind::Treasury) ++first;
  game.map.t[first].g = std::numeric_limits<std::int32_t>::min() + 10;  // a damaged save
  game.reserve = 0.0f;
  game.gold = 1000.0f;
  place_treasury_gold(game);  // must not overflow (UBSan would stop here)
  EXPECT_LE(game.map.t[first].g, 500);
}

}  // namespace
}  // namespace vt
