/*
 * Runs the defence towers, one game tick per call of update_towers. A tower whose reload has run
 * out looks for the nearest visible enemy unit, and for an enemy structure if there is none.
 * Either shot first pays mana, then sets reload, flash and aim, and deals its damage at once; the
 * beams are just drawing. Mana belongs to the side that is current in the game, so a master's side
 * is swapped in before its tower acts and the earlier side is put back at the end.
 */
#include "game/towers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/num.h"
#include "game/combat.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/searches.h"
#include "game/siege.h"
#include "game/sides.h"
#include "game/world.h"

namespace vt {

// Level 1 gives row 0, level 2 row 1, level 7 min(6, 2) = 2. Callers index three-entry tables with
// the result unchecked, so it must stay within 0 to 2.
std::size_t tower_level_row(std::uint32_t level) { return level == 0 ? 2 : std::min<std::size_t>(level - 1, 2); }

// This is the hit point factor; damage grows by its own table in tower_damage.
float tower_level_factor(std::uint32_t level) { return TOWER_LEVEL_HP[tower_level_row(level)]; }

// The & 3 here and below keeps the index inside the four-entry tables. A level 2 Cannon has 450 *
// 1.4 = 630.
float tower_full_hp(TowerKind kind, std::uint32_t level) {
  return TOWER_BASE_HP[static_cast<std::size_t>(kind) & 3] * tower_level_factor(level);
}

// Range grows by 0.75 tiles a row, so a level 3 Arrow tower reaches 6 + 1.5 = 7.5 tiles.
float tower_range(TowerKind kind, std::uint32_t level) {
  return TOWER_RANGE[static_cast<std::size_t>(kind) & 3] + 0.75f * static_cast<float>(tower_level_row(level));
}

float tower_damage(TowerKind kind, std::uint32_t level) {
  return TOWER_DAMAGE[static_cast<std::size_t>(kind) & 3] * TOWER_LEVEL_DAMAGE[tower_level_row(level)];
}

// Tile owners are stored as side + 1. An owner of 0 is handled apart, since 0 - 1 would wrap to
// 255.
std::uint8_t tower_side(const Game& game, const Tower& tower) {
  if (tower.hero) return SIDE_HEROES;
  if (tower.tile >= game.map.t.size()) return SIDE_PLAYER;
  const auto owner = static_cast<std::uint8_t>(game.map.t[tower.tile].o);
  return owner == 0 ? SIDE_PLAYER : static_cast<std::uint8_t>(owner - 1);
}

namespace {

// Chained units pass this test: unit_target and the Rune chain exclude them separately, while
// pierce and splash do not.
bool free_unit(const Ent& u) { return u.alive && !u.held && u.captive == 0; }

// Whether the unit is an enemy of the tower (the rule of the tower's target choice).
bool tower_enemy(const Game& game, const Tower& tower, std::uint8_t side, const Ent& u) {
  if (tower.hero) return !u.hero && u.side != SIDE_HEROES;
  if (game.all_allied) return u.hero || u.side == SIDE_HEROES;
  // Without masters the side argument is not consulted: whatever is a hero or not on the player's
  // side is an enemy.
  if (game.masters.empty()) return u.hero || u.side != SIDE_PLAYER;
  return !are_allies(game, side, fighting_side(u));
}

// Secondary victims: heroes for a master's tower; the tower's own enemies for a
// knights' tower, so that its splash and pierce harm creatures, not heroes.
bool secondary_victim(const Game& game, const Tower& tower, std::uint8_t side, const Ent& u) {
  if (!free_unit(u)) return false;
  return tower.hero ? tower_enemy(game, tower, side, u) : u.hero;
}

// Samples the line about four times a tile, leaving out both end points. For d2 = 9 the distance
// is 3, n is 12 and the samples lie at 1/13 to 12/13 of the way. Samples off the map do not block.
bool in_sight(const Game& game, Point c, const Ent& u, float d2) {
  const auto n = sat_cast<std::int32_t>(4.0f * std::sqrt(d2));
  for (std::int32_t i = 1; i <= n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(n + 1);
    const auto x = sat_cast<std::int32_t>(c.x + (u.x - c.x) * f);
    const auto y = sat_cast<std::int32_t>(c.y + (u.y - c.y) * f);
    if (in_map(x, y) && kind_in(SIGHT_BLOCKING_KINDS, game.map.t[tile_index(x, y)].k)) return false;
  }
  return true;
}

void beam(Game& game, float x0, float y0, float x1, float y1, std::uint32_t colour, std::uint8_t shot) {
  const std::size_t before = game.effects.size();
  add_effect(game, 0, x0, y0, x1, y1, 0.3f, colour);
  // The list is measured first because add_effect may add nothing; back() would then be some other
  // effect and get the wrong shot number.
  if (game.effects.size() > before) game.effects.back().shot = shot;
}

void hurt(Game& game, std::size_t i, float amount) {
  Ent& u = game.ents[i];
  // A shield halves the damage: 10 takes 5. The alive test below keeps a unit that is already dead
  // from being killed a second time.
  u.hp -= u.shield > 0.0f ? 0.5f * amount : amount;
  u.flash = 0.15f;
  if (u.alive && u.hp <= 0.0f) kill_unit(game, i);
}

// Finds the nearest enemy in sight; on equal distance the earlier unit in the list stays. r is a
// plain distance but m2 a squared one: a unit exactly at the minimum range can be hit, one exactly
// at r cannot.
std::optional<std::size_t> unit_target(const Game& game, const Tower& t, std::uint8_t side, Point c, float r,
                                       float m2) {
  std::optional<std::size_t> best;
  float best_d2 = 0.0f;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (!free_unit(u) || u.chained || u.invis > 0.0f) continue;
    const float d2 = dist2(c.x, c.y, u.x, u.y);
    if (d2 < m2 || !(d2 < r * r) || (best && !(d2 < best_d2))) continue;
    // Sight is tested last because it walks the line tile by tile, which the cheaper tests above
    // mostly spare.
    if (!tower_enemy(game, t, side, u) || !in_sight(game, c, u, d2)) continue;
    best = i;
    best_d2 = d2;
  }
  return best;
}

// Pays a master's Magic tower its mana; false (and a retry in a second) without it.
bool pay_mana(Game& game, Tower& t, bool hint) {
  // Charges whichever side is current, so update_towers must have swapped in the tower's side
  // before. Knights' towers and kinds with no mana cost pass free.
  const float need = t.hero ? 0.0f : TOWER_MANA[static_cast<std::size_t>(t.kind) & 3];
  if (need <= 0.0f) return true;
  if (game.mana < need) {
    if (hint) post_hint(game, 17, "hint.tower_mana");
    // The wait replaces the reload, so a tower without mana tries again after about 50 ticks of
    // 0.02 s instead of searching and hinting on each one.
    t.cd = 1.0f;
    return false;
  }
  game.mana -= need;
  return true;
}

// Fires at a unit found by unit_target. Without mana it returns before reload, flash or aim
// change. Each kind then deals its own damage: Arrow pierces, Magic jumps once, Cannon bursts,
// Rune chains.
void shoot_unit(Game& game, std::size_t ti, std::uint8_t side, std::size_t target, Point c, float r) {
  Tower& t = game.towers[ti];
  if (!pay_mana(game, t, true)) return;
  const auto k = static_cast<std::size_t>(t.kind) & 3;
  const Tower tower = t;  // kills below may grow other lists; keep a copy of the shooter
  // The target's position is copied before any harm is done, so later beams and distances start
  // from where it was hit.
  const float tx = game.ents[target].x, ty = game.ents[target].y;
  t.cd = TOWER_RELOAD[k];
  t.flash = 0.15f;
  t.aim = std::atan2(ty - c.y, tx - c.x);
  const float aim = t.aim, d = tower_damage(tower.kind, tower.level);
  const float ax = std::cos(aim), ay = std::sin(aim);
  switch (tower.kind) {
    case TowerKind::Arrow: {
      sound_at(game, 8, c.x, c.y);
      // The drawn arrow runs a little past its target and stops at solid ground.
      const float len = std::sqrt(dist2(c.x, c.y, tx, ty)) + 1.0f + 2.0f * rand_float(game.fx_rng);
      float ex = c.x, ey = c.y;
      bool early = false;
      // Advances a quarter tile at a time, with (ex, ey) left at the last open point. Tiles
      // holding towers do not stop the arrow, which lets it leave its own.
      for (float s = 0.25f; s <= len; s += 0.25f) {
        const auto x = sat_cast<std::int32_t>(c.x + ax * s), y = sat_cast<std::int32_t>(c.y + ay * s);
        if (in_map(x, y) && !is_walkable_tile(game.map.t[tile_index(x, y)]) &&
            game.map.t[tile_index(x, y)].k != TileKind::Tower) {
          early = true;
          break;
        }
        ex = c.x + ax * s;
        ey = c.y + ay * s;
      }
      beam(game, c.x, c.y, ex, ey, TOWER_COLOUR[k], early ? 9 : 10);
      // The target is hit even when the drawn arrow stopped early; the random length affects just
      // the picture.
      hurt(game, target, d);
      int pierced = 0;
      // Pierces at most two more units, taken in list order and not by distance.
      for (std::size_t i = 0; i < game.ents.size() && pierced < 2; ++i) {
        if (i == target || !secondary_victim(game, tower, side, game.ents[i])) continue;
        const float vx = game.ents[i].x - c.x, vy = game.ents[i].y - c.y;
        // (ax, ay) has length 1, so along is the distance down the shot and the cross product the
        // distance beside it. With aim (1, 0), a unit at offset (3, 0.4) has along 3 and is 0.4
        // off the line, so it is hit.
        const float along = vx * ax + vy * ay;
        if (!(along > 0.0f && along <= r) || !(std::fabs(vx * ay - vy * ax) < 0.45f)) continue;
        hurt(game, i, 0.6f * d);
        ++pierced;
      }
      break;
    }
    case TowerKind::Magic: {
      beam(game, c.x, c.y, tx, ty, TOWER_COLOUR[k], 8);
      sound_at(game, 31, c.x, c.y);
      game.ents[target].slow = 2.0f;
      hurt(game, target, d);
      std::optional<std::size_t> next;
      // 9 is 3 tiles squared, measured from the target and not from the tower.
      float best = 9.0f;
      for (std::size_t i = 0; i < game.ents.size(); ++i) {
        if (i == target || !secondary_victim(game, tower, side, game.ents[i])) continue;
        const float d2 = dist2(tx, ty, game.ents[i].x, game.ents[i].y);
        if (d2 < best) best = d2, next = i;
      }
      if (next) {
        beam(game, tx, ty, game.ents[*next].x, game.ents[*next].y, TOWER_COLOUR[k], 8);
        game.ents[*next].slow = 2.0f;
        hurt(game, *next, 0.6f * d);
      }
      break;
    }
    case TowerKind::Cannon: {
      beam(game, c.x + 0.55f * ax, c.y + 0.55f * ay, tx, ty, TOWER_COLOUR[k], 2);
      sound_at(game, 30, c.x, c.y);
      // Splash is centred on the point aimed at and falls off with distance: full damage at 0,
      // half at 1 tile, just over a fifth near the 1.6 limit. At level 1 a unit 1 tile away loses
      // 16 of 32.
      for (std::size_t i = 0; i < game.ents.size(); ++i) {
        if (!secondary_victim(game, tower, side, game.ents[i])) continue;
        const float dist = std::sqrt(dist2(tx, ty, game.ents[i].x, game.ents[i].y));
        if (!(dist < 1.6f)) continue;
        float px = game.ents[i].x - tx, py = game.ents[i].y - ty;
        // A unit almost on the impact point has no clear direction away from it, so it is pushed
        // away from the tower instead. The length test below prevents a division by zero.
        if (dist <= 0.05f) px = game.ents[i].x - c.x, py = game.ents[i].y - c.y;
        const float len = std::sqrt(px * px + py * py);
        if (len > 0.0f) push_unit(game, i, 0.35f * px / len, 0.35f * py / len);
        // alive is read again after the push; dist is still the distance from before it.
        if (game.ents[i].alive) hurt(game, i, d * (1.0f - 0.5f * dist));
      }
      break;
    }
    case TowerKind::Rune: {
      beam(game, c.x, c.y, tx, ty, TOWER_COLOUR[k], 7);
      spawn_particles(game, 0, tx, ty, 0.5f, 5, 1.6f, 2.0f, 0.6f, 0xffffc040u, 0.05f);
      add_effect(game, 2, tx, ty, tx, ty, 0.3f, 0xffffc040u);
      sound_at(game, 31, c.x, c.y);
      hurt(game, target, d);
      // Holds each unit struck so far, so that the chain never returns to one.
      std::vector<std::size_t> hit{target};
      // Up to three jumps, each from the unit struck last to the nearest enemy within 3.5 tiles
      // (12.25 squared). They deal 0.75, 0.65 and 0.55 of d: 41.25, 35.75 and 30.25 at level 1.
      // Jumps test neither sight nor the tower's range.
      for (int j = 0; j < 3; ++j) {
        const Ent& from = game.ents[hit.back()];
        std::optional<std::size_t> next;
        float best = 12.25f;
        for (std::size_t i = 0; i < game.ents.size(); ++i) {
          const Ent& u = game.ents[i];
          if (!free_unit(u) || u.chained || std::find(hit.begin(), hit.end(), i) != hit.end()) continue;
          if (!tower_enemy(game, tower, side, u)) continue;
          const float d2 = dist2(from.x, from.y, u.x, u.y);
          if (d2 < best) best = d2, next = i;
        }
        if (!next) break;
        beam(game, from.x, from.y, game.ents[*next].x, game.ents[*next].y, TOWER_COLOUR[k], 7);
        hurt(game, *next, (0.75f - 0.1f * static_cast<float>(j)) * d);
        hit.push_back(*next);
      }
      break;
    }
  }
}

// A tower of the other camp, else (for a master's tower) the heroes' gate. Returns
// whether it fired.
void shoot_structure(Game& game, std::size_t ti, Point c, float r, float m2) {
  const Tower& t = game.towers[ti];
  std::optional<std::size_t> victim;
  Point aim_at;
  float best = 0.0f;
  for (std::size_t i = 0; i < game.towers.size(); ++i) {
    const Tower& o = game.towers[i];
    // Comparing the hero flags also rules out the tower itself.
    if (o.hero == t.hero || o.tile >= game.map.t.size()) continue;
    const Point oc = centre_of_tile(o.tile);
    const float d2 = dist2(c.x, c.y, oc.x, oc.y);
    if (d2 < m2 || d2 > r * r || (victim && !(d2 < best))) continue;
    if (!tower_line_clear(game.map.t, c.x, c.y, o.tile)) continue;
    victim = i, best = d2, aim_at = oc;
  }
  bool gate = false;
  // The gate is considered just when no tower can be hit. In a mission its heart setting decides
  // whether the gate counts, otherwise gate_on does.
  if (!victim && !t.hero && (game.mission ? game.mission->heart : game.gate_on) && game.gate_hp > 0.0f) {
    const auto gx = static_cast<float>(game.map.gate.x), gy = static_cast<float>(game.map.gate.y);
    // Takes the centre of the nearest of the gate's 3 x 3 tiles. For a gate at (10, 10) and a
    // tower at (5.5, 11.5), x clamps from 5 to 10 and y stays 11, giving (10.5, 11.5).
    const Point g{std::clamp(c.x - 0.5f, gx, gx + 2.0f) + 0.5f, std::clamp(c.y - 0.5f, gy, gy + 2.0f) + 0.5f};
    const float d2 = dist2(c.x, c.y, g.x, g.y);
    const auto gt = pos_to_tile(g.x, g.y);
    if (d2 >= m2 && d2 <= r * r && tower_line_clear(game.map.t, c.x, c.y, gt)) gate = true, aim_at = g;
  }
  if (!victim && !gate) return;
  Tower& me = game.towers[ti];
  // No hint is posted when mana is short for a shot at a structure.
  if (!pay_mana(game, me, false)) return;
  const auto k = static_cast<std::size_t>(me.kind) & 3;
  me.cd = TOWER_RELOAD[k];
  me.flash = 0.15f;
  me.aim = std::atan2(aim_at.y - c.y, aim_at.x - c.x);
  const float mx = me.kind == TowerKind::Cannon ? c.x + 0.55f * std::cos(me.aim) : c.x;
  const float my = me.kind == TowerKind::Cannon ? c.y + 0.55f * std::sin(me.aim) : c.y;
  beam(game, mx, my, aim_at.x, aim_at.y, TOWER_COLOUR[k], TOWER_SHOT[k]);
  sound_at(game, TOWER_SOUND[k], c.x, c.y);
  // Worked out before the hit, because destroy_tower erases from the same list and me may then
  // name another tower.
  const float d = tower_damage(me.kind, me.level);
  if (victim) {
    game.towers[*victim].hp -= d;
    if (game.towers[*victim].hp <= 0.0f) destroy_tower(game, *victim);
    return;
  }
  game.gate_hp -= d;
  game.gate_hit_t = game.time;
  sound_at(game, 18, aim_at.x, aim_at.y);
  // Outside a mission each hit on the gate calls for defenders; a mission must have gate_defenders
  // set.
  if (!game.mission || game.mission->gate_defenders) raise_gate_defenders(game);
}

}  // namespace

// Steps each tower by 0.02 s. The reload keeps falling below zero while there is nothing to shoot,
// so a waiting tower fires on the first tick an enemy comes into range.
void update_towers(Game& game) {
  const std::uint8_t previous = game.side;
  for (std::size_t i = 0; i < game.towers.size(); ++i) {
    Tower& t = game.towers[i];
    t.cd -= 0.02f;
    t.flash = std::max(t.flash - 0.02f, 0.0f);
    if (t.cd > 0.0f || t.tile >= game.map.t.size()) continue;
    const Point c = centre_of_tile(t.tile);
    const float r = tower_range(t.kind, t.level);
    const float m2 = TOWER_MIN_RANGE2[static_cast<std::size_t>(t.kind) & 3];
    const std::uint8_t side = tower_side(game, t);
    // A master's tower spends its own master's mana and earns its own bounties.
    if (!t.hero && side != game.side && side_exists(game, side)) swap_in_side(game, side);
    if (auto target = unit_target(game, t, side, c, r, m2)) shoot_unit(game, i, side, *target, c, r);
    else shoot_structure(game, i, c, r, m2);
  }
  // Callers get back the side that was current when they called.
  if (game.side != previous) swap_in_side(game, previous);
}

// Later towers move down one position, so indices held across this call go stale. A tower whose
// tile is off the map is removed without floor, effects, message or count.
void destroy_tower(Game& game, std::size_t index) {
  if (index >= game.towers.size()) return;
  // Copied because the entry is gone after the erase, while its tile, kind and camp are still
  // needed.
  const Tower t = game.towers[index];
  game.towers.erase(game.towers.begin() + static_cast<std::ptrdiff_t>(index));
  if (t.tile >= game.map.t.size()) return;
  game.map.t[t.tile].k = TileKind::Floor;
  const Point c = centre_of_tile(t.tile);
  spawn_particles(game, 1, c.x, c.y, 0.3f, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f);
  add_effect(game, 3, c.x, c.y, c.x, c.y, 0.8f, 0xff505070u);
  sound_at(game, 2, c.x, c.y);
  const std::string name(TOWER_NAME_KEYS[static_cast<std::size_t>(t.kind) & 3]);
  if (t.hero) {
    ++game.towers_razed;
    post_message(game, "msg.enemy_tower_destroyed", {name});
  } else {
    post_message(game, "msg.tower_destroyed", {name});
  }
}

// The search starts from the radius squared with a strict comparison, so a tower exactly at the
// radius is not found. It returns the id, which stays valid when erasing shifts positions.
std::optional<std::uint32_t> nearest_hero_tower(std::span<const Tower> towers, float x, float y, float radius) {
  std::optional<std::uint32_t> best;
  float best_d2 = radius * radius;
  for (const Tower& t : towers) {
    if (!t.hero) continue;
    const Point c = centre_of_tile(t.tile);
    const float d2 = dist2(c.x, c.y, x, y);
    if (d2 < best_d2) best_d2 = d2, best = t.id;
  }
  return best;
}

}  // namespace vt
