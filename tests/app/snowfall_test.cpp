// Winter snow over the open sky around the view: the flakes, where they may start,
// when none fall, and the generator of their own that leaves the world's alone.
#include <gtest/gtest.h>

#include <cmath>

#include "../game/game_fixture.h"
#include "app/snowfall.h"
#include "game/particles.h"
#include "render3d/season.h"

namespace vt {
namespace {

// The pocket world with its west half (x < 32) open to the sky.
Game half_open_world() {
  Game game = new_game(testing::pocket_map(), 3);
  // One entry per tile, all closed, so that every index written below lies inside the list.
  game.map.sky.assign(game.map.t.size(), 0);
  for (std::int32_t y = 0; y < 64; ++y)
    for (std::int32_t x = 0; x < 32; ++x) game.map.sky[tile_index(x, y)] = 1;
  return game;
}

TEST(AppSnowfall, GeneratorIsThePublishedPcg32) {
  Pcg32 rng;
  // A default-constructed generator has to give exactly this sequence; a change to its start state
  // or its step shows here at once.
  for (std::uint32_t expected : {676697322u, 420258633u, 3418632178u}) EXPECT_EQ(pcg32_next(rng), expected);
  for (int i = 0; i < 1000; ++i) {
    const float u = pcg32_unit(rng);
    ASSERT_GE(u, 0.0f);
    // The upper end is excluded: 1.0 itself must not come out.
    ASSERT_LT(u, 1.0f);
  }
}

TEST(AppSnowfall, FlakesStartOverOpenSkyNearTheViewAndLeaveTheWorldsGenerators) {
  Game game = half_open_world();
  // Copied before the snow falls and compared at the end. Flakes drawn from the world's own
  // generators would change the game's later random results.
  const std::uint32_t rng = game.rng, fx_rng = game.fx_rng;
  const Cam camera{.tx = 30.0f, .tz = 20.0f, .zoom = 20.0f};  // points within 16 tiles of (30, 20)
  Pcg32 snow;
  for (int frame = 0; frame < 200; ++frame) let_snow_fall(game, camera, SEASON_WINTER, snow);
  ASSERT_GT(game.particles.size(), 100u);
  // 200 frames of three tries give at most 600. Tries that land where there is no open sky add
  // nothing, so the count may stay below that.
  EXPECT_LE(game.particles.size(), 600u) << "three tries a frame";
  for (const Particle& p : game.particles) {
    ASSERT_LT(p.x, 32.0f) << "only over open sky";
    // The bounds are the view's centre less or plus 16: x from 30 - 16 = 14, y from 20 - 16 = 4 to
    // 36. Eastward the sky ends at 32, before the reach does.
    ASSERT_GE(p.x, 14.0f);
    ASSERT_GE(p.y, 4.0f);
    ASSERT_LE(p.y, 36.0f);
    ASSERT_LE(std::abs(p.vx), 0.2f);
    EXPECT_EQ(p.kind, SNOW_PARTICLE_KIND);
    EXPECT_EQ(p.z, 4.0f);
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_EQ(p.vz, -0.6f);
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.life, 6.0f);
    EXPECT_EQ(p.size, 0.04f);
    EXPECT_EQ(p.colour, rgba(245, 248, 255, 255));
  }
  EXPECT_EQ(game.rng, rng);
  EXPECT_EQ(game.fx_rng, fx_rng);
}

TEST(AppSnowfall, NoSnowOutOfWinterWithoutSkyOffTheMapOrInAFullWorld) {
  struct Case {
    const char* what;
    std::uint8_t season;
    bool sky;
    Cam camera;
    std::size_t particles, after;
  };
  const Cam over_sky{.tx = 10.0f, .tz = 10.0f, .zoom = 6.0f};
  // The limit is tested once before a frame's tries, not for each flake: 2999 still lets all three
  // in and ends at 3002, while 3000 lets in none.
  const Case cases[] = {
      {"no theme", SEASON_NONE, true, over_sky, 0, 0},
      {"autumn", SEASON_AUTUMN, true, over_sky, 0, 0},
      {"a map without sky", SEASON_WINTER, false, over_sky, 0, 0},
      {"a view beyond the map's edge", SEASON_WINTER, true, Cam{.tx = -20.0f, .tz = -20.0f, .zoom = 6.0f}, 0, 0},
      {"3000 particles", SEASON_WINTER, true, over_sky, 3000, 3000},
      {"2999 particles: one more frame", SEASON_WINTER, true, over_sky, 2999, 3002},
  };
  for (const Case& c : cases) {
    Game game = half_open_world();
    // An empty list, not one full of zeros: the snow must not index into it.
    if (!c.sky) game.map.sky.clear();
    game.particles.assign(c.particles, Particle{});
    Pcg32 snow;
    let_snow_fall(game, c.camera, c.season, snow);
    EXPECT_EQ(game.particles.size(), c.after) << c.what;
  }
}

}  // namespace
}  // namespace vt
