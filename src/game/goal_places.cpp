#include "game/goal_places.h"

#include <algorithm>

#include "base/num.h"
#include "game/rules.h"
#include "map/map.h"

namespace vt {

namespace {

void add(std::vector<std::uint64_t>& out, const Map& map, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || static_cast<std::uint64_t>(x) >= map.w || static_cast<std::uint64_t>(y) >= map.h) return;
  const std::uint64_t i = static_cast<std::uint64_t>(y) * map.w + static_cast<std::uint64_t>(x);
  if (std::ranges::find(out, i) == out.end()) out.push_back(i);
}

void add_tiles_of(std::vector<std::uint64_t>& out, const Game& game, TileKind kind, bool unless_own) {
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (t.k != kind || (unless_own && static_cast<std::uint8_t>(t.o) == game.team)) continue;
    const TileXY xy = tile_xy(i);
    add(out, game.map, xy.x, xy.y);
  }
}

}  // namespace

std::vector<std::uint64_t> goal_places(const Game& game) {
  std::vector<std::uint64_t> out;
  if (!game.mission) return out;
  const Map& map = game.map;
  for (const Goal& goal : game.mission->goals) {
    if (goal_met(game, goal.kind, goal.arg)) continue;
    switch (goal.kind) {
      case GoalKind::Towers:
        for (const Tower& t : game.towers)
          if (t.hero && t.tile < map.t.size()) add(out, map, tile_xy(t.tile).x, tile_xy(t.tile).y);
        break;
      case GoalKind::Springs: add_tiles_of(out, game, TileKind::ManaSpring, true); break;
      case GoalKind::Shards: add_tiles_of(out, game, TileKind::Shard, false); break;
      case GoalKind::Freed:
        for (const Ent& u : game.ents)
          if (u.alive && u.chained && !u.hero) add(out, map, sat_cast<std::int64_t>(u.x), sat_cast<std::int64_t>(u.y));
        break;
      case GoalKind::Heart: add(out, map, map.gate.x + 1, map.gate.y + 1); break;
      case GoalKind::Rivals:
        for (const Rival& r : game.rivals)
          if (r.alive) add(out, map, r.core.x + 1, r.core.y + 1);
        break;
      case GoalKind::Survive:
        // Once the waves are in, the goal waits for the heroes still on the attack.
        if (game.wave < goal.arg) break;
        for (const Ent& u : game.ents)
          if (survive_waits_for(u)) add(out, map, sat_cast<std::int64_t>(u.x), sat_cast<std::int64_t>(u.y));
        break;
      case GoalKind::KillAll: case GoalKind::Loot: break;  // nothing on the map to point at
    }
  }
  return out;
}

}  // namespace vt
