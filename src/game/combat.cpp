/*
 * Carries out attacks on units and towers, one time step per call, and rates how strong units are.
 * An attack closes in until the target is in reach, waits for the attacker's cooldown, then rolls
 * damage, shows the blow and applies it. Against units, splash and other side blows land before
 * the main blow, so the target may already be dead when its turn comes. Units are passed around as
 * indexes into game.ents, and random rolls come from game.rng, so the order of draws affects later
 * results. The strength ratings, the tower sight test and the script verb stand apart from this
 * flow.
 */
#include "game/combat.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "economy/bridges.h"
#include "economy/personality.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/searches.h"
#include "game/simrun.h"
#include "game/towers.h"
#include "game/unit_grid.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

using enum CreatureKind;

// Straight-line distance in tiles beyond which attack_step gives up, however short or long the
// path is.
constexpr float MAX_CHASE = 12.0f;
constexpr float MELEE_SLACK = 0.45f;  // reach beyond a unit's range
constexpr float TOWER_SLACK = 0.75f;
constexpr std::uint32_t WHITE = 0xffffffffu;

// How a ranged kind's shot looks: colour, the height it leaves from (flyers shoot
// from the air), and its shot type.
struct ShotLook {
  CreatureKind kind;
  std::uint32_t colour;
  float height;
  std::uint8_t shot;
};
constexpr ShotLook SHOT_LOOKS[] = {
    {Mage, 0xffff44ccu, 0.45f, 4},
    {Archer, 0xff70b0d0u, 0.45f, 1},
    {Priest, 0xff88ffffu, 0.45f, 5},
    {Priestess, 0xff3080ffu, 0.45f, 3},
    {Owl, 0xffffa060u, 0.8f, 6},
    {Wyrm, 0xff2080ffu, 0.8f, 3},
    {Fairy, 0xff70b0d0u, 0.8f, 0},
    {BattleMage, 0xff70b0d0u, 0.45f, 3},
    {Catapult, 0xff70b0d0u, 0.45f, 0},
    {Ranger, 0xff70b0d0u, 0.45f, 1},
    {Inquisitor, 0xff40d0ffu, 0.45f, 5},
};

// Effect size of a blow on a tower: ((level - 1) x a + b) x 0.6, by tower kind.
constexpr float TOWER_HIT_SIZE[4][2] = {{0.3f, 1.0f}, {0.15f, 0.6f}, {0.3f, 1.2f}, {0.25f, 1.4f}};

// Each level above the first adds 12% of the base, so level 5 gives 1.48.
float level_factor(const Ent& u) { return 1.0f + 0.12f * static_cast<float>(u.level - 1); }

std::optional<std::size_t> living_unit(const Game& game, std::uint32_t id) { return living_slot(game, id); }

// Alive, not held and not a prisoner: who a side blow (splash, second swing, second
// bolt) can hit.
bool possible_victim(const Ent& u) { return u.alive && !u.held && u.captive == 0; }

// Effects past MAX_EFFECTS are dropped without notice. Only the look of a blow is lost, as damage
// never depends on this list.
void push_effect(Game& game, const Effect& e) {
  if (game.effects.size() < MAX_EFFECTS) game.effects.push_back(e);
}

void shot_effect(Game& game, const Ent& from, float to_x, float to_y, std::uint32_t colour, float height,
                 std::uint8_t shot, float scale) {
  push_effect(game, Effect{from.x, from.y, to_x, to_y, 0.0f, 0.3f, colour, height, 0.45f, scale, 0, shot});
}

// A flash effect of a kind at a point, with its particle preset and a size.
void hit_flash(Game& game, std::uint8_t kind, float x, float y, std::uint32_t colour, float scale) {
  spawn_effect_particles(game, kind, x, y, colour);
  push_effect(game, Effect{x, y, x, y, 0.0f, 0.3f, colour, 0.4f, 0.45f, scale, kind, 0});
}

// Shows the blow without changing hp. A ranged kind gets a shot and a sound at the shooter, any
// other kind a flash and a sound at the target. Size grows by a tenth per level, so level 6 draws
// at 1.5.
void blow_look(Game& game, const Ent& a, const Ent& t) {
  const float scale = 1.0f + 0.1f * static_cast<float>(a.level - 1);
  if (is_ranged_kind(a.kind)) {
    // This look stays in use for a ranged kind that has no row in SHOT_LOOKS.
    ShotLook look{a.kind, 0xff70b0d0u, 0.45f, 0};
    for (const ShotLook& s : SHOT_LOOKS)
      if (s.kind == a.kind) look = s;
    shot_effect(game, a, t.x, t.y, look.colour, look.height, look.shot, scale);
    sound_at(game, 8, a.x, a.y);
    return;
  }
  const std::uint32_t colour = a.level >= 9 ? 0xff60e0ffu : WHITE;
  spawn_particles(game, 2, t.x, t.y, 0.4f, 5, 1.5f, 1.2f, 0.5f, colour, 0.03f * scale);
  hit_flash(game, 2, t.x, t.y, colour, scale);
  sound_at(game, 7, t.x, t.y);
}

// Damage that a bystander takes in full (no shield), dying at 0.
void side_hit(Game& game, std::size_t i, float damage) {
  Ent& u = game.ents[i];
  u.hp -= damage;
  if (u.hp <= 0.0f) kill_unit(game, i);
}

// The first possible victim, in list order, other than `skip`, that is a foe of
// `side` and lies within squared distance r2 of (x, y).
std::optional<std::size_t> first_bystander(const Game& game, std::size_t skip, std::uint8_t side, float x, float y,
                                           float r2) {
  // The buffer is reused between calls on a thread, so its contents must not be relied on after
  // another call. The loop tests the exact squared distance itself, with a strict bound.
  thread_local std::vector<std::size_t> near;
  units_near(game, x, y, std::sqrt(std::max(r2, 0.0f)), near);
  for (const std::size_t i : near) {
    const Ent& u = game.ents[i];
    if (i != skip && possible_victim(u) && fighting_side(u) != side && dist2(x, y, u.x, u.y) < r2) return i;
  }
  return std::nullopt;
}

// The extra damage of a Priestess, Wyrm or Battle Mage around its target.
void splash(Game& game, std::size_t a, std::size_t t, float damage) {
  const Ent& att = game.ents[a];
  if (rand_float(game.rng) < 0.25f) ignite_bridge(game, game.ents[t].x, game.ents[t].y);
  const bool inferno = att.kind == Wyrm && !att.hero && att.level >= 7;
  const float r = inferno ? 2.5f : 1.2f;
  const std::uint8_t side = fighting_side(att);
  const float tx = game.ents[t].x, ty = game.ents[t].y;
  // Victims are gathered in a list of their own before any is hurt, so deaths caused by side_hit
  // cannot disturb the search. The target is left out because attack_step deals its blow
  // separately.
  std::vector<std::size_t> hit;
  thread_local std::vector<std::size_t> near;
  units_near(game, tx, ty, r, near);
  for (const std::size_t i : near) {
    const Ent& u = game.ents[i];
    if (i != t && possible_victim(u) && fighting_side(u) != side && dist2(tx, ty, u.x, u.y) < r * r) hit.push_back(i);
  }
  for (std::size_t i : hit) side_hit(game, i, 0.5f * damage);
}

// The abilities that ride on a blow: web, life drain, shackle and volley.
void blow_abilities(Game& game, std::size_t a, std::size_t t, float damage) {
  Ent& att = game.ents[a];
  if (att.hero) return;
  if (att.kind == Spider && att.level >= 4) {
    // Taking the maximum refreshes the slow without stacking it: 1 second left becomes 3, while 5
    // stays 5. The stun below follows the same rule.
    if (rand_float(game.rng) < 0.3f) game.ents[t].slow = std::max(game.ents[t].slow, 3.0f);
  } else if (att.kind == Revenant && att.level >= 5) {
    // The heal uses the rolled damage, before the target's shield or Warlord factor: a roll of 20
    // heals 6, up to max_hp.
    att.hp = std::min<float>(att.hp + 0.3f * damage, att.max_hp);
  } else if (att.kind == Jailer && att.level >= 7) {
    if (rand_float(game.rng) < 0.2f) game.ents[t].stun = std::max(game.ents[t].stun, 2.0f);
  } else if (att.kind == Owl && att.level >= 5) {
    const Ent& target = game.ents[t];
    // The second bolt looks around the target, not the shooter, within a squared distance of 6,
    // about 2.45 tiles.
    if (auto v = first_bystander(game, t, fighting_side(att), target.x, target.y, 6.0f)) {
      shot_effect(game, att, game.ents[*v].x, game.ents[*v].y, 0xffffa060u, 0.8f, 6, 1.0f);
      side_hit(game, *v, 0.6f * damage);
    }
  }
}

void face_towards(Ent& u, float x) { u.face = u.x > x ? -1.0f : 1.0f; }

// The Jailer's chain: pulls a foe from a few tiles away to just in front of it.
bool chain_pull(Game& game, std::size_t a, std::size_t t, float d) {
  Ent& att = game.ents[a];
  Ent& target = game.ents[t];
  // The lower bound on d also keeps the division below away from zero.
  if (att.kind != Jailer || !(d > 1.4f && d < 4.5f) || att.skill_cd > 0.0f) return false;
  if (!line_clear(game, att.x, att.y, target.x, target.y)) return false;
  // The landing point is 0.9 tiles from the puller on the line to the target: from x 10 towards a
  // target at x 13, d is 3 and the target lands at 10.9.
  const float lx = att.x + (target.x - att.x) / d * 0.9f, ly = att.y + (target.y - att.y) / d * 0.9f;
  if (!walkable_point(game.map, lx, ly)) return false;
  add_effect(game, 0, target.x, target.y, att.x, att.y, 0.3f, 0xff8090a0u);
  sound_at(game, 32, att.x, att.y);
  place_unit(target, game.map, lx, ly);
  // The old path started from where the target stood before the pull, so it no longer fits.
  target.path.clear();
  att.skill_cd = 6.0f;
  return true;
}

// Returns false only when no path exists, which ends the attack. A path is kept until it is used
// up or repath has run out, since the target may have moved meanwhile.
bool chase(Game& game, std::size_t a, std::size_t t, float d, float dt) {
  {
    Ent& att = game.ents[a];
    const Ent& target = game.ents[t];
    if (att.path.empty() || att.repath <= 0.0f) {
      att.repath = 0.6f;
      const std::size_t from = pos_to_tile(att.x, att.y), to = pos_to_tile(target.x, target.y);
      auto path = is_flyer(att.kind) ? find_fly_path(game.map.t, from, to) : find_walk_path(game.map.t, from, to);
      if (!path) return false;
      set_path(att, *path);
    }
  }
  if (step_along_path(game, a, dt)) return true;
  Ent& att = game.ents[a];
  const Ent& target = game.ents[t];
  // With no path step left and both on one tile, the unit walks straight at the target. The step
  // is capped by the distance, so it does not overshoot, and d above zero keeps the division
  // valid.
  if (pos_to_tile(att.x, att.y) == pos_to_tile(target.x, target.y) && d > 0.0f) {
    const float step = std::min(dt * unit_kind_info(att.kind).speed, std::max(d, 0.001f));
    place_unit(att, game.map, att.x + (target.x - att.x) / d * step, att.y + (target.y - att.y) / d * step);
  }
  return true;
}

}  // namespace

// The current side's talents are read from game.talents, those of other masters from game.masters.
// A side found in neither counts as level 0, which makes warlord_factor 1.
std::uint8_t warlord_level(const Game& game, std::uint8_t side) {
  constexpr std::size_t WARLORD = static_cast<std::size_t>(TalentBranch::Warlord);
  if (side == game.side) return game.talents.lv[WARLORD];
  for (const MasterState& m : game.masters)
    if (m.side == side) return m.talents.lv[WARLORD];
  return 0;
}

// Being ranged follows from the range alone. It decides both whether an attack needs a clear line
// and whether it is drawn as a shot.
bool is_ranged_kind(CreatureKind kind) { return unit_kind_info(kind).range >= 1.5f; }

namespace {

bool master_side(std::uint8_t side) { return side == 0 || (side >= 2 && side <= 4); }

// 1 + 0.05 per Warlord level of the unit's master; 1 for heroes and others.
float warlord_factor(const Game& game, const Ent& u) {
  if (u.hero || !master_side(u.side)) return 1.0f;
  return 1.0f + 0.05f * static_cast<float>(warlord_level(game, u.side));
}

}  // namespace

// Returns true while the attack goes on, be it by moving, waiting or striking, and false when the
// target is gone, too far away or cannot be reached by a path.
bool attack_step(Game& game, std::size_t a, std::uint32_t target, float dt) {
  const std::optional<std::size_t> found = living_unit(game, target);
  if (!found) return false;
  const std::size_t t = *found;
  float d = 0.0f;
  {
    const Ent& att = game.ents[a];
    const Ent& tar = game.ents[t];
    d = std::sqrt(dist2(att.x, att.y, tar.x, tar.y));
    if (d > MAX_CHASE) return false;
  }
  // Tried before the reach test, because it is meant for targets still some tiles away. A
  // successful pull uses up this step.
  if (chain_pull(game, a, t, d)) return true;

  const UnitKindInfo& info = unit_kind_info(game.ents[a].kind);
  {
    const Ent& att = game.ents[a];
    const Ent& tar = game.ents[t];
    const bool in_reach = d <= info.range + MELEE_SLACK &&
                          (!is_ranged_kind(att.kind) || line_clear(game, att.x, att.y, tar.x, tar.y));
    if (!in_reach) return chase(game, a, t, d, dt);
  }
  {
    Ent& att = game.ents[a];
    att.path.clear();
    face_towards(att, game.ents[t].x);
    att.working = true;
    // While the cooldown runs, the unit stands facing its target and the attack still counts as
    // going on.
    if (att.cd > 0.0f) return true;
  }
  game.last_fight_t = game.time;
  // An ability that returns true replaces the normal blow, and the cooldown below is then not set
  // here.
  if (combat_ability(game, a, t)) return true;

  game.ents[a].cd = info.interval;
  const float roll = rand_float(game.rng);
  // The roll scales damage from 0.85 upwards. With unit damage 20 and Warlord level 2, the factor
  // 1.1 gives 22 at a roll of 0.5 and 18.7 at a roll of 0.
  const float damage = warlord_factor(game, game.ents[a]) * unit_damage(game.ents[a]) * (0.85f + 0.3f * roll);
  blow_look(game, game.ents[a], game.ents[t]);
  // Experience counts the rolled damage, before shield and Warlord defence, and is earned even if
  // the target dies in the splash.
  game.ents[a].xp += 0.6f * damage;

  const CreatureKind kind = game.ents[a].kind;
  if (kind == Priestess || kind == Wyrm || kind == BattleMage) {
    splash(game, a, t, damage);
    // The bridge fire or a neighbour's death may have run further code on the target. Stopping
    // here keeps a dead unit from being hit and killed again.
    if (!game.ents[t].alive) return true;
  }
  if (kind == Chainbreaker) {
    const Ent& att = game.ents[a];
    // The second swing searches around the attacker, within a squared distance of 2.6, about 1.6
    // tiles.
    if (auto v = first_bystander(game, t, fighting_side(att), att.x, att.y, 2.6f)) {
      const float vx = game.ents[*v].x, vy = game.ents[*v].y;
      spawn_particles(game, 2, vx, vy, 0.4f, 5, 1.5f, 1.2f, 0.5f, 0xff40a0ffu, 0.03f);
      add_effect(game, 2, vx, vy, vx, vy, 0.3f, 0xff40a0ffu);
      side_hit(game, *v, 0.5f * damage);
    }
  }
  blow_abilities(game, a, t, damage);

  Ent& att = game.ents[a];
  Ent& tar = game.ents[t];
  att.invis = 0.0f;
  float taken = tar.shield > 0.0f ? 0.5f * damage : damage;
  // The defender's Warlord factor divides what the attacker's multiplied. A blow of 22 on a
  // shielded unit is halved to 11, then a factor of 1.1 leaves 10.
  taken /= warlord_factor(game, tar);
  // Read before the blow lands, so that the kill is credited by the state the hero was in when
  // struck. A captive hero's death adds nothing to kills.
  const bool hero_standing = tar.hero && tar.captive == 0;
  tar.hp -= taken;
  tar.flash = 0.15f;
  // Stored as the kind plus one, so the first kind differs from 0. Readers must subtract one to
  // get the kind back.
  tar.bane = static_cast<std::uint8_t>(static_cast<std::uint8_t>(att.kind) + 1);
  if (hero_standing && tar.hp <= 0.0f) att.kills += 1;
  // An own creature that was busy with something else turns on its attacker, and its path is
  // dropped because it led to the old job. Side blows do not cause this.
  if (is_own_creature(tar) && tar.job.kind != JobKind::Attack) {
    tar.job = Job::of(JobKind::Attack, att.id);
    tar.path.clear();
  }
  // Death comes last, after the code above has finished with both units' fields.
  if (tar.hp <= 0.0f) kill_unit(game, t);
  return true;
}

// Works like attack_step, but distances run to the centre of the tower's tile and there is no
// chase limit. Returns false when the tower no longer exists or no path leads beside it.
bool attack_tower(Game& game, std::size_t a, std::uint32_t tower_id, float dt) {
  auto tower = std::find_if(game.towers.begin(), game.towers.end(), [&](const Tower& w) { return w.id == tower_id; });
  if (tower == game.towers.end()) return false;
  const std::size_t ti = static_cast<std::size_t>(tower - game.towers.begin());
  const auto [tx, ty] = tile_xy(tower->tile);
  const float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
  Ent& u = game.ents[a];
  const UnitKindInfo& info = unit_kind_info(u.kind);
  const float d = std::sqrt(dist2(u.x, u.y, cx, cy));
  const bool in_reach =
      d <= info.range + TOWER_SLACK && (!is_ranged_kind(u.kind) || line_clear(game, u.x, u.y, cx, cy));

  if (!in_reach) {
    if (!u.path.empty() && u.repath > 0.0f) {
      step_along_path(game, a, dt);
      return true;
    }
    u.repath = 1.0f;
    const std::size_t from = pos_to_tile(u.x, u.y);
    const std::size_t site = tower->tile;
    // The goal is any of the eight tiles around the tower, not its own: for a site at (10, 10), x
    // and y may each be 9 to 11. The signed 64-bit difference lets a smaller x give -1.
    auto path = find_nearest_where(game.map.t, from, false, [&](std::size_t i) {
      const auto [x, y] = tile_xy(i);
      return i != site && std::abs(static_cast<std::int64_t>(x) - tx) <= 1 &&
             std::abs(static_cast<std::int64_t>(y) - ty) <= 1;
    });
    if (!path) return false;
    // An empty path means the unit already stands beside the tower but is not in reach. Its own
    // tile becomes the only waypoint, so there is still something to step along.
    if (path->empty()) path->push_back(from);
    set_path(u, *path);
    step_along_path(game, a, dt);
    return true;
  }

  u.path.clear();
  face_towards(u, cx);
  u.working = true;
  if (u.cd > 0.0f) return true;
  u.cd = info.interval;
  game.last_fight_t = game.time;
  // Siege engines hit towers harder: at unit damage 40 and a roll of 0.5, a Ram deals 80 and a
  // Catapult 100.
  const float m = u.kind == Ram ? 2.0f : u.kind == Catapult ? 2.5f : 1.0f;
  const float damage = unit_damage(u) * (0.85f + 0.3f * rand_float(game.rng)) * m;
  // The tower's kind picks the row, so the rows must stay in enum order. For the first row at
  // level 3 the size is 2 x 0.3 + 1 = 1.6, drawn at 0.96.
  const auto [sa, sb] = TOWER_HIT_SIZE[static_cast<std::size_t>(tower->kind)];
  const float size = (static_cast<float>(tower->level) - 1.0f) * sa + sb;
  if (is_ranged_kind(u.kind)) {
    shot_effect(game, u, cx, cy, 0xff70b0d0u, 0.45f, u.kind == Archer ? 1 : 0, size * 0.6f);
  } else {
    spawn_particles(game, 2, cx, cy, 0.4f, 5, 1.5f, 1.2f, 0.5f, WHITE, 0.03f * std::max(size * 0.6f, 0.3f));
    hit_flash(game, 2, cx, cy, WHITE, size * 0.6f);
  }
  sound_at(game, 7, cx, cy);
  Tower& w = game.towers[ti];
  w.hp -= damage;
  if (w.hp <= 0.0f) destroy_tower(game, ti);
  return true;
}

// Rates the living, free units of one sort, heroes or non-heroes, from base values and level, so
// wounds and gear do not count. The root makes the rating grow in step with numbers: one unit of
// 100 hp and 10 damage per second gives 31.6, two give 63.2.
std::pair<std::size_t, float> group_strength(std::span<const Ent> units, bool hero) {
  std::size_t count = 0;
  float hp = 0.0f, dps = 0.0f;
  for (const Ent& u : units) {
    if (!u.alive || u.captive != 0 || u.hero != hero) continue;
    const UnitKindInfo& info = unit_kind_info(u.kind);
    const float lv = static_cast<float>(u.level - 1);
    ++count;
    hp += info.hp * (1.0f + 0.15f * lv);
    dps += info.damage * (1.0f + 0.12f * lv) / info.interval;
  }
  return {count, count == 0 ? 0.0f : std::sqrt(hp * dps)};
}

// Uses max_hp, so wounds do not lower the rating. No root is taken, so the values must not be
// compared with those of group_strength. Gear above 3 is capped to stay inside the table.
float unit_strength(const Ent& u) {
  const UnitKindInfo& info = unit_kind_info(u.kind);
  return u.max_hp * level_factor(u) * info.damage * GEAR_FACTOR[std::min<std::size_t>(u.gear, 3)] / info.interval;
}

// Strict, so equal units are not stronger than each other and it can serve as a sort order.
bool unit_stronger(const Ent& a, const Ent& b) { return unit_strength(a) > unit_strength(b); }

bool tower_line_clear(std::span<const Tile> tiles, float x, float y, std::size_t target) {
  using enum TileKind;
  const auto [tx, ty] = tile_xy(target);
  const float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
  const float d = std::sqrt(dist2(x, y, cx, cy));
  // A line within any map needs at most this many samples; a far-off point is cut to it.
  const std::int64_t n = std::clamp<std::int64_t>(sat_cast<std::int64_t>(std::ceil(3.0f * d)), 1, 4096);
  if (n < 2) return true;
  const std::int32_t ox = sat_cast<std::int32_t>(x), oy = sat_cast<std::int32_t>(y);
  for (std::int64_t j = 1; j < n; ++j) {
    const float f = static_cast<float>(j) / static_cast<float>(n);
    const std::int32_t px = sat_cast<std::int32_t>(x + (cx - x) * f), py = sat_cast<std::int32_t>(y + (cy - y) * f);
    // The tiles at both ends never block; the target's own tile would otherwise stop every line to
    // a standing tower.
    if ((px == ox && py == oy) || (px == static_cast<std::int32_t>(tx) && py == static_cast<std::int32_t>(ty)))
      continue;
    if (!in_map(px, py)) continue;
    switch (tiles[tile_index(px, py)].k) {
      // Kinds not listed here let the line through, so a new solid tile kind has to be added.
      case Rock: case Earth: case Gold: case Tower: case Silver: case Ruby: case Diamond: case Steel: return false;
      default: break;
    }
  }
  return true;
}

// Script verb "hero KIND X Y [LEVEL]": a hero of the kind stands at the point.
std::expected<void, std::string> parse_hero_verb(std::span<const std::string> w, ScriptLine& line) {
  if (w.size() != 5 && w.size() != 6) return std::unexpected("needs KIND X Y [LEVEL]");
  const std::optional<CreatureKind> kind = creature_kind_from_name(w[2]);
  float x = 0.0f, y = 0.0f;
  std::int32_t level = 1;
  // The level stays 1 when left out and must lie between 1 and 99 when given.
  if (!kind || !sim_float(w[3], x) || !sim_float(w[4], y) || (w.size() == 6 && !sim_int(w[5], level)) ||
      level < 1 || level > 99)
    return std::unexpected("needs KIND X Y [LEVEL]");
  line.setup = [kind = *kind, x, y, level](Game& game) {
    // A result of 0 means no unit was added. Without this return, the next line would change the
    // side of some other unit at the end of the list.
    if (spawn_unit(game, kind, true, x, y, static_cast<std::uint32_t>(level)) == 0) return;
    game.ents.back().side = 1;
  };
  return {};
}

}  // namespace vt
