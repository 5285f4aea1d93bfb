/*
 * Carries a creature's job forward by one step. Fighting and following a flag or mark have steps
 * of their own; for any other job creature_job_step walks the path first, and arrive does the work
 * once step_along_path answers false. A job ends by becoming None, and arrive then asks
 * choose_creature_job for the next one. u.timer runs down in some jobs but up in Eat and Brawl, so
 * whoever hands out a job must set it to suit.
 */
#include "game/creature_jobs.h"

#include <algorithm>
#include <cmath>

#include "economy/research.h"
#include "economy/traps.h"
#include "game/arena.h"
#include "game/combat.h"
#include "game/siege.h"
#include "game/job_choice.h"
#include "game/leaving.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

using enum TileKind;

constexpr float CORE_FULL = 2000.0f;

struct Centre {
  float x, y;
};
Centre centre_of(std::uint64_t tile) {
  const auto [x, y] = tile_xy(static_cast<std::size_t>(tile));
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

float mana_cap(const Game& game) { return 400.0f + 150.0f * static_cast<float>(game.springs); }
void add_mana(Game& game, float amount) {
  // The outer test spares mana that is already over the cap: with no springs the cap is 400, and
  // min alone would cut 500 down to 400.
  if (game.mana < mana_cap(game)) game.mana = std::min(game.mana + amount, mana_cap(game));
}
float efficiency(const Game& game, TileKind kind) { return room_efficiency(game.room_level, kind); }

// The job ends and the tiles the creature reserved are free again.
void finish(Game& game, Ent& u) {
  clear_reservations(game, u.id);
  u.job = Job::none();
}

// Work at a room tile while the job's tile is under the creature and of the room's
// kind; the work's own rule runs, then the timer; the job ends when it runs out.
template <class Work>
void room_work(Game& game, Ent& u, std::size_t here, TileKind kind, float dt, Work work) {
  // A room sold or changed under the creature ends the job before any work is paid. The work runs
  // before the timer is tested, so the last step still counts.
  if (here != u.job.arg || game.map.t[here].k != kind) return finish(game, u);
  u.working = true;
  work();
  u.timer -= dt;
  if (u.timer <= 0.0f) finish(game, u);
}

// The timer has to start at 0 for the meal to take 2 seconds. If less than one whole food is left
// by then, the job ends and the hunger stays as it was.
void eat(Game& game, Ent& u, std::size_t here, float dt) {
  if (here != u.job.arg) return finish(game, u);
  u.working = true;
  u.timer += dt;
  if (u.timer < 2.0f) return;
  Tile& t = game.map.t[here];
  if (t.f >= 1.0f) {
    t.f -= 1.0f;
    u.hunger = 0.0f;
    u.hp = std::min<float>(u.hp + 0.2f * u.max_hp * efficiency(game, Farm), u.max_hp);
  }
  finish(game, u);
}

void heal_core(Game& game, Ent& u, std::size_t here, float dt) {
  // Tested on every step, since another healer may fill the core meanwhile. One creature alone
  // takes 50 seconds from 1600 to 2000.
  if (!core_next_to(game.map.t, here, static_cast<Side>(game.team)) || !(game.core_hp < CORE_FULL)) {
    u.job = Job::none();
    return;
  }
  u.working = true;
  game.core_hp = std::min(game.core_hp + 8.0f * dt, CORE_FULL);
  const float cx = static_cast<float>(game.map.core.x) + 1.5f, cy = static_cast<float>(game.map.core.y) + 1.5f;
  u.face = u.x > cx ? -1.0f : 1.0f;
  // As long as u.anim grows by dt each step, this passes a whole number 1.5 times a second, and
  // the test below holds for the one step after it. The effect then shows every two thirds of a
  // second, not on every step.
  const float beat = 1.5f * u.anim;
  if (beat - std::floor(beat) < 1.5f * dt) add_effect(game, 4, cx, cy, cx, cy, 0.6f, 0xff60ff80u);
}

void torment(Game& game, Ent& u, float dt) {
  const Ent* p = find_unit(game, static_cast<std::uint32_t>(u.job.arg));
  if (p == nullptr || !p->alive || p->captive != 3) {
    u.job = Job::none();
    return;
  }
  u.face = p->x < u.x ? -1.0f : 1.0f;
  u.working = true;
  u.timer -= dt;
  u.xp += 2.0f * dt;
  if (u.timer <= 0.0f) u.job = Job::none();
}

void guard(Game& game, Ent& u, std::size_t here, float dt) {
  u.timer -= dt;
  const auto [x, y] = tile_xy(here);
  // The post must still be the tile underfoot, walkable and the side's own; losing any of these
  // ends the watch before its time.
  const bool keep = here == u.job.arg && is_walkable(game.map.t, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) &&
                    static_cast<std::uint8_t>(game.map.t[here].o) == game.team && u.timer > 0.0f;
  if (!keep) finish(game, u);
}

void arrive(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  const std::size_t here = pos_to_tile(u.x, u.y);
  switch (u.job.kind) {
    case JobKind::None: return choose_creature_job(game, unit);
    case JobKind::Wander:
      u.timer -= dt;
      if (u.timer <= 0.0f) u.job = Job::none();
      return;
    case JobKind::Sleep:
      // Energy goes from 0 to 1 in 14 seconds. A creature that lies down at 0.5 sleeps 7 seconds
      // and gets back 28 percent of max_hp.
      u.energy += dt / 14.0f;
      u.hp = std::min<float>(u.hp + dt * u.max_hp / 25.0f, u.max_hp);
      if (u.energy >= 1.0f) {
        u.energy = 1.0f;
        u.job = Job::none();
      }
      return;
    case JobKind::Eat: return eat(game, u, here, dt);
    case JobKind::Train:
      // Training only adds to the bill; no gold is taken here. The bill plus 1 must fit in the
      // gold, so with 10 gold the job ends once the bill passes 9.
      if (!(game.training_bill + 1.0f <= game.gold)) return finish(game, u);
      return room_work(game, u, here, Training, dt, [&] {
        game.training_bill += 1.5f * dt;
        u.xp += 7.0f * dt * efficiency(game, Training);
      });
    case JobKind::Study:
      return room_work(game, u, here, Library, dt, [&] {
        const bool mage = u.kind == CreatureKind::Mage;
        add_mana(game, dt * (mage ? 0.6f : 0.25f));
        // A Mage of level 3 adds 1.6 x 1.24 = 1.984 research a second at an efficiency of 1.
        const float rate = mage ? 1.6f : u.kind == CreatureKind::Owl ? 1.3f : 0.5f;
        add_research(game, dt * rate * (1.0f + 0.12f * static_cast<float>(u.level - 1)) * efficiency(game, Library));
        u.xp += 3.0f * dt;
      });
    case JobKind::Pray:
      return room_work(game, u, here, Temple, dt, [&] {
        add_mana(game, dt * (u.kind == CreatureKind::Priestess ? 1.6f : 0.9f));
        u.happy = std::min(u.happy + 0.01f * dt, 1.0f);
        u.xp += dt;
      });
    case JobKind::Forge:
      if (!has_forge_work(game)) return finish(game, u);
      return room_work(game, u, here, Forge, dt, [&] {
        const float rate = u.kind == CreatureKind::Cogling ? 2.5f : 1.0f;
        game.forge_work += dt * (1.0f + 0.1f * static_cast<float>(u.level - 1)) * rate * efficiency(game, Forge);
        u.xp += 2.5f * dt;
      });
    case JobKind::HealCore: return heal_core(game, u, here, dt);
    case JobKind::Torment: return torment(game, u, dt);
    case JobKind::Leave:
      // The path can run out away from a Portal, and then start_leaving takes over again. On the
      // Portal the unit is only marked as not alive; its entry stays in the list.
      if (game.map.t[here].k != Portal) return start_leaving(game, unit);
      u.alive = false;
      clear_tile_refs(game, u.id);
      add_effect(game, 3, u.x, u.y, u.x, u.y, 0.7f, 0xffcc44ffu);
      return;
    case JobKind::Guard: return guard(game, u, here, dt);
    case JobKind::Spar:
      if (!arena_spar_step(game, unit, static_cast<std::size_t>(u.job.arg), dt)) finish(game, game.ents[unit]);
      return;
    default: u.job = Job::none(); return;
  }
}

void brawl_step(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  u.timer += dt;
  Ent* opp = find_unit(game, static_cast<std::uint32_t>(u.job.arg));
  if (opp == nullptr || !opp->alive || opp->held) {
    u.job = Job::none();
    return;
  }
  // An end by this test costs this unit 0.03 happiness; a vanished opponent costs nothing. The
  // opponent is released only if it was brawling with this very unit, so a brawl it has with
  // another goes on.
  if (u.timer > 8.0f || u.hp < 0.3f * u.max_hp || opp->hp < 0.3f * opp->max_hp || opp->job.kind != JobKind::Brawl) {
    u.job = Job::none();
    if (opp->job == Job::of(JobKind::Brawl, u.id)) opp->job = Job::none();
    u.happy -= 0.03f;
    return;
  }
  const float dx = opp->x - u.x, dy = opp->y - u.y;
  if (dx * dx + dy * dy > 1.1f * 1.1f) {
    if (u.path.empty() || u.repath <= 0.0f) {
      u.repath = 0.8f;
      const std::size_t goal = pos_to_tile(opp->x, opp->y);
      if (auto path = find_path(game.map.t, pos_to_tile(u.x, u.y), goal, is_flyer(u.kind)))
        set_path(u, *path);
    }
    step_along_path(game, unit, dt);
    return;
  }
  u.path.clear();
  u.working = true;
  u.face = opp->x > u.x ? 1.0f : -1.0f;
  if (u.cd > 0.0f) return;
  u.cd = unit_kind_info(u.kind).interval;
  // The floor of a quarter keeps a brawl from killing. With 100 max_hp, 32 hp and a blow of 0.4 x
  // 30 = 12, the opponent stays at 25 instead of 20, and the 30 percent test above ends the brawl
  // on the next step.
  opp->hp = std::max<float>(opp->hp - 0.4f * unit_damage(u), 0.25f * opp->max_hp);
  opp->flash = 0.15f;
  add_effect(game, 2, opp->x, opp->y, opp->x, opp->y, 0.3f, 0xffffffffu);
  sound_at(game, 7, opp->x, opp->y);
}

}  // namespace

void rest_step(Game& game, std::size_t unit, float dt) {
  if (step_along_path(game, unit, dt)) return;
  Ent& u = game.ents[unit];
  const std::size_t here = pos_to_tile(u.x, u.y);
  const Centre c = centre_of(u.job.arg);
  // Within 1.5 tiles on both axes counts as there. Further off a new path is looked for, and if
  // there is none, or an empty one, the job ends, as the creature could get no nearer.
  if (std::fabs(u.x - c.x) >= 1.5f || std::fabs(u.y - c.y) >= 1.5f) {
    auto path = find_path(game.map.t, here, static_cast<std::size_t>(u.job.arg), is_flyer(u.kind));
    if (path && !path->empty()) {
      set_path(u, *path);
    } else {
      u.job = Job::none();
    }
    return;
  }
  const TileKind under = game.map.t[here].k;
  const bool bed = under == Lair || under == Aerie;
  // At an efficiency of 1, going from 20 to 75 percent takes 6.6 seconds on a bed and 13.2
  // elsewhere, where efficiency plays no part.
  const float f = bed ? room_efficiency(game.room_level, under) : 1.0f;
  const float divisor = bed ? 12.0f : 24.0f;
  u.hp = std::min<float>(u.hp + dt * u.max_hp * f / divisor, u.max_hp);
  u.energy = std::min(u.energy + dt * f / 14.0f, 1.0f);
  if (!(u.hp < 0.75f * u.max_hp)) u.job = Job::none();
}

void creature_job_step(Game& game, std::size_t unit, float dt) {
  const Job job = game.ents[unit].job;
  switch (job.kind) {
    case JobKind::Attack:
      if (!attack_step(game, unit, static_cast<std::uint32_t>(job.arg), dt)) {
        Ent& u = game.ents[unit];
        u.job = Job::none();
        u.path.clear();
      }
      return;
    case JobKind::Brawl: return brawl_step(game, unit, dt);
    case JobKind::Rally:
      if (game.flag) return follow_flag(game, unit, *game.flag, dt);
      break;
    case JobKind::March:
      if (std::find(game.attack_marks.begin(), game.attack_marks.end(), job.arg) != game.attack_marks.end())
        return follow_flag(game, unit, job.arg, dt);
      break;
    default:
      if (step_along_path(game, unit, dt)) return;
      return arrive(game, unit, dt);
  }
  // Reached when the flag or the mark is gone. An old path left in place would be walked on before
  // arrive could choose a new job.
  Ent& u = game.ents[unit];
  u.job = Job::none();
  u.path.clear();
}

}  // namespace vt
