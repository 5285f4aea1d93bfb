/*
 * Checks how cave digging, rivers, treasure, groves and beast dens change a world in place. The
 * cave tests compare the finished map with a copy or a count taken before the call, while the
 * grove and den tests run their step alone on hand-made open ground, where the expected places can
 * be worked out. Seeds are fixed, so a result repeats from run to run. tile_index and tile_xy are
 * given no map, so the map size they rely on is state shared outside the Game.
 */
#include "mapgen/wilds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/sides.h"
#include "mapgen_fixture.h"
#include "mapgen/sample_world.h"
#include "economy/wood.h"

namespace vt {
namespace {

using testing::count_kind;
using testing::MapSizeGuard;

class Wilds : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so this guard is set up before the test body
  // and destroyed after it, even when an ASSERT leaves the body early.
  MapSizeGuard size_guard{64, 64};
};

// Every earth tile of an earth world opened to unowned floor.
Game open_world(std::int32_t w, std::int32_t h) {
  Game game = testing::earth_world(w, h, h / 2);
  for (Tile& t : game.map.t)
    if (t.k == TileKind::Earth) t.k = TileKind::Floor;
  return game;
}

// Applied to the old and the new tile alike, so "opened" means a change between two states judged
// by one definition.
bool solid(const Tile& t) { return kind_in(SOLID_KINDS, t.k); }

// Builds a mask of forbidden ground from the world as it was, then looks at each tile that digging
// or ore growth changed and requires it to lie outside that mask.
TEST_F(Wilds, CavesStayClearOfEverythingThatStandsAlready) {
  for (std::uint32_t seed : {3u, 17u, 29u}) {
    SCOPED_TRACE(seed);
    Game game = generate_sample_world({.seed = seed, .width = 128, .height = 112, .fortresses = 2, .dwarves = true});
    // Must be copied before generate_wilds runs, because the call changes the world in place and
    // the mask has to come from what stood there earlier.
    const Game before = game;
    generate_wilds(game, seed, false);

    // Chebyshev distance from each tile to the nearest place that keeps caves away.
    const auto w = static_cast<std::int32_t>(game.map.w), h = static_cast<std::int32_t>(game.map.h);
    // Holds a flag, not a distance: 1 for a tile within reach of something that keeps caves away,
    // 0 for the rest.
    std::vector<std::int32_t> keep(game.map.t.size(), 0);
    // Flags a square of side 2r + 1 clipped to the map. With r = 3 at (1, 50) it covers x 0 to 4
    // and y 47 to 53. Overlapping squares do no harm, as a flag is just set to 1 again.
    auto mark = [&](std::int32_t cx, std::int32_t cy, std::int32_t r) {
      for (std::int32_t y = std::max(cy - r, 0); y <= std::min(cy + r, h - 1); ++y)
        for (std::int32_t x = std::max(cx - r, 0); x <= std::min(cx + r, w - 1); ++x) keep[tile_index(x, y)] = 1;
    };
    for (std::size_t i = 0; i < before.map.t.size(); ++i) {
      const Tile& t = before.map.t[i];
      const bool landmark = t.k == TileKind::Treasury || t.k == TileKind::Core || t.k == TileKind::Portal ||
                            t.k == TileKind::Gate || t.k == TileKind::Tower || t.k == TileKind::Bridge ||
                            t.k == TileKind::Shard || t.k == TileKind::RuneChest;
      // Owned ground counts whatever its kind, and a landmark counts even without an owner; both
      // hold back a 7 by 7 square.
      if (t.o != Side::None || landmark) mark(static_cast<std::int32_t>(tile_xy(i).x), static_cast<std::int32_t>(tile_xy(i).y), 3);
    }
    for (const DwarfCave& c : before.dwarf_caves) mark(c.at.x, c.at.y, 7);
    // Units that are neither heroes nor wild are left out, so caves may open beside them. The cast
    // drops the fraction, giving the tile the unit stands on.
    for (const Ent& e : before.ents)
      if (e.hero || e.side == SIDE_WILD) mark(static_cast<std::int32_t>(e.x), static_cast<std::int32_t>(e.y), 4);
    mark(before.map.core.x + 1, before.map.core.y + 1, 9);

    std::size_t dug = 0;
    for (std::size_t i = 0; i < game.map.t.size(); ++i) {
      const Tile& was = before.map.t[i];
      const Tile& now = game.map.t[i];
      const bool opened = solid(was) && !solid(now);
      // Ore is tested apart from opening, because earth that turns to ore need not become open
      // ground and would slip past the first condition.
      const bool ore_grown = was.k == TileKind::Earth && kind_in(ORE_KINDS, now.k);
      if (opened || ore_grown) {
        // ASSERT ends the test at the first bad tile, which keeps one misplaced cave from printing
        // a failure for hundreds of tiles.
        ASSERT_EQ(keep[i], 0) << tile_xy(i).x << "," << tile_xy(i).y;
      }
      dug += opened ? 1 : 0;
    }
    // Without this lower bound the check above would also pass for a generator that digs nothing.
    EXPECT_GT(dug, 500u);
    // Caves are dug until a quarter of the map is open ground.
    const auto open = testing::count_tiles(game.map, [](const Tile& t) { return !solid(t); });
    EXPECT_GE(static_cast<double>(open), 0.25 * static_cast<double>(game.map.t.size()));
  }
}

TEST_F(Wilds, AMapAlreadyAQuarterOpenGetsNoCaves) {
  Game game = testing::earth_world(96, 96, 40);
  // Both corners belong to the filled area, so it is 64 by 44 = 2816 tiles, above the 2304 that
  // make a quarter of 96 by 96.
  testing::fill(game.map, 30, 2, 93, 45, TileKind::Floor);  // about 30 % of the map
  const std::size_t earth = count_kind(game.map, TileKind::Earth);
  generate_wilds(game, 5, false);
  // Digging and ore growth would both lower the number of earth tiles, so an equal count rules out
  // either.
  EXPECT_EQ(count_kind(game.map, TileKind::Earth), earth);
}

TEST_F(Wilds, WildRiversHaveBridgesOfNoOwner) {
  Game with = generate_sample_world({.seed = 9, .width = 64, .height = 64});
  // Both worlds start equal and get the same seed; the last argument is the sole difference, so it
  // accounts for the bridges found in one and missing in the other.
  Game without = with;
  generate_wilds(with, 9, true);
  generate_wilds(without, 9, false);
  const auto bridges = [](const Map& m) { return count_kind(m, TileKind::Bridge) + count_kind(m, TileKind::LavaBridge); };
  EXPECT_GE(bridges(with.map), 4u);
  EXPECT_EQ(bridges(without.map), 0u);
  for (const Tile& t : with.map.t) {
    if (t.k == TileKind::Bridge || t.k == TileKind::LavaBridge) {
      EXPECT_EQ(t.o, Side::None);
    }
  }
}

TEST_F(Wilds, TreasurePilesAndChainedCreatures) {
  // Summed over eight seeds, since a single world need not hold a pile or a chained creature. The
  // final checks make sure the loops tested something.
  std::size_t piles = 0, chained = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    Game game = generate_sample_world({.seed = seed, .width = 128, .height = 128});
    // New units are appended to ents, so the old size is the index of the first one the generator
    // added.
    const std::size_t units = game.ents.size();
    generate_wilds(game, seed, false);
    for (const Tile& t : game.map.t) {
      // A treasury tile with an owner is part of a fortress; one without is a pile, and its gold
      // must lie between 200 and 450, both included.
      if (t.k != TileKind::Treasury || t.o != Side::None) continue;
      ++piles;
      EXPECT_GE(t.g, 200);
      EXPECT_LE(t.g, 450);
      EXPECT_TRUE(t.rs == 0 || t.rs == 2);
    }
    for (std::size_t i = units; i < game.ents.size(); ++i) {
      const Ent& e = game.ents[i];
      if (!e.chained) continue;
      ++chained;
      EXPECT_TRUE(e.kind == CreatureKind::Spider || e.kind == CreatureKind::Kobold || e.kind == CreatureKind::Ogre ||
                  e.kind == CreatureKind::Bat || e.kind == CreatureKind::Mage);
      EXPECT_TRUE(e.level >= 2 && e.level <= 4);
      EXPECT_EQ(e.side, SIDE_PLAYER);  // the side current while the step runs
    }
  }
  EXPECT_GT(piles, 0u);
  EXPECT_GT(chained, 0u);
}

TEST_F(Wilds, AGroveFillsTheOnlyPlaceThatFitsOne) {
  Game game = testing::earth_world(64, 64, 30);
  // A 5 by 5 room, x 45 to 49 and y 10 to 14, in otherwise solid earth. Mushroom spots at its
  // corners, such as (45, 10), touch the walls and stay plain grove.
  testing::fill(game.map, 45, 10, 49, 14, TileKind::Floor);
  plant_groves(game, 4);
  for (std::int32_t y = 10; y <= 14; ++y)
    for (std::int32_t x = 45; x <= 49; ++x) {
      const Tile& t = game.map.t[tile_index(x, y)];
      // Only the middle has open ground all round for a mushroom.
      EXPECT_EQ(t.k, x == 47 && y == 12 ? TileKind::Mushroom : TileKind::Grove) << x << "," << y;
    }
  const Tile& m = game.map.t[tile_index(47, 12)];
  EXPECT_EQ(m.rs, RS_ON_GROVE);
  EXPECT_EQ(m.h, 4.0f);
  EXPECT_EQ(m.o, Side::None);
  // The seed decides whether this mushroom starts with f above zero, so the two sides are tied
  // together: either f is positive and growing holds exactly this tile, or neither is true.
  EXPECT_EQ(m.f > 0.0f, game.woodwork.growing == std::vector<std::uint64_t>{tile_index(47, 12)});

  // Under the open sky nothing grows; a unit on the middle keeps it bare.
  Game sky = testing::earth_world(64, 64, 30);
  testing::fill(sky.map, 45, 10, 49, 14, TileKind::Floor);
  sky.map.sky.assign(64 * 64, 0);
  // One sky tile in a corner of the room is enough to rule out the whole place: the count is 0,
  // not 24.
  sky.map.sky[tile_index(45, 10)] = 1;
  plant_groves(sky, 4);
  EXPECT_EQ(count_kind(sky.map, TileKind::Grove), 0u);

  Game busy = testing::earth_world(64, 64, 30);
  testing::fill(busy.map, 45, 10, 49, 14, TileKind::Floor);
  // Position 47.5, 12.5 lies on tile (47, 12), where the mushroom would go. The grove still grows,
  // now with all 25 tiles as plain grove.
  spawn_unit(busy, CreatureKind::Kobold, false, 47.5f, 12.5f, 1);
  plant_groves(busy, 4);
  EXPECT_EQ(count_kind(busy.map, TileKind::Grove), 25u);
}

TEST_F(Wilds, GrovesOnOpenGroundAreRoundAndKeepApart) {
  struct Case {
    std::int32_t side;
    std::size_t groves;
  };
  std::size_t mushrooms = 0, stocked = 0;
  for (const Case c : {Case{64, 2}, Case{96, 4}, Case{128, 6}}) {
    Game game = open_world(c.side, c.side);
    plant_groves(game, 77);
    // On open ground all nine spots carry a mushroom: the middle one is the centre.
    std::vector<TilePos> centres;
    for (std::int32_t y = 0; y < c.side; ++y)
      for (std::int32_t x = 0; x < c.side; ++x) {
        // Probes near the edge ask for places off the map; a null tile counts as no mushroom.
        auto is_mushroom = [&](std::int32_t dx, std::int32_t dy) {
          const Tile* t = tile_at(game.map.t, x + dx, y + dy);
          return t && t->k == TileKind::Mushroom;
        };
        // Two opposite corners suffice to single out the middle: from any outer spot of the nine,
        // at least one of these probes leaves the patch.
        if (is_mushroom(0, 0) && is_mushroom(-2, -2) && is_mushroom(2, 2)) centres.push_back({x, y});
      }
    ASSERT_EQ(centres.size(), c.groves);
    const TilePos core{game.map.core.x + 1, game.map.core.y + 1};
    for (std::size_t i = 0; i < centres.size(); ++i) {
      const TilePos g = centres[i];
      EXPECT_GT(std::max(std::abs(g.x - core.x), std::abs(g.y - core.y)), 12);
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_GE(std::max(std::abs(g.x - centres[j].x), std::abs(g.y - centres[j].y)), 12);
      // Reads an 11 by 11 window without a bounds test, so it counts on a centre lying at least 5
      // tiles from the map's edge.
      for (std::int32_t dy = -5; dy <= 5; ++dy)
        for (std::int32_t dx = -5; dx <= 5; ++dx) {
          const TileKind k = game.map.t[tile_index(g.x + dx, g.y + dy)].k;
          const std::int32_t d2 = dx * dx + dy * dy;
          // Offset (3, 2) gives 13 and must be grove, (3, 3) gives 18 and must still be floor. The
          // rim at 16 and 17, such as (4, 0) and (4, 1), is left open.
          if (d2 <= 15) {
            EXPECT_TRUE(k == TileKind::Grove || k == TileKind::Mushroom);
          } else if (d2 > 17) {
            EXPECT_EQ(k, TileKind::Floor);
          }
        }
    }
    for (const Tile& t : game.map.t) {
      if (t.k != TileKind::Mushroom) continue;
      ++mushrooms;
      stocked += t.f > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(game.woodwork.growing.size(),
              testing::count_tiles(game.map, [](const Tile& t) { return t.k == TileKind::Mushroom && t.f > 0.0f; }));
  }
  EXPECT_EQ(mushrooms, 9u * 12u);
  // With 108 mushrooms from 2 + 4 + 6 groves, the tolerance admits 27 to 59 stocked ones.
  EXPECT_NEAR(static_cast<double>(stocked) / static_cast<double>(mushrooms), 0.4, 0.15);
}

TEST_F(Wilds, BeastDensHoldOneOrTwoSettledBeastsOfNoMaster) {
  struct Case {
    std::int32_t side;
    std::size_t max_dens;
  };
  for (const Case c : {Case{64, 0}, Case{96, 1}, Case{256, 7}}) {
    Game game = open_world(c.side, c.side);
    game.dwarf_caves.push_back(DwarfCave{{c.side - 20, 20}, 3});
    place_beast_dens(game, 31);
    std::map<std::pair<float, float>, std::vector<const Ent*>> dens;
    // Beasts of one den share the same home, so grouping by it counts dens rather than beasts.
    // Reading home needs every unit here to have one. The pointers hold because ents is not
    // changed afterwards.
    for (const Ent& e : game.ents) dens[*e.home].push_back(&e);
    EXPECT_LE(dens.size(), c.max_dens);
    // Together with the line above: a limit of 0 demands no den, a higher limit demands at least
    // one.
    EXPECT_EQ(dens.empty(), c.max_dens == 0);
    const TilePos core{game.map.core.x + 1, game.map.core.y + 1};
    for (const auto& [home, beasts] : dens) {
      const auto x = static_cast<std::int32_t>(home.first), y = static_cast<std::int32_t>(home.second);
      EXPECT_TRUE(beasts.size() == 1 || beasts.size() == 2);
      EXPECT_GT(std::max(std::abs(x - core.x), std::abs(y - core.y)), 18);
      // Measured as the sum of both offsets, unlike the core distance above, which takes the
      // larger one. A den 6 across and 5 down gives 11 and fails; 6 and 6 gives 12 and passes.
      EXPECT_GT(std::abs(x - (c.side - 20)) + std::abs(y - 20), 11);
      for (std::size_t l = 0; l < beasts.size(); ++l) {
        const Ent& b = *beasts[l];
        EXPECT_TRUE(b.kind == CreatureKind::CaveBear || b.kind == CreatureKind::Beetle);
        EXPECT_EQ(b.kind, beasts[0]->kind);
        EXPECT_EQ(b.side, SIDE_WILD);
        EXPECT_TRUE(b.settled);
        EXPECT_FALSE(b.hero);
        EXPECT_TRUE(b.level >= 2 && b.level <= 4);
        // The first beast stands on the home point and the second 0.6 to its right, so the order
        // within ents matters.
        EXPECT_FLOAT_EQ(b.x, home.first + 0.6f * static_cast<float>(l));
      }
      for (const auto& [other, unused] : dens) {
        if (other == home) continue;
        const auto d = std::abs(x - static_cast<std::int32_t>(other.first)) +
                       std::abs(y - static_cast<std::int32_t>(other.second));
        EXPECT_GE(d, 20);
      }
    }
  }
}

// A unit loaded from a document may stand far off the map: it keeps no cave away.
TEST_F(Wilds, UnitsFarOffTheMapKeepNothingClear) {
  Game plain = generate_sample_world({.seed = 5, .width = 96, .height = 96, .dwarves = true});
  Game strays = plain;
  // 1e12 does not fit a 32-bit integer, while 2147483520 is the largest float that does. Both
  // signs are tried, so converting a position to a tile must cope with each extreme.
  for (const float at : {1e12f, -1e12f, 2147483520.0f, -2147483520.0f})
    spawn_unit(strays, CreatureKind::Knight, true, at, -at, 1);
  generate_wilds(plain, 5, false);
  generate_wilds(strays, 5, false);
  // Just the maps are compared, as the unit lists differ by the four strays.
  EXPECT_EQ(plain.map, strays.map);
}

TEST_F(Wilds, SameSeedAndWorldGiveTheSameWilds) {
  const Game start = generate_sample_world({.seed = 21, .width = 96, .height = 96, .dwarves = true});
  // Both copies come from one const start, so a difference could arise only inside generate_wilds.
  Game a = start, b = start;
  generate_wilds(a, 21, true);
  generate_wilds(b, 21, true);
  EXPECT_EQ(a.map, b.map);
  EXPECT_EQ(a.ents.size(), b.ents.size());
  EXPECT_EQ(a.woodwork.growing, b.woodwork.growing);
}

}  // namespace
}  // namespace vt
