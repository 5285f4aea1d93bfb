/*
 * Settles whose a door is and lets units break through doors that are not theirs. own_door answers
 * the first question from the trap list and the map. attack_door is called each tick with the same
 * unit and tile, gathers time in the unit's timer until a blow is due, and turns the tile to floor
 * when the door gives way.
 */
#include "game/doors.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "game/messages.h"
#include "game/prisoners.h"
#include "game/sides.h"
#include "game/world.h"
#include "game/particles.h"

namespace vt {

bool own_door(const Game& game, const Ent& u, std::size_t tile) {
  if (u.hero) return false;
  // Any stage counts here, so a door not yet armed already has its side; attack_door looks for
  // armed ones only.
  const auto trap = std::find_if(game.traps.begin(), game.traps.end(),
                                 [&](const Trap& t) { return t.tile == tile && is_door_kind(t.kind); });
  std::uint8_t side = SIDE_PLAYER;
  if (trap != game.traps.end()) {
    side = trap->side;
  } else if (tile < game.map.t.size() && game.map.t[tile].o != Side::None) {
    side = side_of_team(game, static_cast<std::uint8_t>(game.map.t[tile].o)).value_or(SIDE_PLAYER);
  }
  return are_allies(game, u.side, side);
}

bool attack_door(Game& game, std::size_t unit, std::size_t tile, float dt) {
  auto door = std::find_if(game.traps.begin(), game.traps.end(), [&](const Trap& t) {
    return t.tile == tile && t.stage == TrapStage::Armed && is_door_kind(t.kind);
  });
  if (door == game.traps.end()) return false;
  Ent& u = game.ents[unit];
  auto [tx, ty] = tile_xy(tile);
  const float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
  u.working = true;
  u.face = cx > u.x ? 1.0f : -1.0f;
  const UnitKindInfo& info = unit_kind_info(u.kind);
  u.timer += dt;
  // Between blows the unit still spends its tick here, hence true.
  if (u.timer < info.interval) return true;
  u.timer = 0.0f;

  // A blow of 10 takes 60 from the door when a Ram strikes, 30 from a Giant.
  float multiplier = u.kind == CreatureKind::Ram ? 6.0f : u.kind == CreatureKind::Giant ? 3.0f : 1.0f;
  door->hp -= unit_damage(u) * multiplier;
  door->fired = 0.0f;
  door->sprung = true;
  spawn_particles(game, 2, cx, cy, 0.4f, 5, 1.5f, 1.5f, 0.5f, 0xff4080c0u, 0.035f);
  add_effect(game, 2, cx, cy, cx, cy, 0.25f, 0xff4080c0u);
  sound_at(game, 0, cx, cy);

  if (door->kind == TrapKind::MagicDoor && door->cd <= 0.0f) {
    door->cd = 1.5f;
    u.hp -= 12.0f;
    u.flash = 0.15f;
    float dx = u.x - cx, dy = u.y - cy;
    // The lower bound avoids dividing by zero for a unit standing on the door's centre.
    float len = std::max(std::sqrt(dx * dx + dy * dy), 0.01f);
    float nx = u.x + dx / len * 0.8f, ny = u.y + dy / len * 0.8f;
    if (walkable_point(game.map, nx, ny)) {
      place_unit(u, game.map, nx, ny);
      u.path.clear();
    }
    add_effect(game, 0, cx, cy, u.x, u.y, 0.2f, 0xffff60d0u);
  }

  if (door->hp <= 0.0f) {
    // Erasing ends the use of door, so everything below works from the tile and the centre taken
    // earlier. Clearing rs removes the lock and other door bits from the new floor.
    game.traps.erase(door);
    Tile& t = game.map.t[tile];
    t.k = TileKind::Floor;
    t.rs = 0;
    spawn_particles(game, 1, cx, cy, 0.3f, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f);
    add_effect(game, 3, cx, cy, cx, cy, 0.8f, 0xff505070u);
    spawn_particles(game, 3, cx, cy, 0.5f, 4, 1.2f, 1.5f, 1.4f, 0xff38506eu, 0.06f);
    add_effect(game, 6, cx, cy, cx, cy, 0.5f, 0xff3a5a7au);
    post_message(game, "msg.door_broken");
  }
  return true;
}

}  // namespace vt
