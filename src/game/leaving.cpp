/*
 * Starts a unit's departure, applies the slap and gives a room's work factor. A departure either
 * sets job Leave and a path for later ticks to walk, or ends the unit here.
 */
#include "game/leaving.h"

#include <algorithm>

#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rules.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

void vanish_puff(Game& game, float x, float y) {
  spawn_particles(game, 1, x, y, 0.3f, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f);
  add_effect(game, 3, x, y, x, y, 0.7f, 0xff505070u);
}

void start_leaving(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  u.job = Job::of(JobKind::Leave);
  const std::span<const Tile> tiles(game.map.t);
  auto path = find_nearest_where(tiles, pos_to_tile(u.x, u.y), false,
                                 [tiles](std::size_t i) { return tiles[i].k == TileKind::Portal; });
  if (path) {
    set_path(u, *path);
    return;
  }
  // The unit stays in game.ents with alive false; kill_unit is not called on this way out.
  u.alive = false;
  clear_tile_refs(game, u.id);
  vanish_puff(game, u.x, u.y);
}

void slap_damage(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  u.hp -= u.shield > 0.0f ? 7.5f : 15.0f;
  u.flash = 0.15f;
  // The alive test keeps a slap on a dead unit from killing it twice.
  if (u.hp <= 0.0f && u.alive) kill_unit(game, unit);
}

float room_efficiency(const std::vector<std::uint8_t>& levels, TileKind kind) {
  const auto it = std::find(ROOM_TILE_KINDS.begin(), ROOM_TILE_KINDS.end(), kind);
  if (it == ROOM_TILE_KINDS.end()) return 1.0f;
  return room_level_factor(levels, static_cast<std::size_t>(it - ROOM_TILE_KINDS.begin()));
}

}  // namespace vt
