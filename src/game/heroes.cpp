/*
 * Runs one hero for one step. hero_ai first swaps in the side the hero is up against, because the
 * code after it reads the current side's team; then come the abilities of its kind, a new decision
 * when think has run out, and a step of its current job. hero_decide only picks jobs, trying a
 * foe, then a bridge, then a tower, with a Catapult looking for towers first. When a job step
 * reports that it cannot go on, control falls through to hero_march in the same step.
 */
#include "base/num.h"
#include "game/heroes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "economy/rogues.h"
#include "game/bosses.h"
#include "game/combat.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/unit_grid.h"
#include "game/workers.h"
#include "game/world.h"

namespace vt {

namespace {

using enum CreatureKind;

constexpr float DECISION_INTERVAL = 0.5f;
constexpr float LEASH2 = 196.0f;  // 14 tiles from the post

bool is_garrison(const Ent& u) { return u.guard || !u.patrol.empty(); }

std::pair<float, float> tile_centre(std::size_t t) {
  const TileXY p = tile_xy(t);
  return {static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f};
}

// The nearest tower of the masters whose centre lies closer than sqrt(r2).
std::optional<std::uint32_t> master_tower_within(const Game& game, const Ent& u, float r2) {
  std::optional<std::uint32_t> best;
  float best_d2 = r2;
  for (const Tower& t : game.towers) {
    if (t.hero) continue;
    const auto [tx, ty] = tile_centre(t.tile);
    const float d2 = dist2(tx, ty, u.x, u.y);
    // Strictly closer, so of two towers equally near the earlier one stays chosen.
    if (d2 < best_d2) best = t.id, best_d2 = d2;
  }
  return best;
}

// The nearest unit that fights against the heroes, closer than sqrt(r2); of several
// as near, the first in the list. The units about it are read in any order and the
// tie settled by slot: sorting them cost a crowd more than the rest of the choice.
std::optional<std::uint32_t> hero_foe_within(const Game& game, const Ent& u, float r2) {
  std::optional<std::size_t> best;
  float best_d2 = r2;
  // Kept between calls so that its memory is reused by the next hero that searches.
  thread_local std::vector<std::size_t> near;
  units_near_not_of_any_order(game, u.x, u.y, std::sqrt(std::max(r2, 0.0f)), SIDE_HEROES, near);
  for (const std::size_t i : near) {
    const Ent& e = game.ents[i];
    if (!e.alive || e.held || e.captive != 0 || e.chained || e.invis > 0.0f) continue;
    const std::uint8_t side = e.hero ? SIDE_HEROES : e.side;
    if (side == SIDE_HEROES || are_allies(game, SIDE_HEROES, side)) continue;
    const float d2 = dist2(e.x, e.y, u.x, u.y);
    // The radius itself is outside: at exactly r2 with nothing chosen yet, neither half holds. The
    // slot test gives the same foe whatever order the list comes in.
    if (d2 < best_d2 || (best && d2 == best_d2 && i < *best)) best = i, best_d2 = d2;
  }
  if (!best) return std::nullopt;
  return game.ents[*best].id;
}

// Clearing the path and the delay lets the new job plan its own way at once instead of finishing
// the old walk.
void take_job(Ent& u, Job job) {
  u.job = job;
  u.path.clear();
  u.repath = 0.0f;
}

}  // namespace

void hero_decide(Game& game, std::size_t unit) {
  if (game.ents[unit].kind == Priest) priest_heal(game, unit);
  Ent& u = game.ents[unit];
  if (u.kind == Catapult && u.job.kind != JobKind::AttackTower) {
    if (auto tower = master_tower_within(game, u, 72.25f)) take_job(u, Job::of(JobKind::AttackTower, *tower));
  }
  if (u.job.kind == JobKind::Attack || (u.kind == Catapult && u.job.kind == JobKind::AttackTower)) return;
  const bool garrison = is_garrison(u);
  if (u.kind != Ram) {
    // 64 is 8 squared and 42.25 is 6.5 squared: heroes holding a post look farther than those on
    // the march.
    if (auto foe = hero_foe_within(game, u, garrison ? 64.0f : 42.25f)) {
      take_job(u, Job::of(JobKind::Attack, *foe));
      if (garrison) alarm_heroes(game, u.x, u.y, *foe);
      return;
    }
  }
  if ((u.kind == Knight || u.kind == Dwarf || u.kind == Paladin) && u.guard && u.job.kind != JobKind::TearBridge) {
    const float r = rand_float(game.rng);
    // One chance in twenty per decision. A winning draw ends the decision even with no bridge in
    // reach; a losing one goes on to the tower search.
    if (r < 0.05f) {
      if (auto bridge = bridge_near(game, u)) {
        take_job(u, Job::of(JobKind::TearBridge, *bridge));
        u.timer = 0.0f;
      }
      return;
    }
  }
  if (u.job.kind != JobKind::AttackTower && u.job.kind != JobKind::TearBridge) {
    if (auto tower = master_tower_within(game, u, garrison ? 64.0f : 42.25f))
      take_job(u, Job::of(JobKind::AttackTower, *tower));
  }
}

namespace {

// Where a hero's leash is tied: its home, its current patrol point, or the gate.
std::pair<float, float> post_of(const Game& game, const Ent& u) {
  if (u.home) return *u.home;
  if (!u.patrol.empty()) {
    const TilePos p = u.patrol[u.patrol_k % u.patrol.size()];
    return {static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f};
  }
  return {static_cast<float>(game.map.gate.x) + 1.5f, static_cast<float>(game.map.gate.y) + 1.5f};
}

// The longer think puts off the next decision, so the hero moves on for a while before it can pick
// the same foe or tower again.
void give_up(Ent& u) {
  u.job = Job::of(JobKind::AttackCore);
  u.path.clear();
  u.think = 1.5f;
}

bool is_bridge_of(const Tile& t, Side team) {
  const bool bridge = t.k == TileKind::Bridge || t.k == TileKind::LavaBridge ||
                      (t.k == TileKind::Drawbridge && (t.rs & RS_RAISED_OR_LOCKED) == 0);
  return bridge && t.o == team;
}

}  // namespace

// A hero without an existing target gets the lowest side number among the current side and the
// masters, so the answer does not hang on which of them is swapped in.
std::uint8_t hero_turn_side(const Game& game, const Ent& hero) {
  if (hero.target && side_exists(game, *hero.target)) return *hero.target;
  std::uint8_t base = game.side;
  for (const MasterState& m : game.masters) base = std::min(base, m.side);
  return base;
}

std::optional<std::size_t> bridge_near(const Game& game, const Ent& hero) {
  const auto [fx, fy] = hero.home.value_or(std::pair{hero.x, hero.y});
  const auto cx = static_cast<std::int32_t>(std::trunc(fx)), cy = static_cast<std::int32_t>(std::trunc(fy));
  const auto team = static_cast<Side>(game.team);
  for (std::int32_t r = 0; r <= 9; ++r) {
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      for (std::int32_t dx = -r; dx <= r; ++dx) {
        // Walks only the edge of each square ring, so inner tiles are not read twice and the first
        // hit lies in the nearest ring. At r = 2 that is 16 of 25 tiles.
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        if (!in_map(cx + dx, cy + dy)) continue;
        const std::size_t t = tile_index(cx + dx, cy + dy);
        if (is_bridge_of(game.map.t[t], team)) return t;
      }
    }
  }
  return std::nullopt;
}

void hero_ai(Game& game, std::size_t unit, float dt) {
  swap_in_side(game, hero_turn_side(game, game.ents[unit]));

  if (const std::uint8_t boss = game.ents[unit].boss; boss >= 1 && boss <= 4) boss_ability(game, unit, dt);
  if (game.ents[unit].captive == 0) {
    switch (game.ents[unit].kind) {
      case Thief:
        if (thief_step(game, unit, dt)) return;
        break;
      case Ranger: ranger_step(game, unit); break;
      case Inquisitor: inquisitor_step(game, unit); break;
      default: break;
    }
  }
  if (game.ents[unit].kind == Fairy) fairy_heal(game, unit, dt);

  if (game.ents[unit].think <= 0.0f) {
    game.ents[unit].think = DECISION_INTERVAL;
    hero_decide(game, unit);
  }

  Ent& u = game.ents[unit];
  switch (u.job.kind) {
    case JobKind::Attack: {
      const auto [px, py] = post_of(game, u);
      // Only garrison heroes are leashed: a chase that leads too far from the post ends the
      // attack, while marching heroes may follow a foe anywhere.
      const bool leashed = is_garrison(u) && dist2(u.x, u.y, px, py) > LEASH2;
      if (!leashed && attack_step(game, unit, static_cast<std::uint32_t>(u.job.arg), dt)) return;
      give_up(game.ents[unit]);
      break;
    }
    case JobKind::AttackTower:
      if (attack_tower(game, unit, static_cast<std::uint32_t>(u.job.arg), dt)) return;
      give_up(game.ents[unit]);
      break;
    case JobKind::TearBridge:
      // No give_up here, as tear_bridge_step has already cleared the job and the path.
      if (tear_bridge_step(game, unit, dt)) return;
      break;
    default: break;
  }
  hero_march(game, unit, dt);
}

}  // namespace vt
