#include "game/goal_places.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/rules.h"
#include "game_fixture.h"

namespace vt {
namespace {

using testing::place_unit;

// A pocket with two of each thing a goal may count, one of which the goal no longer
// waits for: a hero tower and the player's, a spring of nobody's and the player's, a
// chained prisoner and a free creature, a shard.
Game world_with_goals(std::vector<Goal> goals) {
  Game game = new_game(testing::pocket_map(), 3);
  game.towers.push_back(Tower{.id = 1, .tile = tile_index(10, 12), .hero = true});
  game.towers.push_back(Tower{.id = 2, .tile = tile_index(26, 26), .hero = false});
  game.map.t[tile_index(50, 8)] = Tile{.k = TileKind::ManaSpring};
  game.map.t[tile_index(27, 27)] = Tile{.k = TileKind::ManaSpring, .o = Side::Player};
  game.map.t[tile_index(5, 60)] = Tile{.k = TileKind::Shard};
  place_unit(game, CreatureKind::Ogre, false, 44.5f, 50.5f);
  game.ents.back().chained = true;
  place_unit(game, CreatureKind::Kobold, false, 28.5f, 28.5f);
  recount_rooms(game);
  MissionState mission;
  mission.goals = std::move(goals);
  mission.shards = 1;
  game.mission = std::move(mission);
  return game;
}

TEST(GamePlaces, AGoalThatCountsThingsShowsWhereTheyStand) {
  struct Case {
    const char* what;
    Goal goal;
    std::vector<std::uint64_t> places;
  };
  const Case cases[] = {
      {"towers to raze", {GoalKind::Towers, 0}, {tile_index(10, 12)}},
      {"springs to claim", {GoalKind::Springs, 2}, {tile_index(50, 8)}},
      {"prisoners to free", {GoalKind::Freed, 1}, {tile_index(44, 50)}},
      {"shards to take", {GoalKind::Shards, 0}, {tile_index(5, 60)}},
      {"a loot that stands nowhere", {GoalKind::Loot, 500}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(goal_places(world_with_goals({c.goal})), c.places);
  }
  // Every goal's places, in the goals' order; a met goal shows nothing more.
  Game game = world_with_goals({{GoalKind::Springs, 2}, {GoalKind::Towers, 0}});
  EXPECT_EQ(goal_places(game), (std::vector<std::uint64_t>{tile_index(50, 8), tile_index(10, 12)}));
  game.towers.front().hero = false;
  EXPECT_EQ(goal_places(game), std::vector<std::uint64_t>{tile_index(50, 8)}) << "the towers are razed";
  game.mission.reset();
  EXPECT_TRUE(goal_places(game).empty()) << "no mission, no goals";
}

// Once its waves are in, a Survive goal waits for the heroes still on the attack:
// it shows where they stand, not the guards of a post nor the captives.
TEST(GamePlaces, ASurviveGoalShowsTheHeroesItStillWaitsFor) {
  Game game = world_with_goals({{GoalKind::Survive, 3}});
  place_unit(game, CreatureKind::Knight, true, 20.5f, 21.5f);
  place_unit(game, CreatureKind::Knight, true, 40.5f, 9.5f);
  game.ents.back().guard = true;
  place_unit(game, CreatureKind::Archer, true, 12.5f, 30.5f);
  game.ents.back().captive = 1;
  game.wave = 2;
  EXPECT_TRUE(goal_places(game).empty()) << "a wave is still to come";
  game.wave = 3;
  EXPECT_EQ(goal_places(game), std::vector<std::uint64_t>{tile_index(20, 21)});
}

// A goal met shows nothing more, whatever of its kind still stands on the map: a spring
// beyond the number asked, a prisoner beyond the number freed, a shard when the
// mission's are taken, the gate once the heart is broken, heroes after the last wave.
TEST(GamePlaces, AMetGoalIsNoLongerPointedAt) {
  struct Case {
    const char* what;
    Goal goal;
    std::function<void(Game&)> meet;
  };
  const Case cases[] = {
      {"springs", {GoalKind::Springs, 1}, [](Game& g) { g.springs = 1; }},
      {"prisoners", {GoalKind::Freed, 1}, [](Game& g) { g.freed = 1; }},
      {"shards", {GoalKind::Shards, 0}, [](Game& g) { g.shards_taken = 1; }},
      {"the heart", {GoalKind::Heart, 0}, [](Game& g) { g.gate_hp = 0.0f; }},
      {"the waves", {GoalKind::Survive, 3}, [](Game& g) { g.wave = 3; }},
      {"the towers", {GoalKind::Towers, 0}, [](Game& g) { g.towers.front().hero = false; }},
      {"the loot", {GoalKind::Loot, 500}, [](Game& g) { g.loot = 500.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game = world_with_goals({c.goal});
    place_unit(game, CreatureKind::Knight, true, 30.5f, 12.5f);  // a hero that stands guard
    game.ents.back().guard = true;
    c.meet(game);
    ASSERT_TRUE(goal_met(game, c.goal.kind, c.goal.arg)) << "the case meets its goal";
    EXPECT_TRUE(goal_places(game).empty());
    // Beside an open goal, the met one adds nothing to the open one's places.
    Game both = world_with_goals({c.goal, {GoalKind::Freed, 5}});
    place_unit(both, CreatureKind::Knight, true, 30.5f, 12.5f);
    both.ents.back().guard = true;
    c.meet(both);
    EXPECT_EQ(goal_places(both), goal_places(world_with_goals({{GoalKind::Freed, 5}})));
  }
}

}  // namespace
}  // namespace vt
