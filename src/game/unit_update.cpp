#include "game/unit_update.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/names.h"
#include "game/creatures.h"
#include "game/death.h"
#include "game/heroes.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/prisoners.h"
#include "game/rng.h"
#include "game/route_budget.h"
#include "game/route_field.h"
#include "game/sides.h"
#include "game/simple_behaviours.h"
#include "game/step.h"
#include "game/unit_grid.h"
#include "game/workers.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr std::uint32_t LEVEL_UP_GLOW = 0xff44ddffu;
constexpr std::uint32_t MAX_LEVEL = 10;

void run_down(float& timer) { timer = std::max(timer - TICK, 0.0f); }

void add_particle(Game& game, const Particle& p) {
  if (game.particles.size() < MAX_PARTICLES) game.particles.push_back(p);
}

// Poison costs 4 hit points a second and now and then spreads to the units close by:
// heroes other than Monks, and creatures of every side but the player's.
void poison(Game& game, std::size_t unit) {
  {
    Ent& u = game.ents[unit];
    u.plague -= TICK;
    u.hp -= 0.08f;
  }
  if (rand_float(game.rng) < 0.02f) {
    const Ent& u = game.ents[unit];
    const float x = u.x, y = u.y;
    thread_local std::vector<std::size_t> near;
    units_near(game, x, y, 1.5f, near);  // within squared distance 1.5
    for (const std::size_t i : near) {
      Ent& o = game.ents[i];
      if (i == unit || !o.alive || o.held || o.captive != 0 || o.chained || o.plague > 0.0f) continue;
      const float dx = o.x - x, dy = o.y - y;
      if (!(dx * dx + dy * dy < 1.5f)) continue;
      if (o.hero ? o.kind != CreatureKind::Monk : o.side != SIDE_PLAYER) o.plague = 10.0f;
    }
  }
  if (rand_float(game.fx_rng) < 0.08f) {
    const Ent& u = game.ents[unit];
    const float drift = 0.4f * rand_float(game.fx_rng) - 0.2f;
    add_particle(game, Particle{u.x, u.y, 0.6f, drift, 0.0f, 0.5f, 0.0f, 1.0f, 0xff40ff60u, 0.05f, 4});
  }
}

void haste_trail(Game& game, const Ent& u) {
  if (!(u.haste > 0.0f) || !u.moving || !(rand_float(game.fx_rng) < 0.12f)) return;
  add_particle(game, Particle{u.x, u.y, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f, 0xffffd060u, 0.05f, 4});
}

void level_ups(Game& game, std::size_t unit) {
  for (;;) {
    Ent& u = game.ents[unit];
    const float need = static_cast<float>(u.level) * 100.0f;
    if (u.level >= MAX_LEVEL || u.xp < need) return;
    u.xp -= need;
    u.level += 1;
    const float max_hp = unit_kind_info(u.kind).hp * (1.0f + 0.15f * static_cast<float>(u.level - 1)) *
                         GEAR_FACTOR[std::min<std::size_t>(u.gear, 3)];
    u.hp += max_hp - u.max_hp;
    u.max_hp = max_hp;
    const float x = u.x, y = u.y;
    spawn_particles(game, 0, x, y, 0.5f, 18, 1.6f, 3.0f, 1.4f, LEVEL_UP_GLOW, 0.04f);
    add_effect(game, 7, x, y, x, y, 0.8f, LEVEL_UP_GLOW);
    const Ent& v = game.ents[unit];
    if (v.hero) continue;
    sound_at(game, 20, x, y);
    if (v.level >= 3) post_message(game, "msg.level_up", {unit_ref_arg(v), std::to_string(v.level)});
  }
}

bool has_economy(const Game& game, std::uint8_t side) { return side_exists(game, side); }

bool marches(const Game& game, const Ent& u) {
  if (has_economy(game, u.side)) return false;
  const bool heart = std::any_of(game.rivals.begin(), game.rivals.end(),
                                 [&](const Rival& r) { return r.alive && r.side == u.side; });
  return heart || (!u.hero && u.side >= 2 && u.side <= 4);
}

void behave(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  if (u.chained) return chained_step(game, unit, dt);
  if (game.demo) {
    if (u.captive != 0) {
      u.alive = false;
      return;
    }
    return demo_step(game, unit, dt);
  }
  if (u.hero && u.captive != 0) return prisoner_step(game, unit, dt);
  if (marches(game, u)) return march_step(game, unit, dt);
  if (u.kind == CreatureKind::Trader) return trader_step(game, unit, dt);
  if (u.hero) return hero_ai(game, unit, dt);
  if (u.side == SIDE_WILD) return beast_step(game, unit, dt);
  if (u.kind == CreatureKind::Worker) return worker_ai(game, unit, dt);
  creature_ai(game, unit, dt);
}

// Where a unit at work looks: the tile or unit or tower its job works on.
std::optional<std::pair<float, float>> work_target(const Game& game, const Ent& u) {
  const auto tile_centre = [](std::uint64_t t) {
    const auto [x, y] = tile_xy(static_cast<std::size_t>(t));
    return std::pair{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
  };
  switch (u.job.kind) {
    case JobKind::Dig: case JobKind::Reinforce: case JobKind::TearBridge: case JobKind::Help:
    case JobKind::MendBridge: case JobKind::RaiseWall:
      return tile_centre(u.job.arg);
    case JobKind::Attack: case JobKind::Carry: case JobKind::Torment: case JobKind::Brawl: {
      const Ent* t = find_unit(game, static_cast<std::uint32_t>(u.job.arg));
      if (t == nullptr || !t->alive || t->held) return std::nullopt;
      return std::pair{t->x, t->y};
    }
    case JobKind::Repair: case JobKind::AttackTower:
      for (const Tower& t : game.towers)
        if (t.id == u.job.arg) return tile_centre(t.tile);
      return std::nullopt;
    default: return std::nullopt;
  }
}

void face(const Game& game, Ent& u, float x0, float y0) {
  const float dx = u.x - x0, dy = u.y - y0;
  if (dx * dx + dy * dy > 1e-8f) {
    u.dir = std::atan2(dy, dx);
    return;
  }
  if (!u.working) return;
  const auto target = work_target(game, u);
  if (!target) return;
  const float tx = target->first - u.x, ty = target->second - u.y;
  if (tx * tx + ty * ty > 0.01f) u.dir = std::atan2(ty, tx);
}

void update_unit(Game& game, std::size_t i) {
  {
    const Ent& u = game.ents[i];
    if (!u.hero && u.side != game.side) swap_in_side(game, u.side);
  }
  Ent& u = game.ents[i];
  const float x0 = u.x, y0 = u.y;
  u.anim += TICK;
  run_down(u.flash);
  run_down(u.slow);
  run_down(u.boost);
  u.skill_cd -= TICK;  // keeps falling: how long ago it was reset
  if (u.stun > 0.0f) {
    u.stun -= TICK;
    u.moving = false;
    return face(game, u, x0, y0);
  }
  run_down(u.ab_cd);
  run_down(u.haste);
  run_down(u.shield);
  run_down(u.invis);
  if (u.plague > 0.0f) poison(game, i);
  haste_trail(game, game.ents[i]);
  {
    Ent& v = game.ents[i];
    float dt = v.boost > 0.0f ? 0.03f : TICK;
    if (v.haste > 0.0f) dt *= 1.6f;
    v.cd -= dt;
    v.think -= dt;
    v.repath -= dt;
    v.moving = false;
    v.working = false;
    level_ups(game, i);
    behave(game, i, dt);
  }
  face(game, game.ents[i], x0, y0);
}

}  // namespace

// Every living unit not in a hand takes one turn in list order, with its owner's
// side swapped in (heroes keep whatever side is current). Units appended during the
// turns wait for the next step. Units out of hit points die afterwards, and the dead
// leave the list once per step, so indices stay valid through a whole update.
//
// A unit acts in its own slot: the rules address units by index, and the searches
// that must not find the acting unit itself skip its index.
void update_units(Game& game) {
  // Every caller's units (the world tick's, the title battle's) search from an
  // allowance that fills once a step and passes the turn on after it.
  refill_route_allowance(game);
  // The deaths after the turns drop their marks from the boxes too.
  const TileMarkScope marks(game);
  const std::size_t n = game.ents.size();
  {
    const UnitGridScope grid(game);
    const RouteFieldScope fields(game);
    for (std::size_t i = 0; i < n; ++i) {
      if (!game.ents[i].alive || game.ents[i].held) continue;
      update_unit(game, i);
    }
  }
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (u.alive && !u.held && u.hp <= 0.0f) kill_unit(game, i);
  }
  std::erase_if(game.ents, [](const Ent& u) { return !u.alive; });
  pass_route_turn(game);
}

}  // namespace vt
