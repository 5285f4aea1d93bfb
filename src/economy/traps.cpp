/*
 * Runs the traps and doors of the current side, from order to wreck. place_trap adds one as
 * Ordered, workshop_step turns work into a crate at a forge, find_trap_to_install finds the
 * cheapest route to a crate, and Armed traps act in trap_upkeep, in steps of 0.02 s. There clouds
 * and rollers move first, heroes wear traps down next, and what still stands may fire. Clouds,
 * rollers and traps carry their side, so one side's upkeep leaves the others' alone. Target lists
 * are indices into ents and rely on kill_unit leaving positions in place.
 */
#include "economy/traps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/num.h"
#include "economy/bridges.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "savegame/enums_json.h"
#include "game/stats.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

float trap_start_hp(TrapKind kind) {
  // Doors index DOOR_HP from the wooden one, which is entry 0; anything else starts at 150.
  return is_door_kind(kind) ? DOOR_HP[static_cast<std::size_t>(kind) - static_cast<std::size_t>(TrapKind::WoodDoor)]
                            : 150.0f;
}

std::string trap_name_arg(TrapKind kind) {
  return std::string("@trap.") + std::string(TRAP_STEMS[static_cast<std::size_t>(kind) % TRAP_STEMS.size()]);
}

namespace {


void refuse_with_hint(Game& game, std::size_t slot, const char* key) {
  post_hint(game, slot, key);
  play_sound(game, REFUSAL_SOUND);
}

// Damage from traps, clouds and rollers: shields do not help.
void trap_hurt(Game& game, std::size_t i, float amount) {
  Ent& u = game.ents[i];
  u.hp -= amount;
  u.flash = 0.15f;
  // The alive test keeps a unit already dead from being killed again when a list still names it.
  if (u.alive && u.hp <= 0.0f) kill_unit(game, i);
}

void wreck_feedback(Game& game, Point c) {
  spawn_particles(game, 1, c.x, c.y, 0.3f, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f);
  add_effect(game, 3, c.x, c.y, c.x, c.y, 0.8f, 0xff505070u);
}

bool own_trap(const Game& game, const Trap& t) { return t.side == game.side; }

// Reach of the trap kinds 0..6 (Spikes, Poison, Fire, Roller, Alarm, Mine, Frost) and
// the seconds before a kind fires again.
constexpr std::array<float, 7> TRAP_REACH = {0.7f, 0.9f, 3.2f, 4.0f, 3.0f, 0.8f, 2.5f};
// Frost acts on each step and skips the cooldown, and a Mine is gone once it fires, so both have
// zeros. Poison's 12 s outlast the 6 s of its cloud, so one trap's clouds do not overlap.
constexpr std::array<float, 7> TRAP_COOLDOWN = {2.5f, 12.0f, 4.0f, 18.0f, 20.0f, 0.0f, 0.0f};

void update_clouds(Game& game) {
  for (Cloud& c : game.clouds)
    if (c.side == game.side) c.t += 0.02f;
  std::erase_if(game.clouds, [&](const Cloud& c) { return c.side == game.side && c.t >= 6.0f; });
  for (std::size_t k = 0; k < game.clouds.size(); ++k) {
    if (game.clouds[k].side != game.side) continue;
    const Cloud c = game.clouds[k];
    // 0.18 per step is 9 hit points a second, about 54 over a cloud's 6 s for a unit that stays
    // inside.
    for (std::size_t i : units_in_trap_reach(game, c.x, c.y, 1.8f)) trap_hurt(game, i, 0.18f);
    if (rand_float(game.fx_rng) < 0.12f) {
      const float ox = 2.4f * rand_float(game.fx_rng) - 1.2f, oy = 2.4f * rand_float(game.fx_rng) - 1.2f;
      add_glow(game, 1, c.x + ox, c.y + oy, 0.3f, 1.6f, 0xff50dc78u, 0.3f, 0.2f);
    }
  }
}

void update_rollers(Game& game) {
  for (std::size_t k = 0; k < game.rollers.size(); ++k) {
    if (game.rollers[k].side != game.side) continue;
    Roller& r = game.rollers[k];
    r.t += 0.02f;
    // A step is 0.1 tile, so the 6 s limit ends a roll after about 30 tiles.
    const float nx = r.x + r.dx * 5.0f * 0.02f, ny = r.y + r.dy * 5.0f * 0.02f;
    // The map's near edges stop a roller as its far edges do (truncation alone would
    // let it roll most of a tile past them).
    if (!(nx >= 0.0f && ny >= 0.0f) || !is_walkable(game.map.t, sat_cast<std::int32_t>(nx), sat_cast<std::int32_t>(ny)) ||
        r.t > 6.0f) {
      // 99 marks the roller for the erase after the loop; erasing here would shift the indices
      // still to come.
      r.t = 99.0f;
      wreck_feedback(game, {r.x, r.y});
      continue;
    }
    r.x = nx, r.y = ny;
    const Roller now = r;
    for (std::size_t i : units_in_trap_reach(game, now.x, now.y, 0.55f)) {
      auto& hit = game.rollers[k].hit;
      // A unit overlaps the roller for several steps, but its id in hit lets it be struck once per
      // roller.
      if (std::find(hit.begin(), hit.end(), game.ents[i].id) != hit.end()) continue;
      hit.push_back(game.ents[i].id);
      push_unit(game, i, 0.9f * now.dx, 0.9f * now.dy);
      // The push comes first, and alive is read again after it in case that already ended the
      // unit's life.
      if (game.ents[i].alive) trap_hurt(game, i, 70.0f);
      if (game.rollers[k].hit.size() >= ROLLER_HIT_MAX) {
        game.rollers[k].t = 99.0f;
        wreck_feedback(game, {now.x, now.y});
        break;
      }
    }
  }
  std::erase_if(game.rollers, [&](const Roller& r) { return r.side == game.side && r.t >= 50.0f; });
}

void trample(Game& game) {
  std::vector<std::size_t> wrecked;
  for (std::size_t k = 0; k < game.traps.size(); ++k) {
    Trap& t = game.traps[k];
    if (!own_trap(game, t) || t.stage != TrapStage::Armed || is_door_kind(t.kind)) continue;
    const Point c = centre_of_tile(t.tile);
    bool revealed = t.revealed;
    float wear = 0.0f;
    for (const Ent& u : game.ents) {
      if (!u.alive || u.held || u.captive != 0 || !u.hero) continue;
      const float d2 = dist2(u.x, u.y, c.x, c.y);
      // A Fairy within 3 tiles exposes the trap, and the mark is kept in it. Heroes earlier in
      // ents than the Fairy are weighed before that, and can trample it from the next step on.
      if (u.kind == CreatureKind::Fairy && d2 < 9.0f) revealed = true;
      if (d2 < 1.6f && (revealed || u.kind == CreatureKind::Giant))
        wear += u.kind == CreatureKind::Giant ? 40.0f : 15.0f;
    }
    t.revealed = revealed;
    if (wear > 0.0f) {
      // Wear is per second: one Giant's 40 finishes a fresh 150 in 3.75 s, two other heroes' 30 in
      // 5 s.
      t.hp -= 0.02f * wear;
      t.fired = 0.0f;
      t.sprung = true;
      if (t.hp <= 0.0f) wrecked.push_back(k);
    }
  }
  // From the back, so that earlier positions stay right: with 2 and 5 wrecked, erasing 2 first
  // would make 5 point one too far.
  for (auto it = wrecked.rbegin(); it != wrecked.rend(); ++it) {
    const Trap t = game.traps[*it];
    game.traps.erase(game.traps.begin() + static_cast<std::ptrdiff_t>(*it));
    const Point c = centre_of_tile(t.tile);
    wreck_feedback(game, c);
    spawn_particles(game, 3, c.x, c.y, 0.5f, 4, 1.2f, 1.5f, 1.4f, 0xff38506eu, 0.06f);
    add_effect(game, 6, c.x, c.y, c.x, c.y, 0.5f, 0xff3a5a7au);
    post_message(game, "msg.trap_wrecked", {trap_name_arg(t.kind)});
  }
}

// Fires one armed trap; true when it is used up (a Mine).
bool fire_trap(Game& game, std::size_t k) {
  const Trap trap = game.traps[k];
  const Point c = centre_of_tile(trap.tile);
  // Kinds past Frost have no entry in the reach and cooldown tables; update_traps keeps doors out
  // of here.
  const auto kind = static_cast<std::size_t>(trap.kind);
  if (trap.kind == TrapKind::Frost) {
    cool_lava(game, c.x, c.y, 3.0f);
    for (std::size_t i : units_in_trap_reach(game, c.x, c.y, TRAP_REACH[kind])) {
      game.ents[i].slow = std::max(game.ents[i].slow, 0.5f);
      // Small because it comes on every step: 2 hit points a second.
      trap_hurt(game, i, 0.04f);
    }
    if (rand_float(game.fx_rng) < 0.08f) {
      const float a = 6.28f * rand_float(game.fx_rng);
      add_glow(game, 4, c.x + 1.5f * std::cos(a), c.y + 1.5f * std::sin(a), 0.3f, 1.2f, 0xffffe6aau, 0.06f, 0.3f);
    }
    return false;
  }
  if (trap.cd > 0.0f) return false;
  const std::vector<std::size_t> in_reach = units_in_trap_reach(game, c.x, c.y, TRAP_REACH[kind]);
  if (in_reach.empty()) return false;
  {
    Trap& t = game.traps[k];
    // Reached only with someone in range, so an idle trap keeps its shot ready.
    t.cd = TRAP_COOLDOWN[kind];
    t.fired = 0.0f;
    t.sprung = true;
  }
  // The unit earliest in ents, not the nearest one, is what Fire and Roller aim at and what the
  // Alarm sends creatures after.
  const Ent& first = game.ents[in_reach.front()];
  const float fx = first.x, fy = first.y;
  const std::uint32_t first_id = first.id;
  switch (trap.kind) {
    case TrapKind::Spikes:
      spike_strike(game, in_reach);
      spawn_particles(game, 2, c.x, c.y, 0.4f, 5, 1.5f, 1.5f, 0.5f, 0xffd0d0d0u, 0.035f);
      add_effect(game, 2, c.x, c.y, c.x, c.y, 0.3f, 0xffd0d0d0u);
      sound_at(game, 7, c.x, c.y);
      break;
    case TrapKind::Poison:
      if (game.clouds.size() < TRAP_MAX) game.clouds.push_back(Cloud{c.x, c.y, 0.0f, game.side});
      sound_at(game, 31, c.x, c.y);
      break;
    case TrapKind::Fire: {
      const float a = std::atan2(fy - c.y, fx - c.x), ax = std::cos(a), ay = std::sin(a);
      game.traps[k].aim = a;
      for (int s = 1; s <= 9; ++s)
        ignite_bridge(game, c.x + static_cast<float>(s) / 3.0f * ax, c.y + static_cast<float>(s) / 3.0f * ay);
      for (std::size_t i : units_in_trap_reach(game, c.x, c.y, 3.4f)) {
        const float vx = game.ents[i].x - c.x, vy = game.ents[i].y - c.y;
        // The first product is the distance along the flame and must be ahead; the second is the
        // distance off its line. Aimed along (1, 0), a unit at (2, 0.5) is 0.5 off and burns, one
        // at (2, 0.7) does not.
        if (vx * ax + vy * ay > 0.0f && std::fabs(vx * ay - vy * ax) < 0.6f) trap_hurt(game, i, 55.0f);
      }
      for (int p = 0; p < 14; ++p) {
        const float s = 3.4f * rand_float(game.fx_rng);
        add_glow(game, 4, c.x + s * ax, c.y + s * ay, 0.3f, 0.5f, 0xff3080ffu, 0.08f, 0.5f);
      }
      sound_at(game, 30, c.x, c.y);
      break;
    }
    case TrapKind::Roller: {
      const float vx = fx - c.x, vy = fy - c.y;
      // Rolls along the longer axis only: a target at (-2, 1) gives (-1, 0). Equal lengths go to
      // the y axis.
      const float dx = std::fabs(vx) > std::fabs(vy) ? (vx < 0.0f ? -1.0f : 1.0f) : 0.0f;
      const float dy = std::fabs(vx) > std::fabs(vy) ? 0.0f : (vy < 0.0f ? -1.0f : 1.0f);
      game.traps[k].aim = std::atan2(dy, dx);
      if (game.rollers.size() < TRAP_MAX) game.rollers.push_back(Roller{c.x, c.y, dx, dy, 0.0f, {}, game.side});
      sound_at(game, 2, c.x, c.y);
      break;
    }
    case TrapKind::Alarm:
      for (Ent& u : game.ents) {
        // 324 is 18 tiles squared. Creatures already attacking keep their target.
        if (!is_own_creature(u) || u.job.kind == JobKind::Attack || !(dist2(u.x, u.y, c.x, c.y) < 324.0f)) continue;
        u.job = Job::of(JobKind::Attack, first_id);
        u.path.clear();
        u.repath = 0.0f;
      }
      spawn_particles(game, 0, c.x, c.y, 0.5f, 18, 1.6f, 3.0f, 1.4f, 0xff30a0ffu, 0.04f);
      add_effect(game, 7, c.x, c.y, c.x, c.y, 0.8f, 0xff30a0ffu);
      sound_at(game, 24, c.x, c.y);
      post_message(game, "msg.alarm");
      break;
    case TrapKind::Mine: {
      // The blast reaches 2.2 tiles, though the Mine is set off only from within 0.8.
      for (std::size_t i : units_in_trap_reach(game, c.x, c.y, 2.2f)) trap_hurt(game, i, 160.0f);
      const std::size_t before = game.effects.size();
      add_effect(game, 0, c.x, c.y, c.x, c.y, 0.05f, 0xff40c0ffu);
      // If add_effect added nothing, back() would be some other effect or, on an empty list, none
      // at all.
      if (game.effects.size() > before) {
        game.effects.back().h0 = 0.6f;
        game.effects.back().h1 = 0.1f;
        game.effects.back().shot = 2;
      }
      sound_at(game, 30, c.x, c.y);
      return true;
    }
    default:
      break;
  }
  return false;
}

}  // namespace

bool is_intruder(const Game& game, const Ent& u) {
  if (!u.alive || u.held || u.captive != 0 || u.chained) return false;
  // Heroes count whatever their side, Monks included, unlike in the spells' foe_unit.
  return u.hero || !are_allies(game, game.side, u.side);
}

std::vector<std::size_t> units_in_trap_reach(const Game& game, float x, float y, float radius) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (is_intruder(game, u) && dist2(u.x, u.y, x, y) < radius * radius) found.push_back(i);
  }
  return found;
}

void spike_strike(Game& game, std::span<const std::size_t> units) {
  for (std::size_t i : units)
    if (i < game.ents.size()) trap_hurt(game, i, 45.0f);
}

void update_traps(Game& game) {
  update_clouds(game);
  update_rollers(game);
  trample(game);
  // k stays put after an erase, since the next trap has moved into its place.
  for (std::size_t k = 0; k < game.traps.size();) {
    const Trap& t = game.traps[k];
    if (own_trap(game, t) && t.stage == TrapStage::Armed && !is_door_kind(t.kind) && fire_trap(game, k)) {
      game.traps.erase(game.traps.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    ++k;
  }
}

void place_trap(Game& game, TrapKind kind, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return;
  const std::uint64_t tile = tile_index(x, y);
  auto on_tile = std::find_if(game.traps.begin(), game.traps.end(), [&](const Trap& t) { return t.tile == tile; });
  if (on_tile != game.traps.end()) {
    // One trap to a tile: a second order on it is refused, unless an armed door is there, whose
    // lock it flips instead.
    if (!is_door_kind(on_tile->kind) || on_tile->stage != TrapStage::Armed) {
      refuse_with_hint(game, 25, "hint.trap_where");
      return;
    }
    on_tile->locked = !on_tile->locked;
    // The tile mirrors the lock, so the two must change together.
    game.map.t[tile].rs = on_tile->locked ? 1 : 0;
    post_message(game, on_tile->locked ? "msg.door_locked" : "msg.door_unlocked");
    play_sound(game, 5);
    return;
  }
  const Tile& site = game.map.t[tile];
  if (site.k != TileKind::Floor || static_cast<std::uint8_t>(site.o) != game.team) {
    refuse_with_hint(game, 25, "hint.trap_where");
    return;
  }
  if (game.traps.size() >= TRAP_MAX) {
    refuse_with_hint(game, 25, "hint.dungeon_full");
    return;
  }
  const bool forge = std::any_of(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) {
    return t.k == TileKind::Forge && static_cast<std::uint8_t>(t.o) == game.team;
  });
  if (!forge) {
    refuse_with_hint(game, 26, "hint.need_forge");
    return;
  }
  if (kind == TrapKind::WoodDoor) {
    // The 0.001 forgives float drift: 2.9995 wood still buys a door, and the max below keeps the
    // rest from going under 0.
    if (game.wood + 0.001f < 3.0f) {
      post_message(game, "msg.no_wood");
      play_sound(game, REFUSAL_SOUND);
      return;
    }
    game.wood = std::max(game.wood - 3.0f, 0.0f);
  }
  const std::uint32_t id = game.next_id++;
  stat_add(game, STAT_TRAPS, 1.0f);
  // fired counts the seconds since the last shot, so 99 reads as long ago.
  game.traps.push_back(Trap{.id = id, .kind = kind, .tile = tile, .stage = TrapStage::Ordered, .crate_tile = 0,
                            .progress = 0.0f, .cd = 0.0f, .hp = trap_start_hp(kind), .locked = false, .carrier = 0,
                            .fired = 99.0f, .aim = 0.0f, .revealed = false, .sprung = false, .side = game.side});
  const Point c = centre_of_tile(tile);
  spawn_particles(game, 1, c.x, c.y, 0.1f, 2, 0.3f, 0.2f, 0.8f, 0xff3c3c78u, 0.12f);
  add_effect(game, 8, c.x, c.y, c.x, c.y, 0.4f, 0xff40d0ffu);
  play_sound(game, 24);
}

void workshop_step(Game& game, float work) {
  // The oldest order gets all the work, as new ones join at the back.
  auto it = std::find_if(game.traps.begin(), game.traps.end(),
                         [&](const Trap& t) { return own_trap(game, t) && t.stage == TrapStage::Ordered; });
  if (it == game.traps.end()) return;
  it->progress += work;
  const float need = TRAP_WORK[static_cast<std::size_t>(it->kind) % TRAP_WORK.size()];
  if (it->progress < need) return;
  const auto own_forge = [&](const Tile& t) {
    return t.k == TileKind::Forge && static_cast<std::uint8_t>(t.o) == game.team;
  };
  const auto forges = static_cast<std::uint32_t>(std::count_if(game.map.t.begin(), game.map.t.end(), own_forge));
  // The id spreads crates over the forge tiles: id 10 with 4 tiles skips 2 and takes the third.
  // The max avoids a division by zero when there is no forge.
  std::uint32_t skip = it->id % std::max(forges, 1u);
  std::optional<std::uint64_t> crate;
  for (std::size_t i = 0; i < game.map.t.size() && !crate; ++i) {
    if (!own_forge(game.map.t[i])) continue;
    if (skip == 0) crate = i;
    else --skip;
  }
  if (!crate) {
    // Progress is held at the need, so the crate appears at the next work step that finds a forge
    // to put it on.
    it->progress = need;
    return;
  }
  it->stage = TrapStage::Crated;
  it->crate_tile = *crate;
  const TrapKind kind = it->kind;
  const Point c = centre_of_tile(*crate);
  spawn_particles(game, 0, c.x, c.y, 0.5f, 18, 1.6f, 3.0f, 1.4f, 0xff40c0ffu, 0.04f);
  add_effect(game, 7, c.x, c.y, c.x, c.y, 0.8f, 0xff40c0ffu);
  sound_at(game, 5, c.x, c.y);
  post_message(game, "msg.trap_made", {trap_name_arg(kind)});
}

void trap_upkeep(Game& game) {
  // An ordered or crated trap goes with its ground; an armed one stays even when the tile changes
  // hands.
  std::erase_if(game.traps, [&](const Trap& t) {
    return own_trap(game, t) && t.stage != TrapStage::Armed &&
           !(t.tile < game.map.t.size() && static_cast<std::uint8_t>(game.map.t[t.tile].o) == game.team);
  });
  for (Trap& t : game.traps) {
    if (!own_trap(game, t)) continue;
    t.cd -= 0.02f;
    t.fired += 0.02f;
  }
  update_traps(game);
}

void remove_traps_at(Game& game, std::size_t tile) {
  auto it = std::find_if(game.traps.begin(), game.traps.end(), [&](const Trap& t) { return t.tile == tile; });
  if (it == game.traps.end()) return;
  // An armed door leaves plain floor behind, with no lock mark. This comes before the erase, which
  // invalidates the iterator.
  if (is_door_kind(it->kind) && it->stage == TrapStage::Armed && tile < game.map.t.size()) {
    game.map.t[tile].k = TileKind::Floor;
    game.map.t[tile].rs = 0;
  }
  game.traps.erase(it);
}

std::optional<CrateRoute> find_trap_to_install(const Game& game, std::size_t from, KeepOff keep_off) {
  std::optional<CrateRoute> best;
  for (const Trap& t : game.traps) {
    if (!own_trap(game, t) || t.stage != TrapStage::Crated || t.carrier != 0 || t.crate_tile >= game.map.t.size())
      continue;
    // Without a route the crate is passed over; on equal cost the one earlier in traps wins.
    auto found = find_walk_path_cost(game.map.t, from, t.crate_tile, keep_off);
    if (!found) continue;
    if (!best || found->cost < best->cost) best = CrateRoute{t.id, std::move(found->path), found->cost};
  }
  return best;
}

bool has_forge_work(const Game& game) {
  if (std::any_of(game.traps.begin(), game.traps.end(),
                  [&](const Trap& t) { return own_trap(game, t) && t.stage == TrapStage::Ordered; }))
    return true;
  // The best gear tier the side can make: Magic doors teach tier 3, Steel tier 2. A
  // tool list too short to say counts as knowing everything.
  constexpr std::size_t TOOL_STEEL = 19, TOOL_MAGIC_DOOR = 31;
  const auto knows = [&](std::size_t tool) { return tool < game.known.size() && game.known[tool]; };
  const std::uint8_t tier = game.known.size() < 32 || knows(TOOL_MAGIC_DOOR) ? 3 : knows(TOOL_STEEL) ? 2 : 1;
  // Stock of the best tier in hand means no gear needs forging: at tier 2 that is gear_stock[1].
  if (game.gear_stock.size() >= tier && game.gear_stock[tier - 1] != 0) return false;
  return std::any_of(game.ents.begin(), game.ents.end(),
                     [&](const Ent& u) { return u.alive && is_own_creature(u) && u.gear < tier; });
}

}  // namespace vt

namespace vt {

std::expected<void, std::string> parse_trap_verb(std::span<const std::string> words, ScriptLine& line) {
  std::int32_t x = 0, y = 0;
  // The word count is tested first so that words[2] exists. line is written only when all three
  // values parse.
  const auto kind = words.size() == 5 ? trap_kind_from_name(words[2]) : std::nullopt;
  if (!kind || !sim_int(words[3], x) || !sim_int(words[4], y)) return std::unexpected("want KIND X Y");
  line.act = act::Trap{*kind, x, y};
  return {};
}

}  // namespace vt
