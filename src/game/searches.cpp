#include "game/searches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/num.h"
#include "game/sides.h"
#include "game/unit_grid.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

using enum TileKind;

bool manhattan_one(std::size_t a, std::size_t b) {
  const auto [ax, ay] = tile_xy(a);
  const auto [bx, by] = tile_xy(b);
  return std::abs(static_cast<std::int64_t>(ax) - bx) + std::abs(static_cast<std::int64_t>(ay) - by) == 1;
}

bool is_busy_job(JobKind k) { return k == JobKind::Dig || k == JobKind::Claim || k == JobKind::Reinforce; }

}  // namespace

bool worker_can_dig(const Tile& t) {
  switch (t.k) {
    case Earth: case Gold: case Silver: case Ruby: case Diamond: case Steel: case Tree: return true;
    case Mushroom: return t.f <= 0.0f;
    default: return false;
  }
}

namespace {

// The digging rule, with the goal owner's other tiles closed as steps and as corners.
struct DigOutsideRule {
  const Tile* tiles;
  std::size_t start;
  std::size_t goal;
  Side guarded;

  bool closed(std::size_t i) const { return i != start && i != goal && tiles[i].o == guarded; }
  std::uint32_t straight(const SearchStep& s) const { return closed(s.to) ? 0 : dig_cost(tiles[s.to]); }
  std::uint32_t diagonal(const SearchStep& s) const { return straight(s) == 10 ? 14 : 0; }
  bool corner(const SearchStep& s) const { return !closed(s.to) && dig_corner_open(tiles[s.to]); }
};

}  // namespace

std::optional<Path> find_dig_path_outside(std::span<const Tile> tiles, std::size_t start, std::size_t goal) {
  const DigOutsideRule rule{tiles.data(), start, goal, tiles[goal].o};
  auto found = dijkstra_search(tiles, start, true, rule, [goal](std::size_t i) { return i == goal; });
  if (!found) return std::nullopt;
  return std::move(found->path);
}

std::optional<std::size_t> touches_goal(std::span<const std::size_t> goals, std::span<const Tile> tiles,
                                        std::size_t t) {
  for (const std::size_t e : goals) {
    if (e == t && is_walkable_tile(tiles[t])) return t;
    if (manhattan_one(e, t)) return e;
  }
  return std::nullopt;
}

namespace {

// The goals touches_goal accepts for t: t itself when walkable, and the goals one step
// away by tile coordinates (so not across the map's left and right edges); of them the
// one with the earliest place in the list (`place_of`, none for a tile that is no goal).
template <class PlaceOf>
std::optional<std::size_t> earliest_touching(std::span<const Tile> tiles, std::size_t t, PlaceOf place_of) {
  const auto [x, y] = tile_xy(t);
  const std::size_t w = MAP_SIZE.w;
  std::optional<std::size_t> goal, place;
  const auto consider = [&](std::size_t tile) {
    const std::optional<std::size_t> at = place_of(tile);
    if (at && (!place || *at < *place)) goal = tile, place = at;
  };
  if (is_walkable_tile(tiles[t])) consider(t);
  if (x > 0) consider(t - 1);
  if (x + 1 < w) consider(t + 1);
  if (y > 0) consider(t - w);
  consider(t + w);
  return goal;
}

}  // namespace

GoalTiles::GoalTiles(std::span<const std::size_t> goals) {
  first_place_.reserve(goals.size());
  for (std::size_t i = 0; i < goals.size(); ++i) first_place_.emplace_back(goals[i], i);
  // By goal, then place: of a goal listed twice, its first place comes first and is
  // the one kept.
  std::ranges::sort(first_place_);
  const auto repeats = std::ranges::unique(first_place_, {}, &std::pair<std::size_t, std::size_t>::first);
  first_place_.erase(repeats.begin(), repeats.end());
  // Goals are tiles of the map; a list naming tiles far beyond any map does without.
  constexpr std::size_t BITS_MAX = std::size_t{1} << 22;
  if (!first_place_.empty() && first_place_.back().first < BITS_MAX) {
    is_goal_.assign(first_place_.back().first / 64 + 1, 0);
    for (const auto& [tile, place] : first_place_) is_goal_[tile / 64] |= std::uint64_t{1} << (tile % 64);
  }
}

std::optional<std::size_t> GoalTiles::place_of(std::size_t tile) const {
  if (!is_goal_.empty() && (tile / 64 >= is_goal_.size() || !(is_goal_[tile / 64] >> (tile % 64) & 1u)))
    return std::nullopt;
  const auto it = std::ranges::lower_bound(first_place_, tile, {}, &std::pair<std::size_t, std::size_t>::first);
  if (it == first_place_.end() || it->first != tile) return std::nullopt;
  return it->second;
}

std::optional<std::size_t> GoalTiles::touches(std::span<const Tile> tiles, std::size_t t) const {
  return earliest_touching(tiles, t, [&](std::size_t tile) { return place_of(tile); });
}

GoalsByTile::GoalsByTile(std::span<const std::size_t> goals, std::size_t tile_count) : tile_count_(tile_count) {
  if (place_.size() < tile_count) place_.resize(tile_count, 0);
  for (std::size_t i = goals.size(); i-- > 0;) {  // from the last: the earliest place is written last
    if (place_[goals[i]] == 0) marked_.push_back(goals[i]);
    place_[goals[i]] = static_cast<std::uint32_t>(i + 1);
  }
}

GoalsByTile::~GoalsByTile() {
  for (const std::size_t t : marked_) place_[t] = 0;
  marked_.clear();
}

std::optional<std::size_t> GoalsByTile::touches(std::span<const Tile> tiles, std::size_t t) const {
  return earliest_touching(tiles, t, [&](std::size_t tile) -> std::optional<std::size_t> {
    if (tile >= tile_count_ || place_[tile] == 0) return std::nullopt;
    return place_[tile] - 1;
  });
}

bool GoalsByTile::suits(std::span<const std::size_t> goals, std::size_t tile_count) {
  return goals.size() < 0xffffffffu && std::ranges::all_of(goals, [&](std::size_t g) { return g < tile_count; });
}

thread_local std::vector<std::uint32_t> GoalsByTile::place_;
thread_local std::vector<std::size_t> GoalsByTile::marked_;

bool find_help_target(Game& game, std::size_t unit, KeepOff keep_off) {
  // Only the asker's own side's Workers are helped: a Worker of another master would
  // walk across the map to speed up that master's digging, and die among its creatures.
  const std::uint8_t side = game.ents[unit].side;
  // How many living units help at each tile (up to the 4 that fill it), counted once
  // for the whole list of busy Workers: by tile on the map, a number beyond it apart.
  // Every idle Worker of a crowd asks, so the count costs one pass and no sort.
  thread_local std::vector<std::uint8_t> helpers;  // by tile; all 0 between calls
  thread_local std::vector<std::size_t> counted;
  std::vector<std::uint64_t> beyond;
  const std::size_t tile_count = game.map.t.size();
  if (helpers.size() < tile_count) helpers.resize(tile_count, 0);
  for (const Ent& v : game.ents) {
    if (!v.alive || v.job.kind != JobKind::Help) continue;
    const std::uint64_t a = v.job.arg;
    if (a >= tile_count) {
      beyond.push_back(a);
    } else if (helpers[a] < 4) {
      if (helpers[a]++ == 0) counted.push_back(static_cast<std::size_t>(a));
    }
  }
  const auto helped = [&](std::uint64_t a) -> std::size_t {
    return a < tile_count ? helpers[a] : static_cast<std::size_t>(std::ranges::count(beyond, a));
  };
  std::vector<std::size_t> targets;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.hero || u.kind != CreatureKind::Worker || u.side != side || !is_busy_job(u.job.kind)) continue;
    const std::uint64_t a = u.job.arg;
    if (helped(a) < 4) targets.push_back(static_cast<std::size_t>(a));
  }
  for (const std::size_t t : counted) helpers[t] = 0;
  counted.clear();
  if (targets.empty()) return false;
  Ent& w = game.ents[unit];
  const std::size_t here = pos_to_tile(w.x, w.y);
  const std::span<const Tile> tiles(game.map.t);
  const auto go = [&](const auto& goals) {
    auto found = find_nearest_where(
        tiles, here, is_flyer(w.kind), [&](std::size_t t) { return goals.touches(tiles, t).has_value(); }, keep_off);
    if (!found) return false;
    const std::size_t last = found->empty() ? here : found->back();
    const std::size_t target = *goals.touches(tiles, last);
    set_path(w, *found);
    w.job = Job::of(JobKind::Help, target);
    w.think = 1.5f;
    return true;
  };
  if (GoalsByTile::suits(targets, tiles.size())) return go(GoalsByTile(targets, tiles.size()));
  return go(GoalTiles(targets));
}

std::optional<std::size_t> marked_dig_neighbour(std::span<const Tile> tiles, std::size_t t, std::uint32_t mark,
                                                std::uint8_t code) {
  // The goal test of every dig search: neighbours by index arithmetic, N, E, S, W.
  const auto w = static_cast<std::size_t>(MAP_SIZE.w), h = static_cast<std::size_t>(MAP_SIZE.h);
  const std::size_t y = t / w, x = t - y * w;
  const std::size_t none = tiles.size();
  const std::size_t around[4] = {y > 0 ? t - w : none, x + 1 < w ? t + 1 : none, y + 1 < h ? t + w : none,
                                 x > 0 ? t - 1 : none};
  std::optional<std::size_t> free;
  for (const std::size_t n : around) {
    if (n >= none) continue;
    const Tile& tile = tiles[n];
    if (!tile.m || tile.mb != code || !worker_can_dig(tile)) continue;
    if (tile.r == mark) return n;
    if (tile.r == 0 && !free) free = n;
  }
  return free;
}

std::optional<std::uint32_t> captive_hero_near(std::span<const Ent> units, std::size_t t) {
  const auto [tx, ty] = tile_xy(t);
  for (const Ent& u : units) {
    if (!u.alive || !u.hero || u.captive != 1 || u.carrier != 0) continue;
    const std::int64_t px = sat_cast<std::int64_t>(u.x), py = sat_cast<std::int64_t>(u.y);
    if (std::abs(px - std::int64_t{tx}) <= 1 && std::abs(py - std::int64_t{ty}) <= 1) return u.id;
  }
  return std::nullopt;
}

std::optional<std::size_t> portal_containing(std::span<const TilePos> portals, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < portals.size(); ++i) {
    const TilePos p = portals[i];
    if (x >= p.x && x < p.x + 3 && y >= p.y && y < p.y + 3) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> next_untended_prisoner(std::span<const Ent> units, std::span<const std::uint32_t> skip) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Ent& u = units[i];
    if (u.alive && u.captive == 3 && std::find(skip.begin(), skip.end(), u.id) == skip.end()) return i;
  }
  return std::nullopt;
}

std::uint8_t fighting_side(const Ent& unit) { return unit.hero ? SIDE_HEROES : unit.side; }

bool is_foe(const Game& game, const Ent& unit, const Ent& other) {
  if (!other.alive || other.held || other.captive != 0 || other.chained || other.invis > 0.0f) return false;
  const std::uint8_t mine = fighting_side(unit), theirs = fighting_side(other);
  return mine != theirs && !are_allies(game, mine, theirs);
}

std::optional<std::uint32_t> nearest_foe_within(const Game& game, const Ent& unit, float range2) {
  std::optional<std::uint32_t> best;
  float best_d2 = range2;
  thread_local std::vector<std::size_t> near;
  units_near_not_of(game, unit.x, unit.y, std::sqrt(std::max(range2, 0.0f)), fighting_side(unit), near);
  for (const std::size_t i : near) {
    const Ent& other = game.ents[i];
    const float dx = other.x - unit.x, dy = other.y - unit.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 >= best_d2 || !is_foe(game, unit, other)) continue;
    best_d2 = d2;
    best = other.id;
  }
  return best;
}

}  // namespace vt
