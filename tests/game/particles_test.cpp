// The world's particles: the 900 cap that never changes the visual random sequence,
// splashes into water and lava, scorch marks, bubbling lava and bursting embers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/particles.h"
#include "game/rng.h"
#include "game/world.h"
#include "game_fixture.h"
#include "map/map_fixture.h"

namespace vt {
namespace {

// Clears what a new game may already contain, so that every particle and mark counted later comes
// from the call under test. The fixed seed makes two such worlds start with the same visual random
// state.
Game empty_world() {
  Game game = new_game(testing::pocket_map(), 1);
  game.particles.clear();
  game.debris.clear();
  return game;
}

std::size_t of_kind(const Game& game, std::uint8_t kind) {
  return static_cast<std::size_t>(std::ranges::count_if(game.particles, [&](const Particle& p) { return p.kind == kind; }));
}

TEST(GameParticles, TheCapDropsParticlesButNotTheirRandomNumbers) {
  Game roomy = empty_world(), full = empty_world();
  // Leaves exactly one free place, so of the three particles asked for, one is kept and two are
  // dropped.
  full.particles.assign(MAX_PARTICLES - 1, Particle{});
  spawn_particles(roomy, 2, 1.0f, 2.0f, 0.5f, 3, 1.0f, 1.0f, 1.0f, rgba(1, 2, 3), 0.1f);
  spawn_particles(full, 2, 1.0f, 2.0f, 0.5f, 3, 1.0f, 1.0f, 1.0f, rgba(1, 2, 3), 0.1f);
  EXPECT_EQ(roomy.particles.size(), 3u);
  EXPECT_EQ(full.particles.size(), MAX_PARTICLES) << "the one free place is taken, the rest dropped";
  // If dropped particles took no numbers, later effects would look different depending on how full
  // the list was.
  EXPECT_EQ(full.fx_rng, roomy.fx_rng) << "five numbers per particle asked for, kept or not";
  const std::uint32_t before = roomy.fx_rng;
  spawn_particles(roomy, 2, 1.0f, 2.0f, 0.5f, 0, 1.0f, 1.0f, 1.0f, 0, 0.1f);
  EXPECT_EQ(roomy.fx_rng, before) << "a count of 0 takes none";

  // Effects and splashes add nothing to a full list.
  spawn_effect_particles(full, 4, 1.0f, 1.0f, 0);
  // The list has no room left at this point, and each kind of liquid has to respect that.
  spawn_splash(full, TileKind::Water, 1.0f, 1.0f, 1.0f);
  spawn_splash(full, TileKind::Lava, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(full.particles.size(), MAX_PARTICLES);
}

TEST(GameParticles, SplashesIntoWaterAndLava) {
  // The counts are by particle kind: drops are 10, rings 9, glows 8, embers 11, motes 4 and puffs
  // 1. Water makes a ring and lava a glow with an ember. A stronger splash adds drops, while the
  // other counts stay the same.
  struct Case {
    TileKind liquid;
    float strength;
    std::size_t drops, rings, glows, embers, motes, puffs;
    float flash_size;  // the ring's or the glow's size
  };
  const Case cases[] = {
      {TileKind::Water, 0.5f, 10, 1, 0, 0, 0, 1, 0.35f * 0.7f},
      {TileKind::Water, 2.0f, 24, 1, 0, 0, 0, 1, 0.35f * 2.0f},
      {TileKind::Lava, 0.5f, 8, 0, 1, 1, 4, 2, 0.18f * 0.7f},
      {TileKind::Lava, 1.5f, 15, 0, 1, 1, 4, 2, 0.18f * 1.5f},
  };
  // The flash scales with strength but not below 0.7: strength 0.5 over water gives 0.35 * 0.7,
  // while 2.0 gives the full 0.35 * 2.0.
  for (const Case& c : cases) {
    Game game = empty_world();
    spawn_splash(game, c.liquid, 5.5f, 6.5f, c.strength, 2.0f, 0.0f);
    const auto what = std::to_string(static_cast<int>(c.liquid)) + " at " + std::to_string(c.strength);
    EXPECT_EQ(of_kind(game, 10), c.drops) << what;
    EXPECT_EQ(of_kind(game, 9), c.rings) << what;
    EXPECT_EQ(of_kind(game, 8), c.glows) << what;
    EXPECT_EQ(of_kind(game, 11), c.embers) << what;
    EXPECT_EQ(of_kind(game, 4), c.motes) << what;
    EXPECT_EQ(of_kind(game, 1), c.puffs) << what;
    const auto flash = std::ranges::find_if(game.particles, [](const Particle& p) { return p.kind == 8 || p.kind == 9; });
    // Stops before the size is read, since the search result must not be dereferenced when nothing
    // was found.
    ASSERT_NE(flash, game.particles.end()) << what;
    EXPECT_FLOAT_EQ(flash->size, c.flash_size) << what;
    for (const Particle& p : game.particles) EXPECT_LT(p.z, 0.0f) << what << ": at the liquid's surface";
  }
  // The lava's floating ember keeps the speed it fell with.
  Game game = empty_world();
  spawn_splash(game, TileKind::Lava, 5.5f, 6.5f, 1.0f, 2.0f, -1.0f);
  // The ember is the first particle a lava splash adds. Its life is drawn from 1 up to, but not
  // including, 2 seconds.
  const Particle& ember = game.particles.front();
  ASSERT_EQ(ember.kind, 11);
  EXPECT_EQ(ember.vx, 2.0f);
  EXPECT_EQ(ember.vy, -1.0f);
  EXPECT_GE(ember.life, 1.0f);
  EXPECT_LT(ember.life, 2.0f);
}

TEST(GameParticles, ExplosionsLeaveScorchMarksAndTheOldestGoesAt400) {
  Game game = empty_world();
  spawn_effect_particles(game, 1, 3.0f, 4.0f, 0);
  EXPECT_EQ(of_kind(game, 2), 40u);
  EXPECT_EQ(of_kind(game, 1), 6u);
  EXPECT_EQ(of_kind(game, 8), 1u);
  // The scorch mark goes into the debris list, apart from the flying particles, and lies exactly
  // where the explosion was.
  ASSERT_EQ(game.debris.size(), 1u);
  const Particle& scorch = game.debris[0];
  EXPECT_EQ(scorch.kind, 7);
  EXPECT_EQ(scorch.x, 3.0f);
  EXPECT_EQ(scorch.y, 4.0f);
  EXPECT_EQ(scorch.life, 20.0f);
  EXPECT_EQ(scorch.size, 0.8f);

  // Refilling the list ends the validity of the scorch reference, so its checks come before this.
  // The first entry gets x 99 to make the oldest mark recognisable among equal ones.
  game.debris.assign(MAX_DEBRIS, Particle{.x = 1.0f, .kind = 7});
  game.debris.front().x = 99.0f;
  spawn_effect_particles(game, 1, 5.0f, 5.0f, 0);
  ASSERT_EQ(game.debris.size(), MAX_DEBRIS);
  EXPECT_EQ(game.debris.front().x, 1.0f) << "the oldest mark is gone";
  EXPECT_EQ(game.debris.back().x, 5.0f);
}

TEST(GameParticles, ShownLavaBubbles) {
  const testing::MapSizeGuard size(64, 64);
  Game game = empty_world();
  // With lava everywhere and every tile explored, no attempt can fail for its place, which makes
  // the number of bubbles exact.
  for (Tile& t : game.map.t) t.k = TileKind::Lava;
  game.map.explored.assign(game.map.t.size(), 1);
  emit_lava_embers(game, 1.0f);  // seven attempts, each finds lava at once
  EXPECT_EQ(of_kind(game, 4), 7u);
  for (const Particle& p : game.particles) {
    EXPECT_EQ(p.z, -0.27f);
    // Bubbles rise from tile centres. On a map 64 wide, columns 1 to 62 give x from 1.5 to 62.5.
    EXPECT_EQ(p.x - std::floor(p.x), 0.5f);
    EXPECT_GE(p.x, 1.5f);
    EXPECT_LE(p.x, 62.5f) << "never on the map's border";
  }

  struct Case {
    const char* what;
    std::uint8_t explored;
    std::size_t particles_before;
  };
  // One row fails because the lava is neither explored nor visible, the other because the list is
  // full although the lava is known. In both the particle count must not change.
  for (const Case& c : {Case{"lava nobody has seen", 0, 0}, Case{"a full list", 1, MAX_PARTICLES}}) {
    game.particles.assign(c.particles_before, Particle{});
    game.map.explored.assign(game.map.t.size(), c.explored);
    game.map.visible.assign(game.map.t.size(), 0);
    emit_lava_embers(game, 1.0f);
    EXPECT_EQ(game.particles.size(), c.particles_before) << c.what;
  }
}

TEST(GameParticles, EmbersSparkWhileTheyFloatAndBurstAtTheEnd) {
  Game game = empty_world();
  game.particles.push_back(Particle{.x = 2.0f, .y = 3.0f, .z = -0.28f, .vx = 1.0f, .age = 0.95f, .life = 1.0f,
                                    .kind = 11});
  // The age goes from 0.95 to 1.05, past the life of 1, so this single update ends the ember and
  // bursts it into five particles of kind 0 and one of kind 1.
  update_particles(game, 0.1f);
  EXPECT_EQ(of_kind(game, 11), 0u) << "the ember has expired";
  EXPECT_EQ(of_kind(game, 0), 5u);
  ASSERT_EQ(of_kind(game, 1), 1u);
  for (const Particle& p : game.particles) {
    EXPECT_EQ(p.z, -0.24f);
    // An ember drifts at a twentieth of its velocity: 1.0 * 0.05 * 0.1 s moves it to 2.005 before
    // it bursts. The burst starts 0.04 above the ember's height.
    EXPECT_NEAR(p.x, 2.0f + 0.05f * 0.1f, 1e-6f) << "where the ember drifted to";
  }

  // A young ember sparks in about nine tenths of 0.1 s frames.
  game.particles.assign(1, Particle{.x = 2.0f, .y = 3.0f, .z = -0.28f, .life = 1000.0f, .kind = 11});
  // A hundred frames are 10 s, far short of the life of 1000, so any sparks found come from a
  // floating ember and not from a burst.
  for (int frame = 0; frame < 100; ++frame) update_particles(game, 0.1f);
  EXPECT_EQ(of_kind(game, 11), 1u);
  EXPECT_GT(of_kind(game, 0) + of_kind(game, 1), 0u);
}

}  // namespace
}  // namespace vt
