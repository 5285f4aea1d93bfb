/*
 * Keeps three stores about the dead: hall entries, memorial stones on floor tiles and graves on
 * graveyard tiles. record_fallen and bury_unit add to them for one dead unit or body, while
 * graves_tick ages the graves and lets some give up a revenant. bury_unit works for whichever side
 * is swapped in, whereas graves_tick swaps in the master of each risen grave and then puts the
 * former side back.
 */
#include "game/fallen.h"

#include <algorithm>
#include <limits>

#include "base/num.h"
#include "game/messages.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"
#include "economy/names.h"
#include "game/particles.h"
#include "game/prisoners.h"

namespace vt {

namespace {

bool has_memorial(const Game& game, std::size_t tile) {
  return std::any_of(game.memorials.begin(), game.memorials.end(), [&](const Memorial& m) { return m.tile == tile; });
}

bool has_grave(const Game& game, std::size_t tile) {
  return std::any_of(game.graves.begin(), game.graves.end(), [&](const Grave& g) { return g.tile == tile; });
}

}  // namespace

bool record_fallen(Game& game, const Ent& u) {
  // Only named units of level 3 and up are remembered. The result speaks of the stone alone: a
  // level 5 unit of the local side enters the hall and the call still returns false.
  if (u.name == 0 || u.level < 3 || u.hero || !(u.side == 0 || (u.side >= 2 && u.side <= 4))) return false;
  if (u.side == game.local_side) {
    // Makes room before the push: at 1000 entries one is dropped, at 1005 six, so the hall holds
    // 1000 afterwards.
    if (game.hall.size() >= HALL_MAX)
      game.hall.erase(game.hall.begin(), game.hall.begin() + static_cast<std::ptrdiff_t>(game.hall.size() - HALL_MAX + 1));
    game.hall.push_back({u.kind, u.name, u.level, u.kills, u.bane, game.time, 0});
  }
  if (u.level < 10) return false;

  const auto team = static_cast<Side>(u.side + 1);
  const std::int32_t ux = sat_cast<std::int32_t>(u.x), uy = sat_cast<std::int32_t>(u.y);
  std::optional<std::size_t> best;
  std::int32_t best_d = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t dy = -6; dy <= 6; ++dy) {
    for (std::int32_t dx = -6; dx <= 6; ++dx) {
      std::int32_t x = ux + dx, y = uy + dy;
      if (!in_map(x, y)) continue;
      std::size_t i = tile_index(x, y);
      const Tile& t = game.map.t[i];
      if (t.k != TileKind::Floor || t.o != team || has_memorial(game, i)) continue;
      std::int32_t d = dx * dx + dy * dy;
      if (d < best_d) best = i, best_d = d;
    }
  }
  if (!best) return false;
  // The oldest stone goes only once a tile is found, so a death with no place for a stone costs
  // none.
  if (game.memorials.size() >= MAX_MEMORIALS) game.memorials.erase(game.memorials.begin());
  game.memorials.push_back({*best, u.kind, u.name, u.level});
  if (u.side == game.local_side) post_local_message(game, "msg.creature_fallen", {unit_ref_arg(u)}, NO_SOUND);
  return true;
}

void bury_unit(Game& game, float x, float y) {
  if (game.counts[ROOM_GRAVEYARD] == 0 || game.graves.size() >= GRAVE_MAX) return;
  std::optional<std::size_t> best;
  std::int64_t best_d = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (t.k != TileKind::Graveyard || static_cast<std::uint8_t>(t.o) != game.team || has_grave(game, i)) continue;
    auto [tx, ty] = tile_xy(i);
    float dx = static_cast<float>(tx) - x, dy = static_cast<float>(ty) - y;
    // The squared distance is cut to a whole number, so tiles at 0.5 and 0.9 tie at 0 and the
    // lower tile index wins.
    std::int64_t d = sat_cast<std::int64_t>(dx * dx + dy * dy);
    if (d < best_d) best = i, best_d = d;
  }
  if (!best) return;
  game.graves.push_back({*best, 0.0f, false});
  auto [tx, ty] = tile_xy(*best);
  float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
  spawn_particles(game, 3, cx, cy, 0.3f, 6, 1.0f, 1.2f, 1.0f, 0xff38506eu, 0.05f);
  add_effect(game, 6, cx, cy, cx, cy, 0.5f, 0xff3a5a7au);
}

void graves_tick(Game& game) {
  std::vector<std::size_t> risen;
  for (Grave& g : game.graves) {
    g.t += 0.02f;
    // At 0.02 a call the timer passes 75 after about 3750 calls. The flag is set whatever the draw
    // gives, so a grave gets one even chance and no second.
    if (g.t > 75.0f && !g.tried) {
      g.tried = true;
      if (rand_float(game.rng) < 0.5f) risen.push_back(g.tile);
    }
  }
  // Risen graves go before any revenant is spawned, so a body that then finds the world full has
  // lost its grave too.
  std::erase_if(game.graves, [&](const Grave& g) {
    return std::find(risen.begin(), risen.end(), g.tile) != risen.end() || g.t >= 240.0f ||
           g.tile >= game.map.t.size() || game.map.t[g.tile].k != TileKind::Graveyard;
  });
  for (std::size_t tile : risen) {
    // The dead rise for the master whose graveyard holds them; a graveyard of no
    // master's team (sold in the meantime) gives them to the side current now.
    const std::uint8_t previous = game.side;
    const auto owner = tile < game.map.t.size() ? static_cast<std::uint8_t>(game.map.t[tile].o) : std::uint8_t{0};
    const std::optional<std::uint8_t> keeper = side_of_team(game, owner);
    if (keeper) swap_in_side(game, *keeper);
    // Drawn before the spawn, so this step takes one number whether or not the world has room. The
    // level is 1 to 3: a draw of 7 gives 7 % 3 + 1 = 2.
    const std::uint32_t draw = xorshift32(game.rng);
    auto [tx, ty] = tile_xy(tile);
    const float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
    const std::uint32_t id = spawn_unit(game, CreatureKind::Revenant, false, cx, cy, draw % 3 + 1);
    if (id == 0) {  // a full world: the dead stay down
      swap_in_side(game, previous);
      continue;
    }
    for (Ent& u : game.ents)
      if (u.id == id) u.happy = 0.8f;
    spawn_particles(game, 4, cx, cy, 0.2f, 12, 0.6f, 1.0f, 1.2f, 0xff60ff80u, 0.05f);
    sound_at(game, 13, cx, cy);
    post_message(game, "msg.revenant_rises");
    swap_in_side(game, previous);
  }
}

}  // namespace vt
