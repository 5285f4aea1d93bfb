#include "economy/ai/course.h"

#include <algorithm>
#include <cstdlib>

#include "economy/ai/think.h"
#include "economy/ai/view.h"
#include "economy/bridges.h"
#include "economy/spells.h"
#include "game/build.h"
#include "game/records.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/units.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "map/path.h"
#include "map/search.h"

namespace vt {

namespace {

using enum TileKind;

using ai::RICH_ORE;
// What a way costs beyond digging: a bridge tile is bought, and ground foes guard
// is crossed only after a fight, so either is taken only where no cheaper way leads.
constexpr std::uint32_t WALK_COST = 10, WATER_COST = 300, LAVA_COST = 900, GUARDED_COST = 1500;
// Bridges over water are bought with gold and wood, over lava with gold alone.
constexpr float WATER_GOLD = 10.0f, WATER_WOOD = 2.0f, LAVA_GOLD = 75.0f;
// The gold a stuck master without gold to spare keeps beside its wages and the room
// it builds, as the build plan keeps beside its rooms.
constexpr float ROOM_MARGIN = 200.0f;
// The gold a master with gold to spare keeps beside a room beyond its plan.
constexpr float SPARE_ROOM_MARGIN = 1000.0f;
// A master with fewer creatures sends no army to clear a way.
constexpr std::size_t ARMY = 4;
// How far around a guarded tile of a way the army looks for the foe that guards it.
constexpr float GUARD_SEEK = 9.0f;
// The tools a poor master pays its crossings with (TOOL_LIST ids).
constexpr std::size_t TOOL_SELL = 7, TOOL_GOLD_RAIN = 36;
// A poor master sells no more room tiles than this at one think.
constexpr int SELL_PER_THINK = 8;
// Own walls opened toward floor nobody owns, at most, at one think.
constexpr std::size_t WALLS_PER_THINK = 8;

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

// Whether ground of `was` own tiles, now `now`, lost a twentieth or more.
bool lost_a_twentieth(std::uint32_t was, std::uint32_t now) {
  return 20 * static_cast<std::uint64_t>(was - std::min(now, was)) >= std::max<std::uint64_t>(was, 20);
}

struct WayRule {
  const Game& game;
  std::span<const std::uint8_t> guarded;
  Side team;
  std::uint8_t code;
  bool claim, fight, water;
  KeepOff keep_off;

  std::uint32_t ground(std::size_t i) const {
    if (keep_off.holds(i)) return 0;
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

// Whether the army can walk from `start` to the guard of a way's tile i (`guard_near`),
// when one stands near. A guard across water, rock or a wall the Workers have not
// opened would hold the rally flag where the army never comes: its creatures wandered
// about for minutes and the way waited for good.
bool guard_walkable(const Game& game, std::size_t start, std::size_t i) {
  const std::optional<std::size_t> foe = guard_near(game, i);
  return !foe || find_walk_path(game.map.t, start, *foe).has_value();
}

// Whether the army can clear the way sought from `start`: at its first tile beyond the
// own ground that foes guard, it can walk to the guard.
bool army_can_clear(const ai::View& v, std::size_t start, std::span<const std::size_t> path) {
  for (const std::size_t i : path)
    if (ai::exposed(v, i)) return guard_walkable(v.game, start, i);
  return true;
}

bool beside_own_ground(const Game& game, std::size_t i) {
  const TileXY p = tile_xy(i);
  for (const Dir d : DIRS4) {
    const Tile* n = tile_at(game.map.t, static_cast<std::int32_t>(p.x) + d.dx, static_cast<std::int32_t>(p.y) + d.dy);
    if (n != nullptr && static_cast<std::uint8_t>(n->o) == game.team && is_walkable_tile(*n)) return true;
  }
  return false;
}

// Rooms beyond the build plan: beds and food for more creatures, which the gold pays
// beside `margin` kept back.
void build_more_rooms(Game& game, const Rival& rival, float margin) {
  const std::size_t kind = 10 * game.counts[ROOM_FARM] < 6 * game.counts[ROOM_LAIR] ? ROOM_FARM : ROOM_LAIR;
  if (!rival_tool_available(game, room_tool(kind))) return;
  if (game.gold < static_cast<float>(ROOM_COST[kind] * 12) + margin) return;
  const TilePos c{rival.core.x + 1, rival.core.y + 1};
  if (const std::optional<RoomSpot> at = find_room_spot(game, c.x, c.y, 4, 3))
    build_room_on(game, kind, *at);
}

// Marks the current side's own reinforced walls that stand between ground its Workers
// walk to and floor nobody owns, which its Workers then claim through the opening.
// Floor they walk to past a grove or a foe's ground is never beside the own ground: a
// master walled off from 270 tiles of it stood at the same ground for ten minutes
// while its seven Workers dug on. A wall beside own ground no Worker walks to (across
// a burnt bridge, say) is left: its mark would be lifted at the next think, and
// marked again first at each one after, while the walls the Workers reach waited.
void open_walls_to_floor(ai::View& v) {
  Game& game = v.game;
  const Side team = v.team;
  const std::vector<std::uint8_t> reach = ai::walk_reach(v);
  std::size_t opened = 0;
  for (std::size_t i = 0; i < game.map.t.size() && opened < WALLS_PER_THINK; ++i) {
    Tile& t = game.map.t[i];
    if (t.k != Earth || !t.rf || t.m || !(t.o == Side::None || t.o == team)) continue;
    const TileXY p = tile_xy(i);
    bool own_side = false, open_side = false;
    for (const Dir d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      const Tile* n = tile_at(game.map.t, x, y);
      if (n == nullptr) continue;
      const std::size_t j = tile_index(x, y);
      if (n->o == team && reach[j]) own_side = true;
      if (n->o == Side::None && n->k == Floor && !v.guarded[j]) open_side = true;
    }
    if (!own_side || !open_side) continue;
    ai::mark(t, v.code);
    ++opened;
  }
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

bool ore_in_reach(const Game& game, std::size_t from) {
  const std::uint8_t code = mark_code(static_cast<Side>(game.team));
  const auto marked_ore = [&](const Tile& t) { return t.m && t.mb == code && kind_in(RICH_ORE, t.k) && worker_can_dig(t); };
  if (std::none_of(game.map.t.begin(), game.map.t.end(), marked_ore)) return false;
  const auto beside_marked_ore = [&](std::size_t i) {
    const TileXY p = tile_xy(i);
    return std::any_of(DIRS4.begin(), DIRS4.end(), [&](Dir d) {
      const Tile* n = tile_at(game.map.t, static_cast<std::int32_t>(p.x) + d.dx, static_cast<std::int32_t>(p.y) + d.dy);
      return n != nullptr && marked_ore(*n);
    });
  };
  return find_dig_spot(game.map.t, from, beside_marked_ore, hunted_ground_of(game, game.side)).has_value();
}

bool has_gold_to_spare(const Game& game) { return game.gold >= ai::wage_reserve(game) + ai::GOLD_TO_SPARE; }

void course_rooms(ai::View& v) {
  // Gold beyond the wages still builds: a master at war with a few creatures, its
  // rooms and ground taken and retaken, sat on thousands of gold short of that much
  // to spare and never grew again.
  build_more_rooms(v.game, v.rival, has_gold_to_spare(v.game) ? SPARE_ROOM_MARGIN : wage_bill(v.game) + ROOM_MARGIN);
}

bool ground_counts(const Game& game) {
  return count_own_creatures(game.ents) > 0 || game.gold >= ai::next_plan_cost(game);
}

bool note_progress(Game& game, Rival& rival) {
  const std::uint32_t tiles = own_tiles(game), rooms = own_room_tiles(game);
  const bool grew =
      (tiles >= rival.grown_tiles + GROWTH_STEP && ground_counts(game)) || rooms >= rival.grown_rooms + GROWTH_STEP;
  if (grew) {
    rival.grown_tiles = tiles;
    rival.grown_rooms = rooms;
    rival.grown_t = game.time;
    return false;
  }
  // Ground lost (a twentieth or more) is counted from where it now stands, so that
  // ground won back counts as growth; but the clock runs on: a master at war, losing
  // ground and winning it back, was never stuck and sat on thousands of gold with no
  // rooms built while its creatures fell.
  if (lost_a_twentieth(rival.grown_tiles, tiles)) {
    rival.grown_tiles = tiles;
    rival.grown_rooms = std::min(rooms, rival.grown_rooms);
  }
  return stuck_at_last_note(game, rival);
}

bool note_ground(Game& game, Rival& rival) {
  const std::uint32_t tiles = own_tiles(game);
  if (tiles >= rival.ground_tiles + GROWTH_STEP) {
    rival.ground_tiles = tiles;
    rival.ground_t = game.time;
  } else if (lost_a_twentieth(rival.ground_tiles, tiles)) {
    rival.ground_tiles = tiles;
  }
  return game.time - rival.ground_t >= STUCK_SECONDS;
}

void widen_dig_square(const Game& game, Rival& rival) {
  const auto widest = static_cast<std::int32_t>(std::max(game.map.w, game.map.h));
  if (rival.radius < widest) rival.radius = std::max(rival.radius, 5) + 2;
}

bool stuck_at_last_note(const Game& game, const Rival& rival) { return game.time - rival.grown_t >= STUCK_SECONDS; }

bool claiming_turn(const Game& game, const Rival& rival) {
  if (!stuck_at_last_note(game, rival)) return false;
  return static_cast<std::int64_t>((game.time - rival.grown_t) / STUCK_SECONDS) % 2 == 1;
}

namespace {

// `find_way`, with water crossed or not as asked.
std::optional<Path> search_way(const ai::View& v, std::size_t start, bool claim, bool fight, bool water, TileTest goal,
                               KeepOff keep_off = {}) {
  const WayRule rule{v.game, v.guarded, v.team, v.code, claim, fight, water, keep_off};
  auto found = dijkstra_search(std::span<const Tile>(v.game.map.t), start, false, rule, goal);
  if (!found) return std::nullopt;
  return std::move(found->path);
}

}  // namespace

std::optional<Path> find_way(const ai::View& v, std::size_t start, bool claim, bool fight, TileTest goal) {
  return search_way(v, start, claim, fight, v.game.wood >= WATER_WOOD, goal);
}

bool work_way(ai::View& v, std::size_t start, std::span<const std::size_t> path) {
  Game& game = v.game;
  const Side team = v.team;
  for (const std::size_t i : path) {
    Tile& t = game.map.t[i];
    if (ai::exposed(v, i)) {
      // The army goes first; the Workers follow once nobody guards the way.
      if (count_own_creatures(game.ents) < ARMY || v.rival.attacking || v.rival.defending) return false;
      if (!guard_walkable(game, start, i)) return false;
      if (const std::optional<std::size_t> foe = guard_near(game, i)) game.flag = *foe;
      return true;
    }
    if (liquid(t.k)) {
      // Bridge tiles from the bank the own ground reached, each beside the last, across
      // the whole crossing as far as the gold and wood pay.
      if (!beside_own_ground(game, i)) return true;
      const bool lava = t.k == Lava;
      if (game.gold < (lava ? LAVA_GOLD : WATER_GOLD) || (!lava && game.wood < WATER_WOOD)) return false;
      const TileXY p = tile_xy(i);
      build_bridge(game, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y),
                   static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y), false);
      if (liquid(t.k)) return true;
      continue;  // the next tile of the crossing lies beside the bridge just laid
    }
    // What the Workers can dig is marked, a reinforced wall in the way too: Workers
    // reinforce walls without owning them, and a way that opened only owned walls left
    // its marks beyond the walls round a start out of reach, the master there for good.
    if (!t.m && worker_can_dig(t) && (!t.rf || t.k == Earth) && (t.o == Side::None || t.o == team)) ai::mark(t, v.code);
  }
  return true;
}

namespace {

// What the way's next crossing costs: its liquid tiles from the first one on, to the
// ground past them. Zero when the way crosses nothing.
struct Crossing {
  float gold = 0.0f, wood = 0.0f;
  bool at_bank = false;  // its first tile lies beside the own ground: it is bridged next
};

Crossing next_crossing(const Game& game, std::span<const std::size_t> path) {
  Crossing c;
  bool in = false;
  for (const std::size_t i : path) {
    const TileKind k = game.map.t[i].k;
    if (!liquid(k)) {
      if (in) break;
      continue;
    }
    if (!in) c.at_bank = beside_own_ground(game, i);
    in = true;
    c.gold += k == Lava ? LAVA_GOLD : WATER_GOLD;
    c.wood += k == Lava ? 0.0f : WATER_WOOD;
  }
  return c;
}

// Wood still to come from trees and mushrooms this side has marked to fell.
bool felling_under_way(const Game& game) {
  const std::uint8_t code = mark_code(static_cast<Side>(game.team));
  return std::any_of(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) {
    return t.m && t.mb == code && kind_in(ai::WOOD_KINDS, t.k);
  });
}

// The own room tile to sell first: of the kind the master has most of (its treasury
// kept: the ore's gold goes there), the one farthest from its core.
std::optional<std::size_t> spare_room_tile(const Game& game, const Rival& rival) {
  std::size_t kind = ROOM_TILE_KINDS.size();
  for (std::size_t r = 0; r < ROOM_TILE_KINDS.size(); ++r)
    if (r != ROOM_TREASURY && game.counts[r] > 0 &&
        (kind == ROOM_TILE_KINDS.size() || game.counts[r] > game.counts[kind]))
      kind = r;
  if (kind == ROOM_TILE_KINDS.size()) return std::nullopt;
  const auto team = static_cast<Side>(game.team);
  const TilePos c{rival.core.x + 1, rival.core.y + 1};
  std::optional<std::size_t> best;
  std::int32_t best_d = -1;
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (t.k != ROOM_TILE_KINDS[kind] || t.o != team) continue;
    const TileXY p = tile_xy(i);
    const std::int32_t d =
        std::max(std::abs(static_cast<std::int32_t>(p.x) - c.x), std::abs(static_cast<std::int32_t>(p.y) - c.y));
    if (d > best_d) best = i, best_d = d;
  }
  return best;
}

// Gold for a crossing a poor master cannot pay: Gold Rain from the mana its Workers
// leave (`mana_spells_leave`), then room tiles it can spare, sold for half their price. Without either
// its way waits at the bank for good, while the wages take whatever ore comes in.
void raise_gold(Game& game, const Rival& rival, float needed) {
  if (rival_tool_available(game, TOOL_GOLD_RAIN)) {
    const float x = static_cast<float>(rival.core.x) + 1.5f, y = static_cast<float>(rival.core.y) + 1.5f;
    const float kept = ai::mana_spells_leave(game);
    while (game.gold < needed && game.mana >= spell_cost(game, SpellKind::GoldRain) + kept) {
      const float mana = game.mana;
      cast_spell(game, SpellKind::GoldRain, x, y);
      if (!(game.mana < mana)) break;  // refused: the treasury is full
    }
  }
  if (!rival_tool_available(game, TOOL_SELL)) return;
  for (int n = 0; n < SELL_PER_THINK && game.gold < needed; ++n) {
    const std::optional<std::size_t> tile = spare_room_tile(game, rival);
    if (!tile) return;
    const TileXY p = tile_xy(*tile);
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    sell_rect(game, Rect{x, y, x, y});
  }
}

// Whether the way meets ground foes guard before its next crossing is bridged: the
// work on it stops there (`work_way`), for the army or until the guard moves.
bool guarded_before_crossing(const ai::View& v, std::span<const std::size_t> way) {
  for (const std::size_t i : way) {
    if (ai::exposed(v, i)) return true;
    if (liquid(v.game.map.t[i].k)) return false;
  }
  return false;
}

// Works on a way of a poor master: a crossing at the own bank that the gold cannot
// pay is paid by raising gold first (`raise_gold`), unless the work stops at a guard
// before it. Gold raised for a crossing that waits goes on wages: a master whose way
// waited at a guard sold its rooms think after think, until its creatures left.
void pay_and_work_way(ai::View& v, std::size_t start, std::span<const std::size_t> way) {
  const Crossing crossing = next_crossing(v.game, way);
  if (crossing.at_bank && crossing.gold > v.game.gold && !guarded_before_crossing(v, way))
    raise_gold(v.game, v.rival, crossing.gold);
  work_way(v, start, way);
}

}  // namespace

void seek_way(ai::View& v, std::size_t door, bool army, TileTest goal, KeepOff keep_off) {
  const Game& game = v.game;
  // A way the army cannot clear is no way to fight along: one that keeps off guarded
  // ground is sought instead. So for every way below, the dry one and the one to wood
  // too: a dry way past a guard across the lava waited for good, while the gold for
  // its crossing was raised again and again by selling the rooms.
  const auto seek = [&](bool water, TileTest to) {
    std::optional<Path> found = search_way(v, door, false, army, water, to, keep_off);
    if (found && army && !army_can_clear(v, door, *found)) found = search_way(v, door, false, false, water, to, keep_off);
    return found;
  };
  std::optional<Path> way = seek(true, goal);
  if (!way) return;
  if (next_crossing(game, *way).wood > game.wood) {
    way = seek(false, goal);
    if (!way) {
      if (felling_under_way(game)) return;  // the wood comes; the crossing waits for it
      auto wood = [&](std::size_t i) {
        const Tile& t = game.map.t[i];
        return kind_in(ai::WOOD_KINDS, t.k) && worker_can_dig(t) && !t.m && (t.o == Side::None || t.o == v.team);
      };
      way = seek(false, wood);
      if (!way) return;
    }
  }
  pay_and_work_way(v, door, *way);
}

namespace {

// The way of a master without income to the nearest ore, however far (`seek_way`).
// It keeps off the ground foes hunt, as the Workers do, so that they can walk it now.
void seek_income(ai::View& v, std::size_t door, bool army) {
  const Game& game = v.game;
  // Ore within the Workers' reach is income under way: a new way at every think would
  // send them after one far ore after another, to die on the ground between.
  if (ore_in_reach(game, door)) return;
  seek_way(
      v, door, army,
      [&](std::size_t i) {
        const Tile& t = game.map.t[i];
        return kind_in(RICH_ORE, t.k) && !t.m && (t.o == Side::None || t.o == v.team);
      },
      hunted_ground_of(game, game.side));
}

}  // namespace

void change_course(ai::View& v, std::size_t door) {
  Game& game = v.game;
  // Earth dug and floor claimed cost the Workers' time alone: a master whose dig square
  // reached the table's limit widens it, rich or poor, until it spans the map (the marks
  // keep to the earth beside the own ground all the same). Kept to the limit, one that had
  // dug out its square and had no gold stood still for good beside earth it never marked;
  // kept to a square of 48, a master whose ground ran 80 tiles west of its core along a
  // river stood at the same ground for ten minutes, at no gold, beside earth at its edge.
  widen_dig_square(game, v.rival);
  open_walls_to_floor(v);
  course_rooms(v);
  if (has_gold_to_spare(game)) {
    if (game.gold >= ai::wage_reserve(game) + ai::GOLD_RICH) return;
    // No new far way while the last one's marks stand undug: each would send the
    // Workers past the others' marks to die on open ground far from home.
    if (far_marks_stand(game)) return;
  }
  // Income: the nearest ore nobody else has marked, however far and whatever lies
  // between, so long as the Workers can open the way.
  seek_income(v, door, count_own_creatures(game.ents) >= ARMY);
}

}  // namespace vt
