/*
 * Checks the searches by which units find dig work, helpers, prisoners, foes and paths, on a small
 * map shaped by each test. The fixture holds one world; a test edits its tiles and units first and
 * then asks a search, so the answer rests on those edits alone. The two goal look-up classes are
 * held against touches_goal, which serves as the reference for them. The foe table at the end
 * builds a new world for every row instead of using the fixture.
 */
#include "game/searches.h"

#include <gtest/gtest.h>

#include "game/rng.h"
#include "game/sides.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace searches_test {  // named: its using-declarations stay inside it in a batch

using enum TileKind;

// googletest makes a new fixture object for every test, so tiles and units changed in one test do
// not reach the next.
struct GameSearches : ::testing::Test {
  Game game = new_game(testing::pocket_map(), 13);
  Tile& at(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
  // Gives back an index, not a reference, so it still names the same Worker after more units are
  // appended. The job is written to the last unit, which relies on spawn_unit adding at the end.
  std::size_t worker(float x, float y, Job job) {
    spawn_unit(game, CreatureKind::Worker, false, x, y, 1);
    game.ents.back().job = job;
    return game.ents.size() - 1;
  }
};

TEST_F(GameSearches, MarkedDigNeighbourPrefersItsOwnReservation) {
  for (auto [x, y] : {std::pair{26, 25}, std::pair{25, 26}}) at(x, y) = Tile{.k = Earth, .m = true, .mb = 0};
  // r holds the reservation and is compared with the third argument: asker 7 gets this tile back,
  // while asker 8 is turned away from it and gets (26, 25).
  at(25, 26).r = 7;  // west, already reserved by the asker
  EXPECT_EQ(marked_dig_neighbour(game.map.t, tile_index(26, 26), 7, 0), tile_index(25, 26));
  EXPECT_EQ(marked_dig_neighbour(game.map.t, tile_index(26, 26), 8, 0), tile_index(26, 25));
  EXPECT_FALSE(marked_dig_neighbour(game.map.t, tile_index(26, 26), 8, 2));  // another side's code
  // With the other tile still reserved by 7, asker 8 has just this one left, so the answer turns
  // on f alone: refused at 2.0, taken at 0.
  at(26, 25) = Tile{.k = Mushroom, .m = true, .f = 2.0f};
  EXPECT_FALSE(marked_dig_neighbour(game.map.t, tile_index(26, 26), 8, 0));
  at(26, 25).f = 0.0f;
  EXPECT_EQ(marked_dig_neighbour(game.map.t, tile_index(26, 26), 8, 0), tile_index(26, 25));
}

TEST_F(GameSearches, TouchesGoalMatchesAWallOnlyFromBeside) {
  at(26, 26).k = Earth;
  const std::vector<std::size_t> goals{tile_index(26, 26)};
  EXPECT_FALSE(touches_goal(goals, game.map.t, tile_index(26, 26)));
  for (auto [x, y] : {std::pair{26, 25}, std::pair{27, 26}, std::pair{26, 27}, std::pair{25, 26}})
    EXPECT_EQ(touches_goal(goals, game.map.t, tile_index(x, y)), tile_index(26, 26));
  // (27, 27) meets the goal at a corner, and a corner does not count as beside.
  EXPECT_FALSE(touches_goal(goals, game.map.t, tile_index(27, 27)));
  at(26, 26).k = Floor;
  EXPECT_EQ(touches_goal(goals, game.map.t, tile_index(26, 26)), tile_index(26, 26));
}

// The help search's goal look-up answers as touches_goal does for every tile of the map,
// edges and corners among them: goals listed twice, goals in the first and last columns
// (one step across the map's edge is no neighbour), walls and floor.
TEST_F(GameSearches, GoalTilesAnswerAsTouchesGoalOnEveryTile) {
  // A fixed seed, so a failure comes back with the same map and the same goals on every run.
  std::uint32_t r = 77;
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    if (rand_float(r) < 0.4f) game.map.t[i].k = Floor;
  for (int round = 0; round < 12; ++round) {
    std::vector<std::size_t> goals;
    const int count = 1 + round * 9;
    for (int k = 0; k < count; ++k) {
      // Every fourth goal is put on an edge column, by turns: k = 0 gives x 63, k = 4 gives 0, k =
      // 8 gives 63. The rest fall anywhere.
      const std::int32_t x = k % 4 == 0 ? 63 * (k % 8 == 0) : static_cast<std::int32_t>(rand_index(r, 64));
      goals.push_back(tile_index(x, static_cast<std::int32_t>(rand_index(r, 64))));
      // Repeats a goal already in the list. Round 0 has one goal and lists it twice; round 11 has
      // 100 goals and 20 repeats.
      if (k % 5 == 0) goals.push_back(goals[rand_index(r, static_cast<std::uint32_t>(goals.size()))]);
    }
    const GoalTiles index(goals);
    // Compares the goal returned, not just whether there is one, so a tile beside several goals
    // must also settle on the same one as touches_goal.
    for (std::size_t t = 0; t < game.map.t.size(); ++t)
      ASSERT_EQ(index.touches(game.map.t, t), touches_goal(goals, game.map.t, t)) << "round " << round << " tile " << t;
    // suits is asked with the same list and map size before GoalsByTile is built from them.
    ASSERT_TRUE(GoalsByTile::suits(goals, game.map.t.size()));
    const GoalsByTile by_tile(goals, game.map.t.size());
    for (std::size_t t = 0; t < game.map.t.size(); ++t)
      ASSERT_EQ(by_tile.touches(game.map.t, t), touches_goal(goals, game.map.t, t)) << "round " << round << " tile " << t;
  }
}

TEST_F(GameSearches, HelpGoesToWorkersWithFewerThanFourHelpers) {
  at(26, 25).k = Earth;
  const std::size_t target = tile_index(26, 25);
  worker(26.5f, 26.5f, Job::of(JobKind::Dig, target));
  for (int i = 0; i < 4; ++i) worker(27.5f, 26.5f, Job::of(JobKind::Help, target));
  const std::size_t idle = worker(35.5f, 35.5f, Job::none());
  EXPECT_FALSE(find_help_target(game, idle));

  // The idle Worker was added right after the helpers, so the index before it is the fourth
  // helper.
  game.ents[idle - 1].job = Job::none();  // three helpers left
  ASSERT_TRUE(find_help_target(game, idle));
  const Ent& w = game.ents[idle];
  EXPECT_EQ(w.job, Job::of(JobKind::Help, target));
  EXPECT_FLOAT_EQ(w.think, 1.5f);
  ASSERT_FALSE(w.path.empty());
  // The target is still earth, so touches_goal accepts the path's last tile only if it lies
  // directly beside the target.
  EXPECT_TRUE(touches_goal(std::vector<std::size_t>{target}, game.map.t, w.path.back()));
}

TEST_F(GameSearches, HelpGoesOnlyToWorkersOfTheAskersSide) {
  at(26, 25).k = Earth;
  const std::size_t busy = worker(26.5f, 26.5f, Job::of(JobKind::Dig, tile_index(26, 25)));
  const std::size_t idle = worker(35.5f, 35.5f, Job::none());
  // Side 2 goes first because a search that succeeds gives the asker a job and a path; the refusal
  // has to be seen while it is still idle.
  for (const std::uint8_t side : {std::uint8_t{2}, std::uint8_t{0}}) {
    game.ents[busy].side = side;
    EXPECT_EQ(find_help_target(game, idle), side == 0) << int(side);
  }
}

TEST_F(GameSearches, CaptiveHeroNearSkipsCarriedOnes) {
  spawn_unit(game, CreatureKind::Knight, true, 27.9f, 26.2f, 1);
  Ent& knight = game.ents.back();
  knight.captive = 1;
  knight.carrier = 3;
  EXPECT_FALSE(captive_hero_near(game.ents, tile_index(26, 26)));
  knight.carrier = 0;
  // The Knight stands on tile (27, 26), one tile from (26, 26) and two from (25, 26), which is
  // already too far.
  EXPECT_EQ(captive_hero_near(game.ents, tile_index(26, 26)), knight.id);
  EXPECT_FALSE(captive_hero_near(game.ents, tile_index(25, 26)));
}

TEST_F(GameSearches, PortalContainingAndUntendedPrisoners) {
  // Each position is the low corner of a 3 x 3 portal, so these two overlap. (12, 12) lies in both
  // and the first listed wins; (13, 13) lies in the second alone.
  const std::vector<TilePos> portals{{10, 10}, {11, 11}};
  EXPECT_EQ(portal_containing(portals, 12, 12), 0u);
  EXPECT_EQ(portal_containing(portals, 13, 13), 1u);
  EXPECT_FALSE(portal_containing(portals, 9, 10));

  spawn_unit(game, CreatureKind::Knight, true, 26.5f, 26.5f, 1);
  spawn_unit(game, CreatureKind::Archer, true, 26.5f, 26.5f, 1);
  game.ents[game.ents.size() - 2].captive = 3;
  game.ents.back().captive = 3;
  const std::uint32_t first = game.ents[game.ents.size() - 2].id;
  // The search takes ids of prisoners already tended but answers with an index into ents.
  EXPECT_EQ(next_untended_prisoner(game.ents, {}), game.ents.size() - 2);
  EXPECT_EQ(next_untended_prisoner(game.ents, std::vector<std::uint32_t>{first}), game.ents.size() - 1);
}

TEST_F(GameSearches, DigPathOutsideWalksAroundTheGoalOwnersGround) {
  // Earth from x 10 to 20 on rows 10..14; a rival's claimed strip at x 15 (rows
  // 10..13) with its target tile at (15, 10). The straight way leads through the
  // strip; the path must go around it, below row 13.
  for (std::int32_t y = 10; y <= 14; ++y)
    for (std::int32_t x = 10; x <= 20; ++x) at(x, y) = Tile{.k = Earth};
  for (std::int32_t y = 10; y <= 13; ++y) at(15, y) = Tile{.k = Floor, .o = Side::Rival1};
  auto path = find_dig_path_outside(game.map.t, tile_index(10, 12), tile_index(15, 10));
  ASSERT_TRUE(path);
  // The goal tile is the owner's ground too, so it is the one tile exempt from the check.
  for (std::size_t i : *path)
    if (i != tile_index(15, 10)) {
      EXPECT_NE(game.map.t[i].o, Side::Rival1) << i;
    }
  EXPECT_EQ(path->back(), tile_index(15, 10));
  // A start ringed by the owner's ground has no way out.
  for (const Dir d : DIRS8) at(10 + d.dx, 12 + d.dy) = Tile{.k = Floor, .o = Side::Rival1};
  EXPECT_FALSE(find_dig_path_outside(game.map.t, tile_index(10, 12), tile_index(15, 10)));
}

}  // namespace
}  // namespace vt

namespace vt {
namespace searches_test {

TEST(GameSearchesFoes, NearestFoe) {
  struct Case {
    const char* name;
    bool hero;
    std::uint8_t side;
    // Both units stand at y 27.5, so dx is the whole distance between them. 26.5 + 7 is exact in a
    // float, which makes the row at 7 tiles a true test of the limit.
    float dx;
    std::uint8_t captive;
    bool chained;
    float invis;
    bool foe;
  };
  const Case cases[] = {
      {"hero", true, 0, 3.0f, 0, false, 0.0f, true},
      {"hero just inside 7 tiles", true, 0, 6.99f, 0, false, 0.0f, true},
      {"hero at 7 tiles", true, 0, 7.0f, 0, false, 0.0f, false},
      {"own side", false, 0, 3.0f, 0, false, 0.0f, false},
      {"rival master", false, 2, 3.0f, 0, false, 0.0f, true},
      {"wild beast", false, 6, 3.0f, 0, false, 0.0f, true},
      {"captive hero", true, 0, 3.0f, 1, false, 0.0f, false},
      {"chained creature", false, 2, 3.0f, 0, true, 0.0f, false},
      {"invisible hero", true, 0, 3.0f, 0, false, 1.0f, false},
  };
  for (const Case& c : cases) {
    Game game = new_game(testing::pocket_map(), 1);
    // Removes the units new_game made, so that the Ogre is ents[0] and the other unit ents[1].
    game.ents.clear();
    add_side(game, 2, 5, 5);
    spawn_unit(game, CreatureKind::Ogre, false, 26.5f, 27.5f, 1);
    spawn_unit(game, CreatureKind::Knight, c.hero, 26.5f + c.dx, 27.5f, 1);
    Ent& other = game.ents[1];
    other.side = c.side;
    other.captive = c.captive;
    other.chained = c.chained;
    other.invis = c.invis;
    EXPECT_EQ(nearest_foe(game, game.ents[0]).has_value(), c.foe) << c.name;
  }
}

}  // namespace
}  // namespace vt
