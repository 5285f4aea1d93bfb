#include "game/evict.h"

#include "game/death.h"
#include "game/stats.h"
#include "game/world.h"

namespace vt {

namespace {

bool hazard(const Tile& t) {
  switch (t.k) {
    case TileKind::Lava: case TileKind::LavaBridge: case TileKind::Obsidian: return true;
    case TileKind::Drawbridge: return (t.rs & RS_OVER_LAVA) != 0;
    default: return false;
  }
}

}  // namespace

void evict_units(Game& game, std::size_t tile) {
  if (tile >= game.map.t.size()) return;
  const bool burns = hazard(game.map.t[tile]);
  const auto [tx, ty] = tile_xy(tile);
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    Ent& u = game.ents[i];
    if (!u.alive || u.held || is_flyer(u.kind) || pos_to_tile(u.x, u.y) != tile) continue;
    if (u.hero) stat_add_for_local(game, STAT_DROWNED);
    if (burns) {
      burn_unit(game, i);
      continue;
    }
    bool moved = false;
    for (const Dir d : DIRS8) {
      const std::int32_t nx = static_cast<std::int32_t>(tx) + d.dx, ny = static_cast<std::int32_t>(ty) + d.dy;
      if (!is_walkable(game.map.t, nx, ny)) continue;
      Ent& v = game.ents[i];
      place_unit(v, game.map, static_cast<float>(nx) + 0.5f, static_cast<float>(ny) + 0.5f);
      v.path.clear();
      moved = true;
      break;
    }
    if (!moved) burn_unit(game, i);
  }
}

}  // namespace vt
