#include "economy/ai.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/num.h"
#include "economy/ai_course.h"
#include "economy/orders.h"
#include "economy/research.h"
#include "economy/rival.h"
#include "game/build.h"
#include "game/hand_spells.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "map/path.h"
#include "map/search.h"

namespace vt {

namespace {

using enum TileKind;

constexpr std::size_t TOOL_LIGHTNING = 9, TOOL_HEAL = 10, TOOL_ARROW_TOWER = 14;
constexpr std::size_t MAX_MARKS_PER_THINK = 11;
constexpr std::int32_t REACH_STEPS = 5;
constexpr std::int32_t ORE_SEARCH_RANGE = 40;
constexpr std::uint8_t WARLORD = 1, BUILDER = 0, MERCHANT = 3, WARLOCK = 2;  // TalentBranch order
constexpr std::array<std::uint8_t, 4> SPREAD_ORDER = {WARLORD, BUILDER, MERCHANT, WARLOCK};
constexpr std::array<CreatureKind, 5> AERIE_USERS = {CreatureKind::Bat, CreatureKind::Gargoyle, CreatureKind::Owl,
                                                     CreatureKind::Wyrm, CreatureKind::Fairy};
constexpr KindSet RICH_ORE = kind_bit(Gold) | kind_bit(Silver) | kind_bit(Ruby) | kind_bit(Diamond);
constexpr KindSet DIGGABLE_GROUND = RICH_ORE | kind_bit(Earth);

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

// What the think step looks at, gathered once per think.
struct View {
  Game& game;
  Rival& rival;
  const RivalTables& table;
  Side team;
  std::uint8_t code;  // the side's dig mark code
  TilePos c;          // the Core's centre tile
  std::int32_t w, h;
  std::vector<std::uint8_t> guarded;  // `guarded_ground`
};

bool own(const View& v, const Tile& t) { return t.o == v.team; }

// Ground outside the dungeon where a foe would fall upon a Worker sent to dig: a
// mark there, or a tunnel through it, would cost one summoned Worker after another.
bool exposed(const std::vector<std::uint8_t>& guarded, const std::vector<Tile>& tiles, Side team, std::size_t i) {
  return guarded[i] && tiles[i].o != team;
}
bool exposed(const View& v, std::size_t i) { return exposed(v.guarded, v.game.map.t, v.team, i); }

std::size_t count_own_tiles(const View& v) {
  return static_cast<std::size_t>(
      std::count_if(v.game.map.t.begin(), v.game.map.t.end(), [&](const Tile& t) { return own(v, t); }));
}

std::uint32_t count_own_workers(const Game& game) {
  std::uint32_t n = 0;
  for (const Ent& u : game.ents)
    if (u.alive && !u.hero && !u.chained && u.side == game.side && u.kind == CreatureKind::Worker) ++n;
  return n;
}

std::size_t count_creatures(const Game& game) { return count_own_creatures(game.ents); }

bool walkable(const View& v, std::int32_t x, std::int32_t y) { return is_walkable(v.game.map.t, x, y); }

// The first walkable of the four tiles before the Core's sides.
std::optional<std::size_t> door_tile(const View& v) {
  const TilePos core = v.rival.core;
  for (const TilePos p : {TilePos{core.x + 1, core.y + 3}, TilePos{core.x + 1, core.y - 1},
                          TilePos{core.x + 3, core.y + 1}, TilePos{core.x - 1, core.y + 1}})
    if (walkable(v, p.x, p.y)) return tile_index(p.x, p.y);
  return std::nullopt;
}

float warlock_factor(const Game& game) {
  return 1.0f - 0.06f * static_cast<float>(game.talents.lv[WARLOCK]);
}

// A hand spell's tool: only what the side has learnt counts (an unknown id is free).
bool spell_known(const Game& game, std::size_t tool) { return tool >= game.known.size() || game.known[tool]; }

// Where a summoned Worker appears: before the Core's south side; where a foe has
// taken that tile, something blocks it or foes guard it, the nearest own walkable
// tile clear of guarded ground, ring by ring around the Core (in tile order within
// a ring), however far: else the master would never summon again, or would summon
// one Worker after another into the reach of the foes standing by its heart. None
// at all: the mana waits.
std::optional<std::pair<float, float>> summon_point(const View& v) {
  const TilePos core = v.rival.core;
  const auto safe = [&](std::int32_t x, std::int32_t y) {
    const Tile* t = tile_at(v.game.map.t, x, y);
    return t != nullptr && own(v, *t) && walkable(v, x, y) && !v.guarded[tile_index(x, y)];
  };
  if (safe(core.x + 1, core.y + 3))
    return std::pair{static_cast<float>(core.x) + 1.5f, static_cast<float>(core.y) + 3.5f};
  const std::int32_t cx = core.x + 1, cy = core.y + 1;
  const std::int32_t reach = std::max({cx, cy, v.w - 1 - cx, v.h - 1 - cy});
  for (std::int32_t r = 2; r <= reach; ++r) {
    const std::int32_t y0 = std::max(cy - r, 0), y1 = std::min(cy + r, v.h - 1);
    for (std::int32_t y = y0; y <= y1; ++y) {
      const bool edge_row = y == cy - r || y == cy + r;
      // Along an edge row every tile of the ring; elsewhere only its two ends.
      const std::int32_t step = edge_row ? 1 : 2 * r;
      for (std::int32_t x = cx - r; x <= cx + r; x += step)
        if (safe(x, y)) return std::pair{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    }
  }
  return std::nullopt;
}

// The first four Workers are summoned as soon as the mana pays. A fifth or later one
// leaves the mana for one more behind: summoned at once as each falls to a raid, they
// would leave the master a minute from its next Worker when the last one dies.
void summon(View& v, std::uint32_t workers, std::size_t own_tiles) {
  const std::uint32_t limit =
      std::min<std::uint32_t>(v.table.worker_limit, static_cast<std::uint32_t>(own_tiles / 30 + 4));
  const float cost = 80.0f + 20.0f * static_cast<float>(workers > 4 ? workers - 4 : 0);
  const float reserve = workers > 4 ? WORKER_RESERVE : 0.0f;
  if (workers < limit && v.game.mana >= cost + reserve) {
    if (const auto at = summon_point(v)) cast_summon(v.game, at->first, at->second);
  }
}

bool in_inner_map(const View& v, std::int32_t x, std::int32_t y) { return x > 1 && y > 1 && x < v.w - 2 && y < v.h - 2; }

void mark(Tile& t, std::uint8_t code) {
  t.m = true;
  t.mb = code;
}

// Ground this side has marked that Workers can dig.
bool own_dig_mark(const View& v, const Tile& t) { return t.m && t.mb == v.code && worker_can_dig(t); }

// Where the side's Workers can dig: the ground they walk to from where they stand
// (and from where summoned ones appear), grown through the chains of this side's
// marks that lead on from there, as the Workers dig them one after another. A mark
// outside waits for nobody (behind a wall the Workers reinforced, across water, past
// earth nobody marked) and would hold the dig square's count up for good.
std::vector<std::uint8_t> dig_reach(const View& v) {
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
  while (!open.empty()) {
    const TileXY p = tile_xy(open.back());
    open.pop_back();
    for (const Dir d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      if (!in_map(x, y)) continue;
      const std::size_t j = tile_index(x, y);
      if (seen[j] || !(is_walkable_tile(tiles[j]) || own_dig_mark(v, tiles[j]))) continue;
      seen[j] = 1;
      open.push_back(j);
    }
  }
  return seen;
}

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

void dig_around_core(View& v, std::uint32_t workers) {
  Game& game = v.game;
  const std::int32_t r = std::max(v.rival.radius, 5);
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
  auto pass = [&](std::int32_t half, KindSet kinds) {
    for (std::int32_t y = v.c.y - half; y <= v.c.y + half && marked < MAX_MARKS_PER_THINK; ++y)
      for (std::int32_t x = v.c.x - half; x <= v.c.x + half && marked < MAX_MARKS_PER_THINK; ++x) {
        if (!in_inner_map(v, x, y)) continue;
        const std::size_t i = tile_index(x, y);
        Tile& t = game.map.t[i];
        if (t.m || t.rf || !(t.o == Side::None || own(v, t)) || !reach[i] || !kind_in(kinds, t.k) ||
            exposed(v, i) || !beside_reach(v, can_dig, x, y, false))
          continue;
        mark(t, v.code);
        can_dig[i] = 1;  // the next tile of the row or column may carry the chain on
        ++marked;
      }
  };
  pass(r + 3, RICH_ORE);
  pass(r, DIGGABLE_GROUND);
  if (old != 0 || marked != 0) return;
  if (r < v.table.dig_radius_limit) v.rival.radius = r + 2;
  // Nothing left to dig inside: open the Workers' own reinforced walls where they
  // stand beside walkable ground, or the dungeon would stay shut in for good.
  for (std::int32_t y = v.c.y - r; y <= v.c.y + r && marked < MAX_MARKS_PER_THINK; ++y)
    for (std::int32_t x = v.c.x - r; x <= v.c.x + r && marked < MAX_MARKS_PER_THINK; ++x) {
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

// The next room of the build plan still to build, if any.
const RivalRoomRow* next_plan_row(const Game& game) {
  for (const RivalRoomRow& row : RIVAL_BUILD_PLAN) {
    if (!rival_tool_available(game, room_tool(row.room))) continue;
    if (game.counts[row.room] < static_cast<std::uint64_t>(row.count * row.w * row.h)) return &row;
  }
  return nullptr;
}

// The gold a room of the plan asks for: the room and the margin kept beside it.
float plan_row_cost(const RivalRoomRow& row) { return static_cast<float>(ROOM_COST[row.room] * row.w * row.h + 200); }

float next_plan_cost(const Game& game) {
  const RivalRoomRow* row = next_plan_row(game);
  return row != nullptr ? plan_row_cost(*row) : 0.0f;
}

void tunnel_to_ore(View& v, std::uint32_t workers) {
  Game& game = v.game;
  // Ore is sought while the gold runs short of the wages or of the room the plan
  // saves for: a master that only looked below a fixed sum could sit for good just
  // above it, with a dearer room next and no creature to pay.
  if (!(game.gold <= std::max(1.5f * wage_bill(game) + 1000.0f, next_plan_cost(game)))) return;
  const std::span<const Tile> tiles(game.map.t);
  std::uint32_t reach_ore = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    if (!t.m || t.mb != v.code || !kind_in(ORE_KINDS, t.k)) continue;
    const TileXY p = tile_xy(i);
    for (const Dir d : DIRS4) {
      const Tile* n = tile_at(tiles, static_cast<std::int32_t>(p.x) + d.dx, static_cast<std::int32_t>(p.y) + d.dy);
      if (n != nullptr && own(v, *n) && is_walkable_tile(*n)) {
        ++reach_ore;
        break;
      }
    }
  }
  if (reach_ore >= std::max<std::uint32_t>(1, workers / 3)) return;
  const std::optional<std::size_t> start = door_tile(v);
  if (!start) return;
  auto goal = [&](std::size_t i) {
    const Tile& t = tiles[i];
    return kind_in(ORE_KINDS, t.k) && !t.m && (t.o == Side::None || own(v, t)) && !exposed(v, i);
  };
  const auto found = dijkstra_search(tiles, *start, false, NearDigRule{v}, goal);
  if (found) {
    if (!tunnel_walk_safe(v, *start, found->path)) return;
    mark_tunnel(game.map.t, found->path, v.team, territory_reach(game));
    // Ore across open ground (the sky's grass, a cave, a bridge) lies farther from
    // the own ground than its reach, and so may a wall on the way to it: a tunnel
    // with a tile left unmarked cannot be walked, its ore waits for nobody, the same
    // way is found at every think and never dug, and the master stays poor for good.
    const auto gap = [&](std::size_t i) { return !is_walkable_tile(tiles[i]) && !own_dig_mark(v, tiles[i]); };
    if (std::any_of(found->path.begin(), found->path.end(), gap)) mark_whole_way(v, found->path);
    return;
  }
  // No ore left in range: the master has mined out its neighbourhood, or its Core
  // stands under the open sky, where the surface was swept clean. Its income lies
  // farther off, so it tunnels there however far that is, or it would be poor for
  // good.
  far_tunnel(v, *start, goal);
}

void build_one_room(View& v, std::size_t room, std::int32_t w, std::int32_t h) {
  if (const std::optional<TilePos> at = find_build_spot(v.game, v.c.x, v.c.y, w, h))
    build_room(v.game, room, at->x, at->y, at->x + w - 1, at->y + h - 1);
}

void build_rooms(View& v) {
  Game& game = v.game;
  if (const RivalRoomRow* row = next_plan_row(game)) {
    if (game.gold >= plan_row_cost(*row)) build_one_room(v, row->room, row->w, row->h);
    return;
  }

  // The plan is done: more treasury while the gold nears the limit, else more beds.
  const float treasury = static_cast<float>(game.counts[ROOM_TREASURY]);
  const float f = room_level_factor(game.room_level, ROOM_TREASURY);
  if (game.gold >= 940.0f && game.gold > 0.85f * (500.0f * treasury * f + 2000.0f)) {
    if (const std::optional<TilePos> at = find_build_spot(game, v.c.x, v.c.y, 3, 3)) {
      build_room(game, ROOM_TREASURY, at->x, at->y, at->x + 2, at->y + 2);
      return;
    }
  }
  const std::uint64_t lair = game.counts[ROOM_LAIR];
  if (lair >= v.table.lair_tile_limit) return;
  std::int64_t flyers = 0, n = 0;
  for (const Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u)) continue;
    ++n;
    if (std::find(AERIE_USERS.begin(), AERIE_USERS.end(), u.kind) != AERIE_USERS.end()) ++flyers;
  }
  const std::int64_t room = std::max<std::int64_t>(0, 100 - n);
  const std::int64_t aerie_free = std::max<std::int64_t>(0, static_cast<std::int64_t>(game.counts[ROOM_AERIE]) - flyers);
  const std::int64_t lair_free = std::max<std::int64_t>(0, static_cast<std::int64_t>(lair) + flyers - n);
  if (std::min(room, aerie_free) + std::min(room, lair_free) > 2) return;
  const std::size_t kind = 10 * game.counts[ROOM_FARM] < 6 * lair ? ROOM_FARM : ROOM_LAIR;
  if (game.gold >= static_cast<float>(ROOM_COST[kind] * 12 + 400)) build_one_room(v, kind, 4, 3);
}

void build_towers(View& v) {
  Game& game = v.game;
  const std::size_t towers = static_cast<std::size_t>(std::count_if(game.towers.begin(), game.towers.end(), [&](const auto& t) {
    return !t.hero && t.tile < game.map.t.size() && own(v, game.map.t[t.tile]);
  }));
  if (towers >= v.table.tower_limit || game.gold < 1800.0f || game.counts[ROOM_TREASURY] == 0 ||
      !rival_tool_available(game, TOOL_ARROW_TOWER))
    return;
  // The nearest edge tile first (index order on ties); the cut test is the costly
  // part, so it runs in that order until a site passes.
  std::vector<std::pair<std::int64_t, std::size_t>> edge;
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    if (game.map.t[i].o != v.team || !tower_edge_site(game, i, v.c)) continue;
    const TileXY p = tile_xy(i);
    edge.emplace_back(std::abs(static_cast<std::int64_t>(p.x) - v.c.x) + std::abs(static_cast<std::int64_t>(p.y) - v.c.y), i);
  }
  std::sort(edge.begin(), edge.end());
  for (const auto& [d, i] : edge) {
    if (tower_cuts_ground(game, i)) continue;
    const TileXY p = tile_xy(i);
    build_tower(game, TowerKind::Arrow, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
    return;
  }
}

// Foes standing on own ground; true when the rival fought them this think.
bool defend(View& v) {
  Game& game = v.game;
  std::vector<std::size_t> intruders;
  for (std::size_t k = 0; k < game.ents.size(); ++k) {
    const Ent& u = game.ents[k];
    if (!u.alive || u.held || u.chained || u.captive != 0) continue;
    const std::uint8_t side = u.hero ? SIDE_HEROES : u.side;
    if (side == game.side || are_allies(game, game.side, side)) continue;
    const Tile* t = tile_at(game.map.t, static_cast<std::int32_t>(u.x), static_cast<std::int32_t>(u.y));
    if (t != nullptr && own(v, *t)) intruders.push_back(k);
  }
  if (intruders.empty()) {
    if (v.rival.defending) {
      v.rival.defending = false;
      game.flag.reset();
    }
    return false;
  }

  float mx = 0.0f, my = 0.0f;
  for (std::size_t k : intruders) {
    mx += game.ents[k].x;
    my += game.ents[k].y;
  }
  mx /= static_cast<float>(intruders.size());
  my /= static_cast<float>(intruders.size());
  std::size_t p = intruders.front();
  float best = 0.0f;
  for (std::size_t k : intruders) {
    const Ent& u = game.ents[k];
    const float d = (u.x - mx) * (u.x - mx) + (u.y - my) * (u.y - my);
    if (k == intruders.front() || d < best) {
      best = d;
      p = k;
    }
  }
  const float px = game.ents[p].x, py = game.ents[p].y;
  v.rival.attacking = false;
  v.rival.defending = true;
  const std::size_t tile = pos_to_tile(px, py);
  if (is_walkable_tile(game.map.t[tile]) && game.flag != tile) game.flag = tile;

  // The spells leave the mana for one Worker: a raid that takes every Worker would
  // otherwise leave the master waiting a minute for the mana to summon the next.
  if (game.mana >= 50.0f * warlock_factor(game) + WORKER_RESERVE && spell_known(game, TOOL_LIGHTNING))
    cast_lightning(game, px, py);
  for (const Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u) || !(u.hp < 0.5f * u.max_hp)) continue;
    if (!((u.x - px) * (u.x - px) + (u.y - py) * (u.y - py) < 36.0f)) continue;
    if (game.mana >= 60.0f * warlock_factor(game) + WORKER_RESERVE && spell_known(game, TOOL_HEAL))
      cast_heal(game, u.x, u.y);
    break;
  }
  return true;
}

// A partner follows the rally flag of the first ally still in the match.
void follow_ally_flag(View& v) {
  Game& game = v.game;
  for (std::uint8_t side : all_sides(game)) {
    if (side == v.rival.side || side_is_out(game, side) || !are_allies(game, v.rival.side, side)) continue;
    const MasterState* m = parked_state(game, side);
    if (m != nullptr && m->flag) {
      game.flag = m->flag;
    } else {
      game.flag.reset();
    }
    return;
  }
  game.flag.reset();
}

std::optional<TilePos> core_of(const Game& game, std::uint8_t side) {
  if (game.side == side) return game.map.core;
  if (const MasterState* m = parked_state(game, side)) return m->core;
  return std::nullopt;
}

void keep_or_end_attack(View& v, float strength) {
  Game& game = v.game;
  bool goal = false;
  if (game.flag) {
    const TileXY f = tile_xy(*game.flag);
    for (std::uint8_t side : all_sides(game)) {
      if (side == v.rival.side || !side_standing(game, side)) continue;
      const TilePos core = *core_of(game, side);
      if (std::abs(static_cast<std::int64_t>(core.x) + 1 - f.x) <= 4 &&
          std::abs(static_cast<std::int64_t>(core.y) + 1 - f.y) <= 4)
        goal = true;
    }
  }
  if (!goal || v.rival.army0 * 0.45f > strength) {
    v.rival.attacking = false;
    game.flag.reset();
  }
}

void start_attack(View& v, float strength) {
  Game& game = v.game;
  const std::size_t creatures = count_creatures(game);
  if (game.time < v.table.attack_time || creatures <= 3) return;
  std::optional<std::uint8_t> target;
  std::int64_t nearest = 0;
  for (std::uint8_t side : all_sides(game)) {
    if (side == v.rival.side || !side_standing(game, side) || are_allies(game, v.rival.side, side)) continue;
    const TilePos core = *core_of(game, side);
    const std::int64_t d = std::abs(std::int64_t{core.x} - v.rival.core.x) + std::abs(std::int64_t{core.y} - v.rival.core.y);
    if (!target || d < nearest) {
      target = side;
      nearest = d;
    }
  }
  // No side to go for: the rival neither attacks nor tunnels.
  if (!target) return;
  if (side_strength(game, *target) * v.table.strength_margin > strength) return;

  const TilePos core = *core_of(game, *target);
  std::optional<std::size_t> goal;
  for (const Dir d : DIRS8) {
    const std::int32_t x = core.x + 1 + 2 * d.dx, y = core.y + 1 + 2 * d.dy;
    if (walkable(v, x, y)) {
      goal = tile_index(x, y);
      break;
    }
  }
  const std::optional<std::size_t> start = door_tile(v);
  if (goal && start && find_path(game.map.t, *start, *goal, false)) {
    game.flag = *goal;
    v.rival.attacking = true;
    v.rival.army0 = strength;
    if (*target == game.local_side) {
      const char* key = v.rival.side == 2 ? "msg.rival1_attack" : v.rival.side == 3 ? "msg.rival2_attack"
                                                                                     : "msg.rival3_attack";
      post_local_message(game, key, {std::to_string(creatures)}, 15);
    }
    return;
  }
  const bool tunnel_blocked =
      std::any_of(game.map.t.begin(), game.map.t.end(), [](const Tile& t) { return t.m && t.rf; });
  if (tunnel_blocked) return;
  find_rival_route(game.map.t, v.c, static_cast<Side>(default_team(*target)), core, v.team, territory_reach(game));
}

void spend_talents(Game& game, const Rival& rival) {
  Talents& tal = game.talents;
  const int budget = talent_points_earned(tal.xp);
  auto spent = [&] {
    int sum = 0;
    for (std::uint8_t lv : tal.lv) sum += lv;
    return sum;
  };
  if (rival.focus && *rival.focus < TALENT_BRANCHES) {
    std::uint8_t& lv = tal.lv[*rival.focus];
    while (spent() < budget && lv < MAX_TALENT_LEVEL) ++lv;
    return;
  }
  while (spent() < budget) {
    std::optional<std::uint8_t> pick;
    for (std::uint8_t b : SPREAD_ORDER)
      if (tal.lv[b] < MAX_TALENT_LEVEL && (!pick || tal.lv[b] < tal.lv[*pick])) pick = b;
    if (!pick) return;
    ++tal.lv[*pick];
  }
}

// The course of a master that has stopped growing (ai_course.h). A rally flag
// planted with no attack or defence under way is the course's, sending the army at
// the guards of a way; it is lifted once nobody guards that ground.
void steer_by_progress(View& v, bool partner) {
  Game& game = v.game;
  if (!partner && !v.rival.attacking && !v.rival.defending && game.flag && *game.flag < v.guarded.size() &&
      !v.guarded[*game.flag])
    game.flag.reset();
  // A partner plays beside its ally and follows the ally's flag: its course is the ally's.
  if (!note_progress(game, v.rival) || partner) return;
  if (const std::optional<std::size_t> door = door_tile(v)) change_course(game, v.rival, v.guarded, *door);
}

View view_of(Game& game, Rival& rival) {
  const auto team = static_cast<Side>(game.team);
  return View{game,
              rival,
              rival_tables(rival.difficulty),
              team,
              mark_code(team),
              TilePos{rival.core.x + 1, rival.core.y + 1},
              static_cast<std::int32_t>(MAP_SIZE.w),
              static_cast<std::int32_t>(MAP_SIZE.h),
              guarded_ground(game)};
}

}  // namespace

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
  const std::optional<Path> way = find_way(game, v.guarded, *start, true, army, [&](std::size_t i) {
    return tiles[i].k == Portal && tiles[i].o == Side::None && (army || !exposed(v, i));
  });
  // A way that waits for gold, wood or an army leaves the Workers to their digging.
  if (!way || !work_way(game, rival, v.guarded, *way)) return;
  // The Workers turn to this way and to claiming alone: beside a dig mark they would
  // claim only now and then, and a portal beside the own ground could wait for good.
  std::vector<std::uint8_t> on_way(tiles.size(), 0);
  for (const std::size_t i : *way) on_way[i] = 1;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    Tile& t = game.map.t[i];
    if (t.m && t.mb == v.code && !on_way[i]) t.m = false;
  }
}

std::size_t room_tool(std::size_t room) {
  for (std::size_t i = 0; i < TOOL_LIST.size(); ++i)
    if (TOOL_LIST[i].tag == ToolTag::Room && TOOL_LIST[i].wide == room) return i;
  return TOOL_LIST.size();
}

const RivalTables& rival_tables(std::uint8_t difficulty) { return RIVAL_TABLES[std::min<std::size_t>(difficulty, 2)]; }

bool rival_tool_available(const Game& game, std::size_t tool) {
  if (!game.known.empty()) return tool >= game.known.size() || game.known[tool];
  if (!game.mission) return true;
  const std::vector<bool>& tools = game.mission->tools;
  return tool >= tools.size() || tools[tool];
}

std::optional<TilePos> find_build_spot(const Game& game, std::int32_t cx, std::int32_t cy, std::int32_t w,
                                       std::int32_t h) {
  const std::uint8_t team = game.team;
  auto own_floor = [&](std::int32_t x, std::int32_t y) {
    if (!in_map(x, y)) return false;
    const Tile& t = game.map.t[tile_index(x, y)];
    return t.k == Floor && static_cast<std::uint8_t>(t.o) == team;
  };
  auto fits = [&](std::int32_t x0, std::int32_t y0) {
    for (std::int32_t y = y0; y < y0 + h; ++y)
      for (std::int32_t x = x0; x < x0 + w; ++x)
        if (!own_floor(x, y)) return false;
    return true;
  };
  std::optional<TilePos> best;
  std::int32_t best_score = 0;
  for (std::int32_t y = cy - 22; y <= cy + 22; ++y)
    for (std::int32_t x = cx - 22; x <= cx + 22; ++x) {
      const std::int32_t score = std::abs(x + w / 2 - cx) + std::abs(y + h / 2 - cy);
      if (score <= 3 || (best && score >= best_score) || !fits(x, y)) continue;
      best = TilePos{x, y};
      best_score = score;
    }
  return best;
}

std::vector<std::uint8_t> territory_reach(const Game& game) {
  const auto team = static_cast<Side>(game.team);
  std::vector<std::uint8_t> own(game.map.t.size(), 0);
  for (std::size_t i = 0; i < own.size(); ++i) own[i] = game.map.t[i].o == team ? 1 : 0;
  return grown_by(own, REACH_STEPS);
}

std::vector<std::uint8_t> guarded_ground(Game& game) {
  // The mask of this tick, made before the units moved; a world read back from a
  // save, or set up by hand, has none until its first tick.
  if (game.danger.size() != game.map.t.size()) build_danger_mask(game);
  std::vector<std::uint8_t> guarded(game.map.t.size(), 0);
  for (std::size_t i = 0; i < guarded.size(); ++i) guarded[i] = guarded_near(game, i, game.side) ? 1 : 0;
  return guarded;
}

bool tower_site(const Game& game, std::size_t i, TilePos c) {
  return tower_edge_site(game, i, c) && !tower_cuts_ground(game, i);
}

bool tower_cuts_ground(const Game& game, std::size_t i) {
  const std::vector<Tile>& tiles = game.map.t;
  const TileXY p = tile_xy(i);
  const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
  auto open = [&](std::int32_t tx, std::int32_t ty) { return is_walkable(tiles, tx, ty); };
  // The eight tiles around i in a ring (N, NE, E, ... NW): each is orthogonally next
  // to the one after it. When the open orthogonal neighbours lie in one open run of
  // the ring, they stay joined around the tower without a wider search.
  constexpr std::array<std::array<std::int32_t, 2>, 8> RING = {
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  std::array<bool, 8> ring{};
  int sides = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    ring[k] = open(x + RING[k][0], y + RING[k][1]);
    if (k % 2 == 0 && ring[k]) ++sides;
  }
  if (sides <= 1) return false;
  std::size_t start = 0;  // a closed ring tile, so a run never wraps past it
  while (start < 8 && ring[start]) ++start;
  if (start == 8) return false;
  int runs_with_sides = 0;
  bool in_run = false, run_has_side = false;
  for (std::size_t n = 1; n <= 8; ++n) {
    const std::size_t k = (start + n) % 8;
    if (ring[k]) {
      in_run = true;
      run_has_side = run_has_side || k % 2 == 0;
    } else if (in_run) {
      runs_with_sides += run_has_side ? 1 : 0;
      in_run = run_has_side = false;
    }
  }
  if (runs_with_sides <= 1) return false;

  // Otherwise: with i blocked, every open neighbour must still reach the first.
  std::vector<std::uint8_t> seen(tiles.size(), 0);
  seen[i] = 1;
  std::vector<std::size_t> todo;
  std::size_t first = tiles.size();
  for (const Dir d : DIRS4)
    if (open(x + d.dx, y + d.dy)) {
      first = tile_index(x + d.dx, y + d.dy);
      break;
    }
  seen[first] = 1;
  todo.push_back(first);
  while (!todo.empty()) {
    const TileXY q = tile_xy(todo.back());
    todo.pop_back();
    for (const Dir d : DIRS4) {
      const std::int32_t nx = static_cast<std::int32_t>(q.x) + d.dx, ny = static_cast<std::int32_t>(q.y) + d.dy;
      if (!open(nx, ny) || seen[tile_index(nx, ny)]) continue;
      seen[tile_index(nx, ny)] = 1;
      todo.push_back(tile_index(nx, ny));
    }
  }
  for (const Dir d : DIRS4)
    if (open(x + d.dx, y + d.dy) && !seen[tile_index(x + d.dx, y + d.dy)]) return true;
  return false;
}

bool tower_edge_site(const Game& game, std::size_t i, TilePos c) {
  const Tile& t = game.map.t[i];
  const auto team = static_cast<Side>(game.team);
  if (t.k != Floor || t.o != team) return false;
  const TileXY p = tile_xy(i);
  const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
  if (std::max(std::abs(x - c.x), std::abs(y - c.y)) <= 3) return false;
  for (const Dir d : DIRS4) {
    const Tile* n = tile_at(game.map.t, x + d.dx, y + d.dy);
    if (n != nullptr && n->o != team && is_walkable_tile(*n)) return true;
  }
  return false;
}

void rival_think(Game& game, std::size_t i) { rival_think(game, game.rivals[i]); }

void rival_think(Game& game, Rival& rival) {
  rival.think_t -= 0.02f;
  if (rival.think_t > 0.0f) return;
  const RivalTables& table = rival_tables(rival.difficulty);
  const float r = rand_float(game.rng);
  rival.think_t = (0.85f + 0.3f * r) * table.think_interval;

  View v = view_of(game, rival);

  const std::uint32_t workers = count_own_workers(game);
  summon(v, workers, count_own_tiles(v));
  const std::uint32_t after_summon = count_own_workers(game);
  dig_around_core(v, after_summon);
  tunnel_to_ore(v, after_summon);
  build_rooms(v);
  build_towers(v);
  if (game.guard_marks.empty() && count_creatures(game) > 2 && rival.difficulty >= 1)
    place_mark(game, rival.core.x + 2, rival.core.y + 4, false);

  const float strength = side_strength(game, rival.side);
  const bool partner = is_partner(game, rival);
  steer_by_progress(v, partner);
  // A partner fights what stands on its own ground first, as any master does: left
  // to the ally's flag alone, it would watch raids take its Workers and its core.
  // With its ground clear it follows the ally's flag.
  if (!defend(v)) {
    if (partner) {
      follow_ally_flag(v);
    } else if (rival.attacking) {
      keep_or_end_attack(v, strength);
    } else {
      start_attack(v, strength);
    }
  }
  spend_talents(game, rival);
}

}  // namespace vt
