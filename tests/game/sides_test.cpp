/*
 * Checks how a world shared by several masters keeps their states apart, and what is worked out
 * from them: alliances, gold, goals and co-op starts. The state of the current side lives in the
 * fields of Game itself while the others wait in game.masters, and swap_in_side trades one for the
 * other. Code that asks about every side therefore has to look in both places. The current side is
 * also kept outside the Game, where current_side() reads it, so a new world has to set it back.
 */
#include "game/sides.h"

#include <gtest/gtest.h>

#include <set>

#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

TEST(GameSides, SwapKeepsEachSideOnce) {
  Game game = new_game(testing::pocket_map(), 1);
  add_side(game, 2, 50, 12);
  add_side(game, 3, 42, 56);
  // Gold and hand mark the state of side 0: they must vanish while another side is current and
  // return unchanged with it.
  game.gold = 777.0f;
  game.hand = {1, 2};
  swap_in_side(game, 3);
  EXPECT_EQ(game.side, 3);
  EXPECT_EQ(current_side(), 3);
  EXPECT_EQ(game.team, 4);
  EXPECT_FLOAT_EQ(game.gold, 1500.0f);
  EXPECT_TRUE(game.hand.empty());
  EXPECT_EQ(game.map.core, (TilePos{42, 56}));
  // Goes from side 3 to side 2 without a stop at side 0, so side 0's state has to survive a swap
  // between two other sides.
  swap_in_side(game, 2);
  swap_in_side(game, 0);
  EXPECT_FLOAT_EQ(game.gold, 777.0f);
  EXPECT_EQ(game.hand, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(game.map.core, (TilePos{30, 30}));
  // A multiset, since a set would hide a side that is stored twice.
  std::multiset<std::uint8_t> sides{game.side};
  for (const MasterState& m : game.masters) sides.insert(m.side);
  EXPECT_EQ(sides, (std::multiset<std::uint8_t>{0, 2, 3}));
  EXPECT_EQ(all_sides(game), (std::vector<std::uint8_t>{0, 2, 3}));

  swap_in_side(game, 4);  // no such side: nothing changes
  EXPECT_EQ(game.side, 0);
}

TEST(GameSides, MissingOwnerTakesTheDefaultTeam) {
  Game game = new_game(testing::pocket_map(), 1);
  // Pushed by hand instead of through add_side, so nothing but its side number is filled in.
  MasterState high;
  high.side = 5;
  game.masters.push_back(high);
  swap_in_side(game, 5);
  EXPECT_EQ(game.team, 0);
  swap_in_side(game, 0);
  EXPECT_EQ(game.team, 1);
}

TEST(GameSides, AlliesTable) {
  Game game = new_game(testing::pocket_map(), 1);
  add_side(game, 3, 42, 56);
  add_side(game, 2, 50, 12);
  EXPECT_TRUE(are_allies(game, 2, 2));
  EXPECT_TRUE(are_allies(game, 4, 4));  // the same side, even one that does not exist
  EXPECT_FALSE(are_allies(game, 0, 1));
  EXPECT_FALSE(are_allies(game, 0, 3));
  // Pairs of side and team: 0 and 3 share team 7. With side 3 taken out of the list below, the two
  // are no longer allies.
  game.teams = {{0, 7}, {3, 7}};
  EXPECT_TRUE(are_allies(game, 0, 3));
  EXPECT_FALSE(are_allies(game, 0, 2));
  game.teams = {{0, 7}};
  EXPECT_FALSE(are_allies(game, 0, 3));
  game.all_allied = true;
  EXPECT_TRUE(are_allies(game, 0, 2));
  // all_allied joins the masters of the match; side 6 stays outside it.
  EXPECT_FALSE(are_allies(game, 0, 6));
  EXPECT_FALSE(are_allies(game, 0, 4));  // side 4 does not exist
  EXPECT_TRUE(gold_send_targets(game).empty());  // never in clock-driven play
}

TEST(GameSides, CreditGoldStopsAtTheTreasuryRoom) {
  Game game = new_game(testing::pocket_map(), 1);
  // With no treasury tiles the limit is 2000, so of the 300 offered to 1900 just 100 fits. The
  // return value, the incoming entry and the statistic all show the 100 taken, not the 300 asked.
  game.counts.fill(0);
  game.gold = 1900.0f;
  EXPECT_FLOAT_EQ(credit_gold(game, 300.0f, 2, 77u), 100.0f);
  ASSERT_EQ(game.incoming.size(), 1u);
  EXPECT_FLOAT_EQ(game.incoming[0].amount, 100.0f);
  EXPECT_EQ(game.incoming[0].source, 2);
  EXPECT_EQ(game.incoming[0].tile, 77u);
  EXPECT_FLOAT_EQ(game.stats.c[15], 100.0f);

  EXPECT_FLOAT_EQ(credit_gold(game, 50.0f, 0, std::nullopt), 0.0f);  // already full
  EXPECT_EQ(game.incoming.size(), 1u);

  game.counts[0] = 2;
  // Two tiles add 2 x 750 to the basic 2000, a limit of 3500. The 2000 already held leaves room
  // for 1500 of the 5000.
  game.room_level = {3};  // level 3 treasury: 500 x 1.5 per tile
  EXPECT_FLOAT_EQ(add_gold(game, 5000.0f), 1500.0f);
}

TEST(GameSides, SpringsGoalCountsAnySideStillInTheMatch) {
  Game game = new_game(testing::pocket_map(), 1);
  add_side(game, 2, 50, 12);
  // masters[0] is side 2, which is not current: the goal is met by a waiting side until out_sides
  // names it.
  game.masters[0].springs = 3;
  EXPECT_TRUE(goal_met_any_side(game, GoalKind::Springs, 3));
  game.out_sides = {2};
  EXPECT_FALSE(goal_met_any_side(game, GoalKind::Springs, 3));
  EXPECT_TRUE(goal_met_any_side(game, GoalKind::Freed, 0));
}

TEST(GameSides, PortalIntervalFactor) {
  Game game = new_game(testing::pocket_map(), 1);
  game.counts.fill(0);
  game.counts[1] = 10;
  EXPECT_FLOAT_EQ(portal_interval_factor(game), 8.0f / 12.0f);
  game.counts[1] = 0;
  // A larger count gives a smaller factor: two thirds at 10, 3.0 at none.
  EXPECT_FLOAT_EQ(portal_interval_factor(game), 3.0f);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// set_map_size takes no map: the size is shared by the whole program, so it is set before the
// tiles are laid out and has to agree with the map's own w and h.
Map open_map(std::uint32_t w, std::uint32_t h) {
  set_map_size(w, h);
  Map map;
  map.w = w;
  map.h = h;
  map.t.assign(static_cast<std::size_t>(w) * h, Tile{.k = TileKind::Earth});
  map.core = {20, 20};
  return map;
}

TEST(GameCoopSides, RefusesUnsuitableListsWithoutChangingTheWorld) {
  Game game = new_game(open_map(80, 80), 1);
  // A copy to compare with, so that a refused call cannot leave a start half built.
  const Map before = game.map;
  EXPECT_FALSE(setup_coop_sides(game, {1, 0}, 0));  // a lone side needs all_allied
  EXPECT_FALSE(setup_coop_sides(game, {2, 3}, 2));  // no side 0
  EXPECT_FALSE(setup_coop_sides(game, {0, 2}, 3));  // local side not listed
  EXPECT_EQ(game.map, before);
  EXPECT_TRUE(game.masters.empty());
  game.all_allied = true;
  // The list refused above now passes, yet side 1 gets no MasterState: side 0 is left to play
  // alone.
  EXPECT_TRUE(setup_coop_sides(game, {1, 0}, 0));
  EXPECT_TRUE(game.masters.empty());

  // The list is a good one; the map, 64 tiles wide, is what gets refused.
  Game small = new_game(open_map(64, 80), 1);
  EXPECT_FALSE(setup_coop_sides(small, {0, 2}, 0));
}

TEST(GameCoopSides, EachHumanMasterGetsItsStart) {
  Game game = new_game(open_map(80, 80), 1);
  // All false, so known[11] can become true only through the setup.
  game.known.assign(20, false);
  game.turn = 37, game.check_turn = 30;  // left over from an earlier match
  const std::size_t units = game.ents.size();
  // Side 2 is listed twice but must be set up once. Sides 2 and 4 bring four Workers each, which
  // makes the 8 new units counted below.
  ASSERT_TRUE(setup_coop_sides(game, {0, 2, 4, 2}, 2));
  EXPECT_EQ(game.side, 2);
  EXPECT_EQ(game.local_side, 2);
  EXPECT_EQ(game.lockstep, 0);
  EXPECT_EQ(game.check_turn, 0u);
  EXPECT_EQ(all_sides(game), (std::vector<std::uint8_t>{0, 2, 4}));
  EXPECT_EQ(game.map.core, (TilePos{50, 12}));
  EXPECT_EQ(game.map.t[tile_index(51, 13)].k, TileKind::Core);
  EXPECT_EQ(game.map.t[tile_index(51, 13)].o, Side::Rival1);
  EXPECT_EQ(game.map.t[tile_index(48, 10)].k, TileKind::Floor);
  EXPECT_EQ(game.map.t[tile_index(56, 12)].k, TileKind::Portal);
  EXPECT_EQ(game.map.t[tile_index(14, 64)].o, Side::Rival3);  // side 4 at (14, H - 16)
  EXPECT_EQ(game.ents.size(), units + 8);                     // four Workers each, once
  EXPECT_TRUE(game.known[11]);
  for (const MasterState& m : game.masters) EXPECT_TRUE(m.known[11]);

  // A new world afterwards is the player's again, whatever side was current here.
  Game next = new_game(open_map(80, 80), 2);
  EXPECT_EQ(current_side(), 0);
  for (const Ent& u : next.ents) EXPECT_EQ(u.side, 0);
}

}  // namespace
}  // namespace vt
