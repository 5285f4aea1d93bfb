/*
 * Moves chained creatures and captured heroes on by one step per call. For a hero, `captive` picks
 * the case: 1 lies on the ground, 2 follows its carrier, and otherwise the tile underneath decides
 * between starving, torture and release. Death and defection both clear the unit's tile
 * references. The two timed cases share `torture_t`: it counts seconds lying down in state 1 and
 * seconds towards the next roll in a Torture chamber.
 */
#include "game/prisoners.h"

#include <cmath>
#include <string>

#include "base/num.h"
#include "game/fallen.h"
#include "game/leaving.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/unit_grid.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr float LYING_LIMIT = 60.0f;      // seconds a knocked-out hero lives on the ground
constexpr float STARVE_TIME = 180.0f;     // seconds from full health to death in a Prison
constexpr float TORTURE_TIME = 100.0f;    // seconds from full health to death under torture
// From full health a hero faces about 20 rolls (100 s / 5 s). At 0.0252 each, some 40% defect
// before dying; at 0.063, with a Jailer, some 73%.
constexpr float TORTURE_ROLL = 5.0f;      // seconds of torture between two chances to defect

std::string kind_ref(const Ent& u) { return "@" + std::string(unit_kind_info(u.kind).name_key); }

void burst_and_flash(Game& game, float x, float y, std::uint32_t count, std::uint32_t colour, std::uint8_t effect,
                     float life) {
  spawn_particles(game, 0, x, y, 0.5f, count, 1.6f, 3.0f, 1.4f, colour, 0.04f);
  add_effect(game, effect, x, y, x, y, life, colour);
}

// A prisoner's life ends without a fight: no death rules, just gone.
void prisoner_dies(Game& game, Ent& u) {
  u.alive = false;
  clear_tile_refs(game, u.id);
  vanish_puff(game, u.x, u.y);
}

// The chance of a defection at each roll: a Jailer at work on the prisoner makes it
// two and a half times as likely; Paladins hold out longer.
float defect_chance(Game& game, const Ent& hero) {
  const bool paladin = hero.kind == CreatureKind::Paladin;
  thread_local std::vector<std::size_t> near;
  units_near(game, hero.x, hero.y, 2.3f, near);  // 1.6 on both axes is within 1.6 x sqrt 2
  for (const std::size_t i : near) {
    const Ent& j = game.ents[i];
    // A Jailer counts only when its Torment job names this hero and its path is empty, so one
    // still walking here adds nothing. The first match returns, so a second Jailer does not raise
    // the chance.
    if (!j.alive || j.kind != CreatureKind::Jailer || j.job != Job::of(JobKind::Torment, hero.id) || !j.path.empty())
      continue;
    if (std::fabs(j.x - hero.x) >= 1.6f || std::fabs(j.y - hero.y) >= 1.6f) continue;
    spawn_particles(game, 0, hero.x, hero.y, 0.5f, 5, 1.2f, 2.0f, 0.8f, 0xff3040ffu, 0.04f);
    add_effect(game, 2, hero.x, hero.y, hero.x, hero.y, 0.3f, 0xff3040ffu);
    return paladin ? 0.03575f : 0.063f;
  }
  return paladin ? 0.0143f : 0.0252f;
}

// Makes the hero an ordinary creature of the chamber's side. When no side has that team code, the
// unit keeps its old side but still stops being a hero and a captive.
void defect(Game& game, Ent& u, std::uint8_t chamber_team) {
  clear_tile_refs(game, u.id);
  // The hero serves the master whose chamber broke it, whatever side it marched for.
  if (auto side = side_of_team(game, chamber_team)) u.side = *side;
  u.hero = false;
  // Runs after `side` and `hero` are written, so it sees the unit as it now is.
  unit_changed_side(u);
  u.captive = 0;
  u.carrier = 0;
  u.guard = false;
  u.home.reset();
  u.bed.reset();
  u.hp = 0.5f * u.max_hp;
  u.happy = 0.6f;
  u.hunger = 0.5f;
  u.energy = 0.4f;
  u.job = Job::none();
  u.path.clear();
  burst_and_flash(game, u.x, u.y, 18, 0xff4040e0u, 7, 1.0f);
  sound_at(game, 33, u.x, u.y);
  post_message(game, "msg.defected", {kind_ref(u)});
}

void torture(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  u.working = true;
  u.hp -= u.max_hp / TORTURE_TIME * dt;
  u.torture_t += dt;
  if (u.torture_t < TORTURE_ROLL) return;
  // Keeps the overshoot: 5.02 s leaves 0.02 s towards the next roll.
  u.torture_t -= TORTURE_ROLL;
  const float chance = defect_chance(game, u);
  const std::uint8_t chamber_team = static_cast<std::uint8_t>(game.map.t[pos_to_tile(u.x, u.y)].o);
  // The roll comes before the health test, so a hero whose health has just run out can still
  // defect, and defect() then sets it to half health. Death waits for a roll too.
  if (rand_float(game.rng) < chance) return defect(game, u, chamber_team);
  if (u.hp > 0.0f) return;
  prisoner_dies(game, u);
  sound_at(game, 10, u.x, u.y);
  post_message(game, "msg.prisoner_died", {kind_ref(u)});
  bury_unit(game, u.x, u.y);
}

}  // namespace

// Tries the side now swapped into the world record, then the masters, using the default team for
// those without an owner.
std::optional<std::uint8_t> side_of_team(const Game& game, std::uint8_t team) {
  if (game.team == team) return game.side;
  for (const MasterState& m : game.masters)
    if (m.owner.value_or(default_team(m.side)) == team) return m.side;
  return std::nullopt;
}

void chained_step(Game& game, std::size_t unit, float) {
  Ent& u = game.ents[unit];
  u.moving = false;
  const auto x = sat_cast<std::int32_t>(u.x), y = sat_cast<std::int32_t>(u.y);
  bool reached = false;
  // Its own tile or one of the eight around it is enough, diagonals included. A null tile counts
  // as not reached.
  const Tile* here = tile_at(game.map.t, x, y);
  reached = here != nullptr && static_cast<std::uint8_t>(here->o) == game.team;
  for (const Dir d : DIRS8) {
    if (reached) break;
    const Tile* t = tile_at(game.map.t, x + d.dx, y + d.dy);
    reached = t != nullptr && static_cast<std::uint8_t>(t->o) == game.team;
  }
  if (!reached) return;
  u.settled = false;
  u.chained = false;
  u.job = Job::of(JobKind::Register);
  u.timer = 1.0f;
  game.freed += 1;
  u.happy = 1.0f;
  burst_and_flash(game, u.x, u.y, 18, 0xff44ddffu, 7, 1.2f);
  sound_at(game, 33, u.x, u.y);
  post_message(game, "msg.creature_freed", {kind_ref(u)});
}

void prisoner_step(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  u.moving = false;
  switch (u.captive) {
    case 1:
      u.torture_t += dt;
      if (u.torture_t > LYING_LIMIT) prisoner_dies(game, u);
      return;
    case 2: {
      const Ent* carrier = find_unit(game, u.carrier);
      // A carrier that is gone, dead or held drops the hero, which lies where it was last placed.
      if (carrier != nullptr && carrier->alive && !carrier->held) {
        place_unit(u, game.map, carrier->x, carrier->y);
      } else {
        u.captive = 1;
        u.carrier = 0;
      }
      return;
    }
    default: break;
  }
  const TileKind under = game.map.t[pos_to_tile(u.x, u.y)].k;
  if (under == TileKind::Prison) {
    u.hp -= u.max_hp / STARVE_TIME * dt;
    if (u.hp > 0.0f) return;
    prisoner_dies(game, u);
    post_message(game, "msg.prisoner_starved", {kind_ref(u)});
    bury_unit(game, u.x, u.y);
    return;
  }
  if (under == TileKind::Torture) return torture(game, unit, dt);
  // On other ground the hero goes free with 30% health, still on its own side.
  u.captive = 0;
  u.hp = 0.3f * u.max_hp;
  clear_tile_refs(game, u.id);
}

}  // namespace vt
