// The think step's building: the rooms of the build plan and beyond it, and towers
// at the edge of the dungeon where they cut no corridor.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "economy/ai/think.h"
#include "economy/ai/course.h"
#include "economy/ai/view.h"
#include "economy/research.h"
#include "economy/rival.h"
#include "game/build.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/world_tick.h"

namespace vt {

using enum TileKind;

namespace ai {

namespace {

constexpr std::size_t TOOL_ARROW_TOWER = 14;
// A master with gold to spare claims before it digs on once this much open floor
// beside its ground waits for its Workers.
constexpr std::size_t CLAIM_FIRST_TILES = 8;
// Any master claims before it digs on once its Workers have opened a step of growth
// in its dig square beside its ground and left it: the claims the world allows
// before digging go to the busiest masters, and the others' Workers dug on at the
// marks set afresh at every think while fifty tiles of open floor waited and a foe's
// Workers took its edge.
constexpr std::size_t CLAIM_BACKLOG_TILES = GROWTH_STEP;
constexpr std::array<CreatureKind, 5> AERIE_USERS = {CreatureKind::Bat, CreatureKind::Gargoyle, CreatureKind::Owl,
                                                     CreatureKind::Wyrm, CreatureKind::Fairy};

// The next room of the build plan still to build, if any.
const RivalRoomRow* next_plan_row(const Game& game) {
  for (const RivalRoomRow& row : RIVAL_BUILD_PLAN) {
    if (!rival_tool_available(game, room_tool(row.room))) continue;
    if (game.counts[row.room] < static_cast<std::uint64_t>(row.count * row.w * row.h)) return &row;
  }
  return nullptr;
}

// The gold a room of the plan asks for: the room and the margin kept beside it.
float plan_row_cost(const RivalRoomRow& row) { return static_cast<float>(ROOM_COST[row.room] * row.w * row.h + 200); }

// While a backlog waits, half the Workers (rounded down) mine at most and the others
// claim: a Worker claims beyond the world's quota only once nothing is left for it to
// dig, and a vein takes several trips to the treasury. With a mark of ore for every
// Worker, a master at war stood with 40 tiles of open floor beside its ground for ten
// minutes, its ground no larger, while the backlog held off every other mark. Marks a
// Worker went for stay; of the others, those nearest the core.
void keep_ore_for_half(View& v) {
  Game& game = v.game;
  std::size_t kept = count_own_workers(game) / 2;
  std::vector<std::pair<std::int64_t, std::size_t>> waiting;  // (distance to the core squared, tile)
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (!t.m || t.mb != v.code || !kind_in(ORE_KINDS, t.k)) continue;
    if (t.r != 0) {
      kept = kept > 0 ? kept - 1 : 0;
      continue;
    }
    const TileXY p = tile_xy(i);
    const std::int64_t dx = static_cast<std::int64_t>(p.x) - v.c.x, dy = static_cast<std::int64_t>(p.y) - v.c.y;
    waiting.emplace_back(dx * dx + dy * dy, i);
  }
  if (waiting.size() <= kept) return;
  std::ranges::sort(waiting);
  for (std::size_t k = kept; k < waiting.size(); ++k) game.map.t[waiting[k].second].m = false;
}

}  // namespace

float next_plan_cost(const Game& game) {
  const RivalRoomRow* row = next_plan_row(game);
  return row != nullptr ? plan_row_cost(*row) : 0.0f;
}

std::vector<RoomWish> room_wishes(const View& v) {
  const Game& game = v.game;
  if (const RivalRoomRow* row = next_plan_row(game)) {
    if (game.gold >= plan_row_cost(*row)) return {{row->room, row->w, row->h}};
    return {};
  }
  // The plan is done: more treasury while the gold nears the limit, else more beds.
  std::vector<RoomWish> wishes;
  const float treasury = static_cast<float>(game.counts[ROOM_TREASURY]);
  const float f = room_level_factor(game.room_level, ROOM_TREASURY);
  if (game.gold >= 940.0f && game.gold > 0.85f * (500.0f * treasury * f + 2000.0f))
    wishes.push_back({ROOM_TREASURY, 3, 3});
  const std::uint64_t lair = game.counts[ROOM_LAIR];
  if (lair >= v.table.lair_tile_limit) return wishes;
  std::int64_t flyers = 0, n = 0;
  for (const Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u)) continue;
    ++n;
    if (std::find(AERIE_USERS.begin(), AERIE_USERS.end(), u.kind) != AERIE_USERS.end()) ++flyers;
  }
  const std::int64_t room = std::max<std::int64_t>(0, 100 - n);
  const std::int64_t aerie_free = std::max<std::int64_t>(0, static_cast<std::int64_t>(game.counts[ROOM_AERIE]) - flyers);
  const std::int64_t lair_free = std::max<std::int64_t>(0, static_cast<std::int64_t>(lair) + flyers - n);
  if (std::min(room, aerie_free) + std::min(room, lair_free) > 2) return wishes;
  const std::size_t kind = 10 * game.counts[ROOM_FARM] < 6 * lair ? ROOM_FARM : ROOM_LAIR;
  if (game.gold >= static_cast<float>(ROOM_COST[kind] * 12 + 400)) wishes.push_back({kind, 4, 3});
  return wishes;
}

void build_rooms(View& v) {
  for (const RoomWish& wish : room_wishes(v))
    if (const std::optional<RoomSpot> at = find_room_spot(v.game, v.c.x, v.c.y, wish.w, wish.h)) {
      build_room_on(v.game, wish.room, *at);
      return;
    }
}

bool make_room_spot(View& v) {
  const std::vector<RoomWish> wishes = room_wishes(v);
  if (wishes.empty()) return false;
  for (const RoomWish& wish : wishes)
    if (find_room_spot(v.game, v.c.x, v.c.y, wish.w, wish.h)) return false;
  const std::optional<TilePos> at = find_pocket(v.game, v.guarded, v.c.x, v.c.y, wishes.front().w, wishes.front().h);
  if (!at) return false;
  // The Workers dig the pocket and claim what they opened: a mark left elsewhere
  // would keep them digging, and a Worker claims only when nothing is left to dig
  // (the claims the world allows before digging are taken by the busiest masters).
  // A mark a Worker already went for stays.
  const Rect pocket{at->x, at->y, at->x + wishes.front().w - 1, at->y + wishes.front().h - 1};
  for (std::size_t i = 0; i < v.game.map.t.size(); ++i) {
    Tile& t = v.game.map.t[i];
    const TileXY p = tile_xy(i);
    const bool inside = static_cast<std::int32_t>(p.x) >= pocket.x0 && static_cast<std::int32_t>(p.x) <= pocket.x1 &&
                        static_cast<std::int32_t>(p.y) >= pocket.y0 && static_cast<std::int32_t>(p.y) <= pocket.y1;
    if (inside) {
      if (!t.m && kind_in(DIGGABLE_GROUND, t.k)) mark(t, v.code);
    } else if (t.m && t.mb == v.code && t.r == 0) {
      t.m = false;
    }
  }
  return true;
}

bool claim_first(View& v) {
  Game& game = v.game;
  // A stuck master that is poor claims first too, in its turns (`claiming_turn`): its
  // Workers, ever busy with ore far off, left the floor beside its ground unclaimed while
  // it stood still for good. Not one whose ground is no growth (`ground_counts`):
  // claiming first, it dug to no ore and sought none, and side 0 claimed 1,400 tiles of
  // the sky's grass at the same 540 gold with no creature for ten minutes.
  const bool counts = ground_counts(game);
  const bool stuck = claiming_turn(game, v.rival) && !is_partner(game, v.rival) && counts;
  const bool spare = has_gold_to_spare(game);
  if (!counts && !spare) return false;
  // Floor its Workers cannot walk to would hold every mark off for good.
  const std::vector<std::uint8_t> reach = walk_reach(v);
  // Open floor, the part of it in the dig square, and the foe's claimable ground a
  // stuck master counts beside it. The backlog is counted in the dig square alone, where
  // the floor is the Workers' digging: a plain of open floor beside the ground would
  // be claimed tile by tile before any ore was dug, and a master that claimed 4,400
  // tiles of the surface had 12 creatures and no gold.
  const std::int32_t square = dig_half(v) + ORE_REACH;
  std::size_t open = 0, dug = 0, taken = 0;
  for (std::size_t i = 0; i < game.map.t.size() && dug < CLAIM_BACKLOG_TILES; ++i) {
    const Tile& t = game.map.t[i];
    if (v.guarded[i] || !reach[i] || !is_walkable_tile(t) || !claimable(game, i)) continue;
    // A stuck master wins back the edge a foe's Workers claimed from it, as its Workers
    // may where no foe stands near (`can_claim`): counting open floor alone, one whose
    // edge was eaten tile by tile never claimed a tile of it back.
    if (t.o == Side::None ? t.k != Floor : !stuck || danger_near(game, i, game.side)) continue;
    const TileXY p = tile_xy(i);
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    if (!beside_own_floor(v, x, y)) continue;
    if (t.o != Side::None) {
      ++taken;
    } else {
      ++open;
      if (std::abs(x - v.c.x) <= square && std::abs(y - v.c.y) <= square) ++dug;
    }
  }
  const bool backlog = counts && dug >= CLAIM_BACKLOG_TILES;
  const bool first = (spare || stuck) && open + taken >= CLAIM_FIRST_TILES;
  if (!backlog && !first) return false;
  // A backlog alone lifts the earth's marks: digging earth made it, and the ore is the
  // income. Lifting the ore's marks too, masters ended their games with fewer rooms,
  // creatures and gold, and no fewer stood still.
  for (Tile& t : game.map.t)
    if (t.m && t.mb == v.code && t.r == 0 && (first || t.k == Earth)) t.m = false;
  if (!first) keep_ore_for_half(v);
  return true;
}

void build_towers(View& v) {
  Game& game = v.game;
  const std::size_t towers = static_cast<std::size_t>(std::count_if(game.towers.begin(), game.towers.end(), [&](const auto& t) {
    return !t.hero && t.tile < game.map.t.size() && own(v, game.map.t[t.tile]);
  }));
  if (towers >= v.table.tower_limit || game.gold < 1800.0f || game.counts[ROOM_TREASURY] == 0 ||
      !rival_tool_available(game, TOOL_ARROW_TOWER))
    return;
  // The nearest edge tile first (index order on ties); the cut test is the costly
  // part, so it runs in that order until a site passes.
  std::vector<std::pair<std::int64_t, std::size_t>> edge;
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    if (game.map.t[i].o != v.team || !tower_edge_site(game, i, v.c)) continue;
    const TileXY p = tile_xy(i);
    edge.emplace_back(std::abs(static_cast<std::int64_t>(p.x) - v.c.x) + std::abs(static_cast<std::int64_t>(p.y) - v.c.y), i);
  }
  std::sort(edge.begin(), edge.end());
  for (const auto& [d, i] : edge) {
    if (tower_cuts_ground(game, i)) continue;
    const TileXY p = tile_xy(i);
    build_tower(game, TowerKind::Arrow, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
    return;
  }
}

}  // namespace ai

std::size_t room_tool(std::size_t room) {
  for (std::size_t i = 0; i < TOOL_LIST.size(); ++i)
    if (TOOL_LIST[i].tag == ToolTag::Room && TOOL_LIST[i].wide == room) return i;
  return TOOL_LIST.size();
}

bool rival_tool_available(const Game& game, std::size_t tool) {
  if (!game.known.empty()) return tool >= game.known.size() || game.known[tool];
  if (!game.mission) return true;
  const std::vector<bool>& tools = game.mission->tools;
  return tool >= tools.size() || tools[tool];
}

std::optional<TilePos> find_build_spot(const Game& game, std::int32_t cx, std::int32_t cy, std::int32_t w,
                                       std::int32_t h) {
  const std::uint8_t team = game.team;
  auto own_floor = [&](std::int32_t x, std::int32_t y) {
    if (!in_map(x, y)) return false;
    const Tile& t = game.map.t[tile_index(x, y)];
    return t.k == Floor && static_cast<std::uint8_t>(t.o) == team;
  };
  auto fits = [&](std::int32_t x0, std::int32_t y0) {
    for (std::int32_t y = y0; y < y0 + h; ++y)
      for (std::int32_t x = x0; x < x0 + w; ++x)
        if (!own_floor(x, y)) return false;
    return true;
  };
  std::optional<TilePos> best;
  std::int32_t best_score = 0;
  for (std::int32_t y = cy - 22; y <= cy + 22; ++y)
    for (std::int32_t x = cx - 22; x <= cx + 22; ++x) {
      const std::int32_t score = std::abs(x + w / 2 - cx) + std::abs(y + h / 2 - cy);
      if (score <= 3 || (best && score >= best_score) || !fits(x, y)) continue;
      best = TilePos{x, y};
      best_score = score;
    }
  return best;
}

std::optional<RoomSpot> find_room_spot(const Game& game, std::int32_t cx, std::int32_t cy, std::int32_t w,
                                       std::int32_t h) {
  if (const std::optional<TilePos> at = find_build_spot(game, cx, cy, w, h)) return RoomSpot{*at, w, h};
  const std::int32_t strip = (w * h + 1) / 2;
  const std::array<std::array<std::int32_t, 2>, 3> shapes = {{{h, w}, {strip, 2}, {2, strip}}};
  std::optional<RoomSpot> best;
  std::int32_t best_score = 0;
  for (const auto& [sw, sh] : shapes) {
    if (sw == w && sh == h) continue;
    const std::optional<TilePos> at = find_build_spot(game, cx, cy, sw, sh);
    if (!at) continue;
    const std::int32_t score = std::abs(at->x + sw / 2 - cx) + std::abs(at->y + sh / 2 - cy);
    if (best && score >= best_score) continue;
    best = RoomSpot{*at, sw, sh};
    best_score = score;
  }
  return best;
}

void build_room_on(Game& game, std::size_t room, const RoomSpot& spot) {
  build_room(game, room, spot.at.x, spot.at.y, spot.at.x + spot.w - 1, spot.at.y + spot.h - 1);
}

std::optional<TilePos> find_pocket(const Game& game, std::span<const std::uint8_t> guarded, std::int32_t cx,
                                   std::int32_t cy, std::int32_t w, std::int32_t h) {
  const auto team = static_cast<Side>(game.team);
  const std::uint8_t code = mark_code(team);
  // What a pocket may hold: own floor, floor the Workers can claim, and earth or ore
  // they can dig (a mark of another master's, or ground foes guard, never).
  auto usable = [&](std::int32_t x, std::int32_t y) {
    if (x <= 1 || y <= 1 || x >= static_cast<std::int32_t>(MAP_SIZE.w) - 2 || y >= static_cast<std::int32_t>(MAP_SIZE.h) - 2)
      return false;
    const std::size_t i = tile_index(x, y);
    const Tile& t = game.map.t[i];
    if (t.m && t.mb != code) return false;
    if (t.o == team) return t.k == Floor || kind_in(ai::DIGGABLE_GROUND, t.k);
    if (t.o != Side::None || guarded[i]) return false;
    return kind_in(ai::DIGGABLE_GROUND, t.k) || (t.k == Floor && claimable(game, i));
  };
  auto own_walkable = [&](std::int32_t x, std::int32_t y) {
    const Tile* t = tile_at(game.map.t, x, y);
    return t != nullptr && t->o == team && is_walkable_tile(*t);
  };
  std::optional<TilePos> best;
  std::int32_t best_score = 0;
  for (std::int32_t y0 = cy - 22; y0 <= cy + 22; ++y0)
    for (std::int32_t x0 = cx - 22; x0 <= cx + 22; ++x0) {
      const std::int32_t score = std::abs(x0 + w / 2 - cx) + std::abs(y0 + h / 2 - cy);
      if (score <= 3 || (best && score >= best_score)) continue;
      bool fits = true, opens = false, touches = false;
      for (std::int32_t y = y0; y < y0 + h && fits; ++y)
        for (std::int32_t x = x0; x < x0 + w && fits; ++x) {
          fits = usable(x, y);
          if (!fits) break;  // off the map, or ground the pocket may not take
          const Tile& t = game.map.t[tile_index(x, y)];
          opens = opens || !(t.k == Floor && t.o == team);
          touches = touches || own_walkable(x, y) || own_walkable(x - 1, y) || own_walkable(x + 1, y) ||
                    own_walkable(x, y - 1) || own_walkable(x, y + 1);
        }
      if (!fits || !opens || !touches) continue;
      best = TilePos{x0, y0};
      best_score = score;
    }
  return best;
}

bool tower_site(const Game& game, std::size_t i, TilePos c) {
  return tower_edge_site(game, i, c) && !tower_cuts_ground(game, i);
}

bool tower_cuts_ground(const Game& game, std::size_t i) {
  const std::vector<Tile>& tiles = game.map.t;
  const TileXY p = tile_xy(i);
  const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
  auto open = [&](std::int32_t tx, std::int32_t ty) { return is_walkable(tiles, tx, ty); };
  // The eight tiles around i in a ring (N, NE, E, ... NW): each is orthogonally next
  // to the one after it. When the open orthogonal neighbours lie in one open run of
  // the ring, they stay joined around the tower without a wider search.
  constexpr std::array<std::array<std::int32_t, 2>, 8> RING = {
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  std::array<bool, 8> ring{};
  int sides = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    ring[k] = open(x + RING[k][0], y + RING[k][1]);
    if (k % 2 == 0 && ring[k]) ++sides;
  }
  if (sides <= 1) return false;
  std::size_t start = 0;  // a closed ring tile, so a run never wraps past it
  while (start < 8 && ring[start]) ++start;
  if (start == 8) return false;
  int runs_with_sides = 0;
  bool in_run = false, run_has_side = false;
  for (std::size_t n = 1; n <= 8; ++n) {
    const std::size_t k = (start + n) % 8;
    if (ring[k]) {
      in_run = true;
      run_has_side = run_has_side || k % 2 == 0;
    } else if (in_run) {
      runs_with_sides += run_has_side ? 1 : 0;
      in_run = run_has_side = false;
    }
  }
  if (runs_with_sides <= 1) return false;

  // Otherwise: with i blocked, every open neighbour must still reach the first.
  std::vector<std::uint8_t> seen(tiles.size(), 0);
  seen[i] = 1;
  std::vector<std::size_t> todo;
  std::size_t first = tiles.size();
  for (const Dir d : DIRS4)
    if (open(x + d.dx, y + d.dy)) {
      first = tile_index(x + d.dx, y + d.dy);
      break;
    }
  seen[first] = 1;
  todo.push_back(first);
  while (!todo.empty()) {
    const TileXY q = tile_xy(todo.back());
    todo.pop_back();
    for (const Dir d : DIRS4) {
      const std::int32_t nx = static_cast<std::int32_t>(q.x) + d.dx, ny = static_cast<std::int32_t>(q.y) + d.dy;
      if (!open(nx, ny) || seen[tile_index(nx, ny)]) continue;
      seen[tile_index(nx, ny)] = 1;
      todo.push_back(tile_index(nx, ny));
    }
  }
  for (const Dir d : DIRS4)
    if (open(x + d.dx, y + d.dy) && !seen[tile_index(x + d.dx, y + d.dy)]) return true;
  return false;
}

bool tower_edge_site(const Game& game, std::size_t i, TilePos c) {
  const Tile& t = game.map.t[i];
  const auto team = static_cast<Side>(game.team);
  if (t.k != Floor || t.o != team) return false;
  const TileXY p = tile_xy(i);
  const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
  if (std::max(std::abs(x - c.x), std::abs(y - c.y)) <= 3) return false;
  for (const Dir d : DIRS4) {
    const Tile* n = tile_at(game.map.t, x + d.dx, y + d.dy);
    if (n != nullptr && n->o != team && is_walkable_tile(*n)) return true;
  }
  return false;
}

}  // namespace vt
