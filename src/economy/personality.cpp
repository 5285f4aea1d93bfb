#include "economy/personality.h"

#include <algorithm>

#include "game/combat.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/searches.h"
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
  std::size_t needs;
  float stun;    // 0: none
  float damage;  // share of the attacker's damage
  float cooldown;
};
constexpr AreaAbility AREA_ABILITIES[] = {
    {Ogre, 4, 1.6f, 2, 1.0f, 0.6f, 8.0f},           // stomp
    {Chainbreaker, 6, 1.6f, 2, 0.0f, 0.8f, 7.0f},   // whirl
    {Bat, 5, 2.0f, 0, 1.2f, 0.6f, 10.0f},           // shriek
};

constexpr float BOMB_RADIUS = 1.3f, BOMB_DAMAGE = 40.0f, BOMB_COOLDOWN = 10.0f;

bool area_ability(Game& game, std::size_t a, const AreaAbility& ab) {
  const Ent& att = game.ents[a];
  const std::vector<std::size_t> foes = foes_in_radius(game, att.x, att.y, ab.radius, 0);
  if (foes.size() < ab.needs) return false;
  const float damage = unit_damage(att) * ab.damage;
  for (std::size_t f : foes) {
    if (ab.stun > 0.0f) game.ents[f].stun = std::max(game.ents[f].stun, ab.stun);
    hurt_unit(game, f, damage);
  }
  Ent& after = game.ents[a];
  add_glow(game, 9, after.x, after.y, 0.05f, 0.4f, 0xff96c8e6u, ab.radius);
  sound_at(game, 30, after.x, after.y);
  after.ab_cd = ab.cooldown;
  after.cd = unit_kind_info(after.kind).interval;
  return true;
}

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

}  // namespace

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
  for (const AreaAbility& ab : AREA_ABILITIES)
    if (att.kind == ab.kind && att.level >= ab.level) return area_ability(game, a, ab);
  if (att.kind == Cogling && att.level >= 4) return bomb(game, a, t);
  return false;
}

void restless_step(Game&, std::size_t, float) {}
void mood_step(Game&, std::size_t) {}
void creature_ability_step(Game&, std::size_t) {}

}  // namespace vt
