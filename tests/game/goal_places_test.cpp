#include "game/goal_places.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The rule for every kind of goal: each thing it still counts has a place of its own,
// under the fog as in the open, even two things a tile or two apart; a thing taken,
// freed or destroyed leaves the list, its neighbour stays. Each case holds two
// things (the gate is one) and takes the first.
TEST(GamePlaces, EveryThingAGoalCountsHasItsOwnPlaceUnderTheFog) {
  struct Case {
    Goal goal;
    std::function<void(Game&)> set_up;
    std::vector<std::uint64_t> places;
    std::function<void(Game&)> take_first;
  };
  const auto hero_pair = [](Game& g) {
    place_unit(g, CreatureKind::Knight, true, 20.5f, 21.5f);
    place_unit(g, CreatureKind::Archer, true, 22.5f, 21.5f);
  };
  const auto kill_first_hero = [](Game& g) {
    for (Ent& u : g.ents)
      if (u.hero) return void(u.alive = false);
  };
  const Case cases[] = {
      {{GoalKind::Shards, 0},
       [](Game& g) {
         g.map.t[tile_index(5, 60)] = Tile{.k = TileKind::Shard};
         g.map.t[tile_index(7, 60)] = Tile{.k = TileKind::Shard};
         g.mission->shards = 2;
       },
       {tile_index(5, 60), tile_index(7, 60)},
       [](Game& g) {
         g.map.t[tile_index(5, 60)] = Tile{.k = TileKind::Floor};
         g.shards_taken = 1;
       }},
      {{GoalKind::Heart, 0}, [](Game& g) { g.map.gate = {40, 10}; }, {tile_index(41, 11)},
       [](Game& g) { g.gate_hp = 0.0f; }},
      {{GoalKind::KillAll, 0}, hero_pair, {tile_index(20, 21), tile_index(22, 21)}, kill_first_hero},
      {{GoalKind::Towers, 0},
       [](Game& g) {
         g.towers.push_back(Tower{.id = 1, .tile = tile_index(10, 12), .hero = true});
         g.towers.push_back(Tower{.id = 2, .tile = tile_index(12, 12), .hero = true});
       },
       {tile_index(10, 12), tile_index(12, 12)}, [](Game& g) { g.towers.front().hero = false; }},
      {{GoalKind::Survive, 1},
       [&](Game& g) {
         hero_pair(g);
         g.wave = 1;
       },
       {tile_index(20, 21), tile_index(22, 21)}, kill_first_hero},
      {{GoalKind::Rivals, 0},
       [](Game& g) {
         g.rivals.assign(2, Rival{});
         g.rivals[0].core = {10, 40};
         g.rivals[1].core = {13, 40};
         g.rivals[1].side = 3;
       },
       {tile_index(11, 41), tile_index(14, 41)}, [](Game& g) { g.rivals.front().alive = false; }},
      {{GoalKind::Springs, 2},
       [](Game& g) {
         g.map.t[tile_index(50, 8)] = Tile{.k = TileKind::ManaSpring};
         g.map.t[tile_index(52, 9)] = Tile{.k = TileKind::ManaSpring};
       },
       {tile_index(50, 8), tile_index(52, 9)},
       [](Game& g) {
         g.map.t[tile_index(50, 8)].o = Side::Player;
         recount_rooms(g);
       }},
      {{GoalKind::Freed, 2},
       [](Game& g) {
         for (const float x : {44.5f, 46.5f}) {
           place_unit(g, CreatureKind::Ogre, false, x, 50.5f);
           g.ents.back().chained = true;
         }
       },
       {tile_index(44, 50), tile_index(46, 50)},
       [](Game& g) {
         for (Ent& u : g.ents)
           if (u.chained) return void(u.chained = false);
       }},
  };
  for (std::uint8_t k = 0; k <= static_cast<std::uint8_t>(GoalKind::Freed); ++k) {
    const auto kind = static_cast<GoalKind>(k);
    SCOPED_TRACE(static_cast<int>(k));
    const auto c = std::ranges::find_if(cases, [&](const Case& e) { return e.goal.kind == kind; });
    if (kind == GoalKind::Loot) {
      EXPECT_EQ(c, std::end(cases));  // gold taken stands nowhere
      continue;
    }
    ASSERT_NE(c, std::end(cases)) << "every kind that counts things on the map has its case";
    Game game = new_game(testing::pocket_map(), 3);
    game.mission = MissionState{};
    game.mission->goals = {c->goal};
    c->set_up(game);
    game.map.explored.assign(game.map.t.size(), 0);
    game.map.visible.assign(game.map.t.size(), 0);
    ASSERT_FALSE(goal_met(game, c->goal.kind, c->goal.arg));
    const std::vector<GoalThing> things = goal_things(game, c->goal);
    std::vector<std::uint64_t> tiles, whats;
    for (const GoalThing& t : things) {
      tiles.push_back(t.tile);
      whats.push_back(t.what);
    }
    EXPECT_EQ(tiles, c->places);
    EXPECT_EQ(goal_places(game), c->places);
    std::ranges::sort(whats);
    EXPECT_EQ(std::ranges::adjacent_find(whats), whats.end()) << "two things told apart";
    c->take_first(game);
    EXPECT_EQ(goal_places(game), std::vector<std::uint64_t>(c->places.begin() + 1, c->places.end())) << "the first is taken";
  }
}

// Things, not places: two prisoners on one tile are two things at one place, and a
// hero both a KillAll and a Survive goal wait for is one thing.
TEST(GamePlaces, ThingsAreCountedOnceAndApart) {
  Game game = world_with_goals({{GoalKind::Freed, 3}, {GoalKind::KillAll, 0}, {GoalKind::Survive, 1}});
  place_unit(game, CreatureKind::Ogre, false, 44.2f, 50.7f);
  game.ents.back().chained = true;
  place_unit(game, CreatureKind::Knight, true, 20.5f, 21.5f);
  game.wave = 1;
  const std::vector<GoalThing> things = open_goal_things(game);
  ASSERT_EQ(things.size(), 3u);
  EXPECT_EQ(things[0].tile, things[1].tile);
  EXPECT_NE(things[0].what, things[1].what);
  EXPECT_EQ(things[2].tile, tile_index(20, 21));
  EXPECT_EQ(goal_places(game), (std::vector<std::uint64_t>{tile_index(44, 50), tile_index(20, 21)}));
}

}  // namespace
}  // namespace vt
