// The flat figures of the 3D frame, checked on their vertex and index lists.
#include <gtest/gtest.h>

#include <array>

#include "render3d/figures.h"

namespace vt {
namespace {

void expect_vec3(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(Render3dFigures, LineQuadTurnsItsFaceToTheCamera) {
  // Camera looking straight up from below: the side vector is d x c = (0, 0, -1).
  auto c = line_quad_corners({0, 0, 0}, {1, 0, 0}, 0.5f, {0, -1, 0});
  expect_vec3(c[0], {0, 0, 0.25f});
  expect_vec3(c[1], {0, 0, -0.25f});
  expect_vec3(c[2], {1, 0, -0.25f});
  expect_vec3(c[3], {1, 0, 0.25f});

  // A vertical line seen from the side widens sideways.
  c = line_quad_corners({2, 0, 3}, {2, 4, 3}, 1.0f, {0, 0, 1});
  expect_vec3(c[0], {1.5f, 0, 3});
  expect_vec3(c[2], {2.5f, 4, 3});
}

TEST(Render3dFigures, LineQuadCollapsesWhenItHasNoSide) {
  for (auto [a, b, dir] : std::array<std::array<glm::vec3, 3>, 2>{{
           {glm::vec3{1, 2, 3}, glm::vec3{1, 2, 3}, glm::vec3{0, 1, 0}},  // a = b
           {glm::vec3{0, 0, 0}, glm::vec3{0, 5, 0}, glm::vec3{0, 1, 0}},  // along the camera direction
       }}) {
    for (glm::vec3 corner : line_quad_corners(a, b, 2.0f, dir)) {
      const bool at_a = corner == a, at_b = corner == b;
      EXPECT_TRUE(at_a || at_b);
    }
  }
}

TEST(Render3dFigures, DiscIsAFanAroundItsCentre) {
  MeshBatch batch;
  push_disc(batch, {1, 0.5f, 2}, 2.0f, {1.0f, 0.5f, -0.2f, 1.5f}, 4);
  ASSERT_EQ(batch.vertices.size(), 5u);
  expect_vec3(batch.vertices[0].position, {1, 0.5f, 2});
  expect_vec3(batch.vertices[1].position, {3, 0.5f, 2});  // angle 0
  expect_vec3(batch.vertices[2].position, {1, 0.5f, 4});  // angle pi / 2
  expect_vec3(batch.vertices[3].position, {-1, 0.5f, 2});
  expect_vec3(batch.vertices[4].position, {1, 0.5f, 0});
  EXPECT_EQ(batch.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
  for (const MeshVertex& v : batch.vertices) {
    // Colour bytes: times 255, clamped, truncated.
    EXPECT_EQ(v.color[0], 255);
    EXPECT_EQ(v.color[1], 127);
    EXPECT_EQ(v.color[2], 0);
    EXPECT_EQ(v.color[3], 255);
    EXPECT_EQ(v.uv, glm::vec2(0.0f));
    EXPECT_EQ(v.normal, glm::vec4(0, 1, 0, 0));
  }
}

TEST(Render3dFigures, PushDiscStopsShortOfTheVertexBound) {
  MeshBatch batch;
  batch.vertices.resize(59987);
  push_disc(batch, {0, 0, 0}, 1.0f, {1, 1, 1, 1}, 12);
  EXPECT_EQ(batch.vertices.size(), 59987u + 13u);
  // Indices are offset by the vertex count, taken to 16 bits.
  ASSERT_EQ(batch.indices.size(), 36u);
  EXPECT_EQ(batch.indices[0], static_cast<std::uint16_t>(59987));
  EXPECT_EQ(batch.indices[35], static_cast<std::uint16_t>(59988));

  MeshBatch full;
  full.vertices.resize(59988);
  push_disc(full, {0, 0, 0}, 1.0f, {1, 1, 1, 1}, 12);
  EXPECT_EQ(full.vertices.size(), 59988u);
  EXPECT_TRUE(full.indices.empty());
}

TEST(Render3dFigures, PolygonFanStandsUprightAlongItsAxis) {
  const std::array<glm::vec2, 4> square{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  MeshBatch fan = polygon_fan_batch({2, 0, 5}, {1, 0, 0}, square, {10, 20, 30, 40});
  ASSERT_EQ(fan.vertices.size(), 4u);
  expect_vec3(fan.vertices[0].position, {2, 0, 5});
  expect_vec3(fan.vertices[1].position, {3, 0, 5});
  expect_vec3(fan.vertices[2].position, {3, 1, 5});
  expect_vec3(fan.vertices[3].position, {2, 1, 5});
  EXPECT_EQ(fan.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(fan.vertices[2].color[3], 40);

  // The seven-point shield outline: five triangles from the first point.
  const std::array<glm::vec2, 7> shield{{{-0.26f, 0.24f}, {0.26f, 0.24f}, {0.26f, 0.02f}, {0.18f, -0.16f},
                                         {0, -0.3f}, {-0.18f, -0.16f}, {-0.26f, 0.02f}}};
  fan = polygon_fan_batch({0, 1, 0}, {0.7071f, 0, -0.7071f}, shield, {1, 1, 1, 1});
  EXPECT_EQ(fan.indices.size(), 15u);
  expect_vec3(fan.vertices[4].position, {0, 0.7f, 0});
}

}  // namespace
}  // namespace vt
