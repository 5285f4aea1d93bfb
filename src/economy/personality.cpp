/*
 * Applies what sets creature kinds apart: abilities that replace a blow, abilities used alone, and
 * changes of mood. combat_ability and creature_ability_step choose by kind, and both wait for
 * ab_cd to reach 0; an ability sets it again when it fires, so a refused attempt costs no waiting
 * time. Damage from the abilities goes through hurt_unit, which also applies the shield that
 * stone_form sets. mood_step and restless_step change happy, and mood_step can start a brawl by
 * giving two creatures jobs that point at each other.
 */
#include "economy/personality.h"

#include <algorithm>

#include "game/combat.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/searches.h"
#include "game/rng.h"
#include "game/world.h"

namespace vt {

namespace {

using enum CreatureKind;

// The area abilities: who has them from which level, how far they reach, how many
// foes they need, and what each foe gets.
struct AreaAbility {
  CreatureKind kind;
  std::uint32_t level;
  float radius;
  // Compared with the foes in the radius, the struck target included if it is near enough. With 0
  // the ability fires whatever the count.
  std::size_t needs;
  float stun;    // 0: none
  float damage;  // share of the attacker's damage
  float cooldown;
};
// An Ogre of level 4 whose unit_damage is 20 deals 20 * 0.6 = 12 to each foe within 1.6 tiles,
// provided there are two. The levels here repeat those in ABILITIES, which has_ability reads, so
// change both together.
constexpr AreaAbility AREA_ABILITIES[] = {
    {Ogre, 4, 1.6f, 2, 1.0f, 0.6f, 8.0f},           // stomp
    {Chainbreaker, 6, 1.6f, 2, 0.0f, 0.8f, 7.0f},   // whirl
    {Bat, 5, 2.0f, 0, 1.2f, 0.6f, 10.0f},           // shriek
};

constexpr float BOMB_RADIUS = 1.3f, BOMB_DAMAGE = 40.0f, BOMB_COOLDOWN = 10.0f;

bool area_ability(Game& game, std::size_t a, const AreaAbility& ab) {
  const Ent& att = game.ents[a];
  // Allegiance 0 is fixed because combat_ability lets through side 0 creatures that are not
  // heroes, and nobody else.
  const std::vector<std::size_t> foes = foes_in_radius(game, att.x, att.y, ab.radius, 0);
  if (foes.size() < ab.needs) return false;
  const float damage = unit_damage(att) * ab.damage;
  // The indices were gathered before the first hit and hurt_unit may call kill_unit, so this
  // relies on a death leaving the positions in game.ents unchanged.
  for (std::size_t f : foes) {
    if (ab.stun > 0.0f) game.ents[f].stun = std::max(game.ents[f].stun, ab.stun);
    hurt_unit(game, f, damage);
  }
  // Fetched again by index rather than through att, since the hits in between can run kill_unit.
  Ent& after = game.ents[a];
  add_glow(game, 9, after.x, after.y, 0.05f, 0.4f, 0xff96c8e6u, ab.radius);
  sound_at(game, 30, after.x, after.y);
  after.ab_cd = ab.cooldown;
  // The ability counts as the blow, so the normal attack interval starts as well as the longer
  // ability cooldown.
  after.cd = unit_kind_info(after.kind).interval;
  return true;
}

// The blast is centred on the target, not the thrower, and deals a flat 40 that does not grow with
// level. A full effects list drops the visible throw but not the damage.
bool bomb(Game& game, std::size_t a, std::size_t t) {
  const Ent& att = game.ents[a];
  const float tx = game.ents[t].x, ty = game.ents[t].y;
  if (game.effects.size() < MAX_EFFECTS)
    game.effects.push_back(Effect{att.x, att.y, tx, ty, 0.0f, 0.4f, 0xff303030u, 0.5f, 0.2f, 1.0f, 0, 2});
  for (std::size_t f : foes_in_radius(game, tx, ty, BOMB_RADIUS, 0)) hurt_unit(game, f, BOMB_DAMAGE);
  Ent& after = game.ents[a];
  after.ab_cd = BOMB_COOLDOWN;
  after.cd = unit_kind_info(after.kind).interval;
  return true;
}

// NEAR2 is a squared distance, 3 tiles, to be compared with dx * dx + dy * dy without a root.
constexpr float RESTLESS_AFTER = 120.0f, BRAWL_CHANCE = 0.15f, NEAR2 = 9.0f;
constexpr std::size_t HINT_RESTLESS = 20;
constexpr std::uint32_t SHADOW_PINK = 0xffff66ccu, STONE_GREY = 0xffa0a0a0u, PULSE_GREEN = 0xff60ff80u;

// The liked room cheers a creature at the tile of its work (once there), in a
// Torment for the kinds that love torture, or else where it stands.
bool enjoys_room(const Game& game, const Ent& u) {
  const TileKind liked = liked_room(u.kind);
  switch (u.job.kind) {
    case JobKind::Sleep: case JobKind::Eat: case JobKind::Train: case JobKind::Study: case JobKind::Pray:
    case JobKind::Forge:
      return u.path.empty() && u.job.arg < game.map.t.size() && game.map.t[u.job.arg].k == liked;
    // Jailer and Gargoyle are the two kinds whose LIKED_ROOM row is Torture, so the tile itself
    // need not be looked at.
    case JobKind::Torment: return u.path.empty() && (u.kind == Jailer || u.kind == Gargoyle);
    default: {
      const std::size_t at = pos_to_tile(u.x, u.y);
      return at < game.map.t.size() && game.map.t[at].k == liked;
    }
  }
}

// Lets mood_step skip the scan over the units for kinds without a row, such as the Worker.
bool hates_anyone(CreatureKind kind) {
  return std::any_of(HATED_KINDS.begin(), HATED_KINDS.end(), [&](const HatedKinds& row) { return row.kind == kind; });
}

// The first own creature in unit order within 3 tiles that this one cannot stand.
std::optional<std::size_t> hated_neighbour(const Game& game, const Ent& u) {
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& o = game.ents[i];
    // Dislike runs one way: a Wyrm minds a Bat, but a Bat minds just the Spider. No row names its
    // own kind, so a creature cannot find itself here.
    if (!o.alive || o.held || !is_own_creature(o) || !hates(u.kind, o.kind)) continue;
    const float dx = o.x - u.x, dy = o.y - u.y;
    if (dx * dx + dy * dy < NEAR2) return i;
  }
  return std::nullopt;
}

bool idle(const Ent& u) { return u.job.kind == JobKind::None || u.job.kind == JobKind::Wander; }

// The burst of an ability at a point: particles, and the glow while effects are not full.
void ability_burst(Game& game, float x, float y, std::uint32_t colour) {
  spawn_particles(game, 0, x, y, 0.5f, 18, 1.6f, 3.0f, 1.4f, colour, 0.04f);
  if (game.effects.size() < MAX_EFFECTS)
    game.effects.push_back(Effect{x, y, 0.0f, 0.0f, 0.0f, 0.6f, colour, 0.4f, 0.45f, 1.0f, 7, 0});
}

// A badly hurt Mage in a fight steps through the shadows to its bed, or beside the core.
void shadow_step(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  if (u.job.kind != JobKind::Attack || u.level < 6 || u.hp >= 0.3f * u.max_hp) return;
  // The centre of the tile one left of and one below the core: a core at (20, 30) gives (19.5,
  // 31.5).
  float to_x = static_cast<float>(game.map.core.x) - 0.5f, to_y = static_cast<float>(game.map.core.y) + 1.5f;
  if (u.bed) {
    // A bed is a tile index: 205 on a map 100 wide is column 5, row 2, so the Mage lands at (5.5,
    // 2.5).
    to_x = static_cast<float>(*u.bed % game.map.w) + 0.5f;
    to_y = static_cast<float>(*u.bed / game.map.w) + 0.5f;
  }
  ability_burst(game, u.x, u.y, SHADOW_PINK);
  Ent& m = game.ents[unit];
  place_unit(m, game.map, to_x, to_y);
  // Path and job belong to the fight left behind; kept, they would lead the Mage straight back to
  // it.
  m.path.clear();
  m.job = Job::none();
  ability_burst(game, to_x, to_y, SHADOW_PINK);
  sound_at(game, 13, to_x, to_y);
  game.ents[unit].ab_cd = 30.0f;
}

// A badly hurt Gargoyle turns to stone: half damage for six seconds.
void stone_form(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  // No Attack job is asked for, unlike shadow_step, so a Gargoyle hurt in any way can turn to
  // stone.
  if (u.level < 5 || u.hp >= 0.4f * u.max_hp) return;
  u.shield = 6.0f;
  u.ab_cd = 25.0f;
  const float x = u.x, y = u.y;
  ability_burst(game, x, y, STONE_GREY);
}

// A Priestess heals every hurt own creature around her, herself too, once two need it.
void healing_pulse(Game& game, std::size_t unit) {
  const Ent& p = game.ents[unit];
  if (p.level < 5) return;
  const float px = p.x, py = p.y;
  std::vector<std::size_t> hurt;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& o = game.ents[i];
    if (!o.alive || o.held || !is_own_creature(o) || o.hp >= 0.7f * o.max_hp) continue;
    const float dx = o.x - px, dy = o.y - py;
    if (dx * dx + dy * dy < NEAR2) hurt.push_back(i);
  }
  // Returns before the cooldown is set, so a Priestess with one patient is ready again at the next
  // call.
  if (hurt.size() < 2) return;
  for (std::size_t i : hurt) {
    Ent& o = game.ents[i];
    // Capped at full health: 50 of 100 rises to 80, while 27 of 40 stops at 40.
    o.hp = std::min<float>(o.hp + 30.0f, o.max_hp);
    const float x = o.x, y = o.y;
    spawn_effect_particles(game, 4, x, y, PULSE_GREEN);
    if (game.effects.size() < MAX_EFFECTS)
      game.effects.push_back(Effect{x, y, 0.0f, 0.0f, 0.0f, 0.8f, PULSE_GREEN, 0.4f, 0.45f, 1.0f, 4, 0});
  }
  add_glow(game, 9, px, py, 0.05f, 0.5f, 0xff8cff78u, 3.0f);
  game.ents[unit].ab_cd = 12.0f;
}

}  // namespace

// With the shield running, 40 damage costs 20. There is no check that the unit is alive, so
// callers must pass a living one, or kill_unit runs for it a second time.
void hurt_unit(Game& game, std::size_t i, float amount) {
  Ent& u = game.ents[i];
  u.hp -= u.shield > 0.0f ? amount * 0.5f : amount;
  u.flash = 0.15f;
  if (u.hp <= 0.0f) kill_unit(game, i);
}

std::vector<std::size_t> foes_in_radius(const Game& game, float x, float y, float radius, std::uint8_t allegiance) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (!u.alive || u.held || u.captive != 0 || u.chained || fighting_side(u) == allegiance) continue;
    const float dx = u.x - x, dy = u.y - y;
    if (dx * dx + dy * dy < radius * radius) found.push_back(i);
  }
  return found;
}

// The Kobold's dash is not here: it asks for a target 2.5 to 6 tiles away, and this
// is only ever called with the target within the Kobold's reach of 1.45 tiles.
bool combat_ability(Game& game, std::size_t a, std::size_t t) {
  const Ent& att = game.ents[a];
  if (att.ab_cd > 0.0f || att.hero || att.side != 0) return false;
  // A kind has one row here, so its answer is final: an Ogre with a single foe near gets false and
  // strikes an ordinary blow.
  for (const AreaAbility& ab : AREA_ABILITIES)
    if (att.kind == ab.kind && att.level >= ab.level) return area_ability(game, a, ab);
  if (att.kind == Cogling && att.level >= 4) return bomb(game, a, t);
  return false;
}

TileKind liked_room(CreatureKind kind) {
  for (const LikedRoom& row : LIKED_ROOM)
    if (row.kind == kind) return row.room;
  return TileKind::Lair;
}

bool hates(CreatureKind kind, CreatureKind other) {
  // The search stops at row.count because rows with one hated kind leave the second slot at the
  // enum's zero value, which would otherwise count as hated.
  for (const HatedKinds& row : HATED_KINDS)
    if (row.kind == kind) return std::find(row.hated.begin(), row.hated.begin() + row.count, other) != row.hated.begin() + row.count;
  return false;
}

// Tells whether the level is reached, not whether the ability can fire now; cooldown, side and
// hero status are tested where it is used.
bool has_ability(const Ent& unit) {
  for (const Ability& row : ABILITIES)
    if (row.kind == unit.kind) return unit.level >= row.level;
  return false;
}

void restless_step(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  if (u.kind != Chainbreaker) return;
  // For a Chainbreaker skill_cd measures the time since its last fight: fighting sets it to 0, and
  // this step relies on it being counted down elsewhere. Below -120 happiness drains by 0.005 per
  // unit of dt.
  if (u.job.kind == JobKind::Attack) {
    u.skill_cd = 0.0f;
  } else if (u.skill_cd < -RESTLESS_AFTER) {
    u.happy -= 0.005f * dt;
    post_hint(game, HINT_RESTLESS, "hint.chainbreaker_restless");
  }
}

void mood_step(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  // The room's cheer comes before the test for hated kinds, so fighters and kinds that hate nobody
  // get it too. With a hated neighbour as well, the net change is 0.03 - 0.015 = +0.015.
  if (enjoys_room(game, u)) u.happy = std::min(u.happy + 0.03f, 1.0f);
  if (!hates_anyone(u.kind) || u.job.kind == JobKind::Attack || u.job.kind == JobKind::Brawl) return;
  const std::optional<std::size_t> other = hated_neighbour(game, u);
  if (!other) return;
  u.happy -= 0.015f;
  Ent& o = game.ents[*other];
  // Both must be idle, so work is not broken off for a brawl. Testing this before the draw
  // matters: each draw advances game.rng, and an extra one would shift later random results.
  if (!idle(u) || !idle(o)) return;
  if (rand_float(game.rng) >= BRAWL_CHANCE) return;
  // Each job holds the other's id, and both timers start at 0, so the two begin the brawl in step.
  u.job = Job::of(JobKind::Brawl, o.id);
  o.job = Job::of(JobKind::Brawl, u.id);
  u.timer = o.timer = 0.0f;
  u.path.clear();
  o.path.clear();
  post_message(game, "msg.brawl",
               {"@" + std::string(unit_kind_info(u.kind).name_key), "@" + std::string(unit_kind_info(o.kind).name_key)});
}

void creature_ability_step(Game& game, std::size_t unit) {
  const Ent& u = game.ents[unit];
  if (u.ab_cd > 0.0f || u.hero || u.side != 0) return;
  switch (u.kind) {
    case Mage: return shadow_step(game, unit);
    case Gargoyle: return stone_form(game, unit);
    case Priestess: return healing_pulse(game, unit);
    default: return;
  }
}

}  // namespace vt
