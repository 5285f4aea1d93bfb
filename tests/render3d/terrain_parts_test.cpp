/*
 * Builds the terrain mesh of one 16 x 16 chunk, has split_terrain divide its index list into
 * parts, and compares the triangles before and after. The parts must cover the list without gaps,
 * and each must stay inside its own box and inside one block of 4 x 4 tiles.
 */
#include "render3d/terrain_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/vector_relational.hpp>
#include <gtest/gtest.h>

#include "world_mesh_fixture.h"

namespace vt {
namespace {

using testing::build_chunk;
using testing::filled_map;
using testing::tile;

TEST(Render3dTerrainParts, PartsHoldEveryTriangleOnceInsideTheirBoxAndBlock) {
  // Floors, rock, a river with a bridge and a lava pool across a whole chunk.
  Map map = filled_map(16, 16, TileKind::Floor);
  for (std::int32_t y = 0; y < 16; ++y) {
    tile(map, 6, y) = Tile{.k = TileKind::Water};
    tile(map, 7, y) = Tile{.k = y == 9 ? TileKind::Bridge : TileKind::Water};
    tile(map, 13, y) = Tile{.k = TileKind::Rock};
  }
  for (std::int32_t y = 2; y < 5; ++y)
    for (std::int32_t x = 1; x < 4; ++x) tile(map, x, y) = Tile{.k = TileKind::Lava};
  ChunkMeshes built = build_chunk(map, 0, 0, 3);
  ASSERT_TRUE(built[CHUNK_TERRAIN]);
  MeshBatch& batch = *built[CHUNK_TERRAIN];
  using Tri = std::array<std::uint16_t, 3>;
  // Captures the batch by reference, so each call reads the index order of that moment.
  const auto triangles = [&] {
    std::vector<Tri> out;
    for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3)
      out.push_back({batch.indices[i], batch.indices[i + 1], batch.indices[i + 2]});
    return out;
  };
  // Must be copied before the split, which works on the same batch; the order check below looks
  // positions up in this copy.
  const std::vector<Tri> before = triangles();
  const std::vector<TerrainPart> parts = split_terrain(batch);
  const std::vector<Tri> after = triangles();

  // Sorting removes the order of the triangles but keeps the corner order within each, so a lost,
  // doubled or rewound triangle still shows.
  std::vector<Tri> a = before, b = after;
  std::ranges::sort(a);
  std::ranges::sort(b);
  EXPECT_EQ(a, b);

  ASSERT_FALSE(parts.empty());
  std::uint32_t next = 0;
  for (const TerrainPart& part : parts) {
    EXPECT_EQ(part.first_index, next);  // parts follow each other without gaps
    next += part.index_count;
    // -1 means no block yet; the first triangle of the part sets it.
    std::int32_t block_x = -1, block_z = -1;
    std::size_t last_before = 0;
    for (std::uint32_t i = part.first_index; i < part.first_index + part.index_count; i += 3) {
      const Tri t{batch.indices[i], batch.indices[i + 1], batch.indices[i + 2]};
      glm::vec3 centre{0.0f};
      for (const std::uint16_t v : t) {
        const glm::vec3 p = batch.vertices[v].position;
        centre += p / 3.0f;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, part.box.lo)) && glm::all(glm::lessThanEqual(p, part.box.hi)));
      }
      // A centre at x = 6.5 gives 1.625, so block 1.
      const auto bx = static_cast<std::int32_t>(std::floor(centre.x / 4.0f));
      const auto bz = static_cast<std::int32_t>(std::floor(centre.z / 4.0f));
      if (block_x < 0) block_x = bx, block_z = bz;
      EXPECT_EQ(bx, block_x);
      EXPECT_EQ(bz, block_z);
      // Within a part the triangles keep the order they were built in.
      const auto at = static_cast<std::size_t>(std::ranges::find(before, t) - before.begin());
      if (i > part.first_index) {
        EXPECT_GT(at, last_before);
      }
      last_before = at;
    }
  }
  // Together with the gapless starts above, this proves the parts use up the whole index list.
  EXPECT_EQ(next, batch.indices.size());
  EXPECT_GE(parts.size(), 16u);  // sixteen blocks of 4 x 4 tiles; a face on a block edge may start one more
}

}  // namespace
}  // namespace vt
