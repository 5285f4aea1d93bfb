// Heroes guarding their gate tear down the masters' bridges near their post.
#include <cstdlib>

#include "economy/bridges.h"
#include "game/heroes.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/particles.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

// Asked again on each step, as the tile may stop being a bridge, change owner or be raised while
// the hero is at it. The range test comes first because the index is taken straight from the job.
bool still_a_bridge(const Game& game, std::size_t t) {
  if (t >= game.map.t.size()) return false;
  const Tile& tile = game.map.t[t];
  const bool bridge = tile.k == TileKind::Bridge || tile.k == TileKind::LavaBridge ||
                      (tile.k == TileKind::Drawbridge && (tile.rs & RS_RAISED_OR_LOCKED) == 0);
  return bridge && static_cast<std::uint8_t>(tile.o) == game.team;
}

// Diagonal neighbours give 1 + 1 = 2 and do not count, so the hero must share an edge with the
// bridge tile.
bool beside(std::size_t a, std::size_t b) {
  const TileXY p = tile_xy(a), q = tile_xy(b);
  return std::abs(static_cast<std::int64_t>(p.x) - q.x) + std::abs(static_cast<std::int64_t>(p.y) - q.y) == 1;
}

}  // namespace

bool tear_bridge_step(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  const auto t = static_cast<std::size_t>(u.job.arg);
  if (!still_a_bridge(game, t)) {
    u.job = Job::none();
    u.path.clear();
    return false;
  }
  const std::size_t here = pos_to_tile(u.x, u.y);
  if (!beside(here, t)) {
    // With no way found the hero keeps its job and tries again when repath has run down, instead
    // of searching on each step.
    if (u.path.empty() && u.repath <= 0.0f) {
      u.repath = 1.5f;
      u.timer = 0.0f;
      if (auto path = find_nearest_where(game.map.t, here, is_flyer(u.kind),
                                         [t](std::size_t i) { return beside(i, t); }))
        set_path(u, *path);
    }
    step_along_path(game, unit, dt);
    return true;
  }
  const TileXY p = tile_xy(t);
  const float cx = static_cast<float>(p.x) + 0.5f, cy = static_cast<float>(p.y) + 0.5f;
  u.path.clear();
  u.working = true;
  u.face = u.x > cx ? -1.0f : 1.0f;
  u.timer += dt;
  // Steps of 0.4 reach 1.2 on the third: one stroke is shown and 0.2 carries over. The strokes are
  // only sound and effects; the wear below goes by dt.
  while (u.timer >= 1.0f) {
    u.timer -= 1.0f;
    sound_at(game, 7, cx, cy);
    spawn_particles(game, 2, cx, cy, 0.4f, 5, 1.2f, 1.0f, 0.4f, 0xffffffffu, 0.05f);
    if (game.effects.size() < MAX_EFFECTS)
      game.effects.push_back({cx, cy, cx, cy, 0.0f, 0.2f, 0xff3a5a7au, 0.4f, 0.45f, 1.0f, 2, 0});
  }
  wear_bridge(game, t, dt);
  return true;
}

}  // namespace vt
