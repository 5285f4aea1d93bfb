#pragma once
// Where the things stand that a mission's open goals count: the heroes' towers still
// to raze, the mana springs still to claim, the prisoners still to free, the shards
// still to take, the heroes' gate, the rival masters' cores, the heroes a KillAll goal
// still has to defeat and, once a Survive goal's waves are all in, the heroes it still
// waits for. A goal that says "2 left" is no help to a player who cannot find the two;
// the minimap marks them and the goals panel names the parts of the map they stand in.
//
// Places under the fog are listed too: the goal names them, so showing them gives
// nothing away. A goal met lists nothing, whatever of its kind still stands.
#include <cstdint>
#include <vector>

#include "game/world.h"

namespace vt {

// One thing a goal still counts, and the tile it stands on. `what` tells things apart
// (two prisoners on one tile are two things; a hero that a KillAll and a Survive goal
// both wait for is one): its kind in the top byte, the unit's, tower's or rival's
// number or the tile's index below.
// The heroes' gate is one thing.
struct GoalThing {
  std::uint64_t tile = 0;
  std::uint64_t what = 0;
  friend bool operator==(const GoalThing&, const GoalThing&) = default;
};

// The things one goal still counts, in the world's list order; empty once it is met or
// when it counts nothing that stands on the map (Loot).
std::vector<GoalThing> goal_things(const Game& game, const Goal& goal);

// The things of every open goal of the mission, each thing once (the first goal that
// counts it keeps it), goal by goal in the mission's order.
std::vector<GoalThing> open_goal_things(const Game& game);

// Tile indices, goal by goal in the mission's order, each place once; empty without a
// mission or once every counting goal is met.
std::vector<std::uint64_t> goal_places(const Game& game);

}  // namespace vt
