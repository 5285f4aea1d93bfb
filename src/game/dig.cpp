#include "game/dig.h"

#include "game/messages.h"
#include "game/stats.h"
#include "game/world.h"
#include "game/particles.h"

namespace vt {

void dig_tile(Game& game, std::size_t i) {
  std::erase_if(game.torches, [&](const Torch& t) { return t.wall == i; });
  Tile& tile = game.map.t[i];
  if (tile.k == TileKind::Mushroom && (tile.rs & 1) != 0) {
    tile.k = TileKind::Grove;
    tile.rs = 0;
  } else {
    tile.k = TileKind::Floor;
  }
  tile.o = Side::None;
  tile.rf = false;
  tile.r = 0;
  tile.h = 0.0f;
  // The dig marks go with the wall; a mark left on floor would stop the marking
  // side from ever marking (and its workers from digging) there again.
  tile.m = false;
  tile.mb = 0;
  stat_add(game, STAT_DUG, 1.0f);
  auto [tx, ty] = tile_xy(i);
  float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
  spawn_particles(game, 1, cx, cy, 0.3f, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f);
  if (game.effects.size() < MAX_EFFECTS)
    game.effects.push_back({cx, cy, cx, cy, 0.0f, 0.6f, 0xff304a66u, 0.4f, 0.45f, 1.0f, 3, 0});
  sound_at(game, 2, cx, cy);
}

}  // namespace vt
