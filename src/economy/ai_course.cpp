#include "economy/ai_course.h"

#include <algorithm>
#include <cstdlib>

#include "economy/ai.h"
#include "economy/bridges.h"
#include "game/build.h"
#include "game/records.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/units.h"
#include "game/world.h"
#include "map/search.h"

namespace vt {

namespace {

using enum TileKind;

constexpr KindSet RICH_ORE = kind_bit(Gold) | kind_bit(Silver) | kind_bit(Ruby) | kind_bit(Diamond);
// What a way costs beyond digging: a bridge tile is bought, and ground foes guard
// is crossed only after a fight, so either is taken only where no cheaper way leads.
constexpr std::uint32_t WALK_COST = 10, WATER_COST = 300, LAVA_COST = 900, GUARDED_COST = 1500;
// Bridges over water are bought with gold and wood, over lava with gold alone.
constexpr float WATER_GOLD = 10.0f, WATER_WOOD = 2.0f, LAVA_GOLD = 75.0f;
// The widest dig square of a master that has gold to spare and nothing to dig.
constexpr std::int32_t COURSE_RADIUS_LIMIT = 48;
// A master with fewer creatures sends no army to clear a way.
constexpr std::size_t ARMY = 4;
// How far around a guarded tile of a way the army looks for the foe that guards it.
constexpr float GUARD_SEEK = 9.0f;

bool liquid(TileKind k) { return k == Water || k == Lava; }

std::uint32_t own_room_tiles(const Game& game) {
  std::uint64_t sum = 0;
  for (const std::uint64_t n : game.counts) sum += n;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xffffffffu));
}

std::uint32_t own_tiles(const Game& game) {
  const auto team = static_cast<Side>(game.team);
  return static_cast<std::uint32_t>(
      std::count_if(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) { return t.o == team; }));
}

struct WayRule {
  const Game& game;
  std::span<const std::uint8_t> guarded;
  Side team;
  std::uint8_t code;
  bool claim, fight, water;

  std::uint32_t ground(std::size_t i) const {
    const Tile& t = game.map.t[i];
    if (t.m && t.mb != code) return 0;  // another master's way
    if (t.o == team) return is_walkable_tile(t) ? WALK_COST : worker_can_dig(t) ? dig_cost(t) : 0;
    if (t.o != Side::None) return 0;
    if (t.k == Water) return water ? WATER_COST : 0;
    if (t.k == Lava) return LAVA_COST;
    if (is_walkable_tile(t)) return !claim || claimable(game, i) ? WALK_COST : 0;
    // A mushroom dug in a grove leaves grove, which nobody claims.
    if (t.k == Mushroom) return claim ? 0 : dig_cost(t);
    return worker_can_dig(t) ? dig_cost(t) : 0;
  }
  std::uint32_t straight(const SearchStep& s) const {
    const std::uint32_t cost = ground(s.to);
    if (cost == 0 || !guarded[s.to] || game.map.t[s.to].o == team) return cost;
    return fight ? std::min(cost + GUARDED_COST, MAX_STEP_COST) : 0;
  }
};

// The living foe nearest to tile i within GUARD_SEEK: what guards that ground.
std::optional<std::size_t> guard_near(const Game& game, std::size_t i) {
  const TileXY p = tile_xy(i);
  const float cx = static_cast<float>(p.x) + 0.5f, cy = static_cast<float>(p.y) + 0.5f;
  std::optional<std::size_t> best;
  float best_d = GUARD_SEEK * GUARD_SEEK;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.held || u.captive != 0) continue;
    const std::uint8_t side = u.hero ? SIDE_HEROES : u.side;
    if (side == game.side || are_allies(game, game.side, side)) continue;
    const float d = (u.x - cx) * (u.x - cx) + (u.y - cy) * (u.y - cy);
    if (!(d < best_d)) continue;
    const std::size_t at = pos_to_tile(u.x, u.y);
    if (!is_walkable_tile(game.map.t[at])) continue;
    best = at;
    best_d = d;
  }
  return best;
}

bool beside_own_ground(const Game& game, std::size_t i) {
  const TileXY p = tile_xy(i);
  for (const Dir d : DIRS4) {
    const Tile* n = tile_at(game.map.t, static_cast<std::int32_t>(p.x) + d.dx, static_cast<std::int32_t>(p.y) + d.dy);
    if (n != nullptr && static_cast<std::uint8_t>(n->o) == game.team && is_walkable_tile(*n)) return true;
  }
  return false;
}

// Gold to spare: more than the wages ask and a room's margin beside.
bool has_gold_to_spare(const Game& game) { return game.gold >= 1.5f * wage_bill(game) + 2000.0f; }

// Rooms beyond the build plan: beds and food for more creatures, which the gold pays.
void build_more_rooms(Game& game, const Rival& rival) {
  const std::size_t kind = 10 * game.counts[ROOM_FARM] < 6 * game.counts[ROOM_LAIR] ? ROOM_FARM : ROOM_LAIR;
  if (!rival_tool_available(game, room_tool(kind))) return;
  if (game.gold < static_cast<float>(ROOM_COST[kind] * 12) + 1000.0f) return;
  const TilePos c{rival.core.x + 1, rival.core.y + 1};
  if (const std::optional<TilePos> at = find_build_spot(game, c.x, c.y, 4, 3))
    build_room(game, kind, at->x, at->y, at->x + 3, at->y + 2);
}

// Whether the current side has dig marks beyond the reach of its ground (more than 5
// king-steps from it): the marks of a far way its Workers have not dug yet.
bool far_marks_stand(const Game& game) {
  const std::uint8_t code = mark_code(static_cast<Side>(game.team));
  const std::vector<std::uint8_t> reach = territory_reach(game);
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    if (game.map.t[i].m && game.map.t[i].mb == code && !reach[i]) return true;
  return false;
}

}  // namespace

bool note_progress(Game& game, Rival& rival) {
  const std::uint32_t tiles = own_tiles(game), rooms = own_room_tiles(game);
  const bool grew = tiles >= rival.grown_tiles + GROWTH_STEP || rooms >= rival.grown_rooms + GROWTH_STEP;
  // Ground lost (a twentieth or more) is a master being overrun: its course is to
  // fight, which the think step does anyway; it is stuck only once that is over.
  const bool overrun = 20 * static_cast<std::uint64_t>(rival.grown_tiles - std::min(tiles, rival.grown_tiles)) >=
                       std::max<std::uint64_t>(rival.grown_tiles, 20);
  if (grew || overrun) {
    rival.grown_tiles = tiles;
    rival.grown_rooms = rooms;
    rival.grown_t = game.time;
    return false;
  }
  return game.time - rival.grown_t >= STUCK_SECONDS;
}

std::optional<Path> find_way(const Game& game, std::span<const std::uint8_t> guarded, std::size_t start, bool claim,
                             bool fight, TileTest goal) {
  const auto team = static_cast<Side>(game.team);
  const WayRule rule{game, guarded, team, mark_code(team), claim, fight, game.wood >= WATER_WOOD};
  auto found = dijkstra_search(std::span<const Tile>(game.map.t), start, false, rule, goal);
  if (!found) return std::nullopt;
  return std::move(found->path);
}

bool work_way(Game& game, Rival& rival, std::span<const std::uint8_t> guarded, std::span<const std::size_t> path) {
  const auto team = static_cast<Side>(game.team);
  const std::uint8_t code = mark_code(team);
  for (const std::size_t i : path) {
    Tile& t = game.map.t[i];
    if (t.o != team && guarded[i]) {
      // The army goes first; the Workers follow once nobody guards the way.
      if (count_own_creatures(game.ents) < ARMY || rival.attacking || rival.defending) return false;
      if (const std::optional<std::size_t> foe = guard_near(game, i)) game.flag = *foe;
      return true;
    }
    if (liquid(t.k)) {
      // One bridge tile at a time, from the bank the own ground reached.
      if (!beside_own_ground(game, i)) return true;
      const bool lava = t.k == Lava;
      if (game.gold < (lava ? LAVA_GOLD : WATER_GOLD) || (!lava && game.wood < WATER_WOOD)) return false;
      const TileXY p = tile_xy(i);
      build_bridge(game, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y),
                   static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y), false);
      return true;
    }
    if (!t.m && !t.rf && worker_can_dig(t) && (t.o == Side::None || t.o == team)) {
      t.m = true;
      t.mb = code;
    } else if (!t.m && t.rf && t.k == Earth && t.o == team) {
      t.m = true;  // the own reinforced wall in the way is opened
      t.mb = code;
    }
  }
  return true;
}

void change_course(Game& game, Rival& rival, std::span<const std::uint8_t> guarded, std::size_t door) {
  if (has_gold_to_spare(game)) {
    build_more_rooms(game, rival);
    if (rival.radius < COURSE_RADIUS_LIMIT) rival.radius = std::max(rival.radius, 5) + 2;
    if (game.gold >= 1.5f * wage_bill(game) + 6000.0f) return;  // rich enough to grow where it stands
    // No new far way while the last one's marks stand undug: each would send the
    // Workers past the others' marks to die on open ground far from home.
    if (far_marks_stand(game)) return;
  }
  // Income: the nearest ore nobody else has marked, however far and whatever lies
  // between, so long as the Workers can open the way.
  const Side team = static_cast<Side>(game.team);
  const bool army = count_own_creatures(game.ents) >= ARMY;
  auto ore = [&](std::size_t i) {
    const Tile& t = game.map.t[i];
    return kind_in(RICH_ORE, t.k) && !t.m && (t.o == Side::None || t.o == team);
  };
  if (const std::optional<Path> way = find_way(game, guarded, door, false, army, ore)) work_way(game, rival, guarded, *way);
}

}  // namespace vt
