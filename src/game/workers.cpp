#include "game/workers.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "economy/bridges.h"
#include "game/movement.h"
#include "game/rng.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/towers.h"
#include "game/unit_grid.h"
#include "game/worker_jobs.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "map/path.h"
#include "economy/traps.h"

namespace vt {

namespace {

using enum TileKind;

Side team_of(const Game& game) { return static_cast<Side>(game.team); }

std::size_t goal_of(const Path& path, std::size_t here) { return path.empty() ? here : path.back(); }

void take(Ent& u, const Path& path, Job job) {
  set_path(u, path);
  u.job = job;
}

// Where knocked-out, uncarried heroes lie, while some Torture cell stands empty.
bool knocked_out_hero_waits(const Game& game, std::vector<TilePos>& spots) {
  bool waiting = false;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.captive != 1 || u.carrier != 0) continue;
    waiting = true;
    if (u.hero) spots.push_back({sat_cast<std::int32_t>(u.x), sat_cast<std::int32_t>(u.y)});
  }
  if (!waiting) return false;
  return std::any_of(game.map.t.begin(), game.map.t.end(),
                     [](const Tile& t) { return t.k == Torture && t.b == 0; });
}

bool fetch_prisoner(Game& game, std::size_t unit, std::size_t here, KeepOff keep_off) {
  std::vector<TilePos> spots;
  if (!knocked_out_hero_waits(game, spots)) return false;
  auto path = find_captive_hero(game.map.t, here, spots, keep_off);
  if (!path) return false;
  auto hero_id = captive_hero_near(game.ents, goal_of(*path, here));
  if (!hero_id) return false;
  const std::optional<std::size_t> slot = living_slot(game, *hero_id);
  if (!slot) return false;
  Ent* hero = &game.ents[*slot];
  Ent& w = game.ents[unit];
  hero->carrier = w.id;
  take(w, *path, Job::of(JobKind::Carry, *hero_id));
  return true;
}

bool go_claim(Game& game, std::size_t unit, std::size_t here, std::uint32_t mark, KeepOff keep_off) {
  auto path = find_claim_spot(
      game.map.t, here, [&](std::size_t t) { return can_claim(game, t, mark).has_value(); }, keep_off);
  if (!path) return false;
  const std::size_t goal = goal_of(*path, here);
  reserve_tile(game, goal, mark);
  take(game.ents[unit], *path, Job::of(JobKind::Claim, goal));
  return true;
}

bool go_dig(Game& game, std::size_t unit, std::size_t here, std::uint32_t mark, KeepOff keep_off) {
  const std::uint8_t code = mark_code(team_of(game));
  const std::span<const Tile> tiles(game.map.t);
  auto path = find_dig_spot(
      tiles, here, [&](std::size_t t) { return marked_dig_neighbour(tiles, t, mark, code).has_value(); }, keep_off);
  if (!path) return false;
  auto wall = marked_dig_neighbour(tiles, goal_of(*path, here), mark, code);
  if (!wall) return false;
  reserve_tile(game, *wall, mark);
  take(game.ents[unit], *path, Job::of(JobKind::Dig, *wall));
  return true;
}

bool go_install(Game& game, std::size_t unit, std::size_t here, std::uint32_t mark, KeepOff keep_off) {
  if (game.traps.empty()) return false;
  auto route = find_trap_to_install(game, here, keep_off);
  if (!route) return false;
  for (Trap& t : game.traps)
    if (t.id == route->trap) {
      t.carrier = mark;
      break;
    }
  Ent& w = game.ents[unit];
  take(w, route->path, Job::of(JobKind::Install, route->trap));
  w.timer = 0.0f;
  return true;
}

bool go_repair(Game& game, std::size_t unit, std::size_t here, KeepOff keep_off) {
  std::vector<TilePos> damaged;
  for (const vt::Tower& t : game.towers) {
    if (t.hero || !(t.hp < tower_full_hp(t.kind, t.level) - 1.0f)) continue;
    const auto [x, y] = tile_xy(t.tile);
    damaged.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  }
  if (damaged.empty()) return false;
  auto path = find_tower_to_repair(game.map.t, here, damaged, keep_off);
  if (!path) return false;
  auto tower = damaged_tower_near(game.towers, goal_of(*path, here));
  if (!tower) return false;
  take(game.ents[unit], *path, Job::of(JobKind::Repair, *tower));
  return true;
}

bool go_raise_wall(Game& game, std::size_t unit, std::size_t here, std::uint32_t mark, KeepOff keep_off) {
  if (game.wall_plans.empty()) return false;
  auto path = find_wall_plan_spot(game.map.t, here, game.wall_plans, game.side, mark, keep_off);
  if (!path) return false;
  auto plan = wall_plan_next_to(game.map.t, game.wall_plans, game.side, goal_of(*path, here), mark);
  if (!plan) return false;
  reserve_tile(game, *plan, mark);
  Ent& w = game.ents[unit];
  take(w, *path, Job::of(JobKind::RaiseWall, *plan));
  w.timer = 0.0f;
  return true;
}

bool go_mend_bridge(Game& game, std::size_t unit, std::size_t here, KeepOff keep_off) {
  if (game.bridgework.wear.empty()) return false;
  auto path = find_bridge_work(
      game.map.t, here, [&](std::size_t t) { return bridge_needs_mending(game, t).has_value(); }, keep_off);
  if (!path) return false;
  auto bridge = bridge_needs_mending(game, goal_of(*path, here));
  if (!bridge) return false;
  take(game.ents[unit], *path, Job::of(JobKind::MendBridge, *bridge));
  return true;
}

bool go_reinforce(Game& game, std::size_t unit, std::size_t here, std::uint32_t mark, KeepOff keep_off) {
  auto path = find_reinforce_spot(
      game.map.t, here, [&](std::size_t t) { return wall_to_reinforce(game, t, mark).has_value(); }, keep_off);
  if (!path) return false;
  auto wall = wall_to_reinforce(game, goal_of(*path, here), mark);
  if (!wall) return false;
  reserve_tile(game, *wall, mark);
  Ent& w = game.ents[unit];
  take(w, *path, Job::of(JobKind::Reinforce, *wall));
  w.timer = 0.0f;
  return true;
}

// The tile the Worker's job reserved is free again (the job's own tile alone: a walk
// over the whole map for its mark would cost every drop a map's length).
void free_job_tile(Game& game, const Ent& w) {
  if (job_arg_kind(w.job.kind) != JobArg::Tile || w.job.arg >= game.map.t.size()) return;
  Tile& target = game.map.t[static_cast<std::size_t>(w.job.arg)];
  if (target.r == w.id + 1) target.r = 0;
}

// How long a Worker that foes hem in keeps the job it took there before it looks for
// a way off again, and how long one that walks off waits before it looks again when
// the foes follow: the way off is searched no more often than this.
constexpr float CORNERED_THINK = 3.0f;
constexpr float FLEEING_THINK = 0.5f;

// A rival master's Worker that foes came upon walks off their ground before it takes
// up work or goes on with it. Left to choose where it stood, it took the nearest claim
// or wall beside the foe, and one at work there worked on: masters at war lost a
// Worker every minute or two so, faster than their mana summoned them, and stood at
// one Worker for ten minutes. A player sees the foes, and picks its Workers up. False
// when it stands clear of foes, or when every ground it can walk to is theirs: then it
// keeps its job and works on (CORNERED_THINK).
bool leave_hunted_ground(Game& game, std::size_t unit, std::size_t here) {
  const std::uint8_t side = game.ents[unit].side;
  const KeepOff hunted = hunted_ground_of(game, side);
  if (!hunted.holds(here) || !rival_plays(game, side)) return false;
  auto path = find_nearest_where(
      game.map.t, here, false, [&](std::size_t t) { return !hunted.holds(t); }, {});
  Ent& w = game.ents[unit];
  if (!path) {
    w.think = CORNERED_THINK;
    return false;
  }
  free_job_tile(game, w);
  take(w, *path, Job::of(JobKind::Wander));
  w.timer = 0.0f;
  w.think = std::max(w.think, FLEEING_THINK);
  return true;
}

void choose_job(Game& game, std::size_t unit, std::size_t here, std::uint32_t mark) {
  {
    Ent& w = game.ents[unit];
    if (w.think > 0.0f) return;
    w.think = 0.3f + 0.2f * rand_float(game.rng);
    w.timer = 0.0f;
  }
  if (leave_hunted_ground(game, unit, here)) return;
  const std::int32_t carry = game.ents[unit].carry;
  // For a side the think step plays, every way below keeps off ground where foes
  // roam: the next job, or none, rather than one across a raid. A player's Workers
  // take their jobs in this order wherever the foes are.
  const KeepOff keep_off = way_keeps_off(game, unit);
  if (carry >= 300 && seek_treasury(game, unit)) return;
  if (fetch_prisoner(game, unit, here, keep_off)) return;
  // Every living Worker counts, the chooser too: up to 9 Workers one may claim at a
  // time, 10 to 19 two, and so on.
  const auto [workers, claiming] = count_workers_and_claiming(game.ents);
  const auto quota = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(static_cast<float>(workers + 1) * 0.1f)));
  // A failed claim search fails again in step 11: nothing in between changes the
  // world unless it succeeds (and then the choice is over).
  const bool claim_searched = claiming < quota;
  if (claim_searched && go_claim(game, unit, here, mark, keep_off)) return;
  if (go_dig(game, unit, here, mark, keep_off)) return;
  if (carry >= 1 && seek_treasury(game, unit)) return;
  if (go_install(game, unit, here, mark, keep_off)) return;
  if (go_repair(game, unit, here, keep_off)) return;
  if (go_raise_wall(game, unit, here, mark, keep_off)) return;
  if (go_mend_bridge(game, unit, here, keep_off)) return;
  if (!claim_searched && go_claim(game, unit, here, mark, keep_off)) return;
  if (go_reinforce(game, unit, here, mark, keep_off)) return;
  if (find_help_target(game, unit, keep_off)) return;
  game.ents[unit].think = 1.0f;
  wander_near(game, unit, 3, keep_off);
}

// Jobs given up when foes come to guard their way: those that leave nothing behind.
// A carried hero or trap crate is brought on.
bool drops_on_danger(JobKind kind) {
  switch (kind) {
    case JobKind::Dig:
    case JobKind::Claim:
    case JobKind::Deliver:
    case JobKind::Wander:
    case JobKind::Reinforce:
    case JobKind::Repair:
    case JobKind::Help:
    case JobKind::MendBridge:
    case JobKind::RaiseWall: return true;
    default: return false;
  }
}

// Where a Worker's walk ends: its path's last tile, but a path as long as a unit's
// path may be (UNIT_PATH_MAX) may have been cut short of the goal, and then a job at a
// tile ends at that tile.
std::size_t walk_end(const Ent& w) {
  const auto last = static_cast<std::size_t>(w.path.back());
  if (w.path.size() < UNIT_PATH_MAX || job_arg_kind(w.job.kind) != JobArg::Tile) return last;
  return static_cast<std::size_t>(w.job.arg);
}

// A Worker of a side the think step plays drops a job whose way ahead now crosses
// ground where foes roam, with the tile it reserved; the next choice finds a way
// round, another job, or none. The path is read tile by tile against this tick's
// mask: no search. One that foes come upon where it works, or where it walks to,
// walks off their ground instead (`leave_hunted_ground`). A player's Workers keep
// their jobs: the player sees the foes and picks them up.
void drop_job_on_guarded_way(Game& game, std::size_t unit) {
  Ent& w = game.ents[unit];
  if (!drops_on_danger(w.job.kind) || !rival_plays(game, w.side)) return;
  const std::size_t here = pos_to_tile(w.x, w.y);
  const KeepOff hunted = hunted_ground_of(game, w.side);
  if (hunted.holds(here)) {
    // Not before the think after the last choice or look for a way off; nor while it
    // walks off to ground clear of them.
    const bool stays = w.path.empty() || hunted.holds(walk_end(w));
    if (w.think <= 0.0f && stays) leave_hunted_ground(game, unit, here);
    return;
  }
  if (w.path.empty() ||
      std::none_of(w.path.begin(), w.path.end(), [&](std::uint64_t t) { return hunted.holds(t); }))
    return;
  free_job_tile(game, w);
  w.path.clear();
  w.job = Job::none();
}

}  // namespace

KeepOff way_keeps_off(const Game& game, std::size_t unit) {
  const Ent& w = game.ents[unit];
  if (!rival_plays(game, w.side)) return {};
  const KeepOff guarded = hunted_ground_of(game, w.side);
  if (guarded.holds(pos_to_tile(w.x, w.y))) return {};
  return guarded;
}

void worker_ai(Game& game, std::size_t unit, float dt) {
  drop_job_on_guarded_way(game, unit);
  if (step_along_path(game, unit, dt)) return;
  const Ent& w = game.ents[unit];
  const worker_jobs::Turn turn{unit, pos_to_tile(w.x, w.y), w.id + 1, dt};
  switch (w.job.kind) {
    case JobKind::None: choose_job(game, unit, turn.here, turn.mark); return;
    case JobKind::Dig: worker_jobs::dig(game, turn); return;
    case JobKind::Claim: worker_jobs::claim(game, turn); return;
    case JobKind::Deliver: worker_jobs::deliver(game, turn); return;
    case JobKind::Wander: worker_jobs::wander(game, turn); return;
    case JobKind::Reinforce: worker_jobs::reinforce(game, turn); return;
    case JobKind::Repair: worker_jobs::repair(game, turn); return;
    case JobKind::Carry: worker_jobs::carry(game, turn); return;
    case JobKind::Help: worker_jobs::help(game, turn); return;
    case JobKind::Install: worker_jobs::install(game, turn); return;
    case JobKind::MendBridge: worker_jobs::mend_bridge(game, turn); return;
    case JobKind::RaiseWall: worker_jobs::raise_wall(game, turn); return;
    default: game.ents[unit].job = Job::none(); return;  // creature jobs are not a worker's
  }
}

bool seek_treasury(Game& game, std::size_t unit) {
  Ent& w = game.ents[unit];
  const std::span<const Tile> tiles(game.map.t);
  const Side team = team_of(game);
  const bool no_treasury = game.counts[0] == 0;
  auto path = find_nearest_where(
      tiles, pos_to_tile(w.x, w.y), false,
      [&](std::size_t i) {
        const Tile& t = tiles[i];
        if (t.k == Treasury && t.o == team) return true;
        return no_treasury && core_next_to(tiles, i, team).has_value();
      },
      way_keeps_off(game, unit));
  if (!path) return false;
  take(w, *path, Job::of(JobKind::Deliver));
  return true;
}

void wander_near(Game& game, std::size_t unit, std::int32_t radius, KeepOff keep_off) {
  const std::size_t here = pos_to_tile(game.ents[unit].x, game.ents[unit].y);
  const auto [hx, hy] = tile_xy(here);
  const auto span = static_cast<std::uint32_t>(2 * radius + 1);
  for (int attempt = 0; attempt < 6; ++attempt) {
    const std::uint32_t a = xorshift32(game.rng);
    const std::uint32_t b = xorshift32(game.rng);
    const std::int32_t x = static_cast<std::int32_t>(hx) + static_cast<std::int32_t>(a % span) - radius;
    const std::int32_t y = static_cast<std::int32_t>(hy) + static_cast<std::int32_t>(b % span) - radius;
    if (!is_walkable(game.map.t, x, y) || game.map.t[tile_index(x, y)].o != team_of(game)) continue;
    auto path = find_walk_path(game.map.t, here, tile_index(x, y));
    if (!path || path->size() > static_cast<std::size_t>(2 * radius + 2)) continue;
    if (std::any_of(path->begin(), path->end(), [&](std::size_t t) { return keep_off.holds(t); })) continue;
    set_path(game.ents[unit], *path);
    break;
  }
  Ent& w = game.ents[unit];
  const float r = rand_float(game.rng);
  w.job = Job::of(JobKind::Wander);
  w.timer = 1.0f + 2.0f * r;
}

void alarm_heroes(Game& game, float x, float y, std::uint32_t target) {
  thread_local std::vector<std::size_t> near;
  units_near(game, x, y, 13.0f, near);
  for (const std::size_t i : near) {
    Ent& u = game.ents[i];
    if (!u.hero || !u.alive || u.held || u.captive != 0) continue;
    if (!u.guard && u.patrol.empty()) continue;
    if (u.job.kind == JobKind::Attack) continue;
    const float dx = u.x - x, dy = u.y - y;
    if (dx * dx + dy * dy > 169.0f) continue;
    u.job = Job::of(JobKind::Attack, target);
    u.path.clear();
    u.repath = 0.0f;
  }
}

namespace {

// Whether a unit stands by to help at a tile whose centre is (cx, cy).
bool assists(const Ent& u, const Job& helping, float cx, float cy) {
  return u.alive && u.kind == CreatureKind::Worker && u.job == helping && u.path.empty() &&
         std::fabs(u.x - cx) < 1.6f && std::fabs(u.y - cy) < 1.6f;
}

struct TileCentre {
  float x, y;
};
TileCentre tile_centre(std::size_t tile) {
  const auto [tx, ty] = tile_xy(tile);
  return {static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f};
}

}  // namespace

std::size_t count_assisting(std::span<const Ent> units, std::size_t tile) {
  const TileCentre c = tile_centre(tile);
  const Job helping = Job::of(JobKind::Help, tile);
  return static_cast<std::size_t>(
      std::count_if(units.begin(), units.end(), [&](const Ent& u) { return assists(u, helping, c.x, c.y); }));
}

std::size_t count_assisting(const Game& game, std::size_t tile) {
  const TileCentre c = tile_centre(tile);
  const Job helping = Job::of(JobKind::Help, tile);
  thread_local std::vector<std::size_t> near;
  units_near_any_order(game, c.x, c.y, 2.3f, near);  // 1.6 on both axes is within 1.6 x sqrt 2; a count: any order
  return static_cast<std::size_t>(
      std::ranges::count_if(near, [&](std::size_t i) { return assists(game.ents[i], helping, c.x, c.y); }));
}

float help_bonus(std::span<const Ent> units, std::size_t tile) {
  return 1.0f + 0.25f * static_cast<float>(std::min<std::size_t>(count_assisting(units, tile), 4));
}

std::pair<std::size_t, std::size_t> count_workers_and_claiming(std::span<const Ent> units) {
  std::size_t workers = 0, claiming = 0;
  for (const Ent& u : units) {
    if (!u.alive || u.hero || u.kind != CreatureKind::Worker) continue;
    workers += 1;
    claiming += u.job.kind == JobKind::Claim;
  }
  return {workers, claiming};
}


bool has_dig_ability(const Ent& unit) { return !unit.hero && unit.kind == CreatureKind::Worker && unit.level >= 3; }

bool is_orth_adjacent(std::size_t a, std::size_t b) {
  const auto [ax, ay] = tile_xy(a);
  const auto [bx, by] = tile_xy(b);
  return std::abs(static_cast<std::int64_t>(ax) - bx) + std::abs(static_cast<std::int64_t>(ay) - by) == 1;
}

std::optional<std::uint32_t> damaged_tower_near(std::span<const vt::Tower> towers, std::size_t tile) {
  const auto [x, y] = tile_xy(tile);
  for (const vt::Tower& t : towers) {
    if (t.hero) continue;
    const auto [tx, ty] = tile_xy(t.tile);
    if (std::abs(static_cast<std::int64_t>(tx) - x) > 1 || std::abs(static_cast<std::int64_t>(ty) - y) > 1) continue;
    if (t.hp < tower_full_hp(t.kind, t.level) - 1.0f) return t.id;
  }
  return std::nullopt;
}

std::optional<std::size_t> wall_to_reinforce(const Game& game, std::size_t tile, std::uint32_t mark) {
  if (static_cast<std::uint8_t>(game.map.t[tile].o) != game.team) return std::nullopt;
  const auto [x, y] = tile_xy(tile);
  for (const Dir d : DIRS4) {
    const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
    const Tile* n = tile_at(game.map.t, nx, ny);
    if (n == nullptr || n->k != Earth || n->rf || n->m) continue;
    if (n->r == 0 || n->r == mark) return tile_index(nx, ny);
  }
  return std::nullopt;
}

}  // namespace vt
