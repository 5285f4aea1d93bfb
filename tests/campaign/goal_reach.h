#pragma once
// Whether a mission can be won from where it starts: each thing a goal asks the player
// to take, break or kill lies where the imps can dig and walk to from the core,
// crossing rivers only where the mission hands out the bridge tool. Shared by the
// story campaign's test and the co-op league's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "campaign/campaign_texts.h"
#include "game/world.h"
#include "map/path.h"
#include "script/zones.h"

namespace vt::goal_reach {

inline constexpr std::size_t BRIDGE_TOOL = 17;

// One thing a goal needs reached, and what it is called in a failure.
struct Target {
  std::size_t tile;
  std::string what;
};

// The tiles the goals of the running mission need reached; `needed` of them must be
// reached (Loot, Springs and Freed ask for a number, not for every one).
struct GoalTargets {
  std::vector<Target> targets;
  std::size_t needed = 0;
};

inline std::string at(const char* what, std::size_t tile) {
  const TileXY p = tile_xy(tile);
  return std::string(what) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

inline std::vector<std::size_t> tiles_of(const Game& game, TileKind kind) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    if (game.map.t[i].k == kind) out.push_back(i);
  return out;
}

inline std::size_t unit_tile(const Ent& u) {
  return tile_index(static_cast<std::int32_t>(u.x), static_cast<std::int32_t>(u.y));
}

// The zones where the mission's scripts bring heroes (Spawn for side 1 in a zone).
inline std::vector<std::string> hero_spawn_zones(const Game& game) {
  std::vector<std::string> zones;
  if (!game.script) return zones;
  any_statement(game.script->scripts, [&](const Block& b) {
    if (const auto* s = std::get_if<blk::Spawn>(&b.b); s && s->side == 1 && s->place.kind == PlaceKind::Zone)
      zones.push_back(s->place.zone);
    return false;
  });
  return zones;
}

inline GoalTargets targets_of(const Game& game, const Goal& goal) {
  GoalTargets g;
  auto add = [&](std::size_t tile, const char* what) { g.targets.push_back({tile, at(what, tile)}); };
  switch (goal.kind) {
    case GoalKind::Shards:
      for (std::size_t i : tiles_of(game, TileKind::Shard)) add(i, "shard");
      g.needed = g.targets.size();
      break;
    case GoalKind::Heart:
      add(tile_index(game.map.gate.x, game.map.gate.y), "gate");
      g.needed = 1;
      break;
    case GoalKind::KillAll:
      for (const Ent& u : game.ents)
        if (u.alive && u.hero && u.captive == 0) add(unit_tile(u), "hero");
      // Heroes still to come are fought where the scripts bring them.
      if (game.mission && game.mission->heroes_due) {
        for (const std::string& name : hero_spawn_zones(game))
          if (const ZoneDoc* zone = find_zone(game.script->zones, name))
            for (std::uint64_t i : zone_tiles(*zone)) add(i, "heroes' zone");
      }
      g.needed = g.targets.size();
      break;
    case GoalKind::Towers:
      for (const Tower& t : game.towers)
        if (t.hero) add(t.tile, "tower");
      g.needed = g.targets.size();
      break;
    case GoalKind::Rivals:
      for (const Rival& r : game.rivals) add(tile_index(r.core.x, r.core.y), "rival core");
      g.needed = g.targets.size();
      break;
    case GoalKind::Loot: {
      // Enough vault gold within reach: counted below from the reached vaults.
      for (std::size_t i : tiles_of(game, TileKind::Treasury))
        if (game.map.t[i].o != Side::Player && game.map.t[i].g > 0) add(i, "vault");
      break;
    }
    case GoalKind::Springs:
      for (std::size_t i : tiles_of(game, TileKind::ManaSpring)) add(i, "spring");
      g.needed = goal.arg;
      break;
    case GoalKind::Freed:
      for (const Ent& u : game.ents)
        if (u.alive && u.chained) add(unit_tile(u), "chained creature");
      g.needed = goal.arg;
      break;
    case GoalKind::Survive: break;
  }
  return g;
}

// The map as the player can cross it: where the mission knows the bridge tool, every
// river and moat tile can be bridged and is ground to walk on.
inline std::vector<Tile> crossable_map(const Game& game) {
  std::vector<Tile> tiles = game.map.t;
  const bool bridges = game.known.size() > BRIDGE_TOOL && game.known[BRIDGE_TOOL];
  if (!bridges) return tiles;
  for (Tile& t : tiles) {
    if (t.k == TileKind::Water) t.k = TileKind::Bridge;
    if (t.k == TileKind::Lava) t.k = TileKind::LavaBridge;
  }
  return tiles;
}

// Whether the imps can dig and walk from beside the core to the target or to a tile
// next to it (towers, gates and cores are struck or claimed from beside).
inline bool reachable(std::span<const Tile> tiles, std::size_t start, std::size_t target) {
  const TileXY t = tile_xy(target);
  const auto goal = [&](std::size_t i) {
    const TileXY p = tile_xy(i);
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(p.x) - t.x);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(p.y) - t.y);
    return dx + dy <= 1;
  };
  return find_dig_path_where(tiles, start, goal).has_value();
}

// Every goal of the running mission checked from the claimed floor west of the
// player's core, where the start Workers stand; failures name the mission.
inline void expect_goals_within_reach(const Game& game, const std::string& key) {
  ASSERT_TRUE(game.mission);
  const std::vector<Tile> tiles = crossable_map(game);
  const std::size_t start = tile_index(game.map.core.x - 1, game.map.core.y + 1);
  ASSERT_EQ(game.map.t[start].o, Side::Player) << key;
  for (const Goal& goal : game.mission->goals) {
    const GoalTargets g = targets_of(game, goal);
    std::size_t reached = 0;
    float gold = 0.0f;
    std::vector<std::string> missed;
    for (const Target& target : g.targets) {
      if (reachable(tiles, start, target.tile)) {
        ++reached;
        gold += static_cast<float>(game.map.t[target.tile].g);
      } else {
        missed.push_back(target.what);
      }
    }
    const std::string goal_text = key + " " + goal_to_text(goal);
    if (goal.kind == GoalKind::Loot) {
      EXPECT_GE(gold, static_cast<float>(goal.arg)) << goal_text;
    } else if (g.needed == g.targets.size()) {
      for (const std::string& what : missed) ADD_FAILURE() << goal_text << ": " << what;
    } else {
      EXPECT_GE(reached, g.needed) << goal_text;
    }
    if (goal.kind != GoalKind::Survive) {
      EXPECT_FALSE(g.targets.empty()) << goal_text;
    }
  }
}

}  // namespace vt::goal_reach
