// The think step's digging: the square around the core, tunnels to ore, the way home
// for Workers cut off from it, and the way to a free portal for a master that holds none.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "base/num.h"
#include "economy/ai/think.h"
#include "economy/ai/course.h"
#include "economy/ai/view.h"
#include "economy/orders.h"
#include "economy/rival.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/stats.h"
#include "map/path.h"
#include "map/search.h"

namespace vt {

using enum TileKind;

namespace ai {

namespace {

constexpr std::size_t MAX_MARKS_PER_THINK = 11;
constexpr std::int32_t REACH_STEPS = 5;
constexpr std::int32_t ORE_SEARCH_RANGE = 40;

// The flagged tiles grown by `steps` king-steps (Chebyshev distance): breadth-first
// over eight neighbours through any ground is that distance, so the flags are
// spread along the rows, then along the columns.
std::vector<std::uint8_t> grown_by(const std::vector<std::uint8_t>& flags, std::int32_t steps) {
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  const std::size_t n = flags.size();
  std::vector<std::uint8_t> rows(n, 0), grown(n, 0);
  for (std::int32_t y = 0; y < h; ++y) {
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    std::int32_t last = -steps - 1;  // the last flagged column seen, looking left
    for (std::int32_t x = 0; x < w; ++x) {
      if (flags[base + x]) last = x;
      if (x - last <= steps) rows[base + x] = 1;
    }
    last = w + steps + 1;  // looking right
    for (std::int32_t x = w - 1; x >= 0; --x) {
      if (flags[base + x]) last = x;
      if (last - x <= steps) rows[base + x] = 1;
    }
  }
  for (std::int32_t x = 0; x < w; ++x) {
    std::int32_t last = -steps - 1;
    for (std::int32_t y = 0; y < h; ++y) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
      if (rows[i]) last = y;
      if (y - last <= steps) grown[i] = 1;
    }
    last = h + steps + 1;
    for (std::int32_t y = h - 1; y >= 0; --y) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
      if (rows[i]) last = y;
      if (last - y <= steps) grown[i] = 1;
    }
  }
  return grown;
}

bool in_inner_map(const View& v, std::int32_t x, std::int32_t y) { return x > 1 && y > 1 && x < v.w - 2 && y < v.h - 2; }

// Flags in `seen` every tile joined to those in `open` (flagged already) through the
// four neighbours that `joins` lets in.
template <class Joins>
void spread(std::vector<std::uint8_t>& seen, std::vector<std::size_t> open, Joins joins) {
  while (!open.empty()) {
    const TileXY p = tile_xy(open.back());
    open.pop_back();
    for (const Dir d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      if (!in_map(x, y)) continue;
      const std::size_t j = tile_index(x, y);
      if (seen[j] || !joins(j)) continue;
      seen[j] = 1;
      open.push_back(j);
    }
  }
}

// The ground the side's Workers walk to from where they stand (and from where
// summoned ones appear); `through_marks` grows it through the chains of this side's
// marks that lead on from there, as the Workers dig them one after another.
std::vector<std::uint8_t> workers_reach(const View& v, bool through_marks) {
  const std::vector<Tile>& tiles = v.game.map.t;
  std::vector<std::uint8_t> seen(tiles.size(), 0);
  std::vector<std::size_t> open;
  auto seed = [&](std::int32_t x, std::int32_t y) {
    if (!in_map(x, y)) return;
    const std::size_t i = tile_index(x, y);
    if (seen[i] || !is_walkable_tile(tiles[i])) return;
    seen[i] = 1;
    open.push_back(i);
  };
  for (const Ent& u : v.game.ents)
    if (u.alive && !u.hero && !u.held && !u.chained && u.side == v.game.side && u.kind == CreatureKind::Worker)
      seed(sat_cast<std::int32_t>(u.x), sat_cast<std::int32_t>(u.y));
  seed(v.rival.core.x + 1, v.rival.core.y + 3);  // where summoned Workers appear
  spread(seen, std::move(open),
         [&](std::size_t j) { return is_walkable_tile(tiles[j]) || (through_marks && own_dig_mark(v, tiles[j])); });
  return seen;
}

// Where the side's Workers can dig. A mark outside waits for nobody (behind a wall
// the Workers reinforced, across water, past earth nobody marked) and would hold the
// dig square's count up for good.
std::vector<std::uint8_t> dig_reach(const View& v) { return workers_reach(v, true); }

// Whether an orthogonal neighbour of (x, y) is in the dig reach (and walkable, when
// asked): a Worker can dig (x, y) once it is marked.
bool beside_reach(const View& v, const std::vector<std::uint8_t>& can_dig, std::int32_t x, std::int32_t y,
                  bool walkable_only) {
  for (const Dir d : DIRS4) {
    const std::int32_t nx = x + d.dx, ny = y + d.dy;
    if (!in_map(nx, ny)) continue;
    const std::size_t j = tile_index(nx, ny);
    if (can_dig[j] && (!walkable_only || is_walkable_tile(v.game.map.t[j]))) return true;
  }
  return false;
}

// Ground another master has marked is left to its Workers: a tunnel through it
// could never be marked, and the marks past it would wait for nobody, so the same
// blocked way would be found again at every think.
bool others_mark(const Tile& t, std::uint8_t code) { return t.m && t.mb != code; }

// Straight digging steps no further than ORE_SEARCH_RANGE (Chebyshev) from the core,
// clear of the ground foes guard.
struct NearDigRule {
  const View& v;
  std::uint32_t straight(const SearchStep& s) const {
    if (std::abs(s.x - v.c.x) > ORE_SEARCH_RANGE || std::abs(s.y - v.c.y) > ORE_SEARCH_RANGE) return 0;
    const Tile* tiles = v.game.map.t.data();
    if (others_mark(tiles[s.to], v.code) || exposed(v, s.to)) return 0;
    return dig_cost(tiles[s.to]);
  }
};

// Ground a far tunnel may cross: what the Workers walk on or can be sent to
// dig and fell. Steel on the way would never be marked, and the marks past it would
// wait for nobody.
constexpr KindSet FAR_TUNNEL_GROUND = DIGGABLE_GROUND | kind_bit(Tree);

// The far tunnel keeps to nobody's ground and the master's own, clear of the ground
// foes guard: a way through another master's dungeon, past its creatures, the
// heroes' fort or a dwarf colony sends the Workers to die there, one summoned Worker
// after another.
struct FarDigRule {
  const View& v;
  std::uint32_t straight(const SearchStep& s) const {
    const Tile& t = v.game.map.t[s.to];
    if ((!is_walkable_tile(t) && !kind_in(FAR_TUNNEL_GROUND, t.k)) || others_mark(t, v.code)) return 0;
    if ((t.o != Side::None && t.o != v.team) || exposed(v, s.to)) return 0;
    return dig_cost(t);
  }
};

// The way to an ally's rally flag: any walkable ground, and what the Workers may be
// sent to dig and fell (nobody's, the own, or a reinforced wall), however near foes'
// guards: the army that follows the flag walks it with them.
struct FlagTunnelRule {
  const View& v;
  std::uint32_t straight(const SearchStep& s) const {
    const Tile& t = v.game.map.t[s.to];
    if (is_walkable_tile(t)) return dig_cost(t);
    if (!kind_in(FAR_TUNNEL_GROUND, t.k) || others_mark(t, v.code)) return 0;
    if (t.o != Side::None && t.o != v.team && !t.rf) return 0;
    return dig_cost(t);
  }
};

// Walking on open ground and on the tunnel's tiles as if dug, the way a Worker goes.
struct TunnelWalkRule {
  const Tile* tiles;
  const std::vector<std::uint8_t>& tunnel;
  bool enterable(std::size_t i) const { return tunnel[i] || is_walkable_tile(tiles[i]); }
  std::uint32_t straight(const SearchStep& s) const { return enterable(s.to) ? 10 : 0; }
  std::uint32_t diagonal(const SearchStep& s) const { return enterable(s.to) ? 14 : 0; }
  bool corner(const SearchStep& s) const { return enterable(s.to); }
};

// Whether the Workers' way from the door tile to the end of a planned tunnel keeps
// clear of the ground foes guard. The tunnel itself does, but a Worker takes the
// shortest way, and on open ground (under the sky, through caves) that may pass a
// colony's dwarves or another master's creatures the tunnel went around.
bool tunnel_walk_safe(const View& v, std::size_t start, std::span<const std::size_t> path) {
  if (path.empty()) return true;
  const std::vector<Tile>& tiles = v.game.map.t;
  std::vector<std::uint8_t> tunnel(tiles.size(), 0);
  for (const std::size_t i : path) tunnel[i] = 1;
  const std::size_t end = path.back();
  const auto walk = dijkstra_search(std::span<const Tile>(tiles), start, true, TunnelWalkRule{tiles.data(), tunnel},
                                    [end](std::size_t i) { return i == end; });
  if (!walk) return false;
  return std::none_of(walk->path.begin(), walk->path.end(), [&](std::size_t i) { return exposed(v, i); });
}

// How many ores in range a think tries before it tunnels farther, and how far about
// an ore passed over its vein is passed over too (the next tile of a vein is mostly
// walked to past the same guards).
constexpr int UNSAFE_ORE_TRIES = 4;
constexpr std::int32_t VEIN_REACH = 3;

void pass_over_vein(std::vector<std::uint8_t>& passed, std::size_t ore) {
  const TileXY p = tile_xy(ore);
  for (std::int32_t y = static_cast<std::int32_t>(p.y) - VEIN_REACH; y <= static_cast<std::int32_t>(p.y) + VEIN_REACH; ++y)
    for (std::int32_t x = static_cast<std::int32_t>(p.x) - VEIN_REACH; x <= static_cast<std::int32_t>(p.x) + VEIN_REACH; ++x)
      if (in_map(x, y)) passed[tile_index(x, y)] = 1;
}

// Every tile of a tunnel the Workers must dig or fell, however far from the own
// ground: they walk the way from the door tile and dig it mark after mark.
void mark_whole_way(View& v, std::span<const std::size_t> path) {
  std::vector<Tile>& tiles = v.game.map.t;
  mark_tunnel(tiles, path, v.team, std::vector<std::uint8_t>(tiles.size(), 1));
  for (const std::size_t i : path) {
    Tile& t = tiles[i];
    if (t.k == Tree && !t.m && (t.o == Side::None || own(v, t))) mark(t, v.code);
  }
}

// A tunnel by the cheapest way from the door tile to the nearest goal tile, however
// far, clear of the ground foes guard; its path, when there is one. The whole way is
// the master's to mark: the Workers walk it from the door tile and dig it mark after
// mark.
template <class Goal>
std::optional<Path> far_tunnel(View& v, std::size_t start, Goal&& goal) {
  std::vector<Tile>& tiles = v.game.map.t;
  auto far = dijkstra_search(std::span<const Tile>(tiles), start, false, FarDigRule{v}, goal);
  if (!far || !tunnel_walk_safe(v, start, far->path)) return std::nullopt;
  mark_whole_way(v, far->path);
  return std::move(far->path);
}

}  // namespace

std::vector<std::uint8_t> walk_reach(const View& v) { return workers_reach(v, false); }

void dig_around_core(View& v, std::uint32_t workers) {
  Game& game = v.game;
  const std::int32_t r = dig_half(v);
  // Marks no Worker can reach are dropped first: they are not marked again while
  // that holds, so the count below falls to 0 and the square can grow. So are the
  // far tunnel's marks that foes came to guard since: they would wait for every
  // Worker summoned to die there. (Marks near the own ground stay: a tunnel toward
  // an enemy is dug under its nose on purpose.)
  std::vector<std::uint8_t> can_dig = dig_reach(v);
  const std::vector<std::uint8_t> reach = territory_reach(game);
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    Tile& t = game.map.t[i];
    if (t.m && t.mb == v.code && (!can_dig[i] || (!reach[i] && exposed(v, i)))) t.m = false;
  }
  std::size_t old = 0;
  const TilePos core = v.rival.core;
  for (std::int32_t y = std::max(core.y - r - 3, 0); y <= std::min(core.y + r + 5, v.h - 1); ++y)
    for (std::int32_t x = std::max(core.x - r - 3, 0); x <= std::min(core.x + r + 5, v.w - 1); ++x) {
      const Tile& t = game.map.t[tile_index(x, y)];
      if (t.m && t.mb == v.code) ++old;
    }
  if (4 * static_cast<std::size_t>(workers) < old) return;

  std::size_t marked = 0;
  // The square of a stuck master may span the map: its rows and columns are walked
  // only where they lie on it.
  auto pass = [&](std::int32_t half, KindSet kinds, bool by_own_floor) {
    const std::int32_t y0 = std::max(v.c.y - half, 0), y1 = std::min(v.c.y + half, v.h - 1);
    const std::int32_t x0 = std::max(v.c.x - half, 0), x1 = std::min(v.c.x + half, v.w - 1);
    for (std::int32_t y = y0; y <= y1 && marked < MAX_MARKS_PER_THINK; ++y)
      for (std::int32_t x = x0; x <= x1 && marked < MAX_MARKS_PER_THINK; ++x) {
        if (!in_inner_map(v, x, y)) continue;
        const std::size_t i = tile_index(x, y);
        Tile& t = game.map.t[i];
        if (t.m || t.rf || !(t.o == Side::None || own(v, t)) || !reach[i] || !kind_in(kinds, t.k) ||
            exposed(v, i) || !beside_reach(v, can_dig, x, y, false) || (by_own_floor && !beside_own_floor(v, x, y)))
          continue;
        mark(t, v.code);
        can_dig[i] = 1;  // the next tile of the row or column may carry the chain on
        ++marked;
      }
  };
  pass(r + ORE_REACH, RICH_ORE, false);
  pass(r, DIGGABLE_GROUND, false);
  // A stuck master fells the trees and mushrooms of its square that stand beside its own
  // floor: the ground they leave is floor to claim. Ringed by a forest, rock and water,
  // a master held the same 566 tiles for twenty minutes while its Workers walked out
  // through a grove to ore sixty tiles off, and its unpaid creatures left. Wood deeper
  // in a forest waits until the ground reaches it: felled there, it leaves floor nobody
  // can claim yet, where the trees grow back, and costs the Workers' time for no ground.
  if (stuck_at_last_note(game, v.rival)) pass(r, WOOD_KINDS, true);
  if (old != 0 || marked != 0) return;
  if (r < v.table.dig_radius_limit) v.rival.radius = r + 2;
  // Nothing left to dig inside: open the Workers' own reinforced walls where they
  // stand beside walkable ground, or the dungeon would stay shut in for good.
  for (std::int32_t y = std::max(v.c.y - r, 0); y <= std::min(v.c.y + r, v.h - 1) && marked < MAX_MARKS_PER_THINK; ++y)
    for (std::int32_t x = std::max(v.c.x - r, 0); x <= std::min(v.c.x + r, v.w - 1) && marked < MAX_MARKS_PER_THINK;
         ++x) {
      if (!in_inner_map(v, x, y)) continue;
      const std::size_t i = tile_index(x, y);
      Tile& t = game.map.t[i];
      if (t.m || !t.rf || t.k != Earth || !(t.o == Side::None || own(v, t)) || !reach[i] ||
          !beside_reach(v, can_dig, x, y, true))
        continue;
      mark(t, v.code);
      ++marked;
    }
}

namespace {

// Ground joined to `seeds` through walkable tiles. A drawbridge joins whatever its
// state: raised against a raid, it is still the master's way home.
std::vector<std::uint8_t> walk_region(const View& v, std::span<const std::size_t> seeds) {
  const std::vector<Tile>& tiles = v.game.map.t;
  std::vector<std::uint8_t> seen(tiles.size(), 0);
  for (const std::size_t i : seeds) seen[i] = 1;
  spread(seen, std::vector<std::size_t>(seeds.begin(), seeds.end()),
         [&](std::size_t j) { return is_walkable_tile(tiles[j]) || tiles[j].k == Drawbridge; });
  return seen;
}

// Whether walkable ground `region` reaches the doors of the core at `core` (its
// 3 x 3 tiles and the ring around them) or holds a hero of a raid.
bool walk_region_touches(const View& v, const std::vector<std::uint8_t>& region, TilePos core) {
  for (std::int32_t y = core.y - 1; y <= core.y + 3; ++y)
    for (std::int32_t x = core.x - 1; x <= core.x + 3; ++x)
      if (in_map(x, y) && region[tile_index(x, y)]) return true;
  return std::ranges::any_of(v.game.ents, [&](const Ent& u) {
    if (!survive_waits_for(u) || !walkable_point(v.game.map, u.x, u.y)) return false;
    return region[pos_to_tile(u.x, u.y)] != 0;
  });
}

}  // namespace

void tunnel_to_flag(View& v, std::size_t flag, TilePos ally_core) {
  const std::vector<Tile>& tiles = v.game.map.t;
  const std::optional<std::size_t> door = door_tile(v);
  if (!door || flag >= tiles.size() || find_walk_path(tiles, *door, flag)) return;
  // A way dug to the ally's own ground joins the two dungeons, and one dug to where
  // raiders walk is theirs as well: the heroes that march on the ally's core, or
  // stand where the flag calls, would find the own core at the tunnel's far end. The
  // ally holds its ground with its own creatures; the army comes only into ground
  // nobody reaches (a fort sealed in rock).
  const std::array<std::size_t, 1> seed{flag};
  if (walk_region_touches(v, walk_region(v, seed), ally_core)) return;
  // Straight steps only: walkers cut no corners, so a diagonal step between two dug
  // tiles would leave the way shut to them.
  const auto way = dijkstra_search(std::span<const Tile>(tiles), *door, false, FlagTunnelRule{v},
                                   [flag](std::size_t i) { return i == flag; });
  if (way) mark_whole_way(v, way->path);
}

void tunnel_to_ore(View& v, std::uint32_t workers) {
  Game& game = v.game;
  // Ore is sought while the gold runs short of the wages or of the room the plan
  // saves for: a master that only looked below a fixed sum could sit for good just
  // above it, with a dearer room next and no creature to pay.
  if (!(game.gold <= std::max(wage_reserve(game) + GOLD_SEEKING_ORE, next_plan_cost(game)))) return;
  const std::span<const Tile> tiles(game.map.t);
  // The ore already marked that the Workers can dig their way to counts, however far
  // and whatever ground leads there (an unowned cave, the sky's grass, a tunnel of
  // marks not yet dug): counted only beside its own floor, a tunnel on its way would
  // count for nothing, and each think would mark a tunnel to the next ore, until its
  // marks stood all over the map and its Workers walked off to die on them.
  const std::vector<std::uint8_t> can_dig = dig_reach(v);
  std::uint32_t reach_ore = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i)
    if (can_dig[i] && own_dig_mark(v, tiles[i]) && kind_in(ORE_KINDS, tiles[i].k)) ++reach_ore;
  // One such ore tile a Worker: the nearest ore left is mostly the next tile of the
  // same vein, reached by the same tunnel, so the Workers mine it side by side.
  if (reach_ore >= std::max<std::uint32_t>(1, workers)) return;
  const std::optional<std::size_t> start = door_tile(v);
  if (!start) return;
  // Ore the Workers' walk to would pass guards is passed over, with the vein beside
  // it, and the next nearest sought: the same ore was found again at every think, and
  // a master with hundreds of ore tiles elsewhere stood without income for minutes
  // while its unpaid creatures left.
  std::vector<std::uint8_t> passed(tiles.size(), 0);
  auto goal = [&](std::size_t i) {
    const Tile& t = tiles[i];
    return !passed[i] && kind_in(ORE_KINDS, t.k) && !t.m && (t.o == Side::None || own(v, t)) && !exposed(v, i);
  };
  for (int tries = 0; tries < UNSAFE_ORE_TRIES; ++tries) {
    const auto found = dijkstra_search(tiles, *start, false, NearDigRule{v}, goal);
    if (!found) break;
    if (!tunnel_walk_safe(v, *start, found->path)) {
      pass_over_vein(passed, found->path.back());
      continue;
    }
    mark_tunnel(game.map.t, found->path, v.team, territory_reach(game));
    // Ore across open ground (the sky's grass, a cave, a bridge) lies farther from
    // the own ground than its reach, and so may a wall on the way to it: a tunnel
    // with a tile left unmarked cannot be walked, its ore waits for nobody, the same
    // way is found at every think and never dug, and the master stays poor for good.
    const auto gap = [&](std::size_t i) { return !is_walkable_tile(tiles[i]) && !own_dig_mark(v, tiles[i]); };
    if (std::any_of(found->path.begin(), found->path.end(), gap)) mark_whole_way(v, found->path);
    return;
  }
  // No ore left in range that its Workers can walk to: the master has mined out its
  // neighbourhood, or its Core stands under the open sky, where the surface was swept
  // clean, or guards stand between. Its income lies farther off, so it tunnels there
  // however far that is, or it would be poor for good.
  far_tunnel(v, *start, goal);
}

CutOff workers_cut_off(const View& v, std::span<const std::size_t> home_seeds) {
  const Game& game = v.game;
  CutOff cut_off;
  if (home_seeds.empty()) return cut_off;
  const std::vector<std::uint8_t> home = walk_region(v, home_seeds);
  for (const Ent& u : game.ents) {
    if (!u.alive || u.hero || u.held || u.chained || u.captive != 0 || u.side != game.side ||
        u.kind != CreatureKind::Worker || !on_ground(game.map, u.x, u.y))
      continue;
    const std::size_t at = pos_to_tile(u.x, u.y);
    if (!home[at]) cut_off.at.push_back(at);
  }
  return cut_off;
}

void open_way_home(View& v, const CutOff& cut_off) {
  const std::optional<std::size_t> door = door_tile(v);
  if (cut_off.at.empty() || !door) return;
  // Sought from the door, so that a crossing is bridged from the home bank: from the
  // Workers' side, ground nobody owns would leave it unbridged.
  const std::vector<std::uint8_t> there = walk_region(v, cut_off.at);
  seek_way(v, *door, false, [&](std::size_t i) { return there[i] != 0; });
}

}  // namespace ai

using namespace ai;

void tunnel_to_free_portal(Game& game, Rival& rival) {
  const std::vector<Tile>& tiles = game.map.t;
  const auto held = [&](const TilePos& p) {
    const Tile* t = tile_at(tiles, p.x, p.y);
    return t != nullptr && static_cast<std::uint8_t>(t->o) == game.team;
  };
  if (std::any_of(game.map.portals.begin(), game.map.portals.end(), held)) return;
  View v = view_of(game, rival);
  const std::optional<std::size_t> start = door_tile(v);
  if (!start) return;
  // The way keeps to ground the Workers can claim, so that the own ground reaches the
  // portal: across a grove they would walk to it and never claim it. Beasts or guards
  // on the way are fought once there is an army; water and lava are bridged.
  const bool army = count_creatures(game) >= 4;
  const std::optional<Path> way = find_way(v, *start, true, army, [&](std::size_t i) {
    return tiles[i].k == Portal && tiles[i].o == Side::None && (army || !exposed(v, i));
  });
  // A way that waits for gold, wood or an army leaves the Workers to their digging.
  if (!way || !work_way(v, *start, *way)) return;
  // The Workers turn to this way and to claiming alone: beside a dig mark they would
  // claim only now and then, and a portal beside the own ground could wait for good.
  std::vector<std::uint8_t> on_way(tiles.size(), 0);
  for (const std::size_t i : *way) on_way[i] = 1;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    Tile& t = game.map.t[i];
    if (t.m && t.mb == v.code && !on_way[i]) t.m = false;
  }
}

std::vector<std::uint8_t> territory_reach(const Game& game) {
  const auto team = static_cast<Side>(game.team);
  std::vector<std::uint8_t> own(game.map.t.size(), 0);
  for (std::size_t i = 0; i < own.size(); ++i) own[i] = game.map.t[i].o == team ? 1 : 0;
  return grown_by(own, REACH_STEPS);
}

}  // namespace vt
