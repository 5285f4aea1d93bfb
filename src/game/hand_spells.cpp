/*
 * Casts the three hand spells in one shape: check that the spell may go ahead, take the mana, then
 * change units and add sound and effects. Lightning and Heal let pay() refuse or charge in one
 * step, at a cost scaled by warlock_discount, while Summon tests its target first and charges
 * last. Scripts reach the same spells through the parser at the end, which stores an action in the
 * line and casts nothing itself.
 */
#include "game/hand_spells.h"

#include <algorithm>
#include <vector>

#include "economy/bridges.h"
#include "economy/spells.h"
#include "game/death.h"
#include "game/hand.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/simrun.h"
#include "game/stats.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr float LIGHTNING_MANA = 50.0f, HEAL_MANA = 60.0f;
constexpr float LIGHTNING_REACH2 = 2.6f, HEAL_REACH2 = 6.5f;
constexpr float LIGHTNING_DAMAGE = 55.0f;

float d2(const Ent& u, float x, float y) { return (u.x - x) * (u.x - x) + (u.y - y) * (u.y - y); }

// Pays for a hand spell, or tells the player there is not enough mana.
bool pay(Game& game, float cost, const char* refusal) {
  // Mana equal to the cost is enough, and a refusal leaves the mana untouched.
  if (game.mana < cost) {
    post_message(game, refusal);
    play_sound(game, 28);
    return false;
  }
  game.mana -= cost;
  return true;
}

}  // namespace

void cast_lightning(Game& game, float x, float y) {
  if (!pay(game, LIGHTNING_MANA * warlock_discount(game), "msg.no_mana_bolt")) return;
  stat_add(game, STAT_SPELLS, 1.0f);
  sound_at(game, 11, x, y);
  add_effect(game, 1, x, y, x, y, 0.5f, 0xffffeeaau);
  ignite_bridge(game, x, y);
  // All damage first, then the deaths, so no death changes who else is struck.
  std::vector<std::size_t> felled;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    Ent& u = game.ents[i];
    if (!u.alive || u.held || !u.hero || u.captive != 0 || u.kind == CreatureKind::Monk) continue;
    if (!(d2(u, x, y) < LIGHTNING_REACH2)) continue;
    u.hp -= LIGHTNING_DAMAGE;
    u.flash = 0.2f;
    if (u.hp <= 0.0f) felled.push_back(i);
  }
  for (std::size_t i : felled) kill_unit(game, i);
}

void cast_heal(Game& game, float x, float y) {
  if (!pay(game, HEAL_MANA * warlock_discount(game), "msg.no_mana_heal")) return;
  stat_add(game, STAT_SPELLS, 1.0f);
  sound_at(game, 12, x, y);
  std::vector<std::pair<float, float>> healed;
  for (Ent& u : game.ents) {
    if (!u.alive || u.held || u.hero || !(d2(u, x, y) < HEAL_REACH2)) continue;
    // A unit at 50 of 80 would reach 90 and is capped at 80; one at 10 ends at 50.
    u.hp = std::min<float>(u.hp + 0.5f * u.max_hp, u.max_hp);
    healed.emplace_back(u.x, u.y);
  }
  spawn_particles(game, 0, x, y, 0.5f, 18, 0.8f, 2.0f, 1.2f, 0xff60ff80u, 0.05f);
  add_effect(game, 7, x, y, x, y, 0.8f, 0xff60ff80u);
  for (const auto& [ux, uy] : healed) add_effect(game, 4, ux, uy, ux, uy, 0.8f, 0xff60ff80u);
}

float summon_cost(const Game& game) {
  const auto workers = std::count_if(game.ents.begin(), game.ents.end(), [&](const Ent& u) {
    return u.alive && !u.hero && !u.chained && u.kind == CreatureKind::Worker && u.side == game.side;
  });
  // Six Workers give 80 + 20 x 2 = 120; the clamp keeps the price from dropping below 80 when
  // there are fewer than four.
  return 80.0f + 20.0f * static_cast<float>(std::max<std::int64_t>(0, workers - 4));
}

void cast_summon(Game& game, float x, float y) {
  const float cost = summon_cost(game);
  const std::optional<std::size_t> tile = tile_under_point(x, y);
  // The empty tile is ruled out first, since the other two tests read through it.
  if (!tile || !is_walkable_tile(game.map.t[*tile]) || static_cast<std::uint8_t>(game.map.t[*tile].o) != game.team) {
    post_hint(game, 13, "hint.summon_where");
    return;
  }
  if (world_full(game)) {
    post_hint(game, 13, "hint.creature_max");
    return;
  }
  if (game.mana < cost) {
    post_message(game, "msg.no_mana_cost", {number_arg(cost)});
    play_sound(game, 28);
    return;
  }
  // Charged only once the three refusals are past, so a failed summon is free.
  game.mana -= cost;
  sound_at(game, 13, x, y);
  spawn_unit(game, CreatureKind::Worker, false, x, y, 1);
  spawn_particles(game, 0, x, y, 0.5f, 18, 1.6f, 3.0f, 1.4f, 0xffff66ccu, 0.04f);
  add_effect(game, 7, x, y, x, y, 1.0f, 0xffff66ccu);
}

// Script verbs "lightning X Y", "heal X Y" and "summon X Y".
std::expected<void, std::string> parse_hand_spell_verb(std::span<const std::string> w, ScriptLine& line) {
  float x = 0.0f, y = 0.0f;
  // The verb is the second word, so a full line has four. Any verb but the first two becomes a
  // Summon, so the caller must pass only these three.
  if (w.size() != 4 || !sim_float(w[2], x) || !sim_float(w[3], y)) return std::unexpected("needs X Y");
  if (w[1] == "lightning") line.act = act::Lightning{x, y};
  else if (w[1] == "heal") line.act = act::Heal{x, y};
  else line.act = act::Summon{x, y};
  return {};
}

}  // namespace vt
