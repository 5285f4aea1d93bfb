#include "game/evict.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "game/death.h"
#include "game/stats.h"
#include "game/unit_grid.h"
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

// Where a unit caught by one step of a sweep ends: burnt at a step, or standing on a
// tile; `moved` when it left the tile it stood on when caught.
constexpr std::size_t NO_STEP = std::numeric_limits<std::size_t>::max();
struct Fate {
  std::size_t burnt_at = NO_STEP;
  std::size_t lands = 0;
  bool moved = false;
};

void set_on_tile(Ent& u, std::size_t tile) {
  const auto [x, y] = tile_xy(tile);
  u.x = static_cast<float>(x) + 0.5f;
  u.y = static_cast<float>(y) + 0.5f;
  unit_moved(u);
  u.path.clear();
}

}  // namespace

std::size_t evict_units_after_sweep(Game& game, std::span<const std::size_t> tiles, std::span<const Tile> before) {
  const std::size_t steps = std::min(tiles.size(), before.size());
  std::vector<Fate> fate(steps);
  std::vector<Tile> after(steps);
  // The first step after the current one that changes a tile; once all are seen, the
  // first step of all.
  std::unordered_map<std::size_t, std::size_t> next_step;
  next_step.reserve(steps);
  // Backwards, undoing each step after its outcome is found: the map then holds what
  // the sweep had made of it at that step.
  for (std::size_t k = steps; k-- > 0;) {
    const std::size_t t = tiles[k];
    if (t >= game.map.t.size()) continue;
    Fate f{.burnt_at = k};
    if (!hazard(game.map.t[t])) {
      const auto [tx, ty] = tile_xy(t);
      for (const Dir d : DIRS8) {
        const std::int32_t nx = static_cast<std::int32_t>(tx) + d.dx, ny = static_cast<std::int32_t>(ty) + d.dy;
        if (!is_walkable(game.map.t, nx, ny)) continue;
        const std::size_t j = tile_index(nx, ny);
        const auto later = next_step.find(j);
        f = later != next_step.end() ? fate[later->second] : Fate{.lands = j};
        f.moved = true;
        break;
      }
    }
    fate[k] = f;
    next_step[t] = k;
    after[k] = game.map.t[t];
    game.map.t[t] = before[k];
  }
  for (std::size_t k = 0; k < steps; ++k)
    if (tiles[k] < game.map.t.size()) game.map.t[tiles[k]] = after[k];

  struct Burn {
    std::size_t step, unit;
    auto operator<=>(const Burn&) const = default;
  };
  std::vector<Burn> burns;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    Ent& u = game.ents[i];
    if (!u.alive || u.held || is_flyer(u.kind)) continue;
    const auto caught = next_step.find(pos_to_tile(u.x, u.y));
    if (caught == next_step.end()) continue;
    if (u.hero) stat_add_for_local(game, STAT_DROWNED);
    const Fate& f = fate[caught->second];
    if (f.moved) set_on_tile(game.ents[i], f.burnt_at != NO_STEP ? tiles[f.burnt_at] : f.lands);
    if (f.burnt_at != NO_STEP) burns.push_back({f.burnt_at, i});
  }
  // In the order the sweep burnt them: step by step, each step down the unit list.
  std::ranges::sort(burns);
  std::vector<std::size_t> burnt;
  burnt.reserve(burns.size());
  for (const Burn& b : burns) burnt.push_back(b.unit);
  burn_units(game, burnt);
  return burnt.size();
}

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
