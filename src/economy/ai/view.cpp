/*
 * Gathers what one think step needs to know into a `View`, and answers the small questions the
 * other steps ask of it: whose ground a tile is, where the core's doors are, what mana and gold to
 * hold back. `view_of` runs once at the start of a think; its guarded mask is not refreshed while
 * later steps change the map.
 */
#include "economy/ai/view.h"

#include <algorithm>

#include "economy/ai/course.h"
#include "economy/rival.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/sides.h"

namespace vt::ai {

bool own(const View& v, const Tile& t) { return t.o == v.team; }

// Own tiles never count as exposed, even when foes guard them; `guarded` must hold one flag per
// tile.
bool exposed(const std::vector<std::uint8_t>& guarded, const std::vector<Tile>& tiles, Side team, std::size_t i) {
  return guarded[i] && tiles[i].o != team;
}
bool exposed(const View& v, std::size_t i) { return exposed(v.guarded, v.game.map.t, v.team, i); }

std::size_t count_own_tiles(const View& v) {
  return static_cast<std::size_t>(
      std::count_if(v.game.map.t.begin(), v.game.map.t.end(), [&](const Tile& t) { return own(v, t); }));
}

std::uint32_t count_own_workers(const Game& game) {
  std::uint32_t n = 0;
  for (const Ent& u : game.ents)
    if (u.alive && !u.hero && !u.chained && u.side == game.side && u.kind == CreatureKind::Worker) ++n;
  return n;
}

std::size_t count_creatures(const Game& game) { return count_own_creatures(game.ents); }

// The first four Workers leave the price at 80; with 5 it is 100, with 7 it is 140.
float worker_cost(std::uint32_t workers) { return 80.0f + 20.0f * static_cast<float>(workers > 4 ? workers - 4 : 0); }

float wage_reserve(const Game& game) { return 1.5f * wage_bill(game); }

// With one to four Workers this equals the mana `summon` asks for, so spells cannot delay the next
// one.
float mana_spells_leave(const Game& game) {
  const std::uint32_t workers = count_own_workers(game);
  return workers >= 1 && workers <= 4 ? WORKER_RESERVE + worker_cost(workers) : WORKER_RESERVE;
}

std::int32_t dig_half(const View& v) { return std::max(v.rival.radius, 5); }

bool walkable(const View& v, std::int32_t x, std::int32_t y) { return is_walkable(v.game.map.t, x, y); }

bool beside_own_floor(const View& v, std::int32_t x, std::int32_t y) {
  return std::any_of(DIRS4.begin(), DIRS4.end(), [&](Dir d) {
    const Tile* n = tile_at(v.game.map.t, x + d.dx, y + d.dy);
    return n != nullptr && own(v, *n) && is_walkable_tile(*n);
  });
}

// The tile before the middle of each side of the 3 x 3 core, south first; `door_tile` takes the
// first, so order is preference.
std::vector<std::size_t> door_tiles(const View& v) {
  const TilePos core = v.rival.core;
  std::vector<std::size_t> doors;
  for (const TilePos p : {TilePos{core.x + 1, core.y + 3}, TilePos{core.x + 1, core.y - 1},
                          TilePos{core.x + 3, core.y + 1}, TilePos{core.x - 1, core.y + 1}})
    if (walkable(v, p.x, p.y)) doors.push_back(tile_index(p.x, p.y));
  return doors;
}

std::optional<std::size_t> door_tile(const View& v) {
  const std::vector<std::size_t> doors = door_tiles(v);
  if (doors.empty()) return std::nullopt;
  return doors.front();
}

void mark(Tile& t, std::uint8_t code) {
  t.m = true;
  t.mb = code;
}

// A mark left on a tile that can no longer be dug does not count.
bool own_dig_mark(const View& v, const Tile& t) { return t.m && t.mb == v.code && worker_can_dig(t); }

View view_of(Game& game, Rival& rival) {
  const auto team = static_cast<Side>(game.team);
  return View{game,
              rival,
              rival_tables(rival.difficulty),
              team,
              mark_code(team),
              TilePos{rival.core.x + 1, rival.core.y + 1},
              static_cast<std::int32_t>(MAP_SIZE.w),
              static_cast<std::int32_t>(MAP_SIZE.h),
              guarded_ground(game)};
}

}  // namespace vt::ai
