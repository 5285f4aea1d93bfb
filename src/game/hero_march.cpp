// A hero on the march: patrols, guards its post, marches on a rival it was sent
// against, besieges the core it stands beside, or follows its route: through its
// waypoint first (walking, else digging), then digging toward the core.
#include <cmath>

#include "economy/rival.h"
#include "base/num.h"
#include "game/heroes.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/route_budget.h"
#include "game/route_field.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

// Floor rather than a plain cast: -0.3 must become -1 and fail the map test, where truncation
// would give tile 0.
std::optional<std::size_t> tile_of(float x, float y) {
  const auto tx = static_cast<std::int32_t>(std::floor(x)), ty = static_cast<std::int32_t>(std::floor(y));
  if (!in_map(tx, ty)) return std::nullopt;
  return tile_index(tx, ty);
}

// The delay is set before the outcome is known, so a missing goal or a blocked way also waits
// before the next search.
void search_to(Game& game, Ent& u, std::size_t here, std::optional<std::size_t> goal) {
  u.repath = 1.0f;
  if (!goal) return;
  if (auto path = find_walk_path(game.map.t, here, *goal)) set_path(u, *path);
}

// Needs a patrol that is not empty, as each index is taken modulo its size; hero_march checks
// this.
void patrol(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  const std::size_t n = u.patrol.size();
  const TilePos p = u.patrol[u.patrol_k % n];
  if (dist2(u.x, u.y, static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f) < 0.8f) {
    u.patrol_k = (u.patrol_k % n + 1) % n;
    u.path.clear();
  }
  if (u.path.empty() && u.repath <= 0.0f) {
    const TilePos next = u.patrol[u.patrol_k % n];
    search_to(game, u, pos_to_tile(u.x, u.y), in_map(next.x, next.y) ? std::optional(tile_index(next.x, next.y))
                                                                       : std::nullopt);
    // A point that cannot be reached is passed over, so the patrol goes on to the next one instead
    // of being stuck on it. With three points, index 2 wraps to 0.
    if (u.path.empty()) u.patrol_k = (u.patrol_k % n + 1) % n;
  }
  step_along_path(game, unit, dt);
}

void guard_post(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  const auto [px, py] = u.home.value_or(
      std::pair{static_cast<float>(game.map.gate.x) + 1.5f, static_cast<float>(game.map.gate.y) + 1.5f});
  // 6.25 is 2.5 squared: inside that radius the guard starts no new search, though it finishes a
  // path it already has.
  if (dist2(u.x, u.y, px, py) > 6.25f && u.path.empty() && u.repath <= 0.0f)
    search_to(game, u, pos_to_tile(u.x, u.y), tile_of(px, py));
  step_along_path(game, unit, dt);
}

// Strikes the current side's core when standing beside it with nowhere left to go.
bool besiege_core(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  if (!u.path.empty() || !core_next_to(game.map.t, pos_to_tile(u.x, u.y), static_cast<Side>(game.team))) return false;
  const float cx = static_cast<float>(game.map.core.x) + 1.5f, cy = static_cast<float>(game.map.core.y) + 1.5f;
  u.working = true;
  u.face = cx < u.x ? -1.0f : 1.0f;
  // Between blows the function still returns true, so the hero stays at the core while cd runs
  // down.
  if (u.cd <= 0.0f) {
    u.cd = unit_kind_info(u.kind).interval;
    game.core_hp -= unit_damage(u);
    const float mx = (u.x + cx) * 0.5f, my = (u.y + cy) * 0.5f;
    add_effect(game, 2, mx, my, mx, my, 0.3f, 0xff4040ffu);
    sound_at(game, 17, mx, my);
    post_hint(game, 6, "hint.core_attacked");
  }
  return true;
}

void follow_route(Game& game, Ent& u) {
  const std::size_t here = pos_to_tile(u.x, u.y);
  if (u.waypoint) {
    const TilePos w = *u.waypoint;
    const float wx = static_cast<float>(w.x) + 0.5f, wy = static_cast<float>(w.y) + 0.5f;
    // Within 2.5 on both axes counts as reached, so the hero need not stand on the waypoint
    // itself.
    if (std::fabs(u.x - wx) <= 2.5f && std::fabs(u.y - wy) <= 2.5f) {
      u.waypoint.reset();
      u.path.clear();
    } else if (!u.path.empty() && in_map(w.x, w.y)) {
      // Re-plan on entering the waypoint's ground: the old route was made outside it.
      const std::size_t wt = tile_index(w.x, w.y), next = u.path.front();
      const Side owner = game.map.t[wt].o;
      // Holds only while the hero stands on other ground and its next tile has the waypoint's
      // owner, so it does not repeat once the hero is inside.
      if (next < game.map.t.size() && next != wt && game.map.t[next].o == owner && game.map.t[here].o != owner) {
        u.path.clear();
        u.repath = 0.0f;
      }
    }
  }
  if (!u.path.empty() || u.repath > 0.0f) return;
  bool waited = false;
  std::optional<Path> path;
  if (u.waypoint) {
    const TilePos w = *u.waypoint;
    if (in_map(w.x, w.y)) {
      const std::size_t wt = tile_index(w.x, w.y);
      path = rationed_route_search(
          game, u.id, waited,
          [&] { return find_dig_path(find_path_beside(game.map.t, here, wt), game.map.t, here, wt); },
          [&] { return shared_waypoint_route(game, here, wt); });
    }
    if (waited) return;  // the next step asks again
    // A waypoint that is off the map or cannot be reached is dropped, and the next search heads
    // for the core.
    if (!path) u.waypoint.reset();
  } else {
    const auto team = static_cast<Side>(game.team);
    const std::span<const Tile> tiles(game.map.t);
    path = rationed_route_search(
        game, u.id, waited, [&] { return find_dig_path_to_core(tiles, here, team); },
        [&] {
          return shared_dig_route(game, RouteGoal::Core, team, here,
                                  [&](std::size_t i) { return core_next_to(tiles, i, team).has_value(); });
        });
    if (waited) return;
  }
  // Reached only when the search was not put off; setting the delay earlier would cost a hero that
  // was told to wait another second.
  u.repath = 1.0f;
  if (path) set_path(u, *path);
}

}  // namespace

// The order sets the priority: a patrol or guard duty shuts out the rest, then comes a targeted
// rival, then the core, and the route last. Targets 0 and 1 skip march_on_target and use the
// ordinary route.
void hero_march(Game& game, std::size_t unit, float dt) {
  {
    Ent& u = game.ents[unit];
    if (!u.patrol.empty()) return patrol(game, unit, dt);
    if (u.guard) return guard_post(game, unit, dt);
    if (u.target && *u.target >= 2 && march_on_target(game, unit, dt)) return;
  }
  if (besiege_core(game, unit)) return;
  follow_route(game, game.ents[unit]);
  step_along_path(game, unit, dt);
}

}  // namespace vt
