/*
 * Stamps a fortress described by a FortLayout into the map and fills it with towers and heroes.
 * The steps run from the outside in and then to the units, and their order matters: later steps
 * overwrite tiles of earlier ones, towers are built only where the finished ground is still Floor,
 * and units are placed by what is walkable by then. The steps share a Fort, which wraps the game
 * with the map size and drops tile writes outside the permitted area, so a layout may hang over
 * the map's edge. Coordinates are 64-bit so that sums of layout values cannot overflow.
 */
#include "mapgen/fortress.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/check.h"
#include "game/rng.h"
#include "game/towers.h"
#include "game/world.h"
#include "mapgen/mapgen_draws.h"

namespace vt {
namespace {

struct Fort {
  Game& game;
  std::int64_t w, h;  // map size

  bool writable(std::int64_t x, std::int64_t y) const { return x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2; }
  // Does no bounds check: callers test writable() or the map limits first.
  Tile& at(std::int64_t x, std::int64_t y) { return game.map.t[static_cast<std::size_t>(y * w + x)]; }

  // A tile of the fortress, owned by the heroes; Earth is a reinforced wall. The
  // map's outermost ring is never written.
  void set(std::int64_t x, std::int64_t y, TileKind kind) {
    if (!writable(x, y)) return;
    Tile& t = at(x, y);
    t.k = kind;
    t.o = Side::Hero;
    t.m = false;
    t.mb = 0;
    t.g = 0;
    t.rf = kind == TileKind::Earth;
    t.h = kind == TileKind::Earth ? 30.0f : 0.0f;
  }
  void wall(std::int64_t x, std::int64_t y) { set(x, y, TileKind::Earth); }
  void floor(std::int64_t x, std::int64_t y) { set(x, y, TileKind::Floor); }

  // Opens earth, ore or Steel outside a gate into plain unowned floor.
  void open_outside(std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Tile& t = at(x, y);
    if (gen::is_earth_or_ore(t.k) || t.k == TileKind::Steel) gen::make_floor(t);
  }

  bool walkable(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < w && y < h &&
           is_walkable(game.map.t, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  }
};

std::uint32_t level_of(std::int32_t level) { return level <= 0 ? 1u : static_cast<std::uint32_t>(level); }

// x2 and y2 are the last column and row of the rectangle, both included. Walls are recognised by
// the layout's own edges, not the clipped ones: with l.x = -3 the loop starts at column 1, which
// gets floor, and no west wall appears.
void build_walls(Fort& f, const FortLayout& l, std::int64_t x2, std::int64_t y2) {
  if (l.w < 1 || l.h < 1) return;
  // Only rows and columns inside the writable ring can change anything.
  const std::int64_t row0 = std::max<std::int64_t>(l.y, 1), row1 = std::min(y2, f.h - 2);
  const std::int64_t col0 = std::max<std::int64_t>(l.x, 1), col1 = std::min(x2, f.w - 2);
  for (std::int64_t y = row0; y <= row1; ++y) {
    const bool edge_row = y == l.y || y == y2;
    for (std::int64_t x = col0; x <= col1; ++x) {
      if (edge_row || x == l.x || x == x2)
        f.wall(x, y);
      else
        f.floor(x, y);
    }
  }
}

// Turns the three middle tiles of a wall side into floor and clears two more tiles outward from
// each. It must run after build_walls, which would close the gaps again. DIRS4 has to list its
// directions in the order of the switch, or the clearing would head the wrong way.
void build_gates(Fort& f, const FortLayout& l, std::int64_t x2, std::int64_t y2, std::int64_t cx, std::int64_t cy) {
  for (const std::uint64_t side : l.gates) {
    if (side > 3) continue;
    const Dir d = DIRS4[side];
    for (std::int64_t k = -1; k <= 1; ++k) {
      std::int64_t x = 0, y = 0;
      switch (side) {
        case 0: x = cx + k, y = l.y; break;
        case 1: x = x2, y = cy + k; break;
        case 2: x = cx + k, y = y2; break;
        default: x = l.x, y = cy + k; break;
      }
      f.floor(x, y);
      f.open_outside(x + d.dx, y + d.dy);
      f.open_outside(x + 2 * d.dx, y + 2 * d.dy);
    }
  }
}

// A 5 by 5 block centred on (cx, mid): a wall ring around 3 by 3 floor tiles, with the Shard in
// the middle. The door and the Shard are set last because the loop would cover them.
void build_shard_room(Fort& f, std::int64_t cx, std::int64_t mid) {
  for (std::int64_t y = mid - 2; y <= mid + 2; ++y) {
    f.wall(cx - 2, y);
    f.wall(cx + 2, y);
    const bool edge_row = y == mid - 2 || y == mid + 2;
    for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
      if (edge_row)
        f.wall(x, y);
      else
        f.floor(x, y);
    }
  }
  f.floor(cx, mid + 2);  // the door, in the south wall
  f.set(cx, mid, TileKind::Shard);
}

void build_vaults(Fort& f, const FortLayout& l) {
  struct Place {
    std::int64_t vx, vy;
    bool east_door;
  };
  // Vaults fill in this order, so a layout with one vault uses the north-west corner. Each is 5 by
  // 5 and touches the inside of the outer walls: with l.x = 10 and l.w = 30 the last column is 39
  // and an eastern vault spans 34 to 38. Its door faces the middle of the fortress.
  const std::array<Place, 4> places = {{
      {std::int64_t{l.x} + 1, std::int64_t{l.y} + 1, true},
      {std::int64_t{l.x} + l.w - 6, std::int64_t{l.y} + 1, false},
      {std::int64_t{l.x} + 1, std::int64_t{l.y} + l.h - 6, true},
      {std::int64_t{l.x} + l.w - 6, std::int64_t{l.y} + l.h - 6, false},
  }};
  // Whole division drops the remainder: 1000 gold puts 111 on each of nine tiles, 999 in total.
  // Each tile gets at least 1, even when the layout says 0.
  const std::int32_t gold = std::max(1, l.vault_gold / 9);
  for (std::uint32_t v = 0; v < std::min(l.vaults, 4u); ++v) {
    const Place p = places[v];
    for (std::int64_t y = p.vy; y <= p.vy + 4; ++y) {
      for (std::int64_t x = p.vx; x <= p.vx + 4; ++x) {
        if (y == p.vy || y == p.vy + 4 || x == p.vx || x == p.vx + 4)
          f.wall(x, y);
        else
          f.set(x, y, TileKind::Treasury);
      }
    }
    f.floor(p.east_door ? p.vx + 4 : p.vx, p.vy + 2);
    // The origin of each pile of coins decides what it is worth to a thief.
    for (std::int64_t y = p.vy + 1; y <= p.vy + 3; ++y) {
      for (std::int64_t x = p.vx + 1; x <= p.vx + 3; ++x) {
        // Drawn before the bounds test, so a vault takes nine rolls from the gameplay generator
        // even when part of it lies off the map, and later rolls do not shift.
        const float r = rand_float(f.game.rng);
        if (!f.writable(x, y)) continue;
        Tile& t = f.at(x, y);
        t.rs = r < 0.08f ? 3 : r < 0.25f ? 2 : r < 0.45f ? 1 : 0;
        t.g = gold;
      }
    }
  }
}

void build_towers(Fort& f, const FortLayout& l, std::int64_t cx, std::int64_t cy) {
  // The first four spots are corners and the last four the middles of the sides. With vaults, all
  // four corners move 5 columns inward: x + 2 becomes x + 7, past a vault that ends at x + 5.
  const std::int64_t x = l.x, y = l.y, right = x + l.w - 3, bottom = y + l.h - 3;
  std::array<std::pair<std::int64_t, std::int64_t>, 8> spots = {{
      {x + 2, y + 2}, {right, y + 2}, {x + 2, bottom}, {right, bottom},
      {cx, y + 2}, {cx, bottom}, {x + 2, cy}, {right, cy},
  }};
  // Corner towers step past the vaults toward the middle.
  if (l.vaults > 0)
    for (std::size_t i = 0; i < 4; ++i) spots[i].first += spots[i].first < cx ? 5 : -5;

  const std::uint32_t level = l.tower_level <= 1 ? 1u : std::min(l.tower_level, 3u);
  // Tower i belongs to spot i, so a skipped spot uses up its entry instead of passing it to the
  // next one.
  for (std::size_t i = 0; i < std::min<std::size_t>(l.towers.size(), spots.size()); ++i) {
    const auto [tx, ty] = spots[i];
    // The Floor test keeps towers off vaults, the shard room and the heroes' gate, and stops two
    // towers from sharing a tile when spots coincide in a small fortress.
    if (!f.writable(tx, ty) || f.at(tx, ty).k != TileKind::Floor) continue;
    // The layout comes from a document: a kind the game does not know builds nothing.
    const auto kind = static_cast<std::size_t>(l.towers[i]);
    if (kind >= TOWER_BASE_HP.size()) continue;
    f.set(tx, ty, TileKind::Tower);
    Tower tower;
    tower.tile = static_cast<std::uint64_t>(ty * f.w + tx);
    tower.id = f.game.next_id++;
    tower.kind = l.towers[i];
    tower.level = level;
    tower.hp = tower_full_hp(l.towers[i], level);
    tower.cd = 1.0f;
    tower.hero = true;
    f.game.towers.push_back(tower);
  }
}

// Spreads the guards evenly over an ellipse around the centre, at 0.6 of the inner half-width and
// half-height. With l.w = 21 the half-width is 7, so the first guard stands 4.2 tiles east of the
// centre.
void spawn_garrison(Fort& f, const FortLayout& l, std::int64_t cx, std::int64_t cy) {
  const std::size_t count = l.garrison.size();
  const float rx = std::max(static_cast<float>(l.w) * 0.5f - 3.5f, 1.0f);
  const float ry = std::max(static_cast<float>(l.h) * 0.5f - 3.5f, 1.0f);
  for (std::size_t n = 0; n < count; ++n) {
    const float a = static_cast<float>(n) / static_cast<float>(std::max<std::size_t>(count, 1)) * 6.2831855f;
    float px = static_cast<float>(cx) + 0.5f + std::cos(a) * rx * 0.6f;
    float py = static_cast<float>(cy) + 0.5f + std::sin(a) * ry * 0.6f;
    // A guard whose place is blocked goes to the middle column, two rows inside the north wall;
    // that tile is not tested in turn.
    if (!f.walkable(sat_cast<std::int32_t>(px), sat_cast<std::int32_t>(py))) {
      px = static_cast<float>(cx) + 0.5f;
      py = static_cast<float>(l.y) + 2.5f;
    }
    const auto [kind, level] = l.garrison[n];
    // A zero result means no unit was added, so ents.back() would be someone else; the rest of the
    // garrison is given up.
    if (spawn_unit(f.game, kind, true, px, py, level_of(level)) == 0) return;
    Ent& unit = f.game.ents.back();
    unit.guard = true;
    unit.home = home_on_ground(f.game.map, px, py);
  }
}

// The route runs clockwise from the west side through north and east to south, leaving out points
// that cannot be walked on. With none left there are no patrols.
void spawn_patrols(Fort& f, const FortLayout& l, std::int64_t cx, std::int64_t cy) {
  const std::array<std::pair<std::int64_t, std::int64_t>, 4> points = {{
      {std::int64_t{l.x} + 3, cy + 2},
      {cx + 2, std::int64_t{l.y} + 3},
      {std::int64_t{l.x} + l.w - 4, cy - 2},
      {cx - 2, std::int64_t{l.y} + l.h - 4},
  }};
  std::vector<TilePos> route;
  for (const auto& [x, y] : points)
    if (f.walkable(x, y)) route.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  if (route.empty()) return;

  for (std::size_t g = 0; g < l.patrols.size(); ++g) {
    // Steps of two put successive groups on opposite sides: with four points, group 0 starts in
    // the west, group 1 in the east and group 2 in the west again. Each heads for the following
    // point, wrapping to 0 after the last.
    const std::size_t start = (2 * g) % route.size();
    const std::size_t next = start + 1 == route.size() ? 0 : start + 1;
    const TilePos s = route[start];
    for (std::size_t k = 0; k < l.patrols[g].size(); ++k) {
      const auto [kind, level] = l.patrols[g][k];
      // Members stand 0.4 tiles apart in a row: the first two are 0.2 left and right of the tile's
      // centre.
      const float x = (static_cast<float>(k) - 0.5f) * 0.4f + static_cast<float>(s.x) + 0.5f;
      if (spawn_unit(f.game, kind, true, x, static_cast<float>(s.y) + 0.5f, level_of(level)) == 0) return;
      Ent& unit = f.game.ents.back();
      unit.patrol = route;
      unit.patrol_k = next;
    }
  }
}

}  // namespace

void build_fortress(Game& game, const FortLayout& layout) {
  const MapSize size = map_size();
  Fort f{game, static_cast<std::int64_t>(size.w), static_cast<std::int64_t>(size.h)};
  VT_CHECK(game.map.t.size() == static_cast<std::size_t>(f.w * f.h));

  const std::int64_t x2 = std::int64_t{layout.x} + layout.w - 1;
  const std::int64_t y2 = std::int64_t{layout.y} + layout.h - 1;
  // Halving rounds toward zero, so an even width has its centre left of the middle: x = 10 and w =
  // 20 give x2 = 29 and cx = 19.
  const std::int64_t cx = (layout.x + x2) / 2;
  const std::int64_t cy = (layout.y + y2) / 2;

  build_walls(f, layout, x2, y2);
  build_gates(f, layout, x2, y2, cx, cy);
  if (layout.hero_gate) {
    for (std::int64_t y = cy - 1; y <= cy + 1; ++y)
      for (std::int64_t x = cx - 1; x <= cx + 1; ++x) f.set(x, y, TileKind::Gate);
    // The gate is recorded by the top-left tile of its 3 by 3 block, not by its centre.
    game.map.gate = {static_cast<std::int32_t>(cx - 1), static_cast<std::int32_t>(cy - 1)};
  }
  if (layout.shard) build_shard_room(f, cx, layout.hero_gate ? cy + 3 : cy);
  build_vaults(f, layout);
  build_towers(f, layout, cx, cy);
  spawn_garrison(f, layout, cx, cy);
  spawn_patrols(f, layout, cx, cy);
}

}  // namespace vt
