#include "sound/ambience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "map/map.h"

namespace vt {
namespace {

// A w x h world of plain rock, everything under open sky unless told otherwise.
Game open_world(std::uint64_t w, std::uint64_t h, bool sky = true) {
  set_map_size(w, h);
  Game g;
  g.map.w = w;
  g.map.h = h;
  g.map.t.assign(w * h, Tile{});
  if (sky) g.map.sky.assign(w * h, 1);
  return g;
}

bool every_tile(const Game&, std::size_t) { return true; }

// The tiles a count looked at, in order (the test is a plain function pointer).
std::vector<std::size_t> looked_at;
bool record_tile(const Game&, std::size_t i) {
  looked_at.push_back(i);
  return false;
}

TEST(SoundAmbience, SamplesEverySecondTile) {
  Game g = open_world(64, 64);
  EXPECT_EQ(count_tiles_around(30.5f, 30.5f, 6, g, is_sky_tile), 49u);
  EXPECT_EQ(count_tiles_around(30.5f, 30.5f, 5, g, every_tile), 36u);
  // Radius 5 never looks at the centre tile itself.
  looked_at.clear();
  count_tiles_around(30.0f, 30.0f, 5, g, record_tile);
  const std::vector<std::size_t> seen = looked_at;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), tile_index(30, 30)), 0);
  EXPECT_EQ(seen.front(), tile_index(25, 25));  // rows outer, from the top left
  EXPECT_EQ(seen[1], tile_index(27, 25));
  EXPECT_EQ(seen.back(), tile_index(35, 35));
}

TEST(SoundAmbience, MapEdgesAreSkipped) {
  Game g = open_world(64, 64);
  EXPECT_EQ(count_tiles_around(0.5f, 0.5f, 6, g, is_sky_tile), 16u);  // 0, 2, 4, 6 each way
  EXPECT_EQ(count_tiles_around(-0.5f, 3.7f, 6, g, every_tile),
            count_tiles_around(0.0f, 3.0f, 6, g, every_tile));  // truncated toward zero: tile (0, 3)
  EXPECT_EQ(count_tiles_around(63.9f, 63.9f, 6, g, every_tile), 16u);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(count_tiles_around(nan, nan, 6, g, every_tile), 16u);  // NaN is tile 0
  EXPECT_EQ(count_tiles_around(1e30f, -1e30f, 6, g, every_tile), 0u);
  EXPECT_EQ(count_tiles_around(10.0f, 10.0f, -1, g, every_tile), 0u);
}

TEST(SoundAmbience, TileTests) {
  Game g = open_world(8, 8, false);
  g.map.sky.assign(10, 0);  // shorter than the map
  g.map.sky[3] = 1;
  EXPECT_TRUE(is_sky_tile(g, 3));
  EXPECT_FALSE(is_sky_tile(g, 4));
  EXPECT_FALSE(is_sky_tile(g, 40));  // past the flags
  g.map.sky.clear();
  EXPECT_FALSE(is_sky_tile(g, 3));

  g.map.t[tile_index(4, 4)].k = TileKind::Grove;
  g.map.t[tile_index(2, 4)].k = TileKind::Grove;
  g.map.t[tile_index(3, 3)].k = TileKind::Mushroom;
  EXPECT_TRUE(is_grove_tile(g, tile_index(4, 4)));
  EXPECT_FALSE(is_grove_tile(g, tile_index(3, 3)));
  EXPECT_EQ(count_tiles_around(4.0f, 4.0f, 6, g, is_grove_tile), 2u);
  EXPECT_EQ(count_tiles_around(4.0f, 4.0f, 5, g, is_grove_tile), 0u);  // odd offsets miss them
}

}  // namespace
}  // namespace vt
