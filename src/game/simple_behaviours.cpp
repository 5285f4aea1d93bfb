/*
 * Steps one unit per call through one of four behaviours, with the unit's own timers and job as
 * the memory between calls. `think` spaces out the search for foes, `repath` spaces out path
 * searches, and `job` holds the fight a later step goes on with. A step first tries to fight; when
 * `attack_step` or `attack_tower` says the fight is over, the job is dropped and the same step
 * falls through to marching, roaming or wandering. Units go by index, and references are fetched
 * anew after calls that take the whole game.
 */
#include "game/simple_behaviours.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "economy/rival.h"
#include "game/combat.h"
#include "game/movement.h"
#include "game/rng.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/unit_grid.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

Point at(const Ent& u) { return {u.x, u.y}; }
Point home_of(const Ent& u) { return u.home ? Point{u.home->first, u.home->second} : at(u); }

// Sets a walking (or, for flyers, flying) path to the tile under a point when that
// tile can be stood on and reached; otherwise the path is left as it is.
void head_for(Game& game, Ent& u, Point goal) {
  const auto gx = sat_cast<std::int32_t>(goal.x), gy = sat_cast<std::int32_t>(goal.y);
  if (!is_walkable(game.map.t, gx, gy)) return;
  if (auto path = find_path(game.map.t, pos_to_tile(u.x, u.y), tile_index(gx, gy), is_flyer(u.kind)))
    set_path(u, *path);
}

// Beasts and armies roam about a centre: once a walk is done and its pause is over,
// the next one takes 3 to 3 + `spread` seconds of pause and heads for the centre,
// moved by up to `jitter` tiles each way when the unit is already within `near2`
// (squared) of it.
void roam(Game& game, std::size_t unit, Point centre, float spread, float near2, float jitter, float dt) {
  Ent& u = game.ents[unit];
  if (u.path.empty() && u.repath <= 0.0f) {
    // Set before the goal is tested, so a goal that can't be reached costs one path search per
    // pause, not one per step. With a spread of 4 and a draw of 0.5 the pause is 5 seconds.
    u.repath = 3.0f + spread * rand_float(game.rng);
    Point goal = centre;
    if (dist2(at(u), centre) <= near2) {
      // The offset is taken from the centre, not from the unit, so repeated walks don't drift
      // away. With a jitter of 2, a draw of 0.75 gives +1 tile.
      goal.x += 2.0f * jitter * rand_float(game.rng) - jitter;
      goal.y += 2.0f * jitter * rand_float(game.rng) - jitter;
    }
    head_for(game, u, goal);
  }
  step_along_path(game, unit, dt);
}

void start_attack(Ent& u, std::uint32_t target) {
  u.job = Job::of(JobKind::Attack, target);
  // The old walk ends here, and a zero `repath` leaves no pause to hold up the chase.
  u.path.clear();
  u.repath = 0.0f;
}

void drop_job(Ent& u) {
  u.job = Job::none();
  u.path.clear();
}

bool beast_fights(Game& game, std::size_t unit, Point centre, float dt) {
  const Ent& u = game.ents[unit];
  const auto target_id = static_cast<std::uint32_t>(u.job.arg);
  const Ent* t = find_unit(game, target_id);
  // Both the prey and the beast must stay within 8 tiles of the den. `beast_step` starts a fight
  // only within 7, so prey at 7.5 tiles is still fought but not newly chosen, which stops a beast
  // from dithering at the edge.
  if (t != nullptr && t->alive && !t->held && dist2(at(*t), centre) < 64.0f && dist2(at(u), centre) < 64.0f &&
      attack_step(game, unit, target_id, dt))
    return true;
  Ent& v = game.ents[unit];
  drop_job(v);
  v.repath = 0.0f;
  return false;
}

// The co-op goal of a rival army's unit: the attack flag of the first side in the match.
std::optional<std::uint64_t> coop_goal(const Game& game, const Ent& u) {
  // Units whose id divides by 3 stay out, as do those at 40% health or less: of 50 hit points, 20
  // is too few and 21 enough.
  if (u.id % 3 == 0 || !(u.hp > 0.4f * u.max_hp) || !game.all_allied) return std::nullopt;
  if (std::find(game.remote_sides.begin(), game.remote_sides.end(), u.side) == game.remote_sides.end())
    return std::nullopt;
  for (const std::uint8_t s : all_sides(game))
    if (std::find(game.out_sides.begin(), game.out_sides.end(), s) == game.out_sides.end()) return side_flag(game, s);
  return std::nullopt;
}

constexpr CreatureKind DEMO_SIEGE_MINDED[] = {CreatureKind::Ogre, CreatureKind::Dwarf, CreatureKind::Paladin,
                                              CreatureKind::Gargoyle};

void demo_decide(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  const bool tower_first =
      std::find(std::begin(DEMO_SIEGE_MINDED), std::end(DEMO_SIEGE_MINDED), u.kind) != std::end(DEMO_SIEGE_MINDED);
  // Siege-minded kinds skip this and look at towers first; the others come to the towers only when
  // no foe is found.
  if (!tower_first) {
    if (auto foe = nearest_foe(game, u)) return start_attack(u, *foe);
  }
  const Tower* best = nullptr;
  float best_d2 = 0.0f;
  for (const Tower& t : game.towers) {
    if (t.hero == u.hero) continue;
    const float d2 = dist2(centre_of_tile(t.tile), at(u));
    if (best == nullptr || d2 < best_d2) {
      best = &t;
      best_d2 = d2;
    }
  }
  // Only a tower within 8 tiles is taken; otherwise the job stays empty and `demo_step` lets the
  // unit wander.
  if (best != nullptr && best_d2 < 64.0f) {
    u.job = Job::of(JobKind::AttackTower, best->id);
    u.path.clear();
    u.repath = 0.0f;
  }
  if (tower_first && u.job.kind == JobKind::None) {
    if (auto foe = nearest_foe(game, u)) u.job = Job::of(JobKind::Attack, *foe);
  }
}

}  // namespace

bool gate_stands(const Game& game) {
  // In a mission `gate_on` is not read; the mission's own `heart` decides.
  return game.gate_hp > 0.0f && (game.mission ? game.mission->heart : game.gate_on);
}

bool near_gate(const Game& game, std::uint64_t tile) {
  // The gate's corner plus 1.5 is the middle of a 3 x 3 block: a corner at 10 gives 11.5.
  const Point gate{static_cast<float>(game.map.gate.x) + 1.5f, static_cast<float>(game.map.gate.y) + 1.5f};
  return dist2(centre_of_tile(tile), gate) < 64.0f;
}

std::optional<std::uint64_t> side_flag(const Game& game, std::uint8_t side) {
  // The current side's flag lies in the game itself, the other sides' in their master states. An
  // empty result means either no flag or no such side.
  if (side == game.side) return game.flag;
  for (const MasterState& m : game.masters)
    if (m.side == side) return m.flag;
  return std::nullopt;
}

std::optional<std::uint32_t> beast_prey(const Game& game, const Ent& beast) {
  std::optional<std::uint32_t> best;
  // 6.5 squared, the same reach as the query below; each nearer unit lowers it, and on a tie the
  // first found stays.
  float best_d2 = 42.25f;
  thread_local std::vector<std::size_t> near;
  units_near_not_of(game, beast.x, beast.y, 6.5f, SIDE_WILD, near);  // beasts hunt all but the wild
  for (const std::size_t i : near) {
    const Ent& o = game.ents[i];
    if (!o.alive || o.held || o.captive != 0 || o.chained || o.invis > 0.0f) continue;
    if (!o.hero && o.side == SIDE_WILD) continue;
    const float d2 = dist2(at(o), at(beast));
    if (d2 >= best_d2) continue;
    best_d2 = d2;
    best = o.id;
  }
  return best;
}

void trader_step(Game& game, std::size_t unit, float) {
  Ent& u = game.ents[unit];
  u.hunger = 0.0f;
  u.energy = 1.0f;
  u.happy = 1.0f;
  if (!u.home || !u.path.empty()) return;
  // The two offsets are added, so 0.2 and 0.15 already put the trader back on its stall. It is
  // placed there at once, without a walk.
  if (std::fabs(u.x - u.home->first) + std::fabs(u.y - u.home->second) > 0.3f) {
    place_unit(u, game.map, u.home->first, u.home->second);
  }
}

void beast_step(Game& game, std::size_t unit, float dt) {
  const Point centre = home_of(game.ents[unit]);
  bool fight = false;
  {
    Ent& u = game.ents[unit];
    if (u.think <= 0.0f) {
      u.think = 0.4f;
      if (u.job.kind == JobKind::Attack) {
        fight = true;
      } else if (auto prey = beast_prey(game, u)) {
        const Ent* p = find_unit(game, *prey);
        // The search was centred on the beast, which may have roamed; this second test keeps prey
        // far from the den from luring it out.
        if (dist2(at(*p), centre) < 49.0f) {
          start_attack(u, *prey);
          fight = true;
        }
      }
    } else {
      fight = u.job.kind == JobKind::Attack;
    }
  }
  if (fight && beast_fights(game, unit, centre, dt)) return;
  Ent& u = game.ents[unit];
  // Out of a fight a beast regains 1% of its full health per second, up to the full: with 200 hit
  // points, 2 a second.
  u.hp = std::min<float>(u.hp + 0.01f * u.max_hp * dt, u.max_hp);
  roam(game, unit, centre, 4.0f, 9.0f, 2.0f, dt);
}

void march_step(Game& game, std::size_t unit, float dt) {
  {
    Ent& u = game.ents[unit];
    if (u.think <= 0.0f) {
      u.think = 0.5f;
      if (u.job.kind != JobKind::Attack) {
        // A unit with a target looks only 6 tiles around for foes, one without looks 8.
        if (auto foe = nearest_foe_within(game, u, u.target ? 36.0f : 64.0f)) start_attack(u, *foe);
      }
    }
  }
  const std::optional<std::uint64_t> goal = coop_goal(game, game.ents[unit]);
  if (game.ents[unit].job.kind == JobKind::Attack) {
    const Ent& u = game.ents[unit];
    const bool leashed = !goal && !u.target;
    // A unit with neither goal nor target gives up its chase more than 15 tiles from home; the
    // attack is then not even tried this step.
    const bool dropped = leashed && dist2(at(u), home_of(u)) > 225.0f;
    if (!dropped && attack_step(game, unit, static_cast<std::uint32_t>(u.job.arg), dt)) return;
    drop_job(game.ents[unit]);
  }
  if (goal) {
    Ent& u = game.ents[unit];
    // A flag within 8 tiles of the standing gate turns into an attack on the heroes' side, which
    // `march_on_target` takes up just below.
    if (!u.target && gate_stands(game) && near_gate(game, *goal)) u.target = SIDE_HEROES;
    if (march_on_target(game, unit, dt)) return;
    Ent& v = game.ents[unit];
    // Within 2.5 tiles of the flag no new path is sought.
    if (dist2(at(v), centre_of_tile(*goal)) > 6.25f && v.path.empty() && v.repath <= 0.0f) {
      v.repath = 1.5f;
      if (auto path = find_path(game.map.t, pos_to_tile(v.x, v.y), *goal, is_flyer(v.kind)))
        set_path(v, *path);
    }
    step_along_path(game, unit, dt);
    return;
  }
  if (march_on_target(game, unit, dt)) return;
  roam(game, unit, home_of(game.ents[unit]), 3.0f, 36.0f, 4.0f, dt);
}

void demo_step(Game& game, std::size_t unit, float dt) {
  {
    Ent& u = game.ents[unit];
    if (u.think <= 0.0f) {
      u.think = 0.5f;
      if (u.job.kind != JobKind::Attack && u.job.kind != JobKind::AttackTower) demo_decide(game, unit);
    }
  }
  // Copied, so the id and kind hold whatever the attack call does to the unit.
  const Job job = game.ents[unit].job;
  if (job.kind == JobKind::AttackTower || job.kind == JobKind::Attack) {
    const auto id = static_cast<std::uint32_t>(job.arg);
    const bool going_on =
        job.kind == JobKind::AttackTower ? attack_tower(game, unit, id, dt) : attack_step(game, unit, id, dt);
    if (going_on) return;
    game.ents[unit].job = Job::none();
  }
  Ent& u = game.ents[unit];
  if (u.path.empty() && u.repath <= 0.0f) {
    u.repath = 2.0f;
    // One draw gives both coordinates: 0.5 puts a hero at x = 12 + 4 = 16, and the fraction of
    // 48.5 gives y = 17 + 6 = 23.
    const float r = rand_float(game.demo->seed);
    const float spread = 97.0f * r;
    const std::int32_t gx = (u.hero ? 12 : 52) + sat_cast<std::int32_t>(std::floor(8.0f * r));
    const std::int32_t gy = 17 + sat_cast<std::int32_t>(std::floor(12.0f * (spread - std::floor(spread))));
    if (is_walkable(game.map.t, gx, gy)) {
      const std::size_t from = pos_to_tile(u.x, u.y), to = tile_index(gx, gy);
      auto path = is_flyer(u.kind) ? find_fly_path(game.map.t, from, to) : find_walk_path(game.map.t, from, to);
      if (path) set_path(u, *path);
    }
  }
  step_along_path(game, unit, dt);
}

}  // namespace vt
