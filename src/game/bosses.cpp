#include "game/bosses.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/num.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/unit_grid.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr float RETRY = 1.0f;  // a champion with nobody to act on looks again after this

float d2(const Ent& a, const Ent& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// A creature a champion may strike.
bool enemy_in_reach(const Ent& u) { return u.alive && !u.held && !u.hero && u.captive == 0 && !u.chained; }

// The nearest unit strictly within squared distance r2 of `from` that passes the
// test; on equal distance the earlier one.
template <class Test>
std::optional<std::size_t> nearest(const Game& game, const Ent& from, float r2, Test test) {
  std::optional<std::size_t> found;
  thread_local std::vector<std::size_t> near;
  units_near(game, from.x, from.y, std::sqrt(std::max(r2, 0.0f)), near);
  for (const std::size_t i : near) {
    const Ent& u = game.ents[i];
    if (!test(u)) continue;
    const float d = d2(u, from);
    if (d < r2) found = i, r2 = d;
  }
  return found;
}

void strike(Game& game, std::size_t i, float damage) {
  Ent& u = game.ents[i];
  u.hp -= damage;
  u.flash = 0.15f;
  if (u.hp <= 0.0f) kill_unit(game, i);
}

// 1: heals every hero within 4 and gives each a short shield.
bool heal_ring(Game& game, std::size_t b) {
  const Ent boss = game.ents[b];
  for (Ent& u : game.ents) {
    if (!u.alive || !u.hero || !(d2(u, boss) < 16.0f)) continue;
    u.hp = std::min<float>(u.hp + 60.0f, u.max_hp);
    u.shield = std::max(u.shield, 6.0f);
  }
  add_glow(game, 9, boss.x, boss.y, 0.3f, 0.8f, 0xff8ce6ffu, 2.0f, 0.6f);
  return true;
}

// 2: burns every enemy within 3.
bool fire_ring(Game& game, std::size_t b) {
  const Ent boss = game.ents[b];
  std::vector<std::size_t> hit;
  for (std::size_t i = 0; i < game.ents.size(); ++i)
    if (enemy_in_reach(game.ents[i]) && d2(game.ents[i], boss) < 9.0f) hit.push_back(i);
  for (std::size_t i : hit) strike(game, i, 45.0f);
  if (hit.empty()) return false;
  add_glow(game, 8, boss.x, boss.y, 0.3f, 0.6f, 0xffc8faffu, 3.0f);
  return true;
}

// 3: two knights join the champion's march.
bool call_knights(Game& game, std::size_t b) {
  const Ent boss = game.ents[b];
  const std::uint32_t level = std::max<std::uint32_t>(boss.level, 2) - 1;
  for (auto [dx, dy] : {std::pair{1.0f, 0.0f}, {-0.99913514f, 0.04158076f}}) {
    if (spawn_unit(game, CreatureKind::Knight, true, boss.x + dx, boss.y + dy, level) == 0) break;
    game.ents.back().target = boss.target;
  }
  add_effect(game, 4, boss.x, boss.y, boss.x, boss.y, 0.8f, 0xffffe0a0u);
  return true;
}

// 4: leaps at the nearest enemy within 6 and stuns it.
bool leap(Game& game, std::size_t b) {
  const std::optional<std::size_t> target = nearest(game, game.ents[b], 36.0f, enemy_in_reach);
  if (!target) return false;
  Ent& boss = game.ents[b];
  Ent& foe = game.ents[*target];
  const float from_x = boss.x, from_y = boss.y;
  const float dist = std::max(std::sqrt(d2(foe, boss)), 0.01f);
  // It lands 0.8 short of the foe, or where it stands when the foe is nearer than
  // that: 0.8 short of a nearer foe would throw it backwards, past its own place.
  const float back = std::min(0.8f, dist);
  const float lx = foe.x - back * (foe.x - boss.x) / dist, ly = foe.y - back * (foe.y - boss.y) / dist;
  if (walkable_point(game.map, lx, ly)) {
    place_unit(boss, game.map, lx, ly);
    boss.path.clear();
  }
  foe.stun = std::max(foe.stun, 1.5f);
  spawn_particles(game, 3, from_x, from_y, 0.2f, 10, 1.5f, 1.5f, 0.8f, 0xff707080u, 0.06f);
  strike(game, *target, 50.0f);
  return true;
}

// Whether the Inquisitor sees the unit: no solid ground or Core on the way.
bool in_sight(const Game& game, const Ent& from, const Ent& to) { return line_clear(game, from.x, from.y, to.x, to.y); }

bool convertible(const Ent& u) {
  return u.alive && !u.held && !u.hero && !u.chained && u.captive == 0 &&
         (u.kind == CreatureKind::Kobold || u.kind == CreatureKind::Spider) &&
         (u.side == 0 || (u.side >= 2 && u.side <= 4));
}

void convert(Game& game, std::size_t inq, std::size_t i) {
  Ent& u = game.ents[i];
  const std::uint32_t mark = u.id + 1;
  for (Tile& t : game.map.t) {
    if (t.r == mark) t.r = 0;
    if (t.b == mark) t.b = 0;
  }
  const std::uint8_t old_side = u.side;
  const Ent& q = game.ents[inq];
  u.hero = true;
  u.side = SIDE_HEROES;
  unit_changed_side(u);
  u.job = Job::none();
  u.path.clear();
  u.home.reset();
  u.bed.reset();
  u.guard = false;
  u.waypoint.reset();
  u.target = q.target;
  u.flash = 0.4f;
  if (game.effects.size() < MAX_EFFECTS)
    game.effects.push_back(Effect{q.x, q.y, u.x, u.y, 0.0f, 0.35f, 0xff40d0ffu, 0.45f, 0.45f, 1.0f, 0, 5});
  add_effect(game, 4, u.x, u.y, u.x, u.y, 0.9f, 0xffffeeccu);
  sound_at(game, 45, u.x, u.y);
  if (old_side == game.local_side)
    post_local_message(game, "msg.converted", {"@" + std::string(unit_kind_info(u.kind).name_key)}, 15);
}

}  // namespace

void boss_ability(Game& game, std::size_t b, float dt) {
  Ent& boss = game.ents[b];
  boss.ab_cd -= dt;
  if (boss.ab_cd > 0.0f || boss.captive != 0 || boss.boss < 1 || boss.boss > BOSSES.size()) return;
  const std::uint8_t which = boss.boss;
  bool acted = false;
  switch (which) {
    case 1: acted = heal_ring(game, b); break;
    case 2: acted = fire_ring(game, b); break;
    case 3: acted = call_knights(game, b); break;
    default: acted = leap(game, b); break;
  }
  game.ents[b].ab_cd = acted ? BOSSES[which - 1].cooldown : RETRY;
}

void inquisitor_step(Game& game, std::size_t q) {
  if (game.ents[q].skill_cd > 0.0f) return;
  game.ents[q].skill_cd = 1.0f;
  const Ent& inquisitor = game.ents[q];
  const std::optional<std::size_t> found = nearest(game, inquisitor, 25.0f, [&](const Ent& u) {
    return convertible(u) && in_sight(game, inquisitor, u);
  });
  if (!found) return;
  game.ents[q].skill_cd = 20.0f;
  convert(game, q, *found);
}

void fairy_heal(Game& game, std::size_t f, float dt) {
  const Ent fairy = game.ents[f];
  thread_local std::vector<std::size_t> near;
  hurt_units_near_any_order(game, fairy.x, fairy.y, 3.0f, near);  // each hero's heal stands alone
  for (const std::size_t i : near) {
    Ent& u = game.ents[i];
    if (!u.alive || !u.hero || u.captive != 0 || !(u.hp < u.max_hp) || !(d2(u, fairy) < 9.0f)) continue;
    u.hp = std::min<float>(u.hp + 6.0f * dt, u.max_hp);
  }
  if (rand_float(game.fx_rng) < 5.0f * dt) {
    const float side = (rand_float(game.fx_rng) - 0.5f) * 0.6f;
    if (game.particles.size() < MAX_PARTICLES)
      game.particles.push_back(Particle{fairy.x, fairy.y, 0.5f, side, 0.0f, 0.6f, 0.0f, 0.8f, 0xff80ffa0u, 0.04f, 4});
  }
}

void priest_heal(Game& game, std::size_t p) {
  const Ent& priest = game.ents[p];
  if (priest.cd > 0.0f) return;
  std::optional<std::size_t> chosen;
  float lowest = 0.95f;
  // Of heroes as badly hurt, the first in the list: the units about the Priest are read
  // in any order and the tie settled by slot, which spares a crowd the sort.
  auto consider = [&](std::size_t i, bool ties_by_slot) {
    const Ent& u = game.ents[i];
    if (!u.alive || !u.hero || !(d2(u, game.ents[p]) < 16.0f) || !(u.max_hp > 0.0f)) return;
    const float ratio = u.hp / u.max_hp;
    if (ratio < lowest || (ties_by_slot && chosen && ratio == lowest && i < *chosen)) chosen = i, lowest = ratio;
  };
  // Only a hurt hero can be worse off than the bar (its share of its most below 0.95).
  thread_local std::vector<std::size_t> near;
  hurt_units_near_any_order(game, priest.x, priest.y, 4.0f, near);
  for (const std::size_t i : near)
    if (i != p) consider(i, true);
  consider(p, false);  // the Priest himself only when strictly worse off
  if (!chosen) return;
  Ent& u = game.ents[*chosen];
  u.hp = std::min<float>(u.hp + 25.0f, u.max_hp);
  add_effect(game, 4, u.x, u.y, u.x, u.y, 0.8f, 0xff60ff80u);
  game.ents[p].cd = 2.5f;
}

}  // namespace vt
