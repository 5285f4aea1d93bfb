/*
 * Digs small caves ringed with ore into an existing map and peoples them with dwarves. Each pass
 * picks a site, digs it, derives its wealth from the distance to the core, lays the hoard, spawns
 * the dwarves and records the cave. All passes share one random state handed on by reference, so
 * adding, dropping or moving a draw changes what is generated after it. A recorded cave joins the
 * places that the next site search avoids, so it has to be listed before the next pass begins.
 */
#include "mapgen/dwarves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "base/check.h"
#include "game/sides.h"
#include "game/world.h"
#include "mapgen/mapgen_draws.h"

namespace vt {
namespace {

using gen::sq;

// Owned ground is refused whatever its kind; dig_colony_cave relies on this, as it rewrites tiles
// without touching their owner.
bool blocks_colony(const Tile& t) {
  return t.o != Side::None || t.k == TileKind::Water || t.k == TileKind::Lava || kind_in(gen::LANDMARK_KINDS, t.k);
}

// The places a new colony keeps 14 tiles from.
std::vector<TilePos> colony_keep_away(const Game& game) {
  const Map& map = game.map;
  // Adding 1 turns the stored corner of a block into its middle tile; treasures and caves are used
  // as stored.
  std::vector<TilePos> places = {{map.core.x + 1, map.core.y + 1}, {map.gate.x + 1, map.gate.y + 1}};
  for (const TilePos p : map.portals) places.push_back({p.x + 1, p.y + 1});
  for (const TilePos p : map.treasures) places.push_back(p);
  for (const Rival& r : game.rivals) places.push_back({r.core.x + 1, r.core.y + 1});
  for (const DwarfCave& c : game.dwarf_caves) places.push_back(c.at);
  return places;
}

// The best of 200 random sites: the one farthest from the keep-away places among
// those that are far enough from everything and clear of blocked ground and units.
std::optional<TilePos> find_colony_site(const Game& game, std::uint32_t& state, std::int32_t w, std::int32_t h) {
  const std::vector<TilePos> places = colony_keep_away(game);
  const TilePos core{game.map.core.x + 1, game.map.core.y + 1};
  std::optional<TilePos> best;
  std::int64_t best_e = -1;
  for (int attempt = 0; attempt < 200; ++attempt) {
    // Keeps x within 9 to w - 10, so the 13 by 13 scan below stays on the map without bounds
    // tests. With w = 19 the only result is 9, and w = 18 would divide by zero.
    const auto x = static_cast<std::int32_t>(gen::draw(state) % static_cast<std::uint32_t>(w - 18)) + 9;
    const auto y = static_cast<std::int32_t>(gen::draw(state) % static_cast<std::uint32_t>(h - 18)) + 9;
    // 400 is 20 tiles squared, a wider berth than the 14 tiles the other places get.
    if (sq(x - core.x) + sq(y - core.y) < 400) continue;
    std::int64_t e = std::numeric_limits<std::int64_t>::max();
    for (const TilePos p : places) e = std::min(e, sq(x - p.x) + sq(y - p.y));
    // Squared again: 196 is 14 tiles. Sites that cannot beat the best are dropped before the
    // costlier tile and unit scans, and on a tie the earlier one stays.
    if (e < 196 || e <= best_e) continue;
    bool blocked = false;
    for (std::int32_t ty = y - 6; ty <= y + 6 && !blocked; ++ty)
      for (std::int32_t tx = x - 6; tx <= x + 6 && !blocked; ++tx)
        blocked = blocks_colony(game.map.t[tile_index(tx, ty)]);
    if (blocked) continue;
    const bool crowded = std::any_of(game.ents.begin(), game.ents.end(), [&](const Ent& u) {
      return u.alive && std::fabs(u.x - static_cast<float>(x)) < 8.0f && std::fabs(u.y - static_cast<float>(y)) < 8.0f;
    });
    if (crowded) continue;
    best_e = e;
    best = TilePos{x, y};
  }
  return best;
}

// The cave: open floor in the middle, a ring of rock that is mostly ore.
void dig_colony_cave(Game& game, std::uint32_t& state, TilePos c) {
  for (std::int32_t dy = -5; dy <= 5; ++dy) {
    for (std::int32_t dx = -5; dx <= 5; ++dx) {
      Tile& t = game.map.t[tile_index(c.x + dx, c.y + dy)];
      t.m = false;
      t.mb = 0;
      t.rf = false;
      t.h = 6.0f;
      t.g = 0;
      // The 5 by 5 middle is floor. Around it the ring is round: offset (5, 1) has length 5.1 and
      // belongs to it, while (4, 4) has 5.66 and becomes plain Earth.
      if (std::abs(dx) <= 2 && std::abs(dy) <= 2) {
        t.k = TileKind::Floor;
      } else if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) <= 5.2f) {
        if (gen::unit(state) >= 0.7f) {
          t.k = TileKind::Earth;
          continue;
        }
        // A second roll picks the ore: 8% Diamond, 20% Ruby, 17% Silver and the remaining 55%
        // Gold.
        const float v = gen::unit(state);
        const std::uint32_t r = gen::draw(state);
        if (v < 0.08f) {
          t.k = TileKind::Diamond, t.g = static_cast<std::int32_t>(r % 601) + 1200;
        } else if (v < 0.28f) {
          t.k = TileKind::Ruby, t.g = static_cast<std::int32_t>(r % 401) + 800;
        } else if (v < 0.45f) {
          t.k = TileKind::Silver, t.g = static_cast<std::int32_t>(r % 301) + 500;
        } else {
          t.k = TileKind::Gold, t.g = static_cast<std::int32_t>(r % 601) + 800;
        }
      } else {
        t.k = TileKind::Earth;
      }
    }
  }
}

// The hoard: up to eight Treasury tiles of at most 500 gold on the edge of the floor.
void lay_hoard(Game& game, std::uint32_t& state, TilePos c, const ColonyWealth& wealth) {
  constexpr std::array<TilePos, 8> spots = {{{-2, -2}, {2, -2}, {-2, 2}, {2, 2}, {0, -2}, {0, 2}, {-2, 0}, {2, 0}}};
  std::int32_t remaining = wealth.gold;
  // The pile count must not exceed the eight spots, which the clamp in colony_wealth ensures. For
  // example, 2100 gold in 5 piles becomes four of 500 and one of 100.
  for (std::int32_t i = 0; i < wealth.piles; ++i) {
    Tile& t = game.map.t[tile_index(c.x + spots[i].x, c.y + spots[i].y)];
    t.k = TileKind::Treasury;
    t.g = std::min(std::max(remaining, 0), 500);
    remaining -= 500;
    const float f = gen::unit(state);
    t.rs = f < 0.12f ? 3 : f < 0.35f ? 2 : f < 0.55f ? 1 : 0;
  }
}

}  // namespace

ColonyWealth colony_wealth(float distance) {
  // A distance is never below 0; NaN counts as 0 too.
  if (!(distance > 0.0f)) distance = 0.0f;
  ColonyWealth w;
  // At distance 30 the result is 2100 gold, 5 piles, 4 dwarves and level 3. Gold stops growing at
  // distance 125, the level at 150.
  w.gold = sat_cast<std::int32_t>(std::min(distance * 20.0f + 1500.0f, 4000.0f));
  w.piles = std::clamp((w.gold + 499) / 500, 1, 8);
  w.dwarves = 4 + (distance > 60.0f ? 1 : 0) + (distance > 100.0f ? 1 : 0);
  w.level = static_cast<std::uint32_t>(std::min(sat_cast<std::int32_t>(distance / 30.0f), 5) + 2);
  return w;
}

void place_dwarf_colonies(Game& game, std::uint32_t seed) {
  const MapSize size = map_size();
  const auto w = static_cast<std::int32_t>(size.w), h = static_cast<std::int32_t>(size.h);
  VT_CHECK(game.map.t.size() == map_tile_count());
  // Sites need 9 tiles of margin on each side; smaller maps get no colony.
  if (w < 19 || h < 19) return;

  // The square root ties the passes to the map's side length: 64 by 64 tiles give 1, 128 by 128
  // give 2.
  const auto passes = std::clamp(
      sat_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<float>(w * h) / 4096.0f))), 1, 4);
  // The low bit is cleared and then set by the odd constant, so the state never starts at zero,
  // whatever the seed.
  std::uint32_t state = ((seed * 0x9E3779B9u) & ~1u) ^ 0x5BD1E995u;
  for (int i = 0; i < 8; ++i) gen::draw(state);
  std::int32_t colonies = 0;
  for (std::int32_t i = 0; i < passes; ++i) colonies += gen::unit(state) < 0.5f ? 1 : 0;
  colonies = std::max(colonies, 1);

  for (std::int32_t pass = 0; pass < colonies; ++pass) {
    const std::optional<TilePos> site = find_colony_site(game, state, w, h);
    // A failed search costs only this pass, so fewer colonies than drawn may be settled.
    if (!site) continue;
    const TilePos c = *site;
    dig_colony_cave(game, state, c);

    const float distance = std::sqrt(static_cast<float>(sq(c.x - game.map.core.x - 1) + sq(c.y - game.map.core.y - 1)));
    const ColonyWealth wealth = colony_wealth(distance);
    lay_hoard(game, state, c, wealth);
    if (gen::unit(state) < 0.3f) game.map.t[tile_index(c.x, c.y)].k = TileKind::RuneChest;

    const std::int32_t dwarves = wealth.dwarves;
    const std::uint32_t level = wealth.level;
    const float hx = static_cast<float>(c.x) + 0.5f, hy = static_cast<float>(c.y) + 0.5f;
    // A circle of radius 1.2 keeps the dwarves off the centre tile, where the chest may stand, and
    // inside the hoard's ring two tiles out.
    for (std::int32_t i = 0; i < dwarves; ++i) {
      const float a = static_cast<float>(i) / static_cast<float>(dwarves) * 6.2831855f;
      if (spawn_unit(game, CreatureKind::Dwarf, false, hx + 1.2f * std::cos(a), hy + 1.2f * std::sin(a), level) == 0)
        break;
      Ent& dwarf = game.ents.back();
      dwarf.side = SIDE_WILD;
      dwarf.home = home_on_ground(game.map, hx, hy);
    }
    game.dwarf_caves.push_back(DwarfCave{c, level});
  }
}

}  // namespace vt
