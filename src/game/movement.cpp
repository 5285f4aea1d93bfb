/*
 * Spends one tick of a unit on the tile at the front of its path. step_along_path sorts that tile
 * by kind, then has the unit walk, batter a door or dig; stop drops the whole path and reports the
 * tick as unspent. Walking removes the front index only at the tile's centre, so a wall just dug
 * out stays in front and is tried again on a later tick.
 */
#include "game/movement.h"

#include <algorithm>
#include <cmath>

#include "game/dig.h"
#include "game/doors.h"
#include "game/messages.h"
#include "game/world.h"

namespace vt {

namespace {

bool diggable(const Tile& t) {
  switch (t.k) {
    case TileKind::Earth: case TileKind::Gold: case TileKind::Silver: case TileKind::Ruby:
    case TileKind::Diamond: case TileKind::Steel: case TileKind::Tree:
      return true;
    // A mushroom tile can be dug only while its `f` is not above zero.
    case TileKind::Mushroom: return t.f <= 0.0f;
    default: return false;
  }
}

// Height taken off per blow. A Dwarf does 3 x 0.2 = 0.6 to a tile with `rf` set, so a height of 1
// falls at the second blow. Steel is tested before `rf`, which then has no effect. For a
// BattleMage `rf` raises the power instead of cutting it.
float blow_power(const Ent& u, const Tile& t) {
  if (u.kind == CreatureKind::BattleMage) {
    if (t.k == TileKind::Steel) return 0.4f;
    return t.rf ? 1.6f : 1.0f;
  }
  float power = 1.0f;
  switch (u.kind) {
    case CreatureKind::Dwarf: power = 3.0f; break;
    case CreatureKind::Paladin: case CreatureKind::Giant: power = 2.0f; break;
    case CreatureKind::Ram: power = 4.0f; break;
    default: break;
  }
  float material = t.k == TileKind::Steel ? 0.05f : t.rf ? 0.2f : 1.0f;
  return power * material;
}

// Whether a unit that cannot enter a wall may dig through it.
bool may_dig(const Game& game, const Ent& u) {
  if (u.hero) return true;
  if (u.side == game.side) return false;
  for (const MasterState& m : game.masters)
    if (m.side == u.side) return false;
  for (const Rival& r : game.rivals)
    if (r.alive && r.side == u.side) return true;
  // Units of a dead rival also get here, and go on digging if their side is 2 to 4.
  return u.side >= 2 && u.side <= 4;
}

bool stop(Ent& u) {
  u.path.clear();
  return false;
}

bool move_towards(Ent& u, const Map& map, std::size_t t, float dt) {
  auto [tx, ty] = tile_xy(t);
  float dx = static_cast<float>(tx) + 0.5f - u.x, dy = static_cast<float>(ty) + 0.5f - u.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  float step = dt * unit_kind_info(u.kind).speed;
  if (u.slow > 0.0f) step *= 0.55f;
  if (is_own_creature(u) && u.hunger > 2.0f) step *= 0.8f;
  // Covers a distance of zero too, which would otherwise be a divisor below. What is left of the
  // step past the centre is lost.
  if (step >= dist) {
    place_unit(u, map, static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f);
    u.path.erase(u.path.begin());
  } else {
    place_unit(u, map, u.x + dx / dist * step, u.y + dy / dist * step);
  }
  // On a nearly vertical move the old facing is kept.
  if (std::fabs(dx) > 0.01f) u.face = dx < 0.0f ? -1.0f : 1.0f;
  u.moving = true;
  return true;
}

bool dig_through(Game& game, std::size_t unit, std::size_t t, float dt) {
  Ent& u = game.ents[unit];
  Tile& tile = game.map.t[t];
  if (!diggable(tile)) return stop(u);
  auto [tx, ty] = tile_xy(t);
  const float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
  u.working = true;
  u.face = u.x > cx ? -1.0f : 1.0f;
  u.timer += dt;
  // The timer gathers ticks until half a second is full, so blows land twice a second whatever the
  // tick length.
  if (u.timer < 0.5f) return true;
  u.timer = 0.0f;
  float power = blow_power(u, tile);
  if (u.kind == CreatureKind::BattleMage) {
    std::size_t before = game.effects.size();
    add_bolt(game, u.x, u.y, cx, cy);
    // add_bolt adds nothing to a full list; without the size test this would mark some older
    // effect.
    if (game.effects.size() > before) game.effects.back().shot = 3;
  }
  add_effect(game, 6, cx, cy, cx, cy, 0.4f, 0xff3a5a7au);
  sound_at(game, 0, cx, cy);
  tile.h -= power;
  if (tile.h <= 0.0f) dig_tile(game, t);
  return true;
}

}  // namespace

bool step_along_path(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  if (u.path.empty()) return false;
  const std::size_t t = u.path.front();
  if (t >= game.map.t.size()) return stop(u);
  const Tile& tile = game.map.t[t];

  if (kind_in(PASSABLE_KINDS, tile.k)) return move_towards(u, game.map, t, dt);
  if (tile.k == TileKind::Door) {
    if (!own_door(game, u, t)) {
      if (attack_door(game, unit, t, dt)) return true;
      // The unit is looked up again, so nothing rests on a reference taken before attack_door ran.
      return move_towards(game.ents[unit], game.map, t, dt);
    }
    bool locked = (tile.rs & RS_RAISED_OR_LOCKED) != 0;
    // A unit already standing in its own locked door may still finish the step, or it would be
    // stuck there.
    if (!locked || pos_to_tile(u.x, u.y) == t) return move_towards(u, game.map, t, dt);
    return stop(u);
  }
  if (tile.k == TileKind::Drawbridge && (tile.rs & RS_RAISED_OR_LOCKED) == 0) return move_towards(u, game.map, t, dt);

  // Blocked.
  if (is_flyer(u.kind) && (tile.k == TileKind::Water || tile.k == TileKind::Lava)) return move_towards(u, game.map, t, dt);
  // A raised drawbridge ends up here as well and stops the unit, either now or as undiggable in
  // dig_through.
  if (!may_dig(game, u)) return stop(u);
  return dig_through(game, unit, t, dt);
}

}  // namespace vt
