/*
 * Picks the next job for a creature and reserves the place it needs. choose_creature_job goes down
 * a ladder: leaving and bodily needs come first, then the rally, then work chosen by random draws,
 * and finally wandering. The helpers that return bool change the unit only once they have found a
 * place, and otherwise return false so that the next rung gets its turn. Draws come from the
 * shared game generator, so adding, dropping or moving one changes what follows in the run.
 */
#include "game/job_choice.h"

#include <algorithm>
#include <string>

#include "economy/traps.h"
#include "game/leaving.h"
#include "game/messages.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/workers.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

using enum TileKind;

// Indices into game.counts, which must match the order of ROOM_TILE_KINDS that side_has_room
// searches.
constexpr std::size_t ROOM_TEMPLE = 6, ROOM_FORGE = 8, ROOM_GUARD_POST = 11, ROOM_ARENA = 12;
constexpr std::size_t HINT_NO_BEDS = 4, HINT_HUNGRY = 5;

// A job with a timer of base + spread x u, u one gameplay draw.
struct JobTimer {
  float base, spread;
};
constexpr JobTimer ROOM_WORK{8.0f, 6.0f};  // Pray, Study, Train
// A draw of 0.5 gives 35 + 20 x 0.5 = 45.
constexpr JobTimer GUARD{35.0f, 20.0f};
constexpr JobTimer SPAR{14.0f, 6.0f};
constexpr JobTimer FORGE{10.0f, 6.0f};
constexpr JobTimer TORMENT{12.0f, 8.0f};
constexpr JobTimer FLY_ABOUT{2.0f, 3.0f};

Side team_of(const Game& game) { return static_cast<Side>(game.team); }
bool has_room(const Game& game, std::size_t room) { return game.counts[room] > 0; }

void take(Game& game, std::size_t unit, const Path& path, Job job, std::optional<JobTimer> timer) {
  Ent& u = game.ents[unit];
  set_path(u, path);
  u.job = job;
  // No timer means no draw, so going to sleep or to heal the core takes nothing from the random
  // sequence here.
  if (timer) u.timer = timer->base + timer->spread * rand_float(game.rng);
}

// An empty path means the unit already stands on its goal.
std::size_t goal_of(const Path& path, std::size_t here) { return path.empty() ? here : path.back(); }

// Reserves the nearest free room tile of the kind and takes the job there.
bool go_to_room(Game& game, std::size_t unit, TileKind kind, JobKind job, std::optional<JobTimer> timer,
                bool need_food = false) {
  const Ent& u = game.ents[unit];
  if (!side_has_room(game, kind)) return false;
  auto path = find_room_tile(game, u, kind, u.id + 1, need_food);
  if (!path) return false;
  const std::size_t goal = goal_of(*path, pos_to_tile(u.x, u.y));
  // Marks are the id plus one, since 0 stands for a free tile and id 0 would otherwise read as
  // free.
  reserve_tile(game, goal, u.id + 1);
  take(game, unit, *path, Job::of(job, goal), timer);
  return true;
}

// Step 2: the creature's own bed when it still stands on the side's ground, else a
// free one; without a bed or a way to it, it sleeps where it stands, unhappily.
void go_to_sleep(Game& game, std::size_t unit, std::size_t here) {
  Ent& u = game.ents[unit];
  const TileKind kind = bed_kind(u);
  const std::uint32_t mark = u.id + 1;
  if (u.bed) {
    bool kept = false;
    if (*u.bed < game.map.t.size()) {
      Tile& t = game.map.t[*u.bed];
      kept = t.k == kind && t.b == mark && t.o == team_of(game);
      // The mark is cleared only if it is this unit's own; a bed that has passed to another keeps
      // its owner.
      if (!kept && t.b == mark) t.b = 0;
    }
    if (!kept) u.bed.reset();
  }
  if (!u.bed && side_has_room(game, kind)) {
    if (auto path = find_free_bed(game.map.t, here, is_flyer(u.kind), kind, team_of(game))) {
      const std::size_t goal = goal_of(*path, here);
      mark_bed(game, goal, mark);
      u.bed = goal;
    }
  }
  // A bed with no way to it stays the unit's own; the unit sleeps here this time and can try the
  // bed again later.
  if (u.bed) {
    auto path = is_flyer(u.kind) ? find_fly_path(game.map.t, here, *u.bed) : find_walk_path(game.map.t, here, *u.bed);
    if (path) return take(game, unit, *path, Job::of(JobKind::Sleep, *u.bed), std::nullopt);
  }
  u.happy -= 0.1f;
  post_hint(game, HINT_NO_BEDS, "hint.no_beds");
  u.path.clear();
  u.job = Job::of(JobKind::Sleep, here);
}

bool go_heal_core(Game& game, std::size_t unit, std::size_t here) {
  const Ent& u = game.ents[unit];
  if (u.kind != CreatureKind::Priestess || !(game.core_hp < 1800.0f)) return false;
  // A foe nearby rules this job out before the search for a way is made.
  if (nearest_foe_within(game, u, 64.0f)) return false;
  const std::span<const Tile> tiles(game.map.t);
  const Side team = team_of(game);
  auto path = find_nearest_where(tiles, here, is_flyer(u.kind),
                                 [&](std::size_t i) { return core_next_to(tiles, i, team).has_value(); });
  if (!path) return false;
  take(game, unit, *path, Job::of(JobKind::HealCore), std::nullopt);
  return true;
}

bool go_torment(Game& game, std::size_t unit, std::size_t here) {
  if (rand_float(game.rng) >= 0.85f) return false;
  // Prisoners already named in a Torment job are left out, so two Jailers do not take the same
  // one.
  const auto busy = tormented_ids(game.ents);
  auto prisoner = next_untended_prisoner(game.ents, busy);
  if (!prisoner) return false;
  const Ent& p = game.ents[*prisoner];
  auto path = find_path_beside(game.map.t, here, pos_to_tile(p.x, p.y));
  if (!path) return false;
  take(game, unit, *path, Job::of(JobKind::Torment, p.id), TORMENT);
  return true;
}

bool go_guard(Game& game, std::size_t unit, std::size_t here) {
  // Passed about one time in five; the draw is spent even if no post turns out to be free.
  if (rand_float(game.rng) >= 0.2f) return false;
  const std::uint32_t mark = game.ents[unit].id + 1;
  auto path = find_guard_post(game.map.t, here, team_of(game), mark);
  if (!path) return false;
  const std::size_t goal = goal_of(*path, here);
  reserve_tile(game, goal, mark);
  take(game, unit, *path, Job::of(JobKind::Guard, goal), GUARD);
  return true;
}

}  // namespace

bool side_has_room(const Game& game, TileKind kind) {
  const auto it = std::find(ROOM_TILE_KINDS.begin(), ROOM_TILE_KINDS.end(), kind);
  return it != ROOM_TILE_KINDS.end() && game.counts[static_cast<std::size_t>(it - ROOM_TILE_KINDS.begin())] > 0;
}

TileKind bed_kind(const Ent& unit) { return is_flyer(unit.kind) ? Aerie : Lair; }

std::vector<std::uint32_t> tormented_ids(std::span<const Ent> units) {
  std::vector<std::uint32_t> ids;
  for (const Ent& u : units)
    if (u.job.kind == JobKind::Torment) ids.push_back(static_cast<std::uint32_t>(u.job.arg));
  return ids;
}

std::optional<Path> find_room_tile(const Game& game, const Ent& unit, TileKind kind, std::uint32_t mark,
                                   bool need_food) {
  const std::span<const Tile> tiles(game.map.t);
  const Side team = team_of(game);
  return find_nearest_where(tiles, pos_to_tile(unit.x, unit.y), is_flyer(unit.kind), [&](std::size_t i) {
    const Tile& t = tiles[i];
    // A tile holding the caller's own mark counts as free, so a unit can return to the place it
    // reserved. With need_food set, a tile with less than 1 of food is passed over.
    return t.k == kind && t.o == team && (t.r == 0 || t.r == mark) && (!need_food || t.f >= 1.0f);
  });
}

void fly_about(Game& game, std::size_t unit) {
  const std::size_t here = pos_to_tile(game.ents[unit].x, game.ents[unit].y);
  const auto [hx, hy] = tile_xy(here);
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Both draws are made before any test, so each attempt uses two. A remainder of 0 to 28 less
    // 14 gives an offset of -14 to 14: a = 30 leaves 1, hence an offset of -13.
    const std::uint32_t a = xorshift32(game.rng);
    const std::uint32_t b = xorshift32(game.rng);
    const std::int32_t x = static_cast<std::int32_t>(hx) - 14 + static_cast<std::int32_t>(a % 29);
    const std::int32_t y = static_cast<std::int32_t>(hy) - 14 + static_cast<std::int32_t>(b % 29);
    if (!in_map(x, y)) continue;
    const Tile& t = game.map.t[tile_index(x, y)];
    // Lava will do as a goal because the path is flown.
    if (!is_walkable_tile(t) && t.k != Lava) continue;
    auto path = find_fly_path(game.map.t, here, tile_index(x, y));
    if (!path || path->size() > 40) continue;
    set_path(game.ents[unit], *path);
    break;
  }
  take(game, unit, game.ents[unit].path, Job::of(JobKind::Wander), FLY_ABOUT);
}

void choose_creature_job(Game& game, std::size_t unit) {
  const std::size_t here = pos_to_tile(game.ents[unit].x, game.ents[unit].y);
  // Goes round at most twice: only the branch for the badly hurt continues, and it lowers energy
  // to 0.2 or less, which the sleep test then catches.
  for (;;) {
    Ent& u = game.ents[unit];
    if (u.happy <= 0.0f) {
      post_message(game, "msg.creature_leaves", {"@" + std::string(unit_kind_info(u.kind).name_key)});
      return start_leaving(game, unit);
    }
    if (u.energy < 0.25f) return go_to_sleep(game, unit, here);
    // With the flag up, a hunger of 1.2 is passed over so that the rally can be answered, while
    // 1.6 still goes to eat first.
    if (u.hunger > 1.0f && !(u.hunger < 1.5f && game.flag)) {
      // The meal's timer counts up from 0 and takes no draw.
      if (go_to_room(game, unit, Farm, JobKind::Eat, std::nullopt, true)) {
        game.ents[unit].timer = 0.0f;
        return;
      }
      if (game.ents[unit].hunger > 1.8f) post_hint(game, HINT_HUNGRY, "hint.hungry");
    }
    Ent& v = game.ents[unit];
    if (game.flag && answers_rally(v)) {
      v.job = Job::of(JobKind::Rally);
      v.path.clear();
      v.repath = 0.0f;
      return;
    }
    if (v.hp < v.max_hp / 2.0f && v.energy >= 0.25f && has_room(game, ROOM_LAIR)) {
      v.energy = std::min(v.energy, 0.2f);  // and the next round sends it to bed
      continue;
    }
    break;
  }
  if (go_heal_core(game, unit, here)) return;
  const CreatureKind kind = game.ents[unit].kind;
  if (has_room(game, ROOM_TEMPLE)) {
    const float u = rand_float(game.rng);
    // The draw is made even when no Temple tile is free, and a failed go_to_room falls through to
    // the jobs below.
    if (u < (kind == CreatureKind::Priestess ? 0.7f : 0.3f) && go_to_room(game, unit, Temple, JobKind::Pray, ROOM_WORK))
      return;
  }
  if (kind == CreatureKind::Jailer && go_torment(game, unit, here)) return;
  if (has_room(game, ROOM_GUARD_POST) && go_guard(game, unit, here)) return;
  if (has_room(game, ROOM_ARENA) && game.ents[unit].hp > 0.8f * game.ents[unit].max_hp) {
    if (rand_float(game.rng) < 0.25f && go_to_room(game, unit, Arena, JobKind::Spar, SPAR)) return;
  }
  if (has_forge_work(game) && has_room(game, ROOM_FORGE)) {
    const float u = rand_float(game.rng);
    if (u < (kind == CreatureKind::Cogling ? 0.9f : 0.25f) && go_to_room(game, unit, Forge, JobKind::Forge, FORGE))
      return;
  }
  // One draw serves both choices. For kinds other than Mage, 0.1 tries the Library and then
  // Training, 0.5 goes straight to Training and 0.9 leads to neither. A Mage tries the Library
  // below 0.8, so it trains only when no Library tile could be had.
  const float g = rand_float(game.rng);
  if (g < (kind == CreatureKind::Mage ? 0.8f : 0.2f) && go_to_room(game, unit, Library, JobKind::Study, ROOM_WORK))
    return;
  if (g < 0.8f && game.gold >= 5.0f && go_to_room(game, unit, Training, JobKind::Train, ROOM_WORK)) return;
  if (is_flyer(kind)) return fly_about(game, unit);
  wander_near(game, unit, 4);
}

}  // namespace vt
