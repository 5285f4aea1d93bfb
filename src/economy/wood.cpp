/*
 * Pays out wood for felled trees and mushrooms, brings mushrooms back and scans the map for grove
 * and lair sites. Felling and regrowth meet in two lists in game.woodwork: fell_tree adds a tile
 * and a delay to `regrow`, and wood_tick turns a due entry into a Mushroom tile and lists it in
 * `growing` until its `f` reaches 0. Entries name tiles by index only, so wood_tick checks the
 * tile again before it acts on one. The site searches change nothing and return the first match in
 * index order.
 */
#include "economy/wood.h"

#include <algorithm>
#include <cstdlib>

#include "base/swap_remove.h"
#include "game/messages.h"
#include "game/stats.h"
#include "game/world.h"
#include "game/particles.h"

namespace vt {
namespace {

// Ground a mushroom may have beside it: the walkable kinds without bridges and doors.
constexpr KindSet OPEN_GROUND_KINDS =
    WALKABLE_KINDS & ~(kind_bit(TileKind::Bridge) | kind_bit(TileKind::LavaBridge) | kind_bit(TileKind::Door));

constexpr std::uint32_t WOOD_CHIP_COLOUR = 0xff3c6e96u;  // RGBA, red in the low byte

// Also decides in wood_tick whether a blocked regrowth is tried again or given up.
bool unowned_floor_or_grove(const Tile& t) {
  return (t.k == TileKind::Floor || t.k == TileKind::Grove) && t.o == Side::None;
}

std::int32_t chebyshev(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

}  // namespace

bool living_unit_on(const Game& game, std::size_t tile) {
  return std::any_of(game.ents.begin(), game.ents.end(),
                     [tile](const Ent& u) { return u.alive && pos_to_tile(u.x, u.y) == tile; });
}

// Must run while the tile still has its old kind: anything but Tree is paid as a mushroom and
// listed to regrow.
void fell_tree(Game& game, std::size_t tile) {
  const bool tree = game.map.t[tile].k == TileKind::Tree;
  const float wood = tree ? TREE_WOOD : MUSHROOM_WOOD;
  game.wood += wood;
  stat_add(game, STAT_WOOD, wood);
  if (!tree) game.woodwork.regrow.emplace_back(tile, REGROW_SECONDS);
  const TileXY p = tile_xy(tile);
  const float x = static_cast<float>(p.x) + 0.5f, y = static_cast<float>(p.y) + 0.5f;
  spawn_particles(game, 5, x, y, 0.4f, 5, 1.2f, 2.0f, 1.2f, WOOD_CHIP_COLOUR, 0.05f);
  add_effect(game, 5, x, y, x, y, 0.6f, WOOD_CHIP_COLOUR);
}

void wood_tick(Game& game) {
  std::vector<Tile>& tiles = game.map.t;
  std::vector<std::uint64_t>& growing = game.woodwork.growing;
  for (std::size_t i = 0; i < growing.size();) {
    // A saved list may name a tile that no longer exists: it leaves like a felled one.
    if (growing[i] >= tiles.size() || tiles[growing[i]].k != TileKind::Mushroom) {
      // The index stays put after a removal, because another entry may now sit in this slot.
      swap_remove(growing, i);
      continue;
    }
    Tile& t = tiles[growing[i]];
    // Clamping to exactly 0 is what lets the equality test below end the growth.
    t.f = std::max(0.0f, t.f - MUSHROOM_GROWTH_PER_TICK);
    if (t.f == 0.0f)
      swap_remove(growing, i);
    else
      ++i;
  }

  // Runs after the growth pass, so a mushroom sprouting now keeps `f` at 1 until the next tick.
  auto& regrow = game.woodwork.regrow;
  for (std::size_t i = 0; i < regrow.size();) {
    auto& [index, seconds] = regrow[i];
    seconds -= 0.02f;
    if (seconds > 0.0f) {
      ++i;
      continue;
    }
    if (index >= tiles.size()) {
      swap_remove(regrow, i);
      continue;
    }
    const TileXY p = tile_xy(index);
    Tile& t = tiles[index];
    // The unit scan walks the whole unit list, so it comes second and runs only where the ground
    // already allows a mushroom.
    if (tree_can_grow(tiles, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)) &&
        !living_unit_on(game, index)) {
      const bool grove = t.k == TileKind::Grove;
      t.k = TileKind::Mushroom;
      t.o = Side::None;
      t.m = false;
      t.mb = 0;
      t.h = MUSHROOM_HP;
      t.f = 1.0f;
      // On Floor only bit 0 of the old value survives, so 5 becomes 1 and 4 becomes 0; on Grove
      // the result is exactly 1.
      t.rs = grove ? RS_ON_GROVE : static_cast<std::uint8_t>(t.rs & RS_ON_GROVE);
      // A tile listed twice would grow twice per tick.
      if (std::find(growing.begin(), growing.end(), index) == growing.end()) growing.push_back(index);
      swap_remove(regrow, i);
    } else if (unowned_floor_or_grove(t)) {
      // Blocked only by a unit or a neighbouring tile, which may change, so the entry waits
      // another 30 seconds.
      seconds = REGROW_RETRY_SECONDS;
      ++i;
    } else {
      // The tile is now owned or of another kind, so this regrowth is dropped for good.
      swap_remove(regrow, i);
    }
  }
}

bool tree_can_grow(std::span<const Tile> tiles, std::int32_t x, std::int32_t y) {
  const Tile* t = tile_at(tiles, x, y);
  if (!t || !unowned_floor_or_grove(*t)) return false;
  return std::all_of(DIRS8.begin(), DIRS8.end(), [&](Dir d) {
    const Tile* n = tile_at(tiles, x + d.dx, y + d.dy);
    // A missing neighbour counts as closed, so nothing grows on the map's edge.
    return n && kind_in(OPEN_GROUND_KINDS, n->k);
  });
}

bool is_grove_ground(const Game& game, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return false;
  const std::size_t i = tile_index(x, y);
  const Tile& t = game.map.t[i];
  if (open_to_sky(game.map, i)) return false;
  // Owner matters for Floor only; Grove passes whoever holds it, unlike in unowned_floor_or_grove.
  return (t.k == TileKind::Floor && t.o == Side::None) || t.k == TileKind::Grove;
}

// Passing the last result plus one as `from` continues the scan.
std::optional<std::size_t> find_grove_site(const Game& game, std::int32_t cx, std::int32_t cy, std::size_t from) {
  const std::size_t count = std::min(map_tile_count(), game.map.t.size());
  for (std::size_t i = from; i < count; ++i) {
    const TileXY p = tile_xy(i);
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    // An offset of (3, 12) measures 12 and is refused; (3, 13) passes.
    if (chebyshev(x, y, cx, cy) <= 12) continue;
    bool ok = true;
    for (std::int32_t dy = -2; dy <= 2 && ok; ++dy)
      for (std::int32_t dx = -2; dx <= 2 && ok; ++dx) ok = is_grove_ground(game, x + dx, y + dy);
    if (ok) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> find_den_site(const Game& game, std::int32_t cx, std::int32_t cy,
                                         std::span<const DwarfCave> dens, std::size_t from) {
  const std::size_t count = std::min(map_tile_count(), game.map.t.size());
  for (std::size_t i = from; i < count; ++i) {
    const Tile& t = game.map.t[i];
    if (t.k != TileKind::Floor || t.o != Side::None || open_to_sky(game.map, i)) continue;
    const TileXY p = tile_xy(i);
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    if (chebyshev(x, y, cx, cy) <= 18) continue;
    const bool open = std::all_of(DIRS8.begin(), DIRS8.end(),
                                  [&](Dir d) { return is_walkable(game.map.t, x + d.dx, y + d.dy); });
    if (!open) continue;
    const bool clear = std::none_of(dens.begin(), dens.end(), [&](const DwarfCave& c) {
      // A cave 6 across and 5 down is 11 away and rules the tile out; 6 and 6 makes 12 and does
      // not.
      return std::abs(x - c.at.x) + std::abs(y - c.at.y) <= 11;
    });
    if (clear) return i;
  }
  return std::nullopt;
}

}  // namespace vt
