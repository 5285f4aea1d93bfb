/*
 * Checks the vertices and indices that the mesh builders append to a batch. Builders add to
 * whatever the batch already holds, so the tests read fixed positions in it and depend on emission
 * order.
 */
#include "render3d/mesh_batch.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(Render3dMeshBatch, QuadIndicesFollowTheVertexCount) {
  MeshBatch batch;
  const ColorBytes c{1, 2, 3, 4};
  const glm::vec3 n{0, 1, 0};
  for (int q = 0; q < 3; ++q) push_quad(batch, {}, {}, {c, c, c, c}, {n, n, n, n});
  ASSERT_EQ(batch.indices.size(), 18u);
  // The third quad starts at vertex 2 * 4 = 8 and index 2 * 6 = 12; its two triangles share the
  // diagonal from 8 to 10.
  const std::uint16_t want[6] = {8, 9, 10, 8, 10, 11};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(batch.indices[12 + i], want[i]);
  EXPECT_EQ(batch.vertices[0].normal.w, 0.0f);
  EXPECT_EQ(batch.vertices[5].color[3], 4);
}

TEST(Render3dMeshBatch, AtlasCellsStayInsideTheirEdges) {
  AtlasUv first = atlas_uv(0), last = atlas_uv(223);
  // Every edge is pulled in by 0.3, which keeps texture filtering off the neighbouring cell.
  EXPECT_FLOAT_EQ(first.u_left, 0.3f / 256.0f);
  EXPECT_FLOAT_EQ(first.v_top, 0.3f / 224.0f);
  EXPECT_FLOAT_EQ(last.u_right, 255.7f / 256.0f);
  EXPECT_FLOAT_EQ(last.v_bottom, 223.7f / 224.0f);
}

TEST(Render3dMeshBatch, BoxesCrossesAndRibbons) {
  MeshBatch box;
  push_atlas_box(box, {0, 0.5f, 0}, {1, 0.5f, 1}, 3, {1, 1, 1, 255}, {2, 2, 2, 255});
  // Five faces of four vertices: one side of the box is left out.
  EXPECT_EQ(box.vertices.size(), 20u);
  EXPECT_EQ(box.indices.size(), 30u);
  EXPECT_EQ(box.vertices[0].color[0], 2);  // the top face comes first

  MeshBatch cross;
  push_cross_quads(cross, 0.5f, 0.5f, 0.7f, 0.8f, 5, {9, 9, 9, 255});
  ASSERT_EQ(cross.vertices.size(), 8u);
  const float ys[4] = {0.8f, 0.8f, 0.0f, 0.0f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(cross.vertices[i].position.y, ys[i % 4]);

  MeshBatch ribbon;
  // Start and end coincide, so there is no direction to normalise; the ribbon must collapse to a
  // point, not become NAN.
  push_outline_ribbon(ribbon, {2, 0, 3}, {2, 0, 3});
  for (const MeshVertex& v : ribbon.vertices) EXPECT_EQ(v.position, glm::vec3(2, 0.006f, 3));
  MeshBatch wide;
  push_outline_ribbon(wide, {0, 0, 0}, {1, 0, 0});
  EXPECT_NEAR(wide.vertices[3].position.z - wide.vertices[0].position.z, 0.035f, 1e-6f);
  EXPECT_EQ(wide.vertices[0].color[3], 150);
}

}  // namespace
}  // namespace vt
