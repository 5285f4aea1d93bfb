// The think step guarding its heart: towers beside the core while foes close on it.
#include <algorithm>
#include <cstdlib>

#include "economy/ai/view.h"
#include "game/build.h"
#include "game/rules.h"
#include "game/sides.h"

namespace vt::ai {

namespace {

using enum TileKind;

constexpr std::size_t TOOL_ARROW_TOWER = 14;

// The nearest foe able to fight on the own ground within HEART_REACH of the core's
// centre, if any: a neighbour's creatures about its own ground are no raid.
std::optional<Point> foe_at_heart(const View& v) {
  const Game& game = v.game;
  const float cx = static_cast<float>(v.c.x) + 0.5f, cy = static_cast<float>(v.c.y) + 0.5f;
  std::optional<Point> best;
  float best_d = HEART_REACH * HEART_REACH;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.held || u.chained || u.captive != 0 || u.kind == CreatureKind::Worker) continue;
    const std::uint8_t side = u.hero ? SIDE_HEROES : u.side;
    if (side == game.side || are_allies(game, game.side, side)) continue;
    const float d = (u.x - cx) * (u.x - cx) + (u.y - cy) * (u.y - cy);
    if (!(d < best_d)) continue;
    const Tile* t = tile_at(game.map.t, sat_cast<std::int32_t>(u.x), sat_cast<std::int32_t>(u.y));
    if (t == nullptr || !own(v, *t)) continue;
    best = Point{u.x, u.y};
    best_d = d;
  }
  return best;
}

std::int32_t from_heart(const View& v, std::size_t i) {
  const TileXY p = tile_xy(i);
  return std::max(std::abs(static_cast<std::int32_t>(p.x) - v.c.x), std::abs(static_cast<std::int32_t>(p.y) - v.c.y));
}

// A tower put up where a unit stands shoves it aside: a foe would be thrown clear of
// the army sent at it, a creature of the own out of its fight.
bool occupied(const Game& game, std::size_t i) {
  return std::any_of(game.ents.begin(), game.ents.end(),
                     [&](const Ent& u) { return u.alive && pos_to_tile(u.x, u.y) == i; });
}

float dist2_to(std::size_t i, Point p) {
  const TileXY t = tile_xy(i);
  const float dx = static_cast<float>(t.x) + 0.5f - p.x, dy = static_cast<float>(t.y) + 0.5f - p.y;
  return dx * dx + dy * dy;
}

}  // namespace

void guard_heart(View& v) {
  Game& game = v.game;
  if (!rival_tool_available(game, TOOL_ARROW_TOWER)) return;
  const std::optional<Point> foe = foe_at_heart(v);
  if (!foe) return;
  // The wages stay paid: creatures that leave unpaid guard nothing.
  const float keep = wage_reserve(game);
  std::size_t ring = 0;
  std::optional<std::size_t> weakest;  // the ring's tower nearest the foe below the top level
  for (std::size_t k = 0; k < game.towers.size(); ++k) {
    const vt::Tower& t = game.towers[k];
    if (t.hero || t.tile >= game.map.t.size() || !own(v, game.map.t[t.tile]) || from_heart(v, t.tile) > HEART_RING)
      continue;
    ++ring;
    if (t.kind == TowerKind::Arrow && t.level < 3 &&
        (!weakest || dist2_to(t.tile, *foe) < dist2_to(game.towers[*weakest].tile, *foe)))
      weakest = k;
  }
  if (ring < HEART_TOWERS && game.gold >= TOWER_COSTS.build[0] + keep) {
    // The own floor of the ring nearest the foe, where a tower sees it coming.
    std::optional<std::size_t> site;
    for (std::int32_t y = v.c.y - HEART_RING; y <= v.c.y + HEART_RING; ++y)
      for (std::int32_t x = v.c.x - HEART_RING; x <= v.c.x + HEART_RING; ++x) {
        if (!in_map(x, y)) continue;
        const std::size_t i = tile_index(x, y);
        const Tile& t = game.map.t[i];
        if (t.k != Floor || !own(v, t) || from_heart(v, i) < 2) continue;
        if (site && !(dist2_to(i, *foe) < dist2_to(*site, *foe))) continue;
        if (tower_cuts_ground(game, i) || occupied(game, i)) continue;
        site = i;
      }
    if (site) {
      const TileXY p = tile_xy(*site);
      build_tower(game, TowerKind::Arrow, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
      return;
    }
  }
  if (weakest) {
    const vt::Tower& t = game.towers[*weakest];
    const float cost = t.level == 2 ? TOWER_COSTS.to_level3[0] : TOWER_COSTS.to_level2[0];
    if (game.gold < cost + keep) return;
    const TileXY p = tile_xy(t.tile);
    build_tower(game, TowerKind::Arrow, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
  }
}

}  // namespace vt::ai
