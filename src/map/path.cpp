/*
 * Answers route questions by running one shared Dijkstra search with different step rules and goal
 * tests. Walking finders go through walk_to and walk_search, which look up a per-kind table and
 * add the keep-off mask when one applies; digging finders call the search directly with a table of
 * costs. An empty path means the start already passes the goal test, while nullopt means that no
 * passing tile was reached. Searching leaves the tiles unchanged: marks are written only in
 * mark_tunnel, which find_rival_route calls last, once its route is complete.
 */
#include "map/path.h"

#include <array>
#include <cstdlib>

namespace vt {

namespace {

using enum TileKind;

constexpr KindSet GATED_KINDS = kind_bit(Door) | kind_bit(Drawbridge);
constexpr KindSet FLYER_EXTRA_KINDS = kind_bit(Water) | kind_bit(Lava);

// One bit serves a Door as its lock and a Drawbridge as its raised state, so callers settle the
// kind before they ask.
bool raised(const Tile& t) { return (t.rs & RS_RAISED_OR_LOCKED) != 0; }

// How the walking rule treats a kind: never entered, entered freely, or entered while
// unlocked / lowered (`rs` bit 0 clear). Values past the last kind are never entered.
enum class Walk : std::uint8_t { Closed, Open, Gated };
using WalkTable = std::array<Walk, 256>;

constexpr WalkTable make_walk_table(bool flyer) {
  // Value-initialised entries are Walk::Closed, the enumerator with value 0, so a kind in none of
  // the sets stays shut.
  WalkTable table{};
  for (std::size_t k = 0; k < TILE_KIND_COUNT; ++k) {
    const auto kind = static_cast<TileKind>(k);
    if (kind_in(PASSABLE_KINDS | (flyer ? FLYER_EXTRA_KINDS : KindSet{0}), kind)) table[k] = Walk::Open;
    // Runs after the Open assignment so that a gated kind which is also in a passable set still
    // has its state checked.
    if (kind_in(GATED_KINDS, kind)) table[k] = Walk::Gated;
  }
  return table;
}
constexpr WalkTable WALKER_TABLE = make_walk_table(false);
constexpr WalkTable FLYER_TABLE = make_walk_table(true);

// Borrows the tile array and points at one of the two constant tables, so copying a rule is cheap,
// but the tiles must outlive the search.
struct WalkRule {
  const Tile* tiles;
  const WalkTable* table;

  bool enterable(std::size_t i) const {
    const Tile& t = tiles[i];
    // The kind is read as a byte and the table has 256 entries, so even an unknown kind value
    // indexes inside it.
    const Walk w = (*table)[static_cast<std::uint8_t>(t.k)];
    return w == Walk::Open || (w == Walk::Gated && !raised(t));
  }
  std::uint32_t straight(const SearchStep& s) const { return enterable(s.to) ? 10 : 0; }
  // 14 to 10 approximates the square root of 2: three tiles across and three down cost 42 by
  // diagonals, against 60 by straight steps.
  std::uint32_t diagonal(const SearchStep& s) const { return enterable(s.to) ? 14 : 0; }
  bool corner(const SearchStep& s) const { return enterable(s.to); }  // no cutting of corners
};

WalkRule walk_rule(std::span<const Tile> tiles, bool flyer) {
  return WalkRule{tiles.data(), flyer ? &FLYER_TABLE : &WALKER_TABLE};
}

// Cost of a straight step into each kind when digging; 0 = never entered. Values
// past the last kind are never entered either. Earth and Drawbridge also depend on
// the tile's state (see dig_cost_of).
constexpr std::array<std::uint16_t, 256> DIG_COST = [] {
  std::array<std::uint16_t, 256> cost{};
  // Every known kind starts as open ground and the lines below overwrite the exceptions. A newly
  // added kind is therefore diggable at 10 until it is listed here, whereas the walking table
  // keeps it closed until it joins a set.
  for (std::size_t k = 0; k < TILE_KIND_COUNT; ++k) cost[k] = 10;
  for (TileKind k : {Rock, Core, Tower, Water, Lava}) cost[static_cast<std::size_t>(k)] = 0;
  cost[static_cast<std::size_t>(Earth)] = 70;
  for (TileKind k : {Gold, Silver, Ruby, Diamond}) cost[static_cast<std::size_t>(k)] = 120;
  // The dearest step; a cost raised above MAX_STEP_COST (4095) would fail the check in the search.
  cost[static_cast<std::size_t>(Steel)] = 3000;
  cost[static_cast<std::size_t>(Door)] = 100;
  cost[static_cast<std::size_t>(Mushroom)] = 60;
  cost[static_cast<std::size_t>(Tree)] = 60;
  return cost;
}();

// Written without branches: on real maps the kinds beside a tunnel vary a lot.
inline std::uint32_t dig_cost_of(const Tile& t) {
  std::uint32_t cost = DIG_COST[static_cast<std::uint8_t>(t.k)];
  // Reinforced Earth costs as much as ten plain tiles, so a detour through nine plain ones (630)
  // is still preferred to it.
  cost = (t.k == Earth && t.rf) ? 700 : cost;
  // Zero is the search's sign for a forbidden step, so a raised bridge becomes a wall rather than
  // a free tile.
  cost = (t.k == Drawbridge && raised(t)) ? 0 : cost;
  return cost;
}

inline bool dig_corner_open_of(const Tile& t) {
  return !kind_in(CORNER_BLOCKING_KINDS, t.k) && !(t.k == Drawbridge && raised(t));
}

// Recognises open ground by its cost of exactly 10. A kind given any other cost in DIG_COST can
// then be entered by straight steps only, as a Door at 100 is.
struct DigRule {
  const Tile* tiles;

  std::uint32_t straight(const SearchStep& s) const { return dig_cost_of(tiles[s.to]); }
  // Diagonally only onto open ground.
  std::uint32_t diagonal(const SearchStep& s) const { return dig_cost_of(tiles[s.to]) == 10 ? 14 : 0; }
  bool corner(const SearchStep& s) const { return dig_corner_open_of(tiles[s.to]); }
};

// The walking rule that also never steps onto kept-off ground. Corners stay the
// walking rule's: they are about walls, not about who stands near.
struct KeepOffWalkRule {
  WalkRule walk;
  KeepOff keep_off;

  std::uint32_t straight(const SearchStep& s) const { return keep_off.holds(s.to) ? 0 : walk.straight(s); }
  std::uint32_t diagonal(const SearchStep& s) const { return keep_off.holds(s.to) ? 0 : walk.diagonal(s); }
  bool corner(const SearchStep& s) const { return walk.corner(s); }
};

// The plain rule unless something is kept off: most searches keep off nothing and
// pay nothing for the question.
template <class Goal>
std::optional<PathCost> walk_search(std::span<const Tile> tiles, std::size_t start, bool flyer, Goal&& goal,
                                    KeepOff keep_off) {
  // The rule type is chosen once per search, so the mask test is compiled only into the search
  // that needs it.
  if (keep_off.any(tiles.size()))
    return dijkstra_search(tiles, start, true, KeepOffWalkRule{walk_rule(tiles, flyer), keep_off}, goal);
  return dijkstra_search(tiles, start, true, walk_rule(tiles, flyer), goal);
}

template <class Goal>
std::optional<Path> walk_to(std::span<const Tile> tiles, std::size_t start, bool flyer, Goal&& goal,
                            KeepOff keep_off = {}) {
  auto found = walk_search(tiles, start, flyer, goal, keep_off);
  if (!found) return std::nullopt;
  // Moves the tile list out of the local result instead of copying it; the cost is dropped.
  return std::move(found->path);
}

bool within_one(TileXY t, TilePos p) {
  // Widening to 64 bits before subtracting keeps the difference signed: tile 0 against point 1
  // gives -1, whose absolute value 1 passes.
  return std::abs(static_cast<std::int64_t>(t.x) - p.x) <= 1 && std::abs(static_cast<std::int64_t>(t.y) - p.y) <= 1;
}

// Walks to the nearest tile within one tile (both axes) of any of the points.
std::optional<Path> walk_near_any(std::span<const Tile> tiles, std::size_t start, std::span<const TilePos> points,
                                  KeepOff keep_off) {
  if (points.empty()) return std::nullopt;  // no tile could pass the test
  return walk_to(
      tiles, start, false,
      [points](std::size_t i) {
        // Runs for each live tile the search takes up, so the work grows with the number of points
        // as well as with the area explored.
        const TileXY p = tile_xy(i);
        for (const TilePos c : points) {
          if (within_one(p, c)) return true;
        }
        return false;
      },
      keep_off);
}

// A goal other than the start is only ever reached by a step onto it: when no step
// can enter it, the answer is none without exploring everything reachable first.
bool walk_goal_unreachable(std::span<const Tile> tiles, std::size_t start, std::size_t goal, bool flyer) {
  // The range test comes before enterable, which indexes the tiles unchecked. A goal equal to the
  // start is let through even on closed ground, since no step is needed to reach it.
  return goal != start && (goal >= tiles.size() || !walk_rule(tiles, flyer).enterable(goal));
}

}  // namespace

std::uint32_t dig_cost(const Tile& t) { return dig_cost_of(t); }

bool dig_corner_open(const Tile& t) { return dig_corner_open_of(t); }

// Treats the single tile as an array of one, hence index 0, so this answer cannot drift from the
// rule the searches use.
bool walk_enterable(const Tile& t) { return WalkRule{&t, &WALKER_TABLE}.enterable(0); }

// When start and goal are the same tile, both early exits are skipped and the result is an empty
// path of cost 0, even on kept-off ground.
std::optional<PathCost> find_walk_path_cost(std::span<const Tile> tiles, std::size_t start, std::size_t goal,
                                            KeepOff keep_off) {
  if (walk_goal_unreachable(tiles, start, goal, false)) return std::nullopt;
  if (goal != start && keep_off.holds(goal)) return std::nullopt;
  return walk_search(tiles, start, false, [goal](std::size_t i) { return i == goal; }, keep_off);
}

std::optional<Path> find_path(std::span<const Tile> tiles, std::size_t start, std::size_t goal, bool flyer) {
  // The same flyer flag must reach both this test and the search; otherwise a Water goal could be
  // refused to a flyer that can enter it.
  if (walk_goal_unreachable(tiles, start, goal, flyer)) return std::nullopt;
  return walk_to(tiles, start, flyer, [goal](std::size_t i) { return i == goal; });
}

std::optional<Path> find_walk_path(std::span<const Tile> tiles, std::size_t start, std::size_t goal) {
  return find_path(tiles, start, goal, false);
}

std::optional<Path> find_fly_path(std::span<const Tile> tiles, std::size_t start, std::size_t goal) {
  return find_path(tiles, start, goal, true);
}

std::optional<Path> find_dig_path(std::optional<Path> found, std::span<const Tile> tiles, std::size_t start,
                                  std::size_t goal) {
  if (found) return found;
  // A goal with dig cost 0 can never be stepped onto, so this saves exploring all diggable ground
  // only to fail.
  if (goal != start && (goal >= tiles.size() || dig_cost_of(tiles[goal]) == 0)) return std::nullopt;
  auto dug = dijkstra_search(tiles, start, true, DigRule{tiles.data()}, [goal](std::size_t i) { return i == goal; });
  if (!dug) return std::nullopt;
  return std::move(dug->path);
}

// A Core has dig cost 0 and cannot be entered, so the goal test accepts tiles next to one instead.
std::optional<Path> find_dig_path_to_core(std::span<const Tile> tiles, std::size_t start, Side team) {
  return find_dig_path_where(tiles, start,
                             [tiles, team](std::size_t i) { return core_next_to(tiles, i, team).has_value(); });
}

// With only a yes/no test there is no goal tile to rule out beforehand, so a failing search visits
// all ground that digging can reach.
std::optional<Path> find_dig_path_where(std::span<const Tile> tiles, std::size_t start, TileTest goal) {
  auto dug = dijkstra_search(tiles, start, true, DigRule{tiles.data()}, goal);
  if (!dug) return std::nullopt;
  return std::move(dug->path);
}

std::optional<Path> find_nearest_where(std::span<const Tile> tiles, std::size_t start, bool flyer, TileTest goal,
                                       KeepOff keep_off) {
  return walk_to(tiles, start, flyer, goal, keep_off);
}

std::optional<Path> find_nearest(std::span<const Tile> tiles, std::size_t start, bool flyer, TileKind kind,
                                 Side team) {
  return walk_to(tiles, start, flyer, [&](std::size_t i) {
    const Tile& t = tiles[i];
    return t.k == kind && t.o == team && t.b == 0;
  });
}

std::optional<Path> find_free_bed(std::span<const Tile> tiles, std::size_t start, bool flyer, TileKind bed_kind,
                                  Side team) {
  // The flyer flag affects only the terrain that may be crossed; the bed kind is taken as given
  // and not matched against it.
  return find_nearest(tiles, start, flyer, bed_kind, team);
}

std::optional<Path> find_path_beside(std::span<const Tile> tiles, std::size_t start, std::size_t target) {
  const TileXY goal = tile_xy(target);
  return walk_to(tiles, start, false, [goal](std::size_t i) {
    const TileXY p = tile_xy(i);
    const auto dx = std::abs(static_cast<std::int64_t>(p.x) - goal.x);
    const auto dy = std::abs(static_cast<std::int64_t>(p.y) - goal.y);
    // Summing both distances leaves out diagonal neighbours: for a target at (5, 5), tile (5, 6)
    // gives 1 and passes, while (6, 6) gives 2 and fails.
    return dx + dy <= 1;
  });
}

std::optional<Path> find_guard_post(std::span<const Tile> tiles, std::size_t start, Side team, std::uint32_t mark) {
  return walk_to(tiles, start, false, [&](std::size_t i) {
    const Tile& t = tiles[i];
    // Accepting the asker's own mark lets a unit find the post it has already reserved, while
    // posts reserved under other marks are skipped.
    return t.k == GuardPost && t.o == team && (t.r == 0 || t.r == mark);
  });
}

std::optional<Path> find_treasury_with_gold(std::span<const Tile> tiles, std::size_t start, bool flyer, Side team,
                                            bool side_has_treasury) {
  return walk_to(tiles, start, flyer, [&](std::size_t i) {
    const Tile& t = tiles[i];
    if (t.k == Treasury && t.o == team && t.g > 0) return true;
    // The core stands in only when the caller says there is no Treasury. A side whose Treasuries
    // are all empty gets nullopt, not a route to its core.
    return !side_has_treasury && core_next_to(tiles, i, team).has_value();
  });
}

std::optional<Path> find_captive_hero(std::span<const Tile> tiles, std::size_t start,
                                      std::span<const TilePos> captives, KeepOff keep_off) {
  return walk_near_any(tiles, start, captives, keep_off);
}

std::optional<Path> find_tower_to_repair(std::span<const Tile> tiles, std::size_t start,
                                         std::span<const TilePos> damaged, KeepOff keep_off) {
  return walk_near_any(tiles, start, damaged, keep_off);
}

std::optional<Path> find_wall_plan_spot(std::span<const Tile> tiles, std::size_t start,
                                        std::span<const WallPlan> plans, std::uint8_t current_side,
                                        std::uint32_t mark, KeepOff keep_off) {
  return walk_to(
      tiles, start, false,
      [&](std::size_t i) { return wall_plan_next_to(tiles, plans, current_side, i, mark).has_value(); }, keep_off);
}

std::optional<Path> find_claim_spot(std::span<const Tile> tiles, std::size_t start, TileTest can_claim,
                                    KeepOff keep_off) {
  // The test is only borrowed, here and in the finders below, so the caller's callable has to live
  // until the call returns.
  return walk_to(tiles, start, false, can_claim, keep_off);
}

std::optional<Path> find_dig_spot(std::span<const Tile> tiles, std::size_t start, TileTest marked_dig_neighbour,
                                  KeepOff keep_off) {
  return walk_to(tiles, start, false, marked_dig_neighbour, keep_off);
}

std::optional<Path> find_bridge_work(std::span<const Tile> tiles, std::size_t start, TileTest bridge_needs_mending,
                                     KeepOff keep_off) {
  return walk_to(tiles, start, false, bridge_needs_mending, keep_off);
}

std::optional<Path> find_reinforce_spot(std::span<const Tile> tiles, std::size_t start, TileTest wall_to_reinforce,
                                        KeepOff keep_off) {
  return walk_to(tiles, start, false, wall_to_reinforce, keep_off);
}

std::optional<Path> find_march_route(std::span<const Tile> tiles, std::size_t start, bool flyer,
                                     TileTest next_to_side_home) {
  return walk_to(tiles, start, flyer, next_to_side_home);
}

void find_rival_route(std::span<Tile> tiles, TilePos origin, Side target_team, TilePos target, Side current_team,
                      std::span<const std::uint8_t> reach) {
  std::optional<std::size_t> start;
  // The first walkable candidate wins, whichever lies nearer the target: for an origin of (10, 10)
  // the order is (10, 12), (10, 8), (12, 10), (8, 10).
  for (const TilePos p : {TilePos{origin.x, origin.y + 2}, TilePos{origin.x, origin.y - 2},
                          TilePos{origin.x + 2, origin.y}, TilePos{origin.x - 2, origin.y}}) {
    if (is_walkable(tiles, p.x, p.y)) {
      start = tile_index(p.x, p.y);
      break;
    }
  }
  if (!start) return;

  const std::span<const Tile> view(tiles);
  // Straight steps only, with the digging costs, no further than 200 tiles (Chebyshev) from the origin.
  struct RouteRule {
    const Tile* tiles;
    TilePos origin;
    // With no diagonal or corner member this rule fits four-neighbour searches only, so the search
    // below has to pass false for diagonals.
    std::uint32_t straight(const SearchStep& s) const {
      // Measured from the origin, not from the chosen start: with origin x at 10, column 210 may
      // be entered and column 211 may not.
      if (std::abs(std::int64_t{s.x} - origin.x) > 200 || std::abs(std::int64_t{s.y} - origin.y) > 200) return 0;
      return dig_cost_of(tiles[s.to]);
    }
  };
  auto goal = [&](std::size_t i) {
    const Tile& t = view[i];
    // Requiring walkable ground makes the route end in an open tile, not inside the earth it digs
    // through.
    if (!is_walkable_tile(t)) return false;
    if (t.o == target_team) return true;
    const TileXY p = tile_xy(i);
    const auto x = static_cast<std::int64_t>(p.x);
    const auto y = static_cast<std::int64_t>(p.y);
    // The accepted window is five tiles on each axis and not centred on the target: a target of
    // (20, 20) accepts 19 to 23.
    return x >= std::int64_t{target.x} - 1 && x <= std::int64_t{target.x} + 3 && y >= std::int64_t{target.y} - 1 &&
           y <= std::int64_t{target.y} + 3;
  };
  const auto route = dijkstra_search(view, *start, false, RouteRule{view.data(), origin}, goal);
  if (!route) return;

  mark_tunnel(tiles, route->path, current_team, reach);
}

void mark_tunnel(std::span<Tile> tiles, std::span<const std::size_t> path, Side current_team,
                 std::span<const std::uint8_t> reach) {
  const std::uint8_t code = mark_code(current_team);
  auto in_reach = [&](std::size_t i) { return i < reach.size() && reach[i] != 0; };
  // A tile that already carries this team's mark passes, so marking the same route again is
  // harmless.
  auto free_to_mark = [&](const Tile& t) { return !t.m || t.mb == code; };
  auto mark = [&](Tile& t) {
    t.m = true;
    t.mb = code;
  };

  std::vector<std::size_t> ore;
  for (const std::size_t i : path) {
    Tile& t = tiles[i];
    const bool diggable = t.k == Earth || kind_in(ORE_KINDS, t.k);
    // Reinforced tiles count whoever owns them, so a tunnel may be marked through another team's
    // reinforced wall.
    const bool ours_to_dig = t.o == Side::None || t.o == current_team || t.rf;
    if (!diggable || !ours_to_dig || !in_reach(i) || !free_to_mark(t)) continue;
    mark(t);
    // Only ore that was actually marked is remembered, so skipped ore does not spread marks to its
    // neighbours.
    if (kind_in(ORE_KINDS, t.k)) ore.push_back(i);
  }
  // The rest of a vein the tunnel touches: one ring around each marked ore tile.
  for (const std::size_t i : ore) {
    const TileXY p = tile_xy(i);
    for (const Dir d : DIRS8) {
      // Signed arithmetic lets a neighbour of column 0 become -1, which the null test on tile_at's
      // result then drops before tile_index is used.
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx;
      const std::int32_t y = static_cast<std::int32_t>(p.y) + d.dy;
      Tile* t = tile_at(tiles, x, y);
      // Stricter than the first pass: ore owned by anyone, even the current team, is left alone.
      // Tiles marked here are not added to the list, so the marking stops after one ring instead
      // of following the whole vein.
      if (t == nullptr || !kind_in(ORE_KINDS, t->k) || t->o != Side::None) continue;
      if (!in_reach(tile_index(x, y)) || !free_to_mark(*t)) continue;
      mark(*t);
    }
  }
}

}  // namespace vt
