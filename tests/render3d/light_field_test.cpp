/*
 * Checks the two per-tile light fields and the functions that sample them. Small maps are built by
 * hand, turned into an ambient or a lava field, and compared with numbers worked out from the
 * smoothing, distance and blending rules. Map size is shared state set by open_map, so a map must
 * be opened before its tiles are indexed or its field sampled.
 */
#include "render3d/light_field.h"

#include <cmath>

#include <gtest/gtest.h>

#include "render3d/view_keys.h"

namespace vt {
namespace {

Map open_map(std::uint64_t w, std::uint64_t h, TileKind kind = TileKind::Floor) {
  set_map_size(w, h);
  Map map;
  map.w = w;
  map.h = h;
  map.t.assign(w * h, Tile{.k = kind});
  return map;
}

Tile& at(Map& map, std::int32_t x, std::int32_t y) { return map.t[tile_index(x, y)]; }

TEST(Render3dLightField, SmoothingSpreadsALoneLitTile) {
  Map map = open_map(11, 11);
  at(map, 5, 5).o = Side::Player;
  const std::vector<float> f = build_ambient_field(map);
  auto v = [&](std::int32_t x, std::int32_t y) { return f[tile_index(x, y)]; };
  EXPECT_FLOAT_EQ(v(5, 5), 0.7225f);
  // The values follow from two passes in which a tile takes the larger of its 3 x 3 mean and 0.85
  // of itself. After the first, the centre is 0.85 and its neighbours 1/9, so this tile gets (0.85
  // + 5/9) / 9.
  EXPECT_NEAR(v(5, 4), 0.156f, 5e-4f);
  EXPECT_NEAR(v(6, 6), (0.85f + 3.0f / 9.0f) / 9.0f, 1e-6f);  // about 0.131
  EXPECT_NEAR(v(5, 3), 0.037f, 5e-4f);
  EXPECT_NEAR(v(7, 7), 1.0f / 81.0f, 1e-6f);
  EXPECT_EQ(v(0, 0), 0.0f);
}

TEST(Render3dLightField, BaseLightOfSkyRoomsAndGlowingTiles) {
  const std::uint32_t saved = WEATHER_LIGHT_KEY;
  Map map = open_map(3, 3);
  map.sky.assign(9, 1);
  WEATHER_LIGHT_KEY = 7;  // storm at full strength
  // A uniform field survives smoothing unchanged, so the base light shows.
  EXPECT_FLOAT_EQ(build_ambient_field(map)[4], 0.7f);
  // The key is a global, so it is put back for the tests that follow.
  WEATHER_LIGHT_KEY = saved;

  Map lib = open_map(3, 3, TileKind::Library);
  for (Tile& t : lib.t) t.o = Side::Player;
  lib.upgrades = {{0, 4, 3}};
  EXPECT_FLOAT_EQ(build_ambient_field(lib)[4], 1.5f);
  lib.upgrades = {{0, 4, 1}};
  EXPECT_FLOAT_EQ(build_ambient_field(lib)[4], 1.0f);
  for (Tile& t : lib.t) t.o = Side::None;  // unowned rooms stay dark whatever the upgrade
  lib.upgrades = {{0, 4, 3}};
  EXPECT_FLOAT_EQ(build_ambient_field(lib)[4], 0.0f);

  Map lava = open_map(3, 3, TileKind::Obsidian);
  EXPECT_FLOAT_EQ(build_ambient_field(lava)[4], 0.8f);
  Map grove = open_map(3, 3, TileKind::Grove);
  EXPECT_FLOAT_EQ(build_ambient_field(grove)[4], 0.45f);
  Map rock = open_map(3, 3, TileKind::Rock);
  EXPECT_FLOAT_EQ(build_ambient_field(rock)[4], 0.0f);
}

TEST(Render3dLightField, LavaGlowFallsOffAndStopsAtWalls) {
  Map map = open_map(20, 5);
  at(map, 0, 2).k = TileKind::Lava;
  const std::vector<float> f = build_lava_field(map);
  auto v = [&](std::int32_t x, std::int32_t y) { return f[tile_index(x, y)]; };
  EXPECT_EQ(v(0, 2), 1.0f);
  // A straight step costs 10 of a reach of 100: seven leave 0.3, which is then raised to 1.6.
  EXPECT_NEAR(v(7, 2), std::pow(0.3f, 1.6f), 1e-6f);   // about 0.146
  EXPECT_NEAR(v(8, 2), std::pow(0.2f, 1.6f), 1e-6f);   // about 0.076
  EXPECT_EQ(v(11, 2), 0.0f);
  EXPECT_NEAR(v(1, 1), std::pow(0.86f, 1.6f), 1e-6f);  // one diagonal step costs 14

  Map walled = open_map(6, 1);
  walled.t[0].k = TileKind::Lava;
  walled.t[1].k = TileKind::Rock;
  const std::vector<float> w = build_lava_field(walled);
  EXPECT_NEAR(w[1], std::pow(0.9f, 1.6f), 1e-6f);  // the wall catches the glow
  EXPECT_EQ(w[2], 0.0f);                            // but passes none on
}

TEST(Render3dLightField, SamplesBlendBetweenTileCentres) {
  // The map itself is not read again; opening it sets the size that tile_index and the samplers
  // use.
  Map map = open_map(4, 4);
  std::vector<float> f(16, 0.0f);
  for (std::int32_t y = 0; y < 4; ++y) f[tile_index(3, y)] = 1.0f;
  // x 3.0 lies midway between the centres 2.5 and 3.5, so the raw blend is 0.5, as the lava
  // sampler returns. light_sample maps that to 0.375 and a dark field to 0.15.
  EXPECT_FLOAT_EQ(light_sample(f, 3.0f, 1.5f), 0.375f);
  EXPECT_FLOAT_EQ(light_sample(f, 0.5f, 1.5f), 0.15f);
  EXPECT_NEAR(lava_light_sample(f, 3.0f, 1.5f), 0.5f, 1e-6f);
  // Past the last column the point clamps to W - 1.001: 0.999 of the last column.
  EXPECT_NEAR(lava_light_sample(f, 4.0f, 1.5f), 0.999f, 1e-5f);
  EXPECT_EQ(lava_light_sample({}, 1.0f, 1.0f), 0.0f);
  // A field of 15 values does not match the 16 tiles and must give 0 instead of being indexed.
  EXPECT_EQ(lava_light_sample(std::vector<float>(15, 1.0f), 1.0f, 1.0f), 0.0f);
  EXPECT_EQ(lava_light_sample(f, NAN, 1.5f), 0.0f);
}

}  // namespace
}  // namespace vt
