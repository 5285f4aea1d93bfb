#pragma once
// Routes shared by a crowd with one goal. When the route allowance (route_budget.h)
// turns a hero away, one search from the goal serves it instead: the digging cost
// from every tile to the nearest goal tile (a distance field), grown outward from the
// goal only as far as the units that ask stand, and read downhill from where a unit
// stands. One field costs about one search across the map and serves every unit of a
// crowd marching on the same core or treasury, so a crowd at the unit cap that can
// reach its goal gets its routes within a few steps, while a unit that cannot is told
// so from the same field.
//
// A field holds for the span of one unit update and is made in it at most once a
// FIELD_STEPS steps (on the steps whose count is a multiple), from the map as it is
// at the first ask: all of which a loaded world repeats, so a save in between changes
// nothing. A route read from a field costs what the unit's own search would (the
// digging rule of map/path.h); where several routes cost the same it may take another
// of them.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "map/map.h"
#include "map/path.h"

namespace vt {

struct Game;

inline constexpr std::uint64_t FIELD_STEPS = 25;  // half a game second

// Which goal a field leads to; with the team (and the tile of a waypoint), it names
// the field of a step.
enum class RouteGoal : std::uint8_t {
  Core,          // a tile beside the team's core
  Treasury,      // a master's Treasury with gold in it
  WalkBeside,    // a waypoint's tile or one of its four neighbours, by the walking rule
  DigToTile,     // a waypoint's tile, by the digging rule
};

// Keeps this step's fields for `game`; the unit update holds one. A second one made
// while one is open (a nested update) leaves the first in place.
class RouteFieldScope {
 public:
  explicit RouteFieldScope(const Game& game);
  ~RouteFieldScope();
  RouteFieldScope(const RouteFieldScope&) = delete;
  RouteFieldScope& operator=(const RouteFieldScope&) = delete;

 private:
  bool opened_ = false;
};

// The digging route from `here` to the goal read from this step's field: the path
// (empty when `here` is a goal tile) or none when no route leads there; nullopt when
// no field is to be had in this step (no update open for `game`, or not a step that
// makes fields), and the unit asks again later.
// `goal_tile` is the goal's test of a tile, asked of every tile when the field is made:
// the same goal and team always come with the same test.
std::optional<std::optional<Path>> shared_dig_route(const Game& game, RouteGoal goal, Side team, std::size_t here,
                                                    TileTest goal_tile);

// A hero's route to its waypoint `target` as its own search finds it, read from this
// step's fields: walking to the tile or beside it (find_path_beside) where a walk leads
// there, else digging to the tile (find_dig_path); none when neither leads there, and
// nullopt when no field is to be had in this step. The heroes of a wave share their
// waypoint, and so its two fields.
std::optional<std::optional<Path>> shared_waypoint_route(const Game& game, std::size_t here, std::size_t target);

}  // namespace vt
