#include "map/fog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "base/num.h"
#include "game/sides.h"
#include "game/towers.h"  // tower_level_row
#include "game/world.h"

namespace vt {

namespace {

constexpr std::uint8_t WEATHER_FOG = 2, WEATHER_STORM = 3;
constexpr std::int32_t UNIT_SIGHT = 6;
constexpr std::int32_t EXPLORE_MARGIN = 3;  // explored: the 7 x 7 square around a seen tile
constexpr std::int32_t REVEAL_RADIUS = 8;

// Tower sight before levels, by TowerKind (Arrow, Cannon, Magic, Rune).
constexpr float TOWER_SIGHT_BASE[] = {6.0f, 8.5f, 7.0f, 10.0f};

// The 9 x 9 square around the home core: sight from inside it stays inside it.
struct Box {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
  bool holds(std::int32_t x, std::int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

Box box_at(TilePos corner) { return {corner.x - 3, corner.y - 3, corner.x + 5, corner.y + 5}; }

struct Viewer {
  std::uint8_t side = 0;
  std::vector<std::uint8_t> teams;
  Box core_box;
  bool sees_team(std::uint8_t team) const { return std::find(teams.begin(), teams.end(), team) != teams.end(); }
};

TilePos home_corner(const Game& game) {
  if (game.side == SIDE_PLAYER) return game.map.core;
  const auto team = static_cast<Side>(game.side <= 4 ? game.side + 1 : 0);
  std::int32_t x = std::numeric_limits<std::int32_t>::max(), y = x;
  bool found = false;
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (t.k != TileKind::Core || t.o != team) continue;
    const TileXY p = tile_xy(i);
    x = std::min(x, static_cast<std::int32_t>(p.x));
    y = std::min(y, static_cast<std::int32_t>(p.y));
    found = true;
  }
  return found ? TilePos{x, y} : game.map.core;
}

Viewer viewer_of(const Game& game) {
  Viewer v{game.side, {game.team}, box_at(home_corner(game))};
  for (std::uint8_t s : {std::uint8_t{0}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{4}})
    if (s != game.side && are_allies(game, game.side, s)) v.teams.push_back(static_cast<std::uint8_t>(s + 1));
  return v;
}

// How far a unit under the open sky sees in the weather shown.
std::int32_t sky_sight(const Weather& weather) {
  float w = 0.0f;
  if (weather.shown == WEATHER_FOG) w = weather.level;
  if (weather.shown == WEATHER_STORM) w = 0.4f * weather.level;
  const float r = (1.0f - 0.5f * w) * static_cast<float>(UNIT_SIGHT);
  return std::max(sat_cast<std::int32_t>(std::round(r)), 2);
}

// Levels past the first add 0.75 each. A level 0 (only a hand-made save holds one)
// counts as the top level, as it does for the tower's other tables.
std::int32_t tower_sight(const Tower& tower) {
  const float base = TOWER_SIGHT_BASE[static_cast<std::size_t>(tower.kind)];
  return sat_cast<std::int32_t>(static_cast<float>(tower_level_row(tower.level)) * 0.75f + base) + 1;
}

// Scratch memory of the spread, reused from call to call on this thread.
struct Spread {
  std::vector<std::uint32_t> stamp;  // the number of the last source that marked a tile
  std::uint32_t source = 0;
  std::vector<std::pair<std::size_t, std::int32_t>> queue;  // tile and king-move distance
  std::vector<std::uint8_t> row_wide;                       // explored: seen tiles widened along rows
};
thread_local Spread SPREAD;

// A fresh stamp for the next source; wraps by clearing the counters once.
std::uint32_t next_source(Spread& s, std::size_t n) {
  if (s.stamp.size() != n) {
    s.stamp.assign(n, 0);
    s.source = 0;
  }
  if (s.source == std::numeric_limits<std::uint32_t>::max()) {
    std::fill(s.stamp.begin(), s.stamp.end(), 0);
    s.source = 0;
  }
  return ++s.source;
}

void spread_sight(const Game& game, const Box& core_box, std::size_t from, std::int32_t radius,
                  std::vector<std::uint8_t>& seen) {
  Spread& s = SPREAD;
  const std::size_t n = game.map.t.size();
  const std::uint32_t mark = next_source(s, n);
  const TileXY start = tile_xy(from);
  const bool boxed = core_box.holds(static_cast<std::int32_t>(start.x), static_cast<std::int32_t>(start.y));
  s.queue.clear();
  s.queue.push_back({from, 0});
  s.stamp[from] = mark;
  for (std::size_t head = 0; head < s.queue.size(); ++head) {
    const auto [i, d] = s.queue[head];
    seen[i] = 1;
    if (d >= radius || (i != from && kind_in(SOLID_KINDS, game.map.t[i].k))) continue;
    const TileXY p = tile_xy(i);
    for (const Dir dir : DIRS8) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + dir.dx, y = static_cast<std::int32_t>(p.y) + dir.dy;
      if (!in_map(x, y) || (boxed && !core_box.holds(x, y))) continue;
      const std::size_t j = tile_index(x, y);
      if (s.stamp[j] == mark) continue;
      s.stamp[j] = mark;
      s.queue.push_back({j, d + 1});
    }
  }
}

void see_owned_ground(const Game& game, const Viewer& v, std::vector<std::uint8_t>& seen) {
  const std::vector<Tile>& tiles = game.map.t;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const auto owner = static_cast<std::uint8_t>(tiles[i].o);
    if (!v.sees_team(owner)) continue;
    seen[i] = 1;
    const TileXY p = tile_xy(i);
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    const bool boxed = v.core_box.holds(x, y);
    for (const Dir d : DIRS8) {
      const std::int32_t nx = x + d.dx, ny = y + d.dy;
      if (in_map(nx, ny) && (!boxed || v.core_box.holds(nx, ny))) seen[tile_index(nx, ny)] = 1;
    }
  }
}

void see_box(const Box& box, std::vector<std::uint8_t>& seen) {
  for (std::int32_t y = box.y0; y <= box.y1; ++y)
    for (std::int32_t x = box.x0; x <= box.x1; ++x)
      if (in_map(x, y)) seen[tile_index(x, y)] = 1;
}

void see_from_sources(const Game& game, const Viewer& v, std::vector<std::uint8_t>& seen) {
  const std::int32_t open_sight = sky_sight(game.weather);
  const TileFlags& sky = game.map.sky;
  // Units at work crowd onto a few tiles; one spread from a tile sees what every unit
  // there sees (what a spread sees depends on its tile and reach alone).
  thread_local std::vector<std::pair<std::size_t, std::int32_t>> sources;
  sources.clear();
  for (const Ent& u : game.ents) {
    if (!u.alive || u.held || u.hero || u.chained) continue;
    if (u.side != v.side && !are_allies(game, v.side, u.side)) continue;
    const auto tile = static_cast<std::size_t>(pos_to_tile(u.x, u.y));
    const bool open = tile < sky.size() && sky[tile] != 0;
    sources.emplace_back(tile, open ? open_sight : UNIT_SIGHT);
  }
  std::ranges::sort(sources);
  const auto repeats = std::ranges::unique(sources);
  for (auto it = sources.begin(); it != repeats.begin(); ++it) spread_sight(game, v.core_box, it->first, it->second, seen);
  const bool only_own_towers = !game.masters.empty();
  for (const Tower& t : game.towers) {
    if (t.hero || t.tile >= game.map.t.size()) continue;
    if (only_own_towers && !v.sees_team(static_cast<std::uint8_t>(game.map.t[t.tile].o))) continue;
    spread_sight(game, v.core_box, static_cast<std::size_t>(t.tile), tower_sight(t), seen);
  }
}

// Marks out[i] for every i within EXPLORE_MARGIN of an i with in(i) along one line
// of `len` tiles: `last` is the nearest set tile at or before i + margin.
template <class In, class Out>
void widen_line(std::int64_t len, In in, Out out) {
  std::int64_t last = -EXPLORE_MARGIN - 1, ahead = 0;
  for (std::int64_t i = 0; i < len; ++i) {
    for (; ahead < len && ahead <= i + EXPLORE_MARGIN; ++ahead)
      if (in(ahead)) last = ahead;
    if (last >= i - EXPLORE_MARGIN) out(i);
  }
}

// Every tile within 3 king moves of a seen tile is explored: a square dilation,
// done as a pass along the rows and one along the columns.
void explore_around(const std::vector<std::uint8_t>& seen, std::vector<std::uint8_t>& explored) {
  const auto w = static_cast<std::int64_t>(map_size().w), h = static_cast<std::int64_t>(map_size().h);
  std::vector<std::uint8_t>& wide = SPREAD.row_wide;
  wide.assign(seen.size(), 0);
  for (std::int64_t y = 0; y < h; ++y) {
    const std::int64_t row = y * w;
    widen_line(w, [&](std::int64_t x) { return seen[row + x] != 0; }, [&](std::int64_t x) { wide[row + x] = 1; });
  }
  for (std::int64_t x = 0; x < w; ++x)
    widen_line(h, [&](std::int64_t y) { return wide[y * w + x] != 0; }, [&](std::int64_t y) { explored[y * w + x] = 1; });
}

void see_reveals(const Game& game, std::vector<std::uint8_t>& seen) {
  for (const auto& [x, y, left] : game.reveals) {
    (void)left;
    const std::int32_t cx = sat_cast<std::int32_t>(x), cy = sat_cast<std::int32_t>(y);
    for (std::int32_t r = cy - REVEAL_RADIUS; r <= cy + REVEAL_RADIUS; ++r) {
      for (std::int32_t c = cx - REVEAL_RADIUS; c <= cx + REVEAL_RADIUS; ++c) {
        if (!in_map(c, r)) continue;
        const float d2 = dist2(static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f, x, y);
        if (d2 <= static_cast<float>(REVEAL_RADIUS * REVEAL_RADIUS)) seen[tile_index(c, r)] = 1;
      }
    }
  }
}

}  // namespace

void reset_fog(Game& game) {
  Map& map = game.map;
  const std::size_t n = map.t.size();
  map.explored.assign(n, 0);
  map.visible.assign(n, 0);
  game.fog_t = 0.0f;

  const TilePos home = home_corner(game);
  const TilePos* nearest = nullptr;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const TilePos& p : map.portals) {
    const std::int64_t dx = std::int64_t{p.x} - home.x, dy = std::int64_t{p.y} - home.y;
    if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = &p;
  }
  if (nearest != nullptr) {
    const Box box = box_at(*nearest);
    for (std::int32_t y = box.y0; y <= box.y1; ++y)
      for (std::int32_t x = box.x0; x <= box.x1; ++x)
        if (in_map(x, y)) map.explored[tile_index(x, y)] = 1;
  }
  update_vision(game, 1.0f);
}

namespace {

// Recomputes `visible`; with `explore`, also extends `explored` by what is seen.
void compute_sight(Game& game, bool explore) {
  Map& map = game.map;
  const std::size_t n = map.t.size();
  // A saved list may be shorter than the map: the missing tail is unexplored.
  if (map.explored.size() != n) map.explored.resize(n, 0);
  std::vector<std::uint8_t>& seen = map.visible;
  seen.assign(n, 0);

  if (game.lockstep != LOCKSTEP_LOCAL && side_is_out(game, game.local_side)) {
    // A master out of the match watches the rest of it.
    std::fill(seen.begin(), seen.end(), 1);
    if (explore) std::fill(map.explored.begin(), map.explored.end(), 1);
    return;
  }

  const Viewer viewer = viewer_of(game);
  see_owned_ground(game, viewer, seen);
  see_box(viewer.core_box, seen);
  see_from_sources(game, viewer, seen);
  if (explore) explore_around(seen, map.explored);
  see_reveals(game, seen);
}

}  // namespace

void update_vision(Game& game, float dt) {
  if (game.map.explored.empty()) return;
  game.fog_t -= dt;
  if (game.fog_t > 0.0f) return;
  game.fog_t = VISION_INTERVAL;
  compute_sight(game, true);
}

void refresh_visible(Game& game) {
  if (game.map.explored.empty()) return;
  compute_sight(game, false);
}

}  // namespace vt
