#pragma once
// Small questions the unit behaviours ask about the map and the unit list: which
// marked wall a worker digs next, which busy worker needs a hand, which knocked-out
// hero lies near, which portal holds a tile, which prisoner waits for a jailer, and
// how heroes tunnel to a point without crossing a master's ground.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "map/map.h"
#include "map/path.h"
#include "map/search.h"

namespace vt {

struct Game;
struct Ent;

// What workers may dig: Earth, ore, Steel, Tree, and a Mushroom with no stock left.
bool worker_can_dig(const Tile& t);

// A digging path from start to goal that never crosses another tile of the goal's
// owner (neither as a step nor as the corner of a diagonal).
std::optional<Path> find_dig_path_outside(std::span<const Tile> tiles, std::size_t start, std::size_t goal);

// The first goal that tile t serves: the goal itself when t is that goal and can be
// stood on, or a goal orthogonally next to t.
std::optional<std::size_t> touches_goal(std::span<const std::size_t> goals, std::span<const Tile> tiles,
                                        std::size_t t);

// touches_goal over one list of goals, asked of many tiles: a search's goal test asks it
// of every tile it reaches, so the goals are looked up by tile (five look-ups a tile)
// rather than walked. Gives what touches_goal gives, the earliest goal in list order.
class GoalTiles {
 public:
  explicit GoalTiles(std::span<const std::size_t> goals);
  std::optional<std::size_t> touches(std::span<const Tile> tiles, std::size_t t) const;

 private:
  // (goal tile, its first place in the list), by tile.
  std::vector<std::pair<std::size_t, std::size_t>> first_place_;
  // One bit a tile up to the last goal: most tiles a search reaches are no goal.
  std::vector<std::uint64_t> is_goal_;
  std::optional<std::size_t> place_of(std::size_t tile) const;
};

// The same answers for a list as long as a crowd's busy Workers, which every idle
// Worker of the crowd asks for: each tile's earliest place in the list is kept by
// tile, without GoalTiles' sort. Its goals are tiles of a map of `tile_count` tiles
// (suits); one lives at a time on a thread.
class GoalsByTile {
 public:
  GoalsByTile(std::span<const std::size_t> goals, std::size_t tile_count);
  ~GoalsByTile();
  GoalsByTile(const GoalsByTile&) = delete;
  GoalsByTile& operator=(const GoalsByTile&) = delete;
  std::optional<std::size_t> touches(std::span<const Tile> tiles, std::size_t t) const;
  static bool suits(std::span<const std::size_t> goals, std::size_t tile_count);

 private:
  std::size_t tile_count_;
  static thread_local std::vector<std::uint32_t> place_;  // by tile: earliest place + 1, or 0
  static thread_local std::vector<std::size_t> marked_;
};

// Sends the worker at `unit` to help a busy one of its own side (Dig, Claim, Reinforce with fewer
// than four helpers): job Help, the path there and 1.5 s of think time. The way keeps
// off `keep_off`.
bool find_help_target(Game& game, std::size_t unit, KeepOff keep_off = {});

// A marked, diggable neighbour of t (N, E, S, W) marked with `code`: one already
// reserved by `mark` first, else the first free one.
std::optional<std::size_t> marked_dig_neighbour(std::span<const Tile> tiles, std::size_t t, std::uint32_t mark,
                                                std::uint8_t code);

// The id of the first knocked-out, uncarried hero within one tile of t.
std::optional<std::uint32_t> captive_hero_near(std::span<const Ent> units, std::size_t t);

// The index of the first portal whose 3 x 3 block holds (x, y).
std::optional<std::size_t> portal_containing(std::span<const TilePos> portals, std::int32_t x, std::int32_t y);
inline std::optional<std::size_t> portal_at(std::span<const TilePos> portals, std::int32_t x, std::int32_t y) {
  return portal_containing(portals, x, y);
}

// The side a unit fights for: the heroes' side for a hero, its own side otherwise.
std::uint8_t fighting_side(const Ent& unit);
// Whether `other` is a target for `unit`: alive, not held, captive, chained or
// invisible, and of a fighting side that is neither the unit's nor allied with it.
bool is_foe(const Game& game, const Ent& unit, const Ent& other);
// The nearest foe whose squared distance is below `range2`, the earlier in the list
// on a tie; `nearest_foe` looks 7 tiles far.
std::optional<std::uint32_t> nearest_foe_within(const Game& game, const Ent& unit, float range2);
inline std::optional<std::uint32_t> nearest_foe(const Game& game, const Ent& unit) {
  return nearest_foe_within(game, unit, 49.0f);
}

// Index of the first locked-in prisoner whose id is not among `skip`.
std::optional<std::size_t> next_untended_prisoner(std::span<const Ent> units, std::span<const std::uint32_t> skip);

}  // namespace vt
