/*
 * Tests how dwarf colonies are sited and stocked: first the rule from distance to wealth, then
 * whole sample worlds from twelve seeds, then earth worlds where no site is left. The world test
 * starts from the caves recorded in the game, recomputes the wealth from the distance to the core,
 * and compares it with the piles, ring tiles and dwarves it counts around the cave.
 */
#include "mapgen/dwarves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/sides.h"
#include "mapgen_fixture.h"
#include "mapgen/sample_world.h"

namespace vt {
namespace {

using testing::MapSizeGuard;

TEST(Dwarves, ColoniesFartherOutAreRicherAndStronger) {
  struct Case {
    float distance;
    std::int32_t gold, piles, dwarves;
    std::uint32_t level;
  };
  // The gold fits 1500 plus 20 per tile, capped at 4000: 61 tiles give 1500 + 1220 = 2720. The
  // piles are the gold over 500, rounded up, so 2720 needs 6. Negative distances and NaN count as
  // 0; infinity gives the same row as 300.
  for (const Case c : {Case{25, 2000, 4, 4, 2}, Case{110, 3700, 8, 6, 5}, Case{0, 1500, 3, 4, 2},
                       Case{61, 2720, 6, 5, 4}, Case{300, 4000, 8, 6, 7}, Case{-90, 1500, 3, 4, 2},
                       Case{-INFINITY, 1500, 3, 4, 2}, Case{NAN, 1500, 3, 4, 2}, Case{INFINITY, 4000, 8, 6, 7}}) {
    const ColonyWealth w = colony_wealth(c.distance);
    EXPECT_EQ(w.gold, c.gold) << c.distance;
    EXPECT_EQ(w.piles, c.piles) << c.distance;
    EXPECT_EQ(w.dwarves, c.dwarves) << c.distance;
    EXPECT_EQ(w.level, c.level) << c.distance;
  }
}

std::int64_t d2(TilePos a, TilePos b) {
  // Squares stay in integers, so the limits tested with them are exact: 400 means 20 tiles, 196
  // means 14.
  return std::int64_t{a.x - b.x} * (a.x - b.x) + std::int64_t{a.y - b.y} * (a.y - b.y);
}

TEST(Dwarves, ColoniesKeepTheirDistanceAndHoldWhatTheirDistanceSays) {
  MapSizeGuard guard(64, 64);
  std::size_t colonies = 0, ring = 0, ore = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const std::size_t side = seed % 3 == 0 ? 64 : seed % 3 == 1 ? 96 : 160;
    const Game game = generate_sample_world({.seed = seed, .width = side, .height = side, .dwarves = true});
    const Map& map = game.map;
    // At most one colony per started 64 tiles of side: sides 64, 96 and 160 allow 1, 2 and 3.
    const auto passes = static_cast<std::size_t>(std::ceil(static_cast<double>(side) / 64.0));
    EXPECT_GE(game.dwarf_caves.size(), 1u);  // these maps always have room for one
    EXPECT_LE(game.dwarf_caves.size(), passes);
    const TilePos core{map.core.x + 1, map.core.y + 1};
    for (std::size_t i = 0; i < game.dwarf_caves.size(); ++i) {
      const DwarfCave& cave = game.dwarf_caves[i];
      const TilePos c = cave.at;
      ++colonies;
      EXPECT_GE(d2(c, core), 400);
      EXPECT_GE(d2(c, {map.gate.x + 1, map.gate.y + 1}), 196);
      for (const TilePos p : map.portals) EXPECT_GE(d2(c, {p.x + 1, p.y + 1}), 196);
      for (std::size_t j = 0; j < i; ++j) EXPECT_GE(d2(c, game.dwarf_caves[j].at), 196);

      const ColonyWealth wealth = colony_wealth(std::sqrt(static_cast<float>(d2(c, core))));
      EXPECT_EQ(cave.base, wealth.level);
      std::int32_t gold = 0, piles = 0;
      // Piles of another colony cannot leak into this window: both offsets between the centres
      // would have to be 7 or less, and 49 + 49 = 98 is below the 196 checked above.
      for (std::int32_t dy = -5; dy <= 5; ++dy) {
        for (std::int32_t dx = -5; dx <= 5; ++dx) {
          const Tile& t = map.t[tile_index(c.x + dx, c.y + dy)];
          if (t.k == TileKind::Treasury) {
            ++piles;
            gold += t.g;
            EXPECT_LE(t.g, 500);
            EXPECT_TRUE(std::abs(dx) == 2 || std::abs(dy) == 2);
          } else if (std::abs(dx) <= 2 && std::abs(dy) <= 2) {
            EXPECT_TRUE(t.k == TileKind::Floor || (dx == 0 && dy == 0 && t.k == TileKind::RuneChest));
          } else if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) <= 5.2f) {
            ++ring;
            ore += kind_in(ORE_KINDS, t.k) ? 1 : 0;
          }
        }
      }
      EXPECT_EQ(gold, wealth.gold);
      EXPECT_EQ(piles, wealth.piles);

      std::int32_t dwarves = 0;
      for (const Ent& e : game.ents) {
        // The home point, the middle of the cave's tile, ties a dwarf to its colony. Halves are
        // exact in float, so != is reliable.
        if (e.kind != CreatureKind::Dwarf || e.home != std::pair{c.x + 0.5f, c.y + 0.5f}) continue;
        ++dwarves;
        EXPECT_EQ(e.side, SIDE_WILD);
        EXPECT_FALSE(e.hero);
        EXPECT_EQ(e.level, wealth.level);
        EXPECT_NEAR(std::hypot(e.x - (c.x + 0.5f), e.y - (c.y + 0.5f)), 1.2f, 1e-4f);
      }
      EXPECT_EQ(dwarves, wealth.dwarves);
    }
  }
  // Twelve maps with one colony each give 12, so passing needs a map with at least two.
  EXPECT_GT(colonies, 12u);
  // About seven in ten ring tiles are ore.
  EXPECT_NEAR(static_cast<double>(ore) / static_cast<double>(ring), 0.7, 0.08);
}

TEST(Dwarves, NoColonyWhereEverythingIsClaimed) {
  Game game = testing::earth_world(96, 96, 40);
  MapSizeGuard guard(96, 96);
  for (Tile& t : game.map.t) t.o = Side::Player;
  place_dwarf_colonies(game, 7);
  EXPECT_TRUE(game.dwarf_caves.empty());
  EXPECT_TRUE(game.ents.empty());
}

TEST(Dwarves, UnitsKeepColoniesAway) {
  // Units standing on every 8th tile leave no site free.
  Game game = testing::earth_world(96, 96, 40);
  MapSizeGuard guard(96, 96);
  for (std::int32_t y = 4; y < 96; y += 8)
    for (std::int32_t x = 4; x < 96; x += 8) spawn_unit(game, CreatureKind::Kobold, false, x + 0.5f, y + 0.5f, 1);
  // Counted after the spawning, so a single added dwarf would show.
  const std::size_t units = game.ents.size();
  place_dwarf_colonies(game, 7);
  EXPECT_TRUE(game.dwarf_caves.empty());
  EXPECT_EQ(game.ents.size(), units);
}

}  // namespace
}  // namespace vt
