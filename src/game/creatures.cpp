/*
 * Decides what a creature does in one tick. creature_ai gives siege engines a short step of their
 * own; any other creature lets its needs grow and then goes through a fixed chain of deciding,
 * tower attack, settling in, wages and rest, each of which can end the tick. Only a creature that
 * gets past them all reaches its mood, its ability and creature_job_step. The steps work together
 * through the unit's job, path and timers, and through bed marks on the map tiles. Team, flag and
 * room counts are read from game, so the creature's side has to be swapped in first.
 */
#include "game/creatures.h"

#include <algorithm>
#include <cmath>

#include "economy/personality.h"
#include "game/combat.h"
#include "game/creature_jobs.h"
#include "game/siege.h"
#include "game/job_choice.h"
#include "game/leaving.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/unit_grid.h"
#include "game/simple_behaviours.h"
#include "game/simrun.h"
#include "game/towers.h"
#include "game/wages.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

using enum TileKind;

constexpr std::uint32_t BED_GLOW = 0xff40d0ffu;
constexpr std::uint32_t HEAL_GREEN = 0xff60ff80u;

float dist2(float ax, float ay, float bx, float by) {
  const float dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

struct Centre {
  float x, y;
};
Centre centre_of(std::uint64_t tile) {
  const auto [x, y] = tile_xy(static_cast<std::size_t>(tile));
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

Side team_of(const Game& game) { return static_cast<Side>(game.team); }
bool job_is(const Ent& u, std::initializer_list<JobKind> kinds) {
  return std::find(kinds.begin(), kinds.end(), u.job.kind) != kinds.end();
}
std::size_t bed_room(const Ent& u) { return is_flyer(u.kind) ? ROOM_AERIE : ROOM_LAIR; }

// --- Siege engines: they batter knights' towers in reach and the gate near their
// side's flag, and otherwise roll toward the flag.

void siege_step(Game& game, std::size_t unit, float dt) {
  {
    Ent& u = game.ents[unit];
    const bool ram = u.kind == CreatureKind::Ram;
    u.hunger = 0.0f;
    u.energy = 1.0f;
    u.happy = 1.0f;
    if (u.think <= 0.0f) {
      u.think = 0.5f;
      // Squared, so 2.5 tiles for a Ram and 8 for the other engine. best_d2 starts at this bound,
      // which makes it the limit as well as the record to beat.
      const float reach2 = ram ? 6.25f : 64.0f;
      const vt::Tower* best = nullptr;
      float best_d2 = reach2;
      for (const vt::Tower& t : game.towers) {
        if (!t.hero) continue;
        const Centre c = centre_of(t.tile);
        const float d2 = dist2(c.x, c.y, u.x, u.y);
        if (d2 < best_d2) {
          best = &t;
          best_d2 = d2;
        }
      }
      if (best != nullptr) {
        u.job = Job::of(JobKind::AttackTower, best->id);
        u.path.clear();
      }
    }
    if (u.job.kind == JobKind::AttackTower) {
      if (attack_tower(game, unit, static_cast<std::uint32_t>(u.job.arg), dt)) return;
      // No return here: when the attack fails, the engine turns to the gate and the flag in the
      // same step.
      game.ents[unit].job = Job::none();
    }
  }
  Ent& u = game.ents[unit];
  if (game.flag) {
    const bool ram = u.kind == CreatureKind::Ram;
    if (gate_stands(game) && near_gate(game, *game.flag)) {
      const float gx = static_cast<float>(game.map.gate.x) + 1.5f, gy = static_cast<float>(game.map.gate.y) + 1.5f;
      const float reach = ram ? 1.1f : 7.5f;
      // A Ram strikes from up to 1.1 + 1.6 = 2.7 tiles, the other engine from up to 9.1 if its
      // line is clear. Within reach the engine stays put, even while u.cd keeps it from striking.
      if (std::sqrt(dist2(u.x, u.y, gx, gy)) <= reach + 1.6f && (reach < 1.5f || line_clear(game, u.x, u.y, gx, gy))) {
        u.path.clear();
        u.face = u.x < gx ? 1.0f : -1.0f;
        u.working = true;
        if (u.cd <= 0.0f) {
          u.cd = ram ? 1.8f : 3.5f;
          strike_gate(game, unit);
        }
        return;
      }
    }
    const Centre f = centre_of(*game.flag);
    // No new path is sought within 2 tiles of the flag; what is left of the old one is still
    // walked below.
    if (dist2(u.x, u.y, f.x, f.y) > 4.0f && (u.path.empty() || u.repath <= 0.0f)) {
      u.repath = 1.5f;
      if (auto path = find_walk_path(game.map.t, pos_to_tile(u.x, u.y), *game.flag))
        set_path(u, *path);
    }
  }
  step_along_path(game, unit, dt);
}

// --- The steps of an ordinary creature

void needs(Ent& u, float dt) {
  if (u.kind == CreatureKind::Revenant) {
    u.hunger = 0.0f;
    u.energy = 1.0f;
    return;
  }
  // From 0, hunger passes 1.8 after 135 seconds without a meal, and only then does happiness fall.
  // Energy lasts 110 seconds; Sleep is left out because that job refills it.
  u.hunger += dt / 75.0f;
  if (u.job.kind != JobKind::Sleep) u.energy -= dt / 110.0f;
  if (u.hunger > 1.8f) u.happy -= 0.004f * dt;
}

void heal_by(Game& game, Ent& patient, bool sound) {
  patient.hp = std::min<float>(patient.hp + 20.0f, patient.max_hp);
  spawn_effect_particles(game, 4, patient.x, patient.y, HEAL_GREEN);
  add_effect(game, 4, patient.x, patient.y, patient.x, patient.y, 0.6f, HEAL_GREEN);
  if (sound) sound_at(game, 12, patient.x, patient.y);
}

// The Priestess heals the most wounded own creature within 4.5 tiles, else herself.
void priestess_heal(Game& game, std::size_t unit) {
  const Ent& me = game.ents[unit];
  if (me.skill_cd > 0.0f) return;
  const float own = me.hp / me.max_hp;
  // The bar is the lower of 0.8 and her own share of hp. At 60 percent she heals a creature at 50
  // but not one at 70, and herself if nobody near is below 60.
  const float threshold = std::min(0.8f, own);
  std::size_t best = game.ents.size();
  float best_ratio = threshold;
  // Only a hurt creature can be worse off than the bar (below 0.8 of its most).
  thread_local std::vector<std::size_t> near;
  hurt_units_near(game, me.x, me.y, 4.5f, near);
  for (const std::size_t i : near) {
    const Ent& o = game.ents[i];
    if (i == unit || !o.alive || o.held || !is_own_creature(o)) continue;
    if (dist2(o.x, o.y, me.x, me.y) >= 20.25f) continue;
    const float ratio = o.hp / o.max_hp;
    if (ratio < best_ratio) {
      best = i;
      best_ratio = ratio;
    }
  }
  if (best < game.ents.size()) {
    heal_by(game, game.ents[best], true);
    game.ents[unit].skill_cd = 2.5f;
    return;
  }
  Ent& u = game.ents[unit];
  if (u.hp < 0.8f * u.max_hp) {
    heal_by(game, u, false);
    u.skill_cd = 2.5f;
  } else {
    // Finding nobody to heal costs 1 second instead of 2.5, so a new wound is soon seen.
    u.skill_cd = 1.0f;
  }
}

void claim_bed(Game& game, Ent& u) {
  if (game.counts[bed_room(u)] == 0 || u.bed) return;
  if (job_is(u, {JobKind::Attack, JobKind::Leave, JobKind::Rally, JobKind::March})) return;
  // Drawn after the tests, so a creature that has a bed takes no number from game.rng; moving the
  // draw would shift the later ones. With decisions 0.4 to 0.7 seconds apart, it takes about 3.7
  // seconds on average until the search is made.
  if (rand_float(game.rng) >= 0.15f) return;
  const std::size_t here = pos_to_tile(u.x, u.y);
  auto path = find_free_bed(game.map.t, here, is_flyer(u.kind), bed_kind(u), team_of(game));
  if (!path) return;
  // An empty path means the creature already stands on the free bed. The mark is the id plus 1,
  // because 0 on a tile means that nobody holds it.
  const std::size_t tile = path->empty() ? here : path->back();
  mark_bed(game, tile, u.id + 1);
  u.bed = tile;
  const Centre c = centre_of(tile);
  add_effect(game, 8, c.x, c.y, c.x, c.y, 0.8f, BED_GLOW);
}

// Where a badly wounded creature rests: its own bed, else any bed tile of the side,
// else beside the side's core.
std::optional<std::size_t> rest_tile(const Game& game, const Ent& u) {
  const TileKind kind = bed_kind(u);
  const Side team = team_of(game);
  const std::span<const Tile> tiles(game.map.t);
  // The remembered tile may have changed its kind or owner since, so it is checked again.
  if (u.bed && *u.bed < tiles.size() && tiles[*u.bed].k == kind && tiles[*u.bed].o == team) return *u.bed;
  const std::size_t here = pos_to_tile(u.x, u.y);
  const bool flyer = is_flyer(u.kind);
  std::optional<Path> path;
  // Without a room of this kind the search would be for nothing. The core is also tried when beds
  // exist but none can be reached.
  if (side_has_room(game, kind))
    path = find_nearest_where(tiles, here, flyer, [&](std::size_t i) { return tiles[i].k == kind && tiles[i].o == team; });
  if (!path) path = find_nearest_where(tiles, here, flyer, [&](std::size_t i) { return core_next_to(tiles, i, team).has_value(); });
  if (!path) return std::nullopt;
  return path->empty() ? here : path->back();
}

// True when the creature goes to rest (the step ends).
bool rest_when_wounded(Game& game, Ent& u) {
  // Rest starts below 25 percent and rest_step ends it at 75; the gap keeps a creature from going
  // back and forth between rest and work.
  if (!(u.hp < 0.25f * u.max_hp) || job_is(u, {JobKind::Rest, JobKind::Leave})) return false;
  if (rand_float(game.rng) >= 0.3f) return false;
  clear_reservations(game, u.id);
  const auto tile = rest_tile(game, u);
  if (!tile) return false;
  auto path = find_path(game.map.t, pos_to_tile(u.x, u.y), *tile, is_flyer(u.kind));
  if (path) {
    set_path(u, *path);
  } else {
    // Rest begins even without a path; rest_step then looks again or drops the job.
    u.path.clear();
  }
  u.job = Job::of(JobKind::Rest, *tile);
  return true;
}

void pick_fight(Game& game, Ent& u) {
  // nearest_foe_within is given the squared radius, nearest_hero_tower a plain one: a sight of 7
  // becomes 49 and 6. A foe in sight interrupts Sleep and Eat, a tower does not.
  const float sight = sight_radius(u);
  if (!job_is(u, {JobKind::Attack, JobKind::Leave, JobKind::Rest, JobKind::Brawl})) {
    if (auto foe = nearest_foe_within(game, u, sight * sight)) {
      clear_reservations(game, u.id);
      u.job = Job::of(JobKind::Attack, *foe);
      u.path.clear();
      u.repath = 0.0f;
      return;
    }
  }
  if (job_is(u, {JobKind::Sleep, JobKind::Eat, JobKind::AttackTower})) return;
  if (auto tower = nearest_hero_tower(game.towers, u.x, u.y, sight - 1.0f)) {
    clear_reservations(game, u.id);
    u.job = Job::of(JobKind::AttackTower, *tower);
    u.path.clear();
    u.repath = 0.0f;
  }
}

// True when the step ends here.
bool decide(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  if (u.think > 0.0f) return false;
  // The random share spreads the creatures' decisions over different ticks. The draws come in the
  // order think, bed, rest; another order would change what each number decides.
  u.think = 0.4f + 0.3f * rand_float(game.rng);
  claim_bed(game, u);
  if (rest_when_wounded(game, u)) return true;
  pick_fight(game, u);
  return false;
}

// A new arrival registers, then walks to a free bed of its kind and makes it.
void settle_in(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  const std::uint32_t mark = u.id + 1;
  switch (u.job.kind) {
    case JobKind::Register: {
      u.working = true;
      u.timer -= dt;
      if (u.timer > 0.0f) return;
      // A bed claimed while registering is given back, so nobody holds two.
      if (u.bed && *u.bed < game.map.t.size() && game.map.t[*u.bed].b == mark) game.map.t[*u.bed].b = 0;
      u.bed.reset();
      const std::size_t here = pos_to_tile(u.x, u.y);
      std::optional<Path> path;
      if (side_has_room(game, bed_kind(u)))
        path = find_free_bed(game.map.t, here, is_flyer(u.kind), bed_kind(u), team_of(game));
      // Without a free bed the creature still counts as settled, and claim_bed can find it one
      // later.
      if (!path) {
        u.settled = true;
        u.job = Job::none();
        return;
      }
      const std::size_t tile = path->empty() ? here : path->back();
      // Marked before the walk, so that the bed is held while the creature is on its way. The 4
      // seconds run only at the bed, since MakeBed walks first.
      mark_bed(game, tile, mark);
      u.bed = tile;
      set_path(u, *path);
      u.job = Job::of(JobKind::MakeBed, tile);
      u.timer = 4.0f;
      return;
    }
    case JobKind::MakeBed: {
      if (step_along_path(game, unit, dt)) return;
      Ent& v = game.ents[unit];
      const std::uint64_t tile = v.job.arg;
      // If the bed no longer carries this creature's mark, the work is skipped and the creature
      // settles all the same.
      if (tile < game.map.t.size() && game.map.t[tile].b == mark) {
        v.working = true;
        v.timer -= dt;
        if (v.timer > 0.0f) return;
        const Centre c = centre_of(tile);
        spawn_particles(game, 0, c.x, c.y, 0.3f, 2, 0.8f, 1.5f, 0.8f, 0xff3c3c78u, 0.04f);
        add_effect(game, 8, c.x, c.y, c.x, c.y, 0.8f, BED_GLOW);
        sound_at(game, 5, c.x, c.y);
      }
      v.settled = true;
      v.job = Job::none();
      return;
    }
    default:
      // Any other job starts the arrival over with the full 2 seconds. A bed claimed before is
      // given back when they are up.
      u.job = Job::of(JobKind::Register);
      u.timer = 2.0f;
      return;
  }
}

// True when the step ends here.
bool wages_and_rest(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  if (u.pay_due > 0.0f) {
    // Runs only while a wage is due. During Leave, Rest or FetchWage it goes on below 0, so the
    // walk for the wage can start as soon as another job is held.
    u.pay_t -= dt;
    if (u.pay_t <= 0.0f && !job_is(u, {JobKind::Leave, JobKind::Rest, JobKind::FetchWage})) {
      clear_reservations(game, u.id);
      go_fetch_wage(game, unit);
      return true;
    }
  }
  // Rest and FetchWage have to be dealt with here and end the tick: creature_job_step has no case
  // for them, and arrive would set them to None.
  if (u.job.kind == JobKind::Rest) {
    rest_step(game, unit, dt);
    return true;
  }
  if (u.job.kind == JobKind::FetchWage) {
    if (step_along_path(game, unit, dt)) return true;
    collect_wage(game, unit, true, game.ents[unit].job.arg);
    game.ents[unit].job = Job::none();
    return true;
  }
  return false;
}

}  // namespace

float sight_radius(const Ent& unit) {
  // The job is looked at before the kind, so a flyer sees 8.5 tiles on the march, 10 on guard and
  // 9 otherwise.
  if (job_is(unit, {JobKind::Rally, JobKind::March})) return 8.5f;
  if (unit.job.kind == JobKind::Guard) return 10.0f;
  return is_flyer(unit.kind) ? 9.0f : 7.0f;
}

void creature_ai(Game& game, std::size_t unit, float dt) {
  const CreatureKind kind = game.ents[unit].kind;
  if (kind == CreatureKind::Ram || kind == CreatureKind::Catapult) return siege_step(game, unit, dt);
  needs(game.ents[unit], dt);
  if (kind == CreatureKind::Priestess) priestess_heal(game, unit);
  if (decide(game, unit)) return;
  if (game.ents[unit].job.kind == JobKind::AttackTower) {
    // Comes before settle_in, so a new arrival can fight a tower too. When the attack fails, the
    // tick ends with no job and no path, and the next one starts afresh.
    if (attack_tower(game, unit, static_cast<std::uint32_t>(game.ents[unit].job.arg), dt)) return;
    Ent& u = game.ents[unit];
    u.job = Job::none();
    u.path.clear();
    return;
  }
  if (!game.ents[unit].settled) return settle_in(game, unit, dt);
  if (wages_and_rest(game, unit, dt)) return;
  restless_step(game, unit, dt);
  Ent& u = game.ents[unit];
  u.mood_t -= dt;
  if (u.mood_t <= 0.0f) {
    u.mood_t = 4.0f;
    mood_step(game, unit);
  }
  creature_ability_step(game, unit);
  creature_job_step(game, unit, dt);
}

std::uint32_t arrive_creature(Game& game, CreatureKind kind, float x, float y) {
  const std::uint32_t id = spawn_unit(game, kind, false, x, y, 1);
  // Id 0 means that no unit was made, and back() would then be another unit or none at all.
  // Otherwise the code relies on spawn_unit having put the new unit last.
  if (id == 0) return 0;
  Ent& u = game.ents.back();
  u.settled = false;
  u.job = Job::of(JobKind::Register);
  u.timer = 2.0f;
  return id;
}

std::expected<void, std::string> parse_arrive_verb(std::span<const std::string> words, ScriptLine& line) {
  std::int32_t x = 0, y = 0;
  if (words.size() != 5 || !sim_int(words[3], x) || !sim_int(words[4], y)) return std::unexpected("bad arguments");
  const auto kind = creature_kind_from_name(words[2]);
  if (!kind) return std::unexpected("unknown kind \"" + words[2] + "\"");
  // The words are checked now, but the spawn waits until line.setup is called with a game. The
  // captures are copies, because the locals are gone by then. A place off the map is passed over
  // without an error.
  line.setup = [kind = *kind, x, y](Game& game) {
    if (!in_map(x, y)) return;
    // arrive_creature works for the current side, so the local side is swapped in and the former
    // one put back afterwards.
    const std::uint8_t previous = game.side;
    swap_in_side(game, game.local_side);
    arrive_creature(game, kind, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    swap_in_side(game, previous);
  };
  return {};
}

}  // namespace vt
