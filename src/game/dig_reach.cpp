#include "game/dig_reach.h"

#include <algorithm>

#include "base/num.h"
#include "game/searches.h"
#include "map/map.h"

namespace vt {

namespace {

bool team_mark(const Tile& t, std::uint8_t code) { return t.m && t.mb == code && worker_can_dig(t); }

}  // namespace

std::vector<std::size_t> unreachable_dig_marks(const Game& game, std::span<const std::size_t> marks) {
  const std::vector<Tile>& tiles = game.map.t;
  const std::uint8_t code = mark_code(static_cast<Side>(game.team));
  // Flood from the Workers' tiles over walkable ground (walkers cut no corners, so
  // the four orthogonal steps reach what the path search reaches), and on into the
  // team's marks, which are ground once dug.
  std::vector<std::uint8_t> seen(tiles.size(), 0);
  std::vector<std::size_t> open;
  const auto start = [&](std::size_t i) {
    if (seen[i]) return;
    seen[i] = 1;
    open.push_back(i);
  };
  bool in_hand = false;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.hero || u.kind != CreatureKind::Worker || u.side != game.side) continue;
    in_hand = in_hand || u.held;
    const std::int32_t x = sat_cast<std::int32_t>(u.x), y = sat_cast<std::int32_t>(u.y);
    if (!u.held && in_map(x, y)) start(tile_index(x, y));
  }
  // A Worker in the hand can be dropped on any walkable ground of the team.
  if (in_hand)
    for (std::size_t i = 0; i < tiles.size(); ++i)
      if (is_walkable_tile(tiles[i]) && static_cast<std::uint8_t>(tiles[i].o) == game.team) start(i);
  while (!open.empty()) {
    const std::size_t i = open.back();
    open.pop_back();
    const TileXY p = tile_xy(i);
    for (const Dir& d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      if (!in_map(x, y)) continue;
      const std::size_t n = tile_index(x, y);
      if (seen[n]) continue;
      // Every visited tile is ground (a mark once dug), so both ground and marks
      // are entered from it.
      if (!is_walkable_tile(tiles[n]) && !team_mark(tiles[n], code)) continue;
      seen[n] = 1;
      open.push_back(n);
    }
  }
  std::vector<std::size_t> out;
  for (const std::size_t m : marks)
    if (m < tiles.size() && !seen[m]) out.push_back(m);
  return out;
}

bool stops_short_of_portal(const Game& game, std::size_t dug) {
  const std::vector<Tile>& tiles = game.map.t;
  if (dug >= tiles.size()) return false;
  const std::uint8_t code = mark_code(static_cast<Side>(game.team));
  const TileXY d = tile_xy(dug);
  const auto dx = static_cast<std::int32_t>(d.x), dy = static_cast<std::int32_t>(d.y);
  for (const TilePos& p : game.map.portals) {
    // Portals are three tiles square; the ring is the tiles around them.
    if (dx < p.x - 2 || dx > p.x + 4 || dy < p.y - 2 || dy > p.y + 4) continue;
    const Tile* portal = tile_at(tiles, p.x, p.y);
    if (portal == nullptr || static_cast<std::uint8_t>(portal->o) == game.team) continue;
    bool open_side = false, gap_marked = false;
    for (std::int32_t y = p.y - 1; y <= p.y + 3; ++y) {
      for (std::int32_t x = p.x - 1; x <= p.x + 3; ++x) {
        const bool inside = x >= p.x && x <= p.x + 2 && y >= p.y && y <= p.y + 2;
        const Tile* t = inside ? nullptr : tile_at(tiles, x, y);
        if (t == nullptr) continue;
        const bool corner = (x == p.x - 1 || x == p.x + 3) && (y == p.y - 1 || y == p.y + 3);
        gap_marked = gap_marked || team_mark(*t, code);
        open_side = open_side || (!corner && is_walkable_tile(*t));
      }
    }
    if (!open_side && !gap_marked) return true;
  }
  return false;
}

bool walls_off_portal(const Game& game, std::size_t wall) {
  const std::vector<Tile>& tiles = game.map.t;
  if (wall >= tiles.size()) return false;
  // A room, not the open wild: past this many tiles the ground beyond is no pocket
  // the wall shuts, and the search stops.
  constexpr std::size_t ROOM_LIMIT = 400;
  const auto own = [&](const Tile& t) { return static_cast<std::uint8_t>(t.o) == game.team; };
  std::vector<std::size_t> seen, open;
  const auto visit = [&](std::size_t i) {
    if (std::ranges::find(seen, i) != seen.end()) return;
    seen.push_back(i);
    open.push_back(i);
  };
  const auto neighbours = [&](std::size_t i, auto&& each) {
    const TileXY p = tile_xy(i);
    for (const Dir& d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      if (in_map(x, y)) each(tile_index(x, y));
    }
  };
  bool portal = false, touches_own = false;
  neighbours(wall, [&](std::size_t n) {
    if (is_walkable_tile(tiles[n]) && tiles[n].o == Side::None) visit(n);
  });
  while (!open.empty() && !touches_own && seen.size() <= ROOM_LIMIT) {
    const std::size_t i = open.back();
    open.pop_back();
    portal = portal || tiles[i].k == TileKind::Portal;
    neighbours(i, [&](std::size_t n) {
      if (n == wall || !is_walkable_tile(tiles[n])) return;
      if (own(tiles[n])) touches_own = true;
      else if (tiles[n].o == Side::None) visit(n);
    });
  }
  return portal && !touches_own && seen.size() <= ROOM_LIMIT;
}

}  // namespace vt
