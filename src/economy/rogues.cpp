/*
 * Runs the thieves' robberies and the rangers' snares. A thief with a full sack makes for the
 * gate; otherwise he robs the treasury tile under him, walks his path or looks for a route to
 * gold. rob_treasury takes the gold through steal_gold, which lowers the robbed side's purse and
 * the tile's pile together. ranger_step adds tile indices to game.snares, and snares_tick drops
 * those on ground no longer walkable and hands caught creatures to catch_in_snare.
 */
#include "economy/rogues.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/swap_remove.h"
#include "economy/names.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/particles.h"
#include "game/sides.h"
#include "game/wave_clock.h"
#include "game/route_budget.h"
#include "game/route_field.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

constexpr std::int32_t THEFT_PER_GRAB = 25;
constexpr float GRAB_INTERVAL = 0.5f;
// A squared distance: the thief gets away within 2 tiles of the gate's centre.
constexpr float ESCAPE_RADIUS2 = 4.0f;
constexpr float SNARE_DAMAGE = 25.0f, SNARE_STUN = 3.0f;
// Both go into skill_cd: the long pause after a snare is laid, the short one after a tile is
// refused.
constexpr float SNARE_PAUSE = 18.0f, RANGER_RETRY = 2.0f;

bool robbable_treasury(const Tile& t) { return t.k == TileKind::Treasury && is_master_ground(t.o); }

bool is_bridge_kind(TileKind k) {
  return k == TileKind::Bridge || k == TileKind::LavaBridge || k == TileKind::Drawbridge;
}

bool snared(const Game& game, std::size_t tile) {
  return std::find(game.snares.begin(), game.snares.end(), tile) != game.snares.end();
}

bool trapped(const Game& game, std::size_t tile) {
  return std::any_of(game.traps.begin(), game.traps.end(), [&](const Trap& t) { return t.tile == tile; });
}

// The full sack heads for the gate; true while the gate gives him somewhere to run.
bool run_for_the_gate(Game& game, std::size_t unit, float dt) {
  if (!gate_active(game)) return false;
  Ent& u = game.ents[unit];
  const float gx = static_cast<float>(game.map.gate.x) + 1.5f, gy = static_cast<float>(game.map.gate.y) + 1.5f;
  if (dist2(u.x, u.y, gx, gy) < ESCAPE_RADIUS2) {
    // He leaves by clearing alive, not through kill_unit, and the stolen gold goes with him.
    u.alive = false;
    spawn_particles(game, 1, u.x, u.y, 0.3f, 8, 1.0f, 0.8f, 0.8f, 0xff8090a0u, 0.15f);
    add_effect(game, 3, u.x, u.y, u.x, u.y, 0.6f, 0xff8090a0u);
    post_local_message(game, "msg.thief_escaped", {std::to_string(u.carry)}, 28);
    return true;
  }
  if (u.path.empty() && u.repath <= 0.0f) {
    u.repath = 1.5f;
    const std::int32_t cx = game.map.gate.x + 1, cy = game.map.gate.y + 1;
    if (in_map(cx, cy)) {
      if (auto path = find_walk_path(game.map.t, pos_to_tile(u.x, u.y), tile_index(cx, cy)))
        set_path(u, *path);
    }
  }
  step_along_path(game, unit, dt);
  return true;
}

void rob_treasury(Game& game, std::size_t unit, std::size_t tile) {
  Ent& u = game.ents[unit];
  u.path.clear();
  u.working = true;
  if (u.cd > 0.0f) return;
  u.cd = GRAB_INTERVAL;
  const Tile& t = game.map.t[tile];
  // Owner codes on tiles run one above side numbers, so owner 3 is side 2. robbable_treasury has
  // already ruled out tiles without a master, for which this would make no sense.
  const auto robbed = static_cast<std::uint8_t>(static_cast<std::uint8_t>(t.o) - 1);
  // The smallest of sack room, pile and grab size: room for 40 and a pile of 10 give 10.
  const std::int32_t n = std::min({THIEF_SACK - u.carry, t.g, THEFT_PER_GRAB});
  const std::int32_t got = steal_gold(game, robbed, tile, n);
  Ent& thief = game.ents[unit];
  // Tested before the new gold is added, so the warning comes with the first gold of an empty sack
  // and not with each grab.
  if (thief.carry == 0 && got >= 1 && robbed == game.local_side)
    post_local_message(game, "msg.thief_in_treasury", {}, 15);
  thief.carry += got;
  spawn_particles(game, 5, thief.x, thief.y, 0.5f, 4, 0.8f, 1.0f, 0.6f, 0xff30d0ffu, 0.04f);
  add_effect(game, 5, thief.x, thief.y, thief.x, thief.y, 0.4f, 0xff30d0ffu);
  sound_at(game, 43, thief.x, thief.y);
}

void catch_in_snare(Game& game, std::size_t i) {
  Ent& u = game.ents[i];
  // Takes the longer of the two stuns, so a snare never shortens one already running.
  u.stun = std::max(u.stun, SNARE_STUN);
  u.hp -= SNARE_DAMAGE;
  u.bane = BANE_SNARE;
  u.flash = 0.2f;
  const float x = u.x, y = u.y;
  spawn_particles(game, 2, x, y, 0.3f, 6, 1.2f, 1.0f, 0.5f, 0xff3a5a7au, 0.04f);
  add_effect(game, 2, x, y, x, y, 0.4f, 0xff3a5a7au);
  sound_at(game, 44, x, y);
  if (u.side == game.local_side) post_local_message(game, "msg.snare_caught", {kind_name_arg(u.kind)}, NO_SOUND);
  // The death comes last, after bane is set and the unit's position, side and kind have been used.
  if (game.ents[i].hp <= 0.0f) kill_unit(game, i);
}

// Heroes, flyers, captives and chained units never spring a snare; nor do the wild.
bool springs_snare(const Ent& u) {
  const bool master_side = u.side == 0 || (u.side >= 2 && u.side <= 4);
  return u.alive && !u.held && !u.hero && !u.chained && u.captive == 0 && !is_flyer(u.kind) && master_side;
}

}  // namespace

std::int32_t steal_gold(Game& game, std::uint8_t side, std::size_t tile, std::int32_t n) {
  if (!side_exists(game, side) || tile >= game.map.t.size()) return 0;
  const std::uint8_t previous = game.side;
  swap_in_side(game, side);
  // Only whole gold moves: a purse of 17.8 asked for 25 gives 17 and keeps 0.8. A purse below zero
  // gives nothing.
  const float amount = std::max(0.0f, std::floor(std::min(game.gold, static_cast<float>(n))));
  game.gold -= amount;
  const auto taken = sat_cast<std::int32_t>(amount);
  Tile& t = game.map.t[tile];
  t.g -= taken;
  // The purse may cover more than the pile holds, so a pile driven below zero is set back to 0.
  if (t.g < 1) t.g = 0;
  swap_in_side(game, previous);
  return taken;
}

bool thief_step(Game& game, std::size_t unit, float dt) {
  if (game.ents[unit].carry >= THIEF_SACK) return run_for_the_gate(game, unit, dt);
  Ent& u = game.ents[unit];
  const std::size_t here = pos_to_tile(u.x, u.y);
  const Tile& ground = game.map.t[here];
  if (robbable_treasury(ground) && ground.g >= 1) {
    rob_treasury(game, unit, here);
    return true;
  }
  if (!u.path.empty()) {
    step_along_path(game, unit, dt);
    return true;
  }
  if (u.repath <= 0.0f) {
    const auto& tiles = game.map.t;
    bool waited = false;
    // The same condition as the robbing test above, so a route found with it ends on a tile where
    // he can start to grab.
    const auto gold = [&](std::size_t i) { return robbable_treasury(tiles[i]) && tiles[i].g > 0; };
    auto path = rationed_route_search(
        game, u.id, waited, [&] { return find_dig_path_where(tiles, here, gold); },
        [&] { return shared_dig_route(game, RouteGoal::Treasury, Side::None, here, gold); });
    if (!waited) u.repath = 2.0f;  // a thief that waits asks again at the next step
    if (path) {
      set_path(u, *path);
      return true;
    }
  }
  return u.carry > 0;  // with gold in the sack he waits; empty-handed he fights
}

void ranger_step(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  // The limit counts the snares of all rangers together. At the limit no pause is set, so he can
  // lay one as soon as a place is free.
  if (u.skill_cd > 0.0f || game.snares.size() >= MAX_SNARES) return;
  const std::size_t here = pos_to_tile(u.x, u.y);
  const Tile& t = game.map.t[here];
  if (!is_walkable_tile(t) || !is_master_ground(t.o) || is_bridge_kind(t.k) || snared(game, here) || trapped(game, here)) {
    u.skill_cd = RANGER_RETRY;
    return;
  }
  game.snares.push_back(here);
  u.skill_cd = SNARE_PAUSE;
  add_effect(game, 6, u.x, u.y, u.x, u.y, 0.5f, 0xff3a5a7au);
}

void snares_tick(Game& game) {
  // k moves on only when a snare stays: swap_remove fills the freed place with another entry,
  // which must be looked at too.
  for (std::size_t k = 0; k < game.snares.size();) {
    const std::size_t tile = game.snares[k];
    if (tile >= game.map.t.size() || !is_walkable_tile(game.map.t[tile])) {
      swap_remove(game.snares, k);
      continue;
    }
    const auto caught = std::find_if(game.ents.begin(), game.ents.end(), [&](const Ent& u) {
      return springs_snare(u) && pos_to_tile(u.x, u.y) == tile;
    });
    if (caught == game.ents.end()) {
      ++k;
      continue;
    }
    // The snare goes before its effect, so it catches one creature even if several stand on the
    // tile: the first in game.ents.
    swap_remove(game.snares, k);
    catch_in_snare(game, static_cast<std::size_t>(caught - game.ents.begin()));
  }
}

}  // namespace vt
