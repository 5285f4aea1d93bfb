// Particles: how each kind looks in the early and late passes (recorded through
// the shape seam), and how the kinds that only fall move.
#include <gtest/gtest.h>

#include <array>

#include "game/particles.h"
#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::cam_at;
using testing::view_of;

// Keeps the two passes apart, so a test can also check that a kind draws nothing in the other one.
struct Passes {
  ShapeRecorder early, late;
};

// Draws the same particle through both passes. Each recording lives in its own block, so the first
// has ended before the second begins and shapes land in the right recorder.
Passes draw_one(const Particle& p) {
  Game game;
  game.particles.push_back(p);
  Passes out;
  const FrameView view = view_of(cam_at(8.0f, 8.0f));
  {
    RecordShapes recording(out.early);
    draw_particles_early(game, view);
  }
  {
    RecordShapes recording(out.late);
    draw_particles_late(game, view);
  }
  return out;
}

// At (2, 3) and height 0.5, half way through its life.
Particle half_way(std::uint8_t kind, float age = 0.5f) {
  // The blue of 51 is 0.2 and the alpha of 128 about 0.5, values that stand out from the white and
  // the fades the draw code computes.
  return Particle{.x = 2.0f, .y = 3.0f, .z = 0.5f, .vx = 1.0f, .age = age, .life = 1.0f,
                  .colour = rgba(255, 0, 51, 128), .size = 0.1f, .kind = kind};
}

TEST(Render3dParticleDraw, EachKindHasItsLookAndPass) {
  struct Case {
    std::uint8_t kind;
    float age;
    bool early;
    ShapeKind shape;
    std::size_t count;
    glm::vec3 size;  // box size, or the sphere's / ring's radius in x
    float alpha;
  };
  const glm::vec3 spark{0.1f * 0.7f};
  // Kinds 3 and 5 keep the particle's own alpha of 128, while the others get one set by kind and
  // age. Kind 3 shrinks late instead of fading: full size at half its life, half size at 0.875.
  for (const Case& c : std::array<Case, 12>{{
           {0, 0.5f, false, ShapeKind::Box, 1, spark, 0.75f},
           {2, 0.5f, false, ShapeKind::Box, 1, spark, 0.75f},
           {4, 0.5f, false, ShapeKind::Box, 1, spark, 0.75f},
           {10, 0.5f, false, ShapeKind::Box, 1, spark, 0.75f},
           {14, 0.5f, false, ShapeKind::Box, 1, spark, 0.75f},  // snow and other kinds that fall
           {1, 0.5f, false, ShapeKind::Sphere, 1, glm::vec3{0.1f}, 0.07f},
           {3, 0.5f, true, ShapeKind::Box, 1, glm::vec3{0.1f}, 128.0f / 255.0f},
           {3, 0.875f, true, ShapeKind::Box, 1, glm::vec3{0.05f}, 128.0f / 255.0f},
           {5, 0.5f, true, ShapeKind::Box, 1, glm::vec3{0.1f, 0.04f, 0.1f}, 128.0f / 255.0f},
           {8, 0.5f, false, ShapeKind::Sphere, 2, glm::vec3{0.6f * 0.075f}, 0.475f},
           {9, 0.5f, false, ShapeKind::Line, 32, glm::vec3{0.07f}, 0.4f},
           {12, 0.5f, false, ShapeKind::Box, 1, glm::vec3{0.1f}, 0.275f},
       }}) {
    const Passes p = draw_one(half_way(c.kind, c.age));
    const ShapeRecorder& drawn = c.early ? p.early : p.late;
    EXPECT_TRUE((c.early ? p.late : p.early).shapes.empty()) << int{c.kind};
    ASSERT_EQ(drawn.shapes.size(), c.count) << int{c.kind};
    const RecordedShape& s = drawn.shapes[0];
    EXPECT_EQ(s.kind, c.shape) << int{c.kind};
    if (c.shape == ShapeKind::Box) {
      // A particle's z is its height, so it becomes the drawn y, and its y becomes the drawn z.
      EXPECT_EQ(s.a, (glm::vec3{2.0f, 0.5f, 3.0f})) << int{c.kind};
      EXPECT_NEAR(s.b.x, c.size.x, 1e-6f) << int{c.kind};
      EXPECT_NEAR(s.b.y, c.size.y, 1e-6f) << int{c.kind};
    } else if (c.shape == ShapeKind::Sphere) {
      EXPECT_NEAR(s.radius, c.size.x, 1e-6f) << int{c.kind};
    } else {
      EXPECT_NEAR(s.a.x, 2.0f + c.size.x, 1e-6f);  // the ring's first point, at angle 0
      EXPECT_FLOAT_EQ(s.a.y, 0.5f);
    }
    EXPECT_NEAR(s.colour.a, c.alpha, 1e-6f) << int{c.kind};
    // Kind 8 is left out because its first shape is the white inner sphere, not one in the
    // particle's colour.
    if (c.kind != 8) {
      EXPECT_FLOAT_EQ(s.colour.r, 1.0f);
    }
  }
  // The glow's outer sphere takes the particle's colour, the inner one a warm white.
  const Passes glow = draw_one(half_way(8));
  EXPECT_FLOAT_EQ(glow.late.shapes[0].colour.b, 0.8f);
  EXPECT_FLOAT_EQ(glow.late.shapes[1].colour.b, 0.2f);
  // The inner sphere comes first, with radius 0.6 * 0.075 = 0.045, and the outer one follows at
  // 0.075.
  EXPECT_NEAR(glow.late.shapes[1].radius, 0.075f, 1e-6f);
}

TEST(Render3dParticleDraw, EmbersStreakOnTheLavaAndCool) {
  Particle ember = half_way(11, 0.25f);
  ember.vx = 3.0f;
  ember.vy = 4.0f;
  Passes p = draw_one(ember);
  ASSERT_EQ(p.early.shapes.size(), 2u);  // the streak and its bright front while young
  const RecordedShape streak = p.early.shapes[0];
  // Velocity (3, 4) has length 5, so the direction is (0.6, 0.8). At age 0.25 the half length is
  // 0.17 * (1 - 0.25 squared), about 0.159, and the streak reaches that far both ways from the
  // particle.
  const float len = 0.17f * (1.0f - 0.0625f);
  const float h = -0.23f + 0.01f * std::sin(4.0f + 0.75f);
  EXPECT_EQ(streak.kind, ShapeKind::Line);
  EXPECT_NEAR(streak.a.x, 2.0f - len * 0.6f, 1e-5f);
  EXPECT_NEAR(streak.b.z, 3.0f + len * 0.8f, 1e-5f);
  EXPECT_NEAR(streak.a.y, h, 1e-6f);
  EXPECT_NEAR(streak.colour.r, 0.45f + 0.55f * 0.5f, 1e-6f);
  // The bright front starts exactly where the streak ends, leaving no gap.
  EXPECT_EQ(p.early.shapes[1].a, streak.b);

  ember.age = 0.75f;
  ember.vx = ember.vy = 0.0f;  // no direction: the streak shrinks to a point
  // A zero velocity cannot be normalised, so the direction must fall back to zero and both ends
  // land on the particle. The front is gone at this age, leaving one shape.
  p = draw_one(ember);
  ASSERT_EQ(p.early.shapes.size(), 1u);
  EXPECT_EQ(p.early.shapes[0].a, p.early.shapes[0].b);
  EXPECT_NEAR(p.early.shapes[0].colour.r, 1.0f - 0.92f * 0.5f, 1e-6f);
}

TEST(Render3dParticleDraw, ChipsBoltsAndUnknownKindsFallAndSettle) {
  for (std::uint8_t kind : {3, 6, 7, 13, 200}) {
    Game game;
    game.particles.push_back(Particle{.x = 1.0f, .y = 1.0f, .z = 0.5f, .vx = 1.0f, .life = 9.0f, .kind = kind});
    update_particles(game, 0.1f);
    ASSERT_EQ(game.particles.size(), 1u);
    const Particle& p = game.particles[0];
    // Falling gains 0.6 of speed per 0.1 step.
    EXPECT_FLOAT_EQ(p.vz, -0.6f) << int{kind};
    // The new speed is applied in the same step; moving before accelerating would leave z at 0.5.
    EXPECT_FLOAT_EQ(p.z, 0.5f - 0.06f) << int{kind};
    EXPECT_FLOAT_EQ(p.x, 1.1f) << int{kind};
    // From 0.44 the height goes to 0.32, 0.14 and then below the floor, where it is held at 0.02.
    // Ten steps leave time to settle, and a life of 9 keeps the particle from expiring first.
    for (int i = 0; i < 10; ++i) update_particles(game, 0.1f);
    EXPECT_FLOAT_EQ(game.particles[0].z, 0.02f) << int{kind};
    EXPECT_FLOAT_EQ(game.particles[0].vz, 0.0f) << int{kind};  // lands without a bounce
  }
  // The same sideways speed is given here, so an unchanged x shows that these kinds ignore
  // velocity as well as gravity.
  for (std::uint8_t kind : {8, 9}) {  // glows and rings stay
    Game game;
    game.particles.push_back(Particle{.x = 1.0f, .y = 1.0f, .z = 0.5f, .vx = 1.0f, .life = 9.0f, .kind = kind});
    update_particles(game, 0.1f);
    EXPECT_FLOAT_EQ(game.particles[0].z, 0.5f);
    EXPECT_FLOAT_EQ(game.particles[0].x, 1.0f);
  }
}

}  // namespace
}  // namespace vt
