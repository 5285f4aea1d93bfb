/*
 * Advances one creature's Spar job by a tick, first testing what ends it and then looking for a
 * partner to train with.
 */
#include "game/arena.h"

#include <algorithm>
#include <cmath>

#include "game/messages.h"
#include "game/rng.h"
#include "game/world.h"

namespace vt {

bool arena_spar_step(Game& game, std::size_t i, std::size_t job_tile, float dt) {
  Ent& u = game.ents[i];
  if (pos_to_tile(u.x, u.y) != job_tile || game.map.t[job_tile].k != TileKind::Arena) return false;
  u.timer -= dt;
  if (u.timer <= 0.0f) return false;
  if (u.hp < u.max_hp / 2.0f) return false;

  auto partner = std::find_if(game.ents.begin(), game.ents.end(), [&](const Ent& p) {
    float dx = p.x - u.x, dy = p.y - u.y;
    return p.alive && p.id != u.id && p.job.kind == JobKind::Spar && p.path.empty() && dx * dx + dy * dy < 6.0f;
  });
  // Without a partner the job goes on and its timer keeps running, but there is no experience and
  // no bruise.
  if (partner == game.ents.end()) return true;

  const float px = partner->x, py = partner->y;
  u.working = true;
  u.face = px > u.x ? 1.0f : -1.0f;
  u.dir = std::atan2(py - u.y, px - u.x);
  u.xp += 14.0f * dt;
  float roll = rand_float(game.fx_rng);
  // Stops exactly at half, which the strict test above still accepts.
  u.hp = std::max<float>(u.hp - 0.02f * u.max_hp * dt, u.max_hp / 2.0f);
  if (1.5f * dt > roll) add_effect(game, 2, (u.x + px) / 2.0f, (u.y + py) / 2.0f, 0.0f, 0.0f, 0.25f, 0xffffffffu);
  return true;
}

}  // namespace vt
