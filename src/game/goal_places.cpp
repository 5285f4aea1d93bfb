/*
 * Finds the tiles where the things a mission's goals still count are standing. goal_things lists
 * them for one goal, open_goal_things joins the lists and drops repeats by tag, and goal_places
 * reduces the result to distinct tiles. Everything is worked out anew from the world on each call
 * and nothing in the game is changed. The sets only answer whether something was seen, so the
 * order comes from the goals and the world's lists.
 */
#include "game/goal_places.h"

#include <unordered_set>

#include "base/num.h"
#include "game/rules.h"
#include "map/map.h"

namespace vt {

namespace {

// The kinds of thing in `GoalThing::what`'s top byte.
enum class ThingKind : std::uint64_t { Tile = 0, Unit = 1, Tower = 2, Rival = 3, Gate = 4 };

// The number must stay below 2^56 or it would spill into the kind. The kind keeps equal numbers
// apart: tower 5 and unit 5 get different tags.
std::uint64_t what(ThingKind kind, std::uint64_t n) { return static_cast<std::uint64_t>(kind) << 56 | n; }

// Things off the map are dropped silently. The sign is tested first, since a negative coordinate
// would turn huge in the unsigned casts. On a map 100 wide, (7, 2) becomes tile 207.
void add(std::vector<GoalThing>& out, const Map& map, std::int64_t x, std::int64_t y, std::uint64_t id) {
  if (x < 0 || y < 0 || static_cast<std::uint64_t>(x) >= map.w || static_cast<std::uint64_t>(y) >= map.h) return;
  out.push_back({static_cast<std::uint64_t>(y) * map.w + static_cast<std::uint64_t>(x), id});
}

void add_unit(std::vector<GoalThing>& out, const Map& map, const Ent& u) {
  add(out, map, sat_cast<std::int64_t>(u.x), sat_cast<std::int64_t>(u.y), what(ThingKind::Unit, u.id));
}

// With `unless_own`, tiles of the team swapped in are left out, so the result depends on the
// current side.
void add_tiles_of(std::vector<GoalThing>& out, const Game& game, TileKind kind, bool unless_own) {
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (t.k != kind || (unless_own && static_cast<std::uint8_t>(t.o) == game.team)) continue;
    const TileXY xy = tile_xy(i);
    add(out, game.map, xy.x, xy.y, what(ThingKind::Tile, i));
  }
}

bool attacking(const Ent& u) { return u.hero && u.alive && u.captive == 0; }

}  // namespace

std::vector<GoalThing> goal_things(const Game& game, const Goal& goal) {
  std::vector<GoalThing> out;
  if (!game.mission || goal_met(game, goal.kind, goal.arg)) return out;
  const Map& map = game.map;
  switch (goal.kind) {
    case GoalKind::Towers:
      for (const Tower& t : game.towers)
        if (t.hero && t.tile < map.t.size())
          add(out, map, tile_xy(t.tile).x, tile_xy(t.tile).y, what(ThingKind::Tower, t.id));
      break;
    case GoalKind::Springs: add_tiles_of(out, game, TileKind::ManaSpring, true); break;
    case GoalKind::Shards: add_tiles_of(out, game, TileKind::Shard, false); break;
    case GoalKind::Freed:
      for (const Ent& u : game.ents)
        if (u.alive && u.chained && !u.hero) add_unit(out, map, u);
      break;
    case GoalKind::Heart:
      // The gate, like the rivals' cores below, is marked one tile further on both axes than its
      // stored position: (10, 4) gives (11, 5).
      add(out, map, map.gate.x + 1, map.gate.y + 1, what(ThingKind::Gate, 0));
      break;
    case GoalKind::Rivals:
      for (const Rival& r : game.rivals)
        if (r.alive) add(out, map, r.core.x + 1, r.core.y + 1, what(ThingKind::Rival, r.side));
      break;
    case GoalKind::KillAll:
      // The heroes the goal's "(n left)" counts; before the first comes, nobody.
      for (const Ent& u : game.ents)
        if (attacking(u)) add_unit(out, map, u);
      break;
    case GoalKind::Survive:
      // Once the waves are in, the goal waits for the heroes still on the attack.
      if (game.wave < goal.arg) break;
      for (const Ent& u : game.ents)
        if (survive_waits_for(u)) add_unit(out, map, u);
      break;
    case GoalKind::Loot: break;  // gold taken, nothing on the map to point at
  }
  return out;
}

std::vector<GoalThing> open_goal_things(const Game& game) {
  std::vector<GoalThing> out;
  if (!game.mission) return out;
  // A hero may be counted by two goals (KillAll and Survive): it is still one thing.
  std::unordered_set<std::uint64_t> seen;
  for (const Goal& goal : game.mission->goals)
    for (const GoalThing& t : goal_things(game, goal))
      if (seen.insert(t.what).second) out.push_back(t);
  return out;
}

std::vector<std::uint64_t> goal_places(const Game& game) {
  std::vector<std::uint64_t> out;
  // Tags differ for two prisoners on one tile, so places need this second check, by tile, to list
  // that tile once.
  std::vector<bool> seen(game.map.t.size(), false);
  for (const GoalThing& t : open_goal_things(game))
    if (t.tile < seen.size() && !seen[t.tile]) {
      seen[t.tile] = true;
      out.push_back(t.tile);
    }
  return out;
}

}  // namespace vt
