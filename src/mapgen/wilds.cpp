/*
 * Adds natural features to a map that already holds its owned ground and core, changing tiles in
 * game.map and appending units to game.ents in place. One generator state, seeded from the world
 * seed, runs by reference through the rivers and then the caves, so one extra draw shifts
 * everything after it. The keep-out mask is built between those two steps, and the cave code reads
 * it for the tiles it digs and the walls it turns to ore. Groves and dens come last, because they
 * look for sites on the ground the caves left, and each seeds a state of its own.
 */
#include "mapgen/wilds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/check.h"
#include "game/sides.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "mapgen/mapgen_draws.h"
#include "economy/wood.h"

namespace vt {
namespace {

using gen::draw;
using gen::unit;

// Tiles the caves must not touch; marked once before any cave is dug.
struct KeepOut {
  // The flags hold one byte per tile, row by row, and must have exactly w * h entries.
  std::int32_t w, h;
  std::vector<std::uint8_t> flags;

  // In 64 bits: a unit far off the map saturates its position to the int32 bounds.
  void mark(std::int64_t x, std::int64_t y, std::int64_t r) {
    // Clamping the square to the map lets callers mark centres near or beyond the edge: x = 1 with
    // r = 3 marks columns 0 to 4, and a centre far outside gives an empty loop.
    for (std::int64_t ty = std::max<std::int64_t>(y - r, 0); ty <= std::min<std::int64_t>(y + r, h - 1); ++ty)
      for (std::int64_t tx = std::max<std::int64_t>(x - r, 0); tx <= std::min<std::int64_t>(x + r, w - 1); ++tx)
        flags[static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx)] = 1;
  }
  // There is no bounds check here, so callers test the coordinates against the map first.
  bool at(std::int32_t x, std::int32_t y) const {
    return flags[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0;
  }
};

// The count follows the area within 1 to 4: a 100 by 100 map gives 10000 / 10000 = 1 river, and
// with its area not above 15000 that river asks for 2 bridges.
void wild_rivers(Game& game, std::uint32_t& state, std::uint32_t seed, std::int32_t w, std::int32_t h) {
  const float area = static_cast<float>(static_cast<std::uint32_t>(w * h));
  const std::int32_t count = std::clamp(gen::nearest(area / 10000.0f), 1, 4);
  // Each river is carved from its own seed, the world seed plus 7919 times its index. The shared
  // state is not handed to carve_river, so carving does not advance it.
  for (std::int32_t l = 0; l < count; ++l) {
    RiverSpec spec;
    const float a = unit(state);
    const float b = unit(state);
    if (a >= 0.5f) {
      // The third draw is made for horizontal rivers alone, so the direction of one river shifts
      // the draws of the next.
      const float c = unit(state);
      spec.vertical = false;
      // With c from 0 to 1 the river lies at 0.12 to 0.30 or at 0.70 to 0.88, which leaves the
      // middle band free.
      spec.at = b < 0.5f ? c * 0.18f + 0.12f : c * 0.18f + 0.70f;
    } else {
      spec.vertical = true;
      // With b from 0 to 1 this gives 0.42 to 0.82.
      spec.at = b * 0.4f + 0.42f;
    }
    spec.lava = unit(state) < 0.4f;
    spec.width = unit(state) < 0.5f ? 4 : 3;
    spec.bridges = area > 15000.0f ? 3 : 2;
    // Wild bridges belong to nobody.
    for (const std::size_t i : carve_river(game.map, spec, static_cast<std::uint32_t>(l) * 7919u + seed))
      game.map.t[i].o = Side::None;
  }
}

// Must run after the rivers, whose bridges have lost their owner by then and so do not count as
// owned ground, and before the first cave, since the mask is not updated later.
KeepOut mark_keep_out(const Game& game, std::int32_t w, std::int32_t h) {
  KeepOut keep{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0)};
  const std::vector<Tile>& tiles = game.map.t;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // Owned tiles and landmarks pass this test, and each blocks a 7 by 7 square around itself.
    if (tiles[i].o == Side::None && !kind_in(gen::LANDMARK_KINDS, tiles[i].k)) continue;
    const TileXY p = tile_xy(i);
    keep.mark(static_cast<std::int64_t>(p.x), static_cast<std::int64_t>(p.y), 3);
  }
  for (const DwarfCave& c : game.dwarf_caves) keep.mark(c.at.x, c.at.y, 7);
  for (const Ent& u : game.ents) {
    // Living units that are chained, heroes, on sides 2 to 4 or wild keep the ground around them;
    // other units do not hold back a cave.
    const bool stays = u.chained || u.hero || (u.side >= 2 && u.side <= 4) || u.side == SIDE_WILD;
    if (u.alive && stays) keep.mark(sat_cast<std::int32_t>(u.x), sat_cast<std::int32_t>(u.y), 4);
  }
  // The centre lies one tile right and down of the stored core position, as in core_centre. Radius
  // 9 blocks a 19 by 19 square.
  keep.mark(std::int64_t{game.map.core.x} + 1, std::int64_t{game.map.core.y} + 1, 9);
  return keep;
}

// A worm of discs through earth and ore, starting at (x, y); returns the tiles
// taken, a tile taken by two discs twice.
std::vector<TilePos> trace_cave(const Game& game, const KeepOut& keep, std::uint32_t& state, std::int32_t x,
                                std::int32_t y) {
  // The map is only read while the worm is traced, so a tile in two overlapping discs still counts
  // as earth the second time and is listed again.
  std::vector<TilePos> cave;
  // Gives 2 to 5 discs, each with a radius m of 2 to 5.
  const std::int32_t discs = static_cast<std::int32_t>(draw(state) & 3u) + 2;
  for (std::int32_t d = 0; d < discs; ++d) {
    const auto i = static_cast<std::int32_t>(draw(state) & 3u);
    const std::int32_t m = i + 2;
    const float reach = static_cast<float>(m) + 0.3f;
    for (std::int32_t ty = y - m; ty <= y + m; ++ty) {
      for (std::int32_t tx = x - m; tx <= x + m; ++tx) {
        // Leaves a border of three tiles untouched. The worm's centre may wander past the edge, so
        // this test must also come before the keep-out and tile lookups.
        if (tx < 3 || tx > keep.w - 4 || ty < 3 || ty > keep.h - 4) continue;
        // Drawn before the ground is looked at, so the number of draws depends on the disc's place
        // and size and not on what lies there.
        const float f = unit(state);
        const auto d2 = static_cast<float>(gen::sq(tx - x) + gen::sq(ty - y));
        // The random cut makes the rim ragged. With m = 3 the reach is 3.3: a tile at distance 2
        // is always within it, as the cut is at most 0.9, while one at distance 3 needs f of at
        // most a third.
        if (std::sqrt(d2) <= reach - 0.9f * f && !keep.at(tx, ty) &&
            gen::is_earth_or_ore(game.map.t[tile_index(tx, ty)].k))
          cave.push_back({tx, ty});
      }
    }
    // The step equals 2 * m + 1, so the next centre stays in the square just scanned: i = 1 gives
    // m = 3 and step 7, and a draw of 0 to 6 less 3 moves it by -3 to 3.
    const auto step = static_cast<std::uint32_t>(2 * i + 5);
    x += static_cast<std::int32_t>(draw(state) % step) - m;
    y += static_cast<std::int32_t>(draw(state) % step) - m;
  }
  return cave;
}

// Ore in the fresh cave walls: a few earth tiles beside the cave turn to gold,
// silver or now and then ruby.
void seed_wall_ore(Game& game, const KeepOut& keep, std::uint32_t& state, const std::vector<TilePos>& cave) {
  for (const TilePos c : cave) {
    for (const Dir d : DIRS4) {
      const std::int32_t x = c.x + d.dx, y = c.y + d.dy;
      if (!in_map(x, y) || keep.at(x, y)) continue;
      Tile& t = game.map.t[tile_index(x, y)];
      // An earth tile gets a 7 in 100 chance for each listed cave tile it touches, so corners and
      // repeated tiles raise its odds. Once it is ore it fails the kind test and is not changed
      // again.
      if (t.k != TileKind::Earth || unit(state) >= 0.07f) continue;
      const float g = unit(state);
      const std::uint32_t v = draw(state);
      // Of the tiles that turn, about 6 in 100 become ruby with 500 to 900 in g, 24 silver with
      // 300 to 600, and the other 70 gold with 400 to 900.
      if (g < 0.06f) {
        t.k = TileKind::Ruby, t.g = static_cast<std::int32_t>(v % 401) + 500;
      } else if (g < 0.3f) {
        t.k = TileKind::Silver, t.g = static_cast<std::int32_t>(v % 301) + 300;
      } else {
        t.k = TileKind::Gold, t.g = static_cast<std::int32_t>(v % 501) + 400;
      }
      t.h = 6.0f;
    }
  }
}

bool unowned_floor(const Tile& t) { return t.k == TileKind::Floor && t.o == Side::None; }

// The liquid is drawn once for the whole pool, even if no tile of the 3 by 3 square then
// qualifies.
void fill_pool(Game& game, std::uint32_t& state, std::int32_t cx, std::int32_t cy) {
  const TileKind liquid = unit(state) < 0.4f ? TileKind::Lava : TileKind::Water;
  for (std::int32_t y = cy - 1; y <= cy + 1; ++y) {
    for (std::int32_t x = cx - 1; x <= cx + 1; ++x) {
      Tile* t = tile_at(game.map.t, x, y);
      if (!t || !unowned_floor(*t)) continue;
      // A tile fills only when its eight neighbours exist and none is solid, so a pool does not
      // lie against a wall or on the map's edge.
      const bool open_all_round = std::all_of(DIRS8.begin(), DIRS8.end(), [&](Dir d) {
        const Tile* n = tile_at(game.map.t, x + d.dx, y + d.dy);
        return n && !kind_in(SOLID_KINDS, n->k);
      });
      if (open_all_round) t->k = liquid;
    }
  }
}

void lay_treasure_pile(Game& game, std::uint32_t& state, std::int32_t cx, std::int32_t cy) {
  for (std::int32_t x = cx; x <= cx + 1; ++x) {
    Tile* t = tile_at(game.map.t, x, cy);
    // The first unfit tile ends the pile: if the left one is unfit nothing is laid, if the right
    // one is, a single tile remains.
    if (!t || !unowned_floor(*t)) return;
    t->k = TileKind::Treasury;
    // Each tile holds 200 to 450, drawn separately.
    t->g = static_cast<std::int32_t>(draw(state) % 251) + 200;
    t->rs = unit(state) < 0.3f ? 2 : 0;
  }
}

void chain_creature(Game& game, std::uint32_t& state, std::int32_t cx, std::int32_t cy) {
  constexpr std::array<CreatureKind, 5> kinds = {CreatureKind::Spider, CreatureKind::Kobold, CreatureKind::Ogre,
                                                 CreatureKind::Bat, CreatureKind::Mage};
  const Tile* t = tile_at(game.map.t, cx, cy);
  if (!t || !unowned_floor(*t)) return;
  const CreatureKind kind = kinds[draw(state) % 5];
  const std::uint32_t level = draw(state) % 3 + 2;
  // On a result of 0 no unit was added, and back() would chain whichever unit happens to be last.
  // The kind and level draws are spent either way.
  if (spawn_unit(game, kind, false, static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f, level) == 0) return;
  game.ents.back().chained = true;
}

// Needs w and h above 8: at 8 the remainder below would divide by zero, and under 8 the unsigned
// divisor would wrap.
void dig_caves(Game& game, std::uint32_t& state, const KeepOut& keep, std::int32_t w, std::int32_t h) {
  std::vector<Tile>& tiles = game.map.t;
  // The open count only changes where a cave opens solid ground, so it is kept up
  // to date rather than recounted before every attempt.
  auto open = static_cast<std::size_t>(
      std::count_if(tiles.begin(), tiles.end(), [](const Tile& t) { return !kind_in(SOLID_KINDS, t.k); }));
  const float quarter = static_cast<float>(static_cast<std::uint32_t>(w * h)) * 0.25f;
  for (int attempts = 0; static_cast<float>(open) < quarter && attempts < 400;) {
    // Starts keep four tiles from the edge: with w = 100 the draw gives 0 to 91, so x runs from 4
    // to 95.
    const auto x = static_cast<std::int32_t>(draw(state) % static_cast<std::uint32_t>(w - 8)) + 4;
    const auto y = static_cast<std::int32_t>(draw(state) % static_cast<std::uint32_t>(h - 8)) + 4;
    // Counted before the tests that skip an attempt, so a map with hardly any free ground still
    // ends the loop at 400.
    ++attempts;
    if (keep.at(x, y)) continue;
    const std::vector<TilePos> cave = trace_cave(game, keep, state, x, y);
    // Nothing has been dug yet, so a worm of fewer than 6 entries can be dropped without a trace.
    // It also keeps the division by n below away from zero.
    if (cave.size() < 6) continue;

    std::int64_t sx = 0, sy = 0;
    for (const TilePos c : cave) {
      Tile& t = tiles[tile_index(c.x, c.y)];
      // The kind must be read before make_floor changes it. A tile listed twice is floor by its
      // second turn and is not counted again.
      if (kind_in(SOLID_KINDS, t.k)) ++open;
      gen::make_floor(t);
      gen::clear_marks(t);
      sx += c.x;
      sy += c.y;
    }
    seed_wall_ore(game, keep, state, cave);

    const auto n = static_cast<std::int64_t>(cave.size());
    // The mean of the entries can fall outside a winding cave, so the three features below test
    // their tiles themselves.
    const auto cx = static_cast<std::int32_t>(sx / n), cy = static_cast<std::int32_t>(sy / n);
    const float q = unit(state);
    // Caves of more than 30 entries get a pool in 35 of 100 cases, treasure in 12 and a creature
    // in 6. In smaller ones the pool's share falls through to treasure, which makes 47. The
    // remaining 47 in 100 stay bare either way.
    if (q < 0.35f && n > 30)
      fill_pool(game, state, cx, cy);
    else if (q < 0.47f)
      lay_treasure_pile(game, state, cx, cy);
    else if (q < 0.53f)
      chain_creature(game, state, cx, cy);
  }
}

std::int32_t chebyshev(TilePos a, TilePos b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
std::int32_t manhattan(TilePos a, TilePos b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

TilePos core_centre(const Game& game) { return {game.map.core.x + 1, game.map.core.y + 1}; }

TilePos pos_of(std::size_t i) {
  const TileXY p = tile_xy(i);
  return {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
}

// The grove's round patch: its ragged rim depends on the tile coordinates alone.
void lay_grove_ground(Game& game, TilePos c) {
  for (std::int32_t y = c.y - 4; y <= c.y + 4; ++y) {
    for (std::int32_t x = c.x - 4; x <= c.x + 4; ++x) {
      std::uint32_t hash = (static_cast<std::uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(y) * 0x85EBCA77u);
      hash ^= hash >> 15;
      hash *= 0x85EBCA77u;
      // The squared radius is 15, 16 or 17 by the hash: a tile 4 straight out (16) is in for two
      // of the three values, one at 4 and 1 (17) for the last alone, and one at 3 and 3 (18) is
      // always out.
      const auto limit = static_cast<std::int64_t>(15 + (hash >> 7) % 3);
      if (gen::sq(x - c.x) + gen::sq(y - c.y) > limit || !is_grove_ground(game, x, y)) continue;
      Tile& t = game.map.t[tile_index(x, y)];
      t.k = TileKind::Grove;
      t.o = Side::None;
    }
  }
}

// Steps of two give nine spots with a gap between them. It must follow lay_grove_ground, since a
// spot has to be Grove already.
void grow_grove_mushrooms(Game& game, std::uint32_t& state, TilePos c) {
  for (std::int32_t y = c.y - 2; y <= c.y + 2; y += 2) {
    for (std::int32_t x = c.x - 2; x <= c.x + 2; x += 2) {
      if (!in_map(x, y)) continue;
      const std::size_t i = tile_index(x, y);
      Tile& t = game.map.t[i];
      if (t.k != TileKind::Grove || !tree_can_grow(game.map.t, x, y) || living_unit_on(game, i)) continue;
      // About 6 in 10 mushrooms start with no stock; the others take a second draw as their
      // amount.
      const float stock = unit(state) >= 0.6f ? unit(state) : 0.0f;
      t.k = TileKind::Mushroom;
      t.o = Side::None;
      t.h = MUSHROOM_HP;
      t.m = false;
      t.mb = 0;
      t.f = std::min(1.0f, stock);
      t.rs = RS_ON_GROVE;
      auto& growing = game.woodwork.growing;
      // Mushrooms with stock are entered in the growing list, and the search keeps a tile from
      // being listed twice.
      if (stock > 0.0f && std::find(growing.begin(), growing.end(), i) == growing.end()) growing.push_back(i);
    }
  }
}

}  // namespace

void plant_groves(Game& game, std::uint32_t seed) {
  const TilePos core = core_centre(game);
  std::vector<std::size_t> sites;
  // Collects every site before any grove is laid, so the choice does not depend on ground changed
  // by an earlier grove. Restarting at *i + 1 steps past the last hit.
  for (auto i = find_grove_site(game, core.x, core.y, 0); i; i = find_grove_site(game, core.x, core.y, *i + 1))
    sites.push_back(*i);
  if (sites.empty()) return;

  const std::size_t q = map_tile_count() / 2200;
  // A map of 10000 tiles gives q = 4 and so 4 groves; below 6600 tiles it is 2, and from 13200 on
  // it stays at 6.
  const std::size_t wanted = q < 3 ? 2 : std::min<std::size_t>(q, 6);
  // Clearing the lowest bit and then flipping it with an odd constant makes the state odd for any
  // seed, so it is never zero.
  std::uint32_t state = ((seed * 0x9E3779B9u) & ~1u) ^ 0x6D2B79F5u;
  std::vector<TilePos> groves;
  for (int attempt = 0; attempt < 200 && groves.size() < wanted; ++attempt) {
    const TilePos p = pos_of(sites[draw(state) % sites.size()]);
    // Two groves differ by at least 12 in x or y. Each patch reaches 4 tiles out, so at least
    // three tiles stay between them. Crowded maps may run out of attempts and get fewer groves
    // than wanted.
    if (std::all_of(groves.begin(), groves.end(), [&](TilePos g) { return chebyshev(p, g) >= 12; }))
      groves.push_back(p);
  }
  for (const TilePos g : groves) {
    lay_grove_ground(game, g);
    grow_grove_mushrooms(game, state, g);
  }
}

void place_beast_dens(Game& game, std::uint32_t seed) {
  const auto wanted = static_cast<std::uint32_t>(
      sat_cast<std::int32_t>(static_cast<float>(static_cast<std::uint32_t>(map_tile_count())) / 9000.0f));
  if (wanted == 0) return;
  const TilePos core = core_centre(game);
  std::vector<std::size_t> sites;
  for (auto i = find_den_site(game, core.x, core.y, game.dwarf_caves, 0); i;
       i = find_den_site(game, core.x, core.y, game.dwarf_caves, *i + 1))
    sites.push_back(*i);
  if (sites.empty()) return;

  std::uint32_t state = ((seed * 0x85EBCA6Bu) & ~1u) ^ 0x27D4EB2Fu;
  std::vector<TilePos> dens;
  // Six tries per wanted den: 18000 tiles ask for 2 dens and allow 12 tries, after which the map
  // keeps what it has.
  for (std::uint32_t attempts = 0; dens.size() < wanted && attempts < 6 * wanted; ++attempts) {
    const TilePos p = pos_of(sites[draw(state) % sites.size()]);
    if (std::any_of(dens.begin(), dens.end(), [&](TilePos d) { return manhattan(p, d) < 20; })) continue;
    // Entered before its beasts are spawned, so a den whose spawn fails still counts towards the
    // number and keeps its distance.
    dens.push_back(p);
    const CreatureKind kind = unit(state) < 0.5f ? CreatureKind::CaveBear : CreatureKind::Beetle;
    const std::uint32_t beasts = (draw(state) & 1u) + 1;
    const float hx = static_cast<float>(p.x) + 0.5f, hy = static_cast<float>(p.y) + 0.5f;
    for (std::uint32_t l = 0; l < beasts; ++l) {
      const std::uint32_t level = draw(state) % 3 + 2;
      // Stops here because back() would otherwise turn an unrelated unit wild.
      if (spawn_unit(game, kind, false, hx + 0.6f * static_cast<float>(l), hy, level) == 0) break;
      Ent& beast = game.ents.back();
      beast.side = SIDE_WILD;
      // Both beasts share the den's middle as home, although the second is spawned 0.6 tiles to
      // its right.
      beast.home = home_on_ground(game.map, hx, hy);
      beast.settled = true;
    }
  }
}

void generate_wilds(Game& game, std::uint32_t seed, bool rivers) {
  const MapSize size = map_size();
  const auto w = static_cast<std::int32_t>(size.w), h = static_cast<std::int32_t>(size.h);
  // The steps below index the tiles by map size, so a map of another length must not get past
  // here.
  VT_CHECK(game.map.t.size() == map_tile_count());
  std::uint32_t state = ((seed * 739982445u) & ~1u) ^ 0x297A2D39u;
  for (int i = 0; i < 6; ++i) draw(state);
  // Rivers draw from the same state, so the same seed digs other caves with and without them.
  if (rivers) wild_rivers(game, state, seed, w, h);
  // Caves need room for a worm between the borders; a smaller map gets none.
  if (w > 8 && h > 8) {
    const KeepOut keep = mark_keep_out(game, w, h);
    dig_caves(game, state, keep, w, h);
  }
  plant_groves(game, seed);
  place_beast_dens(game, seed);
}

}  // namespace vt
