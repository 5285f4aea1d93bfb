/*
 * Carries out a Worker's job once its walk has ended: worker_ai picks the function by job kind and
 * passes a Turn. Jobs bound to a target check it again on each call, since tiles, towers, traps
 * and captives may have changed since the choice; timed work gathers in the unit's timer until a
 * threshold is passed. A job that ends or fails is cleared, and choose_job finds the next one on a
 * later tick.
 */
#include "game/worker_jobs.h"

#include <algorithm>
#include <cmath>

#include "economy/bridges.h"
#include "game/dig.h"
#include "game/dig_reach.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/stats.h"
#include "game/torches.h"
#include "game/towers.h"
#include "game/unit_grid.h"
#include "game/workers.h"
#include "game/world.h"
#include "map/path.h"
#include "game/particles.h"
#include "economy/wood.h"

namespace vt::worker_jobs {

namespace {

using enum TileKind;

constexpr float HIT_TIME = 0.45f;
constexpr std::array<std::int32_t, 4> ORE_PER_HIT = {25, 20, 40, 60};  // gold, silver, ruby, diamond

std::pair<float, float> centre(std::size_t i) {
  const auto [x, y] = tile_xy(i);
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

Side team_of(const Game& game) { return static_cast<Side>(game.team); }

// The number indexes ORE_PER_HIT and goes into carry_res, so the order here and in the table must
// match. No value means the tile wears down by h instead of giving up ore from g.
std::optional<std::uint8_t> ore_resource(TileKind k) {
  switch (k) {
    case Gold: return 0;
    case Silver: return 1;
    case Ruby: return 2;
    case Diamond: return 3;
    default: return std::nullopt;
  }
}

void face(Ent& w, std::size_t tile) { w.face = w.x > centre(tile).first ? -1.0f : 1.0f; }

// Ends the job alone and leaves tile reservations as they are; give_up clears those as well.
void idle(Ent& w) { w.job = Job::none(); }

void give_up(Game& game, const Turn& turn) {
  release(game, turn.mark);
  idle(game.ents[turn.unit]);
}

// An effect appended as it is, without the particles add_effect brings along.
void plain_effect(Game& game, std::uint8_t kind, float x, float y, float life, std::uint32_t colour) {
  if (game.effects.size() < MAX_EFFECTS) game.effects.push_back({x, y, x, y, 0.0f, life, colour, 0.4f, 0.45f, 1.0f, kind, 0});
}

Ent* find_living(Game& game, std::uint32_t id) {
  const std::optional<std::size_t> slot = living_slot(game, id);
  return slot ? &game.ents[*slot] : nullptr;
}

vt::Tower* find_tower(Game& game, std::uint64_t id) {
  for (vt::Tower& t : game.towers)
    if (t.id == id) return &t;
  return nullptr;
}

Trap* find_trap(Game& game, std::uint64_t id) {
  for (Trap& t : game.traps)
    if (t.id == id) return &t;
  return nullptr;
}

// Tests a square, not a circle. With reach 1.6 a unit anywhere on the eight neighbour tiles
// passes, being at most 1.5 away on each axis.
bool within(const Ent& w, std::size_t tile, float reach) {
  const auto [cx, cy] = centre(tile);
  return std::fabs(w.x - cx) <= reach && std::fabs(w.y - cy) <= reach;
}

bool has_plan(const Game& game, std::size_t tile) {
  return std::find(game.wall_plans.begin(), game.wall_plans.end(), WallPlan{tile, game.side}) != game.wall_plans.end();
}

bool trap_on(const Game& game, std::size_t tile) {
  return std::any_of(game.traps.begin(), game.traps.end(), [&](const Trap& t) { return t.tile == tile; });
}

// The nearest empty Prison or Torture cell of the team, walking.
std::optional<Path> find_cell(const Game& game, std::size_t from) {
  const std::span<const Tile> tiles(game.map.t);
  return find_nearest_where(tiles, from, false, [&](std::size_t i) {
    const Tile& t = tiles[i];
    return (t.k == Prison || t.k == Torture) && t.o == team_of(game) && t.b == 0;
  });
}

}  // namespace

// A mark is the unit id plus one, which leaves 0 to mean an unreserved tile; clear_reservations
// takes the plain id.
void release(Game& game, std::uint32_t mark) { clear_reservations(game, mark - 1); }

void dig(Game& game, const Turn& turn) {
  const std::size_t t = static_cast<std::size_t>(game.ents[turn.unit].job.arg);
  if (t >= game.map.t.size()) return give_up(game, turn);
  Tile& tile = game.map.t[t];
  const bool valid = tile.m && tile.mb == mark_code(team_of(game)) && worker_can_dig(tile);
  if (!valid || !is_orth_adjacent(turn.here, t)) return give_up(game, turn);
  const auto resource = ore_resource(tile.k);
  {
    const Ent& w = game.ents[turn.unit];
    if (resource && w.carry >= 1 && w.carry_res != *resource) {
      // give_up comes first because it clears the job: the other way round it would wipe the
      // Deliver job seek_treasury has just given. A load holds one resource at a time, so a
      // different ore waits until this one is delivered.
      give_up(game, turn);
      seek_treasury(game, turn.unit);
      return;
    }
  }
  Ent& w = game.ents[turn.unit];
  face(w, t);
  w.working = true;
  const float builder = static_cast<float>(game.talents.lv[static_cast<std::size_t>(TalentBranch::Builder)]);
  // The factors multiply: a level 3 Worker with Builder at 2 works at 1.25 x 1.3 = 1.625 times the
  // speed, a hit about every 0.28 s before any help.
  w.timer += turn.dt * assist_factor(game, t) * (has_dig_ability(w) ? 1.25f : 1.0f) * (1.0f + 0.15f * builder);
  if (w.timer < HIT_TIME) return;
  w.timer = 0.0f;
  const auto [tx, ty] = centre(t);
  const float mx = (w.x + tx) / 2.0f, my = (w.y + ty) / 2.0f;
  bool dug_out = false;
  if (resource) {
    // The last hit takes what is left: 15 remaining gold against 25 per hit gives 15, and the tile
    // is dug out at 0.
    const std::int32_t amount = std::min(ORE_PER_HIT[*resource], tile.g);
    tile.g -= amount;
    w.carry += amount;
    w.carry_res = *resource;
    add_effect(game, 5, mx, my, mx, my, 0.5f, 0xff30d0ffu);
    sound_at(game, 1, mx, my);
    dug_out = tile.g <= 0;
  } else {
    // Tiles without ore lose 1 per hit: h = 12 means 12 hits, about 5.4 s at base speed.
    tile.h -= 1.0f;
    add_effect(game, 6, mx, my, mx, my, 0.4f, 0xff3a5a7au);
    sound_at(game, 0, mx, my);
    dug_out = tile.h <= 0.0f;
  }
  if (dug_out) {
    if (tile.k == Tree || tile.k == Mushroom) fell_tree(game, t);
    dig_tile(game, t);
    idle(game.ents[turn.unit]);
    // A tunnel dug to a portal that ends beside it on the diagonal or a tile short
    // never lets the Workers claim it; the player, who thinks the way is done, is told.
    if (game.side == game.local_side && stops_short_of_portal(game, t)) post_message(game, "msg.portal_short");
  }
  // The load is not capped at 300: with Ruby, 280 + 40 = 320 sends the Worker off. If no treasury
  // can be reached it keeps the load, and choose_job tries again.
  if (game.ents[turn.unit].carry >= 300) {
    give_up(game, turn);
    seek_treasury(game, turn.unit);
  }
}

void claim(Game& game, const Turn& turn) {
  const std::size_t t = static_cast<std::size_t>(game.ents[turn.unit].job.arg);
  if (turn.here != t || !can_claim(game, t, turn.mark)) return give_up(game, turn);
  Ent& w = game.ents[turn.unit];
  w.working = true;
  w.timer += turn.dt * assist_factor(game, t);
  const Side before = game.map.t[t].o;
  // Unowned ground takes 1 s of work and ground that has an owner 3 s, before assist_factor speeds
  // it up.
  if (w.timer < (before == Side::None ? 1.0f : 3.0f)) return;
  give_up(game, turn);
  const auto [cx, cy] = centre(t);
  // Makes the Worker the target of guarding or patrolling heroes within 13 tiles, unless they are
  // already attacking.
  if (before == Side::Hero) alarm_heroes(game, cx, cy, game.ents[turn.unit].id);
  capture_claimed_tile(game, t);
  const auto [x, y] = tile_xy(t);
  const auto portal = game.map.t[t].k == Portal
                          ? portal_at(game.map.portals, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))
                          : std::nullopt;
  // A portal changes hands as a whole: claiming one tile gives the team all nine of its 3 x 3
  // block.
  if (portal) {
    const TilePos p = game.map.portals[*portal];
    for (std::int32_t py = p.y; py < p.y + 3; ++py)
      for (std::int32_t px = p.x; px < p.x + 3; ++px)
        if (in_map(px, py)) game.map.t[tile_index(px, py)].o = team_of(game);
    post_message(game, "msg.portal_claimed");
    const float bx = static_cast<float>(p.x) + 1.5f, by = static_cast<float>(p.y) + 1.5f;
    add_effect(game, 7, bx, by, bx, by, 1.0f, 0xffff66ccu);
  } else {
    game.map.t[t].o = team_of(game);
  }
  place_torches(game, t);
  add_effect(game, 8, cx, cy, cx, cy, 0.5f, 0xff4040e0u);
  sound_at(game, 3, cx, cy);
}

void deliver(Game& game, const Turn& turn) {
  const Tile& here = game.map.t[turn.here];
  const bool at_treasury = here.k == Treasury && here.o == team_of(game);
  const bool at_core = game.counts[0] == 0 && core_next_to(game.map.t, turn.here, Side::Player).has_value();
  // The store may have gone while the Worker walked. It then looks for another with its load kept,
  // and waits 1 s before the next choice if there is none.
  if (!at_treasury && !at_core) {
    if (!seek_treasury(game, turn.unit)) {
      Ent& w = game.ents[turn.unit];
      idle(w);
      w.think = 1.0f;
    }
    return;
  }
  Ent& w = game.ents[turn.unit];
  const float merchant = static_cast<float>(game.talents.lv[static_cast<std::size_t>(TalentBranch::Merchant)]);
  // Merchant at 5 turns a load of 300 into 390. The bonus is added before storing, so it needs
  // room as well.
  const float amount = static_cast<float>(w.carry) * (1.0f + 0.06f * merchant);
  const float stored = credit_gold(game, amount, w.carry_res, turn.here);
  if (amount > stored) post_hint(game, 3, "hint.treasury_full");
  if (stored > 0.0f) {
    add_effect(game, 5, w.x, w.y, w.x, w.y, 0.8f, 0xff30d0ffu);
    sound_at(game, 4, w.x, w.y);
  }
  w.carry = 0;  // what did not fit is lost
  idle(w);
}

// Runs once the walk is over, so the timer is the pause at its end, counted down rather than up.
// leave_hunted_ground sets it to 0 for no pause.
void wander(Game& game, const Turn& turn) {
  Ent& w = game.ents[turn.unit];
  w.timer -= turn.dt;
  if (w.timer <= 0.0f) idle(w);
}

void reinforce(Game& game, const Turn& turn) {
  const std::size_t t = static_cast<std::size_t>(game.ents[turn.unit].job.arg);
  if (t >= game.map.t.size()) return give_up(game, turn);
  Tile& tile = game.map.t[t];
  // A dig mark on the wall beats reinforcing: the job is dropped as soon as one appears.
  if (tile.k != Earth || tile.rf || tile.m || !is_orth_adjacent(turn.here, t)) return give_up(game, turn);
  Ent& w = game.ents[turn.unit];
  face(w, t);
  w.working = true;
  w.timer += turn.dt * assist_factor(game, t);
  if (w.timer < 2.5f) return;
  give_up(game, turn);
  tile.rf = true;
  tile.h = 12.0f;
  const auto [cx, cy] = centre(t);
  add_effect(game, 8, cx, cy, cx, cy, 0.5f, 0xff4040e0u);
  sound_at(game, 29, cx, cy);
  if (game.side == game.local_side && walls_off_portal(game, t)) post_message(game, "msg.portal_walled");
}

void raise_wall(Game& game, const Turn& turn) {
  const std::size_t t = static_cast<std::size_t>(game.ents[turn.unit].job.arg);
  if (t >= game.map.t.size() || !has_plan(game, t) || !is_orth_adjacent(turn.here, t)) return give_up(game, turn);
  auto drop_plans = [&] { std::erase_if(game.wall_plans, [&](const WallPlan& p) { return p.tile == t; }); };
  {
    const Tile& tile = game.map.t[t];
    if (tile.k != Floor || tile.o != team_of(game) || trap_on(game, t)) {
      // The ground changed since the plan was made: the plan is void and paid back.
      drop_plans();
      game.gold += 50.0f;
      return give_up(game, turn);
    }
  }
  reserve_tile(game, t, turn.mark);
  Ent& w = game.ents[turn.unit];
  face(w, t);
  w.working = true;
  // Four helpers, the most that count, double the speed: 1 + 4 x 0.25, so 3 s become 1.5 s.
  w.timer += turn.dt * (1.0f + 0.25f * static_cast<float>(std::min<std::size_t>(count_assisting(game, t), 4)));
  if (w.timer < 3.0f) return;
  w.timer = 0.0f;
  const auto [x, y] = tile_xy(t);
  // Units on the tile are moved out before it turns to Earth, or they would be shut in the wall.
  // All go to the first walkable neighbour, and their paths are cleared because they led on from
  // the old place.
  for (const Dir d : DIRS8) {
    const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
    if (!is_walkable(game.map.t, nx, ny)) continue;
    for (Ent& u : game.ents) {
      if (!u.alive || u.held || pos_to_tile(u.x, u.y) != t) continue;
      place_unit(u, game.map, static_cast<float>(nx) + 0.5f, static_cast<float>(ny) + 0.5f);
      u.path.clear();
    }
    break;
  }
  std::erase_if(game.torches, [&](const Torch& torch) { return !torch_clear_of(torch, t); });
  Tile& tile = game.map.t[t];
  tile.k = Earth;
  tile.rf = true;
  tile.m = false;
  tile.h = 12.0f;
  tile.r = 0;
  tile.f = 0.0f;
  tile.b = 0;
  drop_plans();
  stat_add(game, STAT_WALLS, 1.0f);
  const auto [cx, cy] = centre(t);
  spawn_particles(game, 1, cx, cy, 0.1f, 2, 0.6f, 0.6f, 0.8f, 0xff3c3c78u, 0.15f);
  plain_effect(game, 8, cx, cy, 0.5f, 0xff4040e0u);
  sound_at(game, 29, cx, cy);
  give_up(game, turn);
}

void repair(Game& game, const Turn& turn) {
  Ent& w = game.ents[turn.unit];
  vt::Tower* tower = find_tower(game, w.job.arg);
  if (tower == nullptr || !within(w, tower->tile, 1.6f)) return idle(w);
  face(w, tower->tile);
  w.working = true;
  const float full = tower_full_hp(tower->kind, tower->level);
  // Works by the tick rather than by timed hits: 90 missing hit points take one Worker 3 s, and
  // several Workers add up.
  tower->hp = std::min(tower->hp + 30.0f * turn.dt, full);
  if (tower->hp >= full) idle(w);
}

// Moves the hero through captive 1 (lying), 2 (carried) and 3 (in a cell). Its carrier field ties
// it to one Worker and must go back to 0 when that Worker lets go, because fetch_prisoner passes
// over heroes that have a carrier.
void carry(Game& game, const Turn& turn) {
  const auto hero_id = static_cast<std::uint32_t>(game.ents[turn.unit].job.arg);
  Ent* hero = find_living(game, hero_id);
  if (hero == nullptr) return idle(game.ents[turn.unit]);
  const std::uint32_t worker_id = game.ents[turn.unit].id;
  if (hero->captive == 1) {
    Ent& w = game.ents[turn.unit];
    if (std::fabs(hero->x - w.x) <= 1.2f && std::fabs(hero->y - w.y) <= 1.2f) {
      auto cell = find_cell(game, turn.here);
      if (!cell) {
        hero->carrier = 0;
        return idle(w);
      }
      const std::size_t goal = cell->empty() ? turn.here : cell->back();
      // The cell is taken at pick-up, before the walk, so that no other captive gets it; the mark
      // in its b field is how later ticks find it again.
      mark_bed(game, goal, hero_id + 1);
      hero->captive = 2;
      hero->carrier = worker_id;
      set_path(w, *cell);
      step_along_path(game, turn.unit, turn.dt);
      return;
    }
    if (w.path.empty()) {
      auto path = find_walk_path(game.map.t, turn.here, pos_to_tile(hero->x, hero->y));
      if (!path || path->empty()) {
        hero->carrier = 0;
        return idle(w);
      }
      set_path(w, *path);
    }
    step_along_path(game, turn.unit, turn.dt);
    return;
  }
  if (hero->captive != 2 || hero->carrier != worker_id) return idle(game.ents[turn.unit]);
  if (step_along_path(game, turn.unit, turn.dt)) return;
  const std::uint32_t cell_mark = hero_id + 1;
  auto cell_it = std::find_if(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) { return t.b == cell_mark; });
  std::optional<std::size_t> cell;
  if (cell_it != game.map.t.end()) cell = static_cast<std::size_t>(cell_it - game.map.t.begin());
  if (cell && (turn.here == *cell || is_orth_adjacent(turn.here, *cell))) {
    const auto [cx, cy] = centre(*cell);
    hero->captive = 3;
    hero->carrier = 0;
    hero->torture_t = 0.0f;
    hero->hp = hero->max_hp;
    place_unit(*hero, game.map, cx, cy);
    sound_at(game, 32, cx, cy);
    return idle(game.ents[turn.unit]);
  }
  std::optional<Path> path;
  if (cell) path = find_walk_path(game.map.t, turn.here, *cell);
  if (path) {
    set_path(game.ents[turn.unit], *path);
    return;
  }
  // With the cell gone or cut off, the hero is laid down where it is and can be fetched anew.
  hero->captive = 1;
  hero->carrier = 0;
  idle(game.ents[turn.unit]);
}

void install(Game& game, const Turn& turn) {
  Ent& w = game.ents[turn.unit];
  Trap* trap = find_trap(game, w.job.arg);
  // Another Worker's mark on the trap means that Worker has the job; 0 means free.
  if (trap == nullptr || (trap->carrier != 0 && trap->carrier != turn.mark)) return idle(w);
  trap->carrier = turn.mark;
  switch (trap->stage) {
    case TrapStage::Crated: {
      if (turn.here == trap->crate_tile) {
        trap->stage = TrapStage::Carried;
        // The empty path makes the next tick plan the way to the trap's own tile.
        w.path.clear();
        return;
      }
      if (!w.path.empty()) return;
      auto path = find_path(game.map.t, turn.here, trap->crate_tile, is_flyer(w.kind));
      if (!path) {
        trap->carrier = 0;
        return idle(w);
      }
      set_path(w, *path);
      return;
    }
    case TrapStage::Carried: {
      if (turn.here != trap->tile) {
        if (!w.path.empty()) return;
        auto path = find_path(game.map.t, turn.here, trap->tile, is_flyer(w.kind));
        if (path) {
          set_path(w, *path);
          return;
        }
        // With no way to the site the crate is set down here, and crate_tile moves along so that
        // the next Worker fetches it from this spot.
        trap->stage = TrapStage::Crated;
        trap->crate_tile = turn.here;
        trap->carrier = 0;
        return idle(w);
      }
      w.working = true;
      w.timer += turn.dt;
      if (w.timer < 2.0f) return;
      w.timer = 0.0f;
      trap->stage = TrapStage::Armed;
      trap->carrier = 0;
      if (is_door_kind(trap->kind) && trap->tile < game.map.t.size()) {
        game.map.t[trap->tile].k = Door;
        game.map.t[trap->tile].rs = 0;
      }
      const auto [cx, cy] = centre(trap->tile);
      spawn_particles(game, 1, cx, cy, 0.2f, 2, 0.6f, 0.6f, 0.8f, 0xff3c3c78u, 0.15f);
      plain_effect(game, 8, cx, cy, 0.6f, 0xff40d0ffu);
      sound_at(game, 5, cx, cy);
      return idle(w);
    }
    default:
      trap->carrier = 0;
      return idle(w);
  }
}

void mend_bridge(Game& game, const Turn& turn) {
  Ent& w = game.ents[turn.unit];
  const std::size_t t = static_cast<std::size_t>(w.job.arg);
  const auto& burning = game.bridgework.burning;
  const bool on_fire = std::any_of(burning.begin(), burning.end(), [&](const auto& e) { return e.first == t; });
  const auto [cx, cy] = centre(t);
  // A hammer blow three times per second of the animation clock.
  const float phase = w.anim * 3.0f;
  // True on the tick in which phase passes a whole number. With dt = 0.05 a tick moves it by 0.15:
  // at 7.10 the fraction 0.10 is less, so a blow falls; at 7.25 none does.
  const bool blow = turn.dt * 3.0f > phase - std::floor(phase);
  if (t >= game.map.t.size() || !within(w, t, 1.6f) || on_fire) {
    idle(w);
  } else {
    face(w, t);
    w.working = true;
    if (!mend_bridge_step(game, t, turn.dt)) idle(game.ents[turn.unit]);
  }
  if (blow) sound_at(game, 29, cx, cy);
}

// A helper does no work itself: standing by with this job and no path left is what count_assisting
// counts, and the Worker on the tile gains speed from it.
void help(Game& game, const Turn& turn) {
  Ent& w = game.ents[turn.unit];
  const std::size_t t = static_cast<std::size_t>(w.job.arg);
  const auto works_here = [&](const Ent& u) {
    return u.alive && !u.hero && u.kind == CreatureKind::Worker &&
           (u.job == Job::of(JobKind::Dig, t) || u.job == Job::of(JobKind::Claim, t) ||
            u.job == Job::of(JobKind::Reinforce, t));
  };
  // The Worker that took the job reserved its tile: asked first, it spares a crowd of
  // helpers a walk over every unit each step. Anyone else who works there is found by
  // the walk.
  const std::optional<std::size_t> reserver =
      t < game.map.t.size() && game.map.t[t].r != 0 ? living_slot(game, game.map.t[t].r - 1) : std::nullopt;
  const bool someone_works = (reserver && works_here(game.ents[*reserver])) ||
                             std::any_of(game.ents.begin(), game.ents.end(), works_here);
  // The count includes the caller, so of five helpers the first to run leaves and the other four,
  // the most that help_bonus counts, stay.
  if (!someone_works || count_assisting(game, t) >= 5) {
    idle(w);
    w.think = 0.2f;
    return;
  }
  face(w, t);
  w.working = true;
  // choose_job set think before handing out this job; once it has run down, the helper is freed to
  // look for work of its own.
  if (w.think <= 0.0f) idle(w);
}

}  // namespace vt::worker_jobs
