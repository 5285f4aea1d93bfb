#include "game/route_field.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "game/world.h"

namespace vt {

namespace {

constexpr std::uint32_t UNREACHED = std::numeric_limits<std::uint32_t>::max();
// Step costs stay below the ring (map/search.h), so the open list is a ring of cost
// buckets, each complete when its turn comes.
constexpr std::uint32_t RING = BUCKET_RING;
// The most fields one step makes (each costs about a search across the map): the
// cores and treasuries of every side and the waypoints of a few waves. A unit whose
// field would be one more asks again at a later step.
constexpr std::size_t FIELDS_PER_STEP = 16;

struct Field {
  RouteGoal goal = RouteGoal::Core;
  Side team = Side::None;
  std::size_t tile = 0;  // the waypoint of a waypoint's field
  std::vector<std::uint32_t> cost;   // to the nearest goal tile, UNREACHED for none yet
  std::vector<std::uint8_t> done;    // the cost is final
  std::vector<std::vector<std::uint32_t>> buckets;
  std::uint32_t popping = 0;         // the cost whose bucket is being taken
  std::size_t live = 0;              // entries in the buckets
};

struct Store {
  const Game* game = nullptr;
  std::vector<Field> fields;  // kept between steps for their memory
  std::size_t used = 0;
};
thread_local Store store;

bool walks(RouteGoal goal) { return goal == RouteGoal::WalkBeside; }

// The cost of the walking step from `from` onto `to` along DIRS8[dir], 0 when the
// walking rule forbids it (map/path.h: never past a corner it could not enter).
std::uint32_t walk_step_cost(std::span<const Tile> tiles, TileXY from, std::size_t to, std::size_t dir) {
  if (!walk_enterable(tiles[to])) return 0;
  if (dir < 4) return 10;
  const Dir d = DIRS8[dir];
  const auto fx = static_cast<std::int32_t>(from.x), fy = static_cast<std::int32_t>(from.y);
  const bool open = walk_enterable(tiles[tile_index(fx + d.dx, fy)]) && walk_enterable(tiles[tile_index(fx, fy + d.dy)]);
  return open ? 14 : 0;
}

// The cost of the digging step from `from` onto `to` along DIRS8[dir], 0 when the
// digging rule forbids it (map/path.h: diagonals only onto open ground, past two
// open corners). A field of the walking rule costs walking steps.
std::uint32_t step_cost(const Field& f, std::span<const Tile> tiles, TileXY from, std::size_t to, std::size_t dir) {
  if (walks(f.goal)) return walk_step_cost(tiles, from, to, dir);
  const std::uint32_t enter = dig_cost(tiles[to]);
  if (dir < 4 || enter == 0) return enter;
  if (enter != 10) return 0;
  const Dir d = DIRS8[dir];
  const auto fx = static_cast<std::int32_t>(from.x), fy = static_cast<std::int32_t>(from.y);
  const bool open = dig_corner_open(tiles[tile_index(fx + d.dx, fy)]) && dig_corner_open(tiles[tile_index(fx, fy + d.dy)]);
  return open ? 14 : 0;
}

void push(Field& f, std::size_t i, std::uint32_t cost) {
  f.cost[i] = cost;
  f.buckets[cost % RING].push_back(static_cast<std::uint32_t>(i));
  ++f.live;
}

// The field of (goal, team, tile) of this step, made if need be; none when the step
// has made FIELDS_PER_STEP already.
Field* open_field(std::span<const Tile> tiles, RouteGoal goal, Side team, std::size_t tile, const TileTest& goal_tile) {
  for (std::size_t k = 0; k < store.used; ++k)
    if (store.fields[k].goal == goal && store.fields[k].team == team && store.fields[k].tile == tile)
      return &store.fields[k];
  if (store.used == FIELDS_PER_STEP) return nullptr;
  if (store.used == store.fields.size()) store.fields.emplace_back();
  Field& f = store.fields[store.used++];
  f.goal = goal;
  f.team = team;
  f.tile = tile;
  f.cost.assign(tiles.size(), UNREACHED);
  f.done.assign(tiles.size(), 0);
  f.buckets.resize(RING);
  for (auto& b : f.buckets) b.clear();
  f.popping = 0;
  f.live = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i)
    if (goal_tile(i)) push(f, i, 0);
  return &f;
}

// Takes tiles from the open list, cheapest first, until `here` has its final cost or
// nothing is left. Each tile taken offers its cost to the tiles that may step onto it.
void grow_until(Field& f, std::span<const Tile> tiles, std::size_t here) {
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  while (!f.done[here] && f.live > 0) {
    std::vector<std::uint32_t>& bucket = f.buckets[f.popping % RING];
    if (bucket.empty()) {
      ++f.popping;
      continue;
    }
    const std::size_t i = bucket.back();
    bucket.pop_back();
    --f.live;
    if (f.done[i] || f.cost[i] != f.popping) continue;  // stale: reached more cheaply since
    f.done[i] = 1;
    const TileXY at = tile_xy(i);
    for (std::size_t dir = 0; dir < 8; ++dir) {
      const auto fx = static_cast<std::int32_t>(at.x) - DIRS8[dir].dx;
      const auto fy = static_cast<std::int32_t>(at.y) - DIRS8[dir].dy;
      if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
      const std::size_t from = tile_index(fx, fy);
      if (f.done[from]) continue;
      const std::uint32_t step = step_cost(f, tiles, tile_xy(from), i, dir);
      if (step == 0 || f.popping + step >= f.cost[from]) continue;
      push(f, from, f.popping + step);
    }
  }
}

// Downhill from `here`: each step onto the neighbour (first in DIRS8 order) whose
// cost and step together are least, among those nearer the goal. On the map the field
// was made from that is a cheapest route; should the map have changed since within
// the step, the route ends where no step leads nearer.
Path read_downhill(const Field& f, std::span<const Tile> tiles, std::size_t here) {
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  Path path;
  for (std::size_t at = here; f.cost[at] > 0;) {
    const TileXY p = tile_xy(at);
    std::size_t best = at;
    std::uint64_t best_total = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t dir = 0; dir < 8; ++dir) {
      const auto nx = static_cast<std::int32_t>(p.x) + DIRS8[dir].dx, ny = static_cast<std::int32_t>(p.y) + DIRS8[dir].dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const std::size_t next = tile_index(nx, ny);
      if (f.cost[next] >= f.cost[at]) continue;
      const std::uint32_t step = step_cost(f, tiles, p, next, dir);
      if (step == 0 || std::uint64_t{f.cost[next]} + step >= best_total) continue;
      best = next;
      best_total = std::uint64_t{f.cost[next]} + step;
    }
    if (best == at) break;
    path.push_back(best);
    at = best;
  }
  return path;
}

}  // namespace

RouteFieldScope::RouteFieldScope(const Game& game) {
  if (store.game != nullptr) return;
  store.game = &game;
  store.used = 0;
  opened_ = true;
}

RouteFieldScope::~RouteFieldScope() {
  if (opened_) store.game = nullptr;
}

namespace {

// The route from `here` read from the field of (goal, team, tile), made if need be.
std::optional<std::optional<Path>> shared_route(const Game& game, RouteGoal goal, Side team, std::size_t tile,
                                                std::size_t here, TileTest goal_tile) {
  if (store.game != &game || game.tick % FIELD_STEPS != 0) return std::nullopt;
  const std::span<const Tile> tiles(game.map.t);
  if (here >= tiles.size() || tiles.size() != map_tile_count()) return std::optional<Path>{};
  Field* f = open_field(tiles, goal, team, tile, goal_tile);
  if (f == nullptr) return std::nullopt;
  grow_until(*f, tiles, here);
  if (f->cost[here] == UNREACHED) return std::optional<Path>{};
  return std::optional<Path>{read_downhill(*f, tiles, here)};
}

}  // namespace

std::optional<std::optional<Path>> shared_dig_route(const Game& game, RouteGoal goal, Side team, std::size_t here,
                                                    TileTest goal_tile) {
  return shared_route(game, goal, team, 0, here, goal_tile);
}

std::optional<std::optional<Path>> shared_waypoint_route(const Game& game, std::size_t here, std::size_t target) {
  if (target >= game.map.t.size()) return std::optional<Path>{};
  const TileXY goal = tile_xy(target);
  const auto beside = [goal](std::size_t i) {
    const TileXY p = tile_xy(i);
    return std::abs(static_cast<std::int64_t>(p.x) - goal.x) + std::abs(static_cast<std::int64_t>(p.y) - goal.y) <= 1;
  };
  auto walked = shared_route(game, RouteGoal::WalkBeside, Side::None, target, here, beside);
  if (!walked || *walked) return walked;
  // No walk leads there: the own search digs to the tile itself (find_dig_path).
  return shared_route(game, RouteGoal::DigToTile, Side::None, target, here, [target](std::size_t i) { return i == target; });
}

}  // namespace vt
