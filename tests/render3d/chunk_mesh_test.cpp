#include "render3d/chunk_mesh.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "render3d/rock.h"
#include "render3d/season.h"
#include "render3d/view_keys.h"
#include "world_mesh_fixture.h"

namespace vt {
namespace {

using testing::build_chunk;
using testing::filled_map;
using testing::tile;
using testing::vertex_count;

// Sets a per-thread value for one test and puts the old one back.
template <typename T>
struct Scoped {
  T& ref;
  T old;
  Scoped(T& r, T v) : ref(r), old(r) { ref = v; }
  ~Scoped() { ref = old; }
};

TEST(Render3dChunkMesh, AtlasCellsFollowKindOwnerAndSeason) {
  Map map = filled_map(4, 1, TileKind::Floor);
  map.sky = {1, 1, 0, 0};
  tile(map, 1, 0).o = Side::Player;
  tile(map, 2, 0) = Tile{.k = TileKind::Earth, .o = Side::Hero, .v = 2, .rf = true};
  tile(map, 3, 0) = Tile{.k = TileKind::Earth, .o = Side::Rival1, .v = 6, .rf = true};
  {
    Scoped season(SEASON, SEASON_WINTER);
    EXPECT_EQ(tile_atlas_cell(map, 0), 211u);  // unowned open ground under snow
  }
  {
    Scoped season(SEASON, SEASON_NONE);
    EXPECT_EQ(tile_atlas_cell(map, 0), 204u);
  }
  EXPECT_EQ(tile_atlas_cell(map, 1), 16u);   // owned ground keeps its owner's cells
  EXPECT_EQ(tile_atlas_cell(map, 2), 110u);  // reinforced by the heroes
  EXPECT_EQ(tile_atlas_cell(map, 3), 74u);   // only the variant's two low bits count
  tile(map, 3, 0) = Tile{.k = TileKind::Mushroom, .v = 1, .rs = 1};
  EXPECT_EQ(tile_atlas_cell(map, 3), 217u);
  tile(map, 3, 0) = Tile{.k = TileKind::Ruby, .v = 3};
  EXPECT_EQ(tile_atlas_cell(map, 3), 118u);
}

TEST(Render3dChunkMesh, UnexploredGroundIsABlackSlabClosedTowardsKnownGround) {
  Map map = filled_map(3, 3, TileKind::Floor);
  map.explored.assign(9, 1);
  map.explored[tile_index(1, 1)] = 0;
  map.explored[tile_index(2, 1)] = 0;
  tile(map, 1, 0).k = TileKind::Rock;  // no skirt towards rock
  const ChunkMeshes m = build_chunk(map, 0, 0, 2);
  ASSERT_TRUE(m[CHUNK_TERRAIN]);
  // The centre tile is the fifth built; count its quads by finding black quads at 0.95.
  int tops = 0, skirts = 0;
  for (std::size_t v = 0; v < m[CHUNK_TERRAIN]->vertices.size(); v += 4) {
    const MeshVertex& a = m[CHUNK_TERRAIN]->vertices[v];
    if (a.color[0] != 0 || a.color[1] != 0 || a.color[2] != 0) continue;
    if (a.normal.y == 1.0f) ++tops;
    else ++skirts;
  }
  EXPECT_EQ(tops, 2);
  // (1, 1): west and south face known floor; north is rock, east is hidden too.
  // (2, 1): north and south face known floor; west is hidden, east is the map's edge.
  EXPECT_EQ(skirts, 4);

  Scoped team(TEAM_VIEW_KEY, std::uint8_t{3});
  tile(map, 1, 1).m = true;
  tile(map, 1, 1).mb = 3;
  const ChunkMeshes marked = build_chunk(map, 0, 0, 2);
  bool blue = false;
  for (const MeshVertex& v : marked[CHUNK_TERRAIN]->vertices)
    blue |= v.color[0] == 37 && v.color[1] == 58 && v.color[2] == 107;
  EXPECT_TRUE(blue);
}

TEST(Render3dChunkMesh, ChunksBuildOnlyTilesInsideTheMap) {
  Map map = filled_map(20, 18, TileKind::Floor);
  for (Tile& t : map.t) t.o = Side::Player;
  const ChunkMeshes corner = build_chunk(map, 1, 1, 3);
  // 4 x 2 tiles of the chunk lie inside the map; each floor is one quad plus litter on some.
  ASSERT_TRUE(corner[CHUNK_TERRAIN]);
  for (const MeshVertex& v : corner[CHUNK_TERRAIN]->vertices) {
    EXPECT_GE(v.position.x, 16.0f);
    EXPECT_LE(v.position.x, 20.0f);
    EXPECT_GE(v.position.z, 16.0f);
    EXPECT_LE(v.position.z, 18.0f);
  }
  const ChunkMeshes outside = build_chunk(map, 2, 0, 3);
  for (const auto& mesh : outside) EXPECT_FALSE(mesh);
}

TEST(Render3dChunkMesh, EnclosedRockIsBaseAndTopOnly) {
  for (std::uint32_t n : {2u, 3u, 4u}) {
    Map map = filled_map(3, 3, TileKind::Rock);
    const ChunkMeshes m = build_chunk(map, 0, 0, n);
    // Nine blocks, none with a wall: base square plus an (n + 1)^2 top each.
    EXPECT_EQ(vertex_count(m, CHUNK_TERRAIN), 9 * (4 + (n + 1) * (n + 1)));
    EXPECT_EQ(m[CHUNK_TERRAIN]->indices.size(), 9 * (6 + 6 * n * n));
    EXPECT_FALSE(m[CHUNK_MARKS]);
  }
}

TEST(Render3dChunkMesh, RockWallsFaceOpenGroundInsideTheMap) {
  Map map = filled_map(3, 1, TileKind::Floor);
  tile(map, 0, 0).k = TileKind::Rock;
  map.explored = {1, 1, 0};  // walls face unexplored floor just as explored floor
  tile(map, 2, 0).k = TileKind::Floor;
  const std::uint32_t n = 2, grid = (n + 1) * (n + 1);
  const ChunkMeshes m = build_chunk(map, 0, 0, n);
  // The block at the west edge has one wall (east); the floor beside it one quad;
  // the hidden floor its cover and a skirt towards the known floor.
  std::size_t floor_quads = 4, cover = 8;
  const std::size_t total = vertex_count(m, CHUNK_TERRAIN);
  EXPECT_GE(total, 4 + 2 * grid + floor_quads + cover);
  EXPECT_LE(total, 4 + 2 * grid + floor_quads + cover + 4);  // plus litter on some floors
}

TEST(Render3dChunkMesh, RockColoursCarryTheBakedLight) {
  Map map = filled_map(3, 3, TileKind::Floor);
  tile(map, 1, 1).k = TileKind::Rock;
  const std::uint32_t n = 3;
  const ChunkMeshes m = build_chunk(map, 0, 0, n, 0.5f);
  const auto& verts = m[CHUNK_TERRAIN]->vertices;
  // Tile (0, 0) is floor; the rock tile is the fifth, after 4 floors of 4 (+ litter).
  std::size_t base = 0;
  while (base < verts.size() && !(verts[base].color[0] == 10 && verts[base].position.y == -0.01f)) ++base;
  ASSERT_LT(base + 4 + (n + 1) * (n + 1), verts.size());
  for (std::size_t k = 0; k < (n + 1) * (n + 1); ++k) {
    const MeshVertex& v = verts[base + 4 + k];
    const glm::vec3 nrm{v.normal};
    EXPECT_GT(nrm.y, 0.0f);
    const float s = (std::max(glm::dot(nrm, SUN_DIR), 0.0f) * 0.25f + 0.75f) * (0.5f * 0.95f + 0.1f);
    EXPECT_EQ(v.color[0], static_cast<std::uint8_t>(s * 255.0f));
  }
  // A flat top with the sun's light (0, 1, 0) would be 139: the displaced tops stay near it.
  EXPECT_NEAR(verts[base + 4].color[0], 139, 12);
  // The first wall (north): pale at the top row, 0.55 as bright at the floor row.
  const std::size_t wall = base + 4 + (n + 1) * (n + 1);
  const MeshVertex& top = verts[wall];
  const MeshVertex& foot = verts[wall + n * (n + 1)];
  EXPECT_EQ(foot.position.y, 0.0f);
  EXPECT_LT(top.normal.z, 0.0f);  // faces north, towards the open side
  EXPECT_LT(foot.color[0], top.color[0]);
}

TEST(Render3dChunkMesh, NeighbouringBlocksShareTheirEdges) {
  for (std::uint32_t n : {2u, 3u, 4u}) {
    std::vector<glm::vec3> a, b, below;
    rock_top_points(a, 15, 7, n);
    rock_top_points(b, 16, 7, n);  // across a chunk border
    rock_top_points(below, 15, 8, n);
    const std::uint32_t row = n + 1;
    for (std::uint32_t k = 0; k <= n; ++k) {
      EXPECT_EQ(a[k * row + n], b[k * row]);            // east edge = neighbour's west edge
      EXPECT_EQ(a[n * row + k], below[k]);              // south edge = neighbour's north edge
    }
    // The top row of the north wall follows the top's north edge (reversed).
    const auto [wa, wb] = rock_wall_ends(0, 15, 7);
    std::vector<glm::vec3> wall;
    rock_wall_points(wall, wa, wb, n);
    for (std::uint32_t c = 0; c <= n; ++c) {
      const glm::vec3 d = wall[c] - a[n - c];
      EXPECT_LT(glm::dot(d, d), 1e-10f);
    }
    // The wall's foot stays on the floor.
    for (std::uint32_t c = 0; c <= n; ++c) EXPECT_EQ(wall[n * row + c].y, 0.0f);
  }
}

TEST(Render3dChunkMesh, OutlinesDrawEachRockEdgeOnce) {
  const std::uint32_t n = 2;
  // Two rock tiles side by side with floor all round them.
  Map map = filled_map(4, 3, TileKind::Floor);
  tile(map, 1, 1).k = TileKind::Rock;
  tile(map, 2, 1).k = TileKind::Rock;
  for (Tile& t : map.t)
    if (t.k == TileKind::Floor) t.o = Side::None;
  map.sky.assign(12, 1);  // open ground: floors draw no grid lines, so only rock lines count
  const ChunkMeshes m = build_chunk(map, 0, 0, n);
  // West block: N, W, S top edges (its east neighbour is rock) + 3 walls x 2 corners.
  // East block: N, W, S, E top edges + 3 walls x 2 corners.
  const std::size_t top_edges = 3 + 4, corner_lines = 6 + 6;
  EXPECT_EQ(vertex_count(m, CHUNK_OUTLINES), (top_edges + corner_lines) * n * 4);
}

TEST(Render3dChunkMesh, DigMarksWearTheMarkingSidesColour) {
  const std::uint32_t n = 2;
  Map map = filled_map(3, 3, TileKind::Rock);
  tile(map, 1, 1).m = true;
  tile(map, 1, 1).mb = 3;
  ChunkMeshes m = build_chunk(map, 0, 0, n);
  ASSERT_TRUE(m[CHUNK_MARKS]);
  // Closed on all sides: the top patch and four top bands.
  EXPECT_EQ(m[CHUNK_MARKS]->vertices.size(), (n + 1) * (n + 1) + 16 * n);
  const MeshVertex& fill = m[CHUNK_MARKS]->vertices[0];
  EXPECT_EQ((std::array<int, 4>{fill.color[0], fill.color[1], fill.color[2], fill.color[3]}),
            (std::array<int, 4>{89, 140, 255, 70}));
  const MeshVertex& edge = m[CHUNK_MARKS]->vertices.back();
  EXPECT_EQ((std::array<int, 4>{edge.color[0], edge.color[1], edge.color[2], edge.color[3]}),
            (std::array<int, 4>{89, 155, 255, 235}));

  // Floor to the east only: the east wall patch, its foot band and the corner bands at K1 and K2.
  tile(map, 2, 1).k = TileKind::Floor;
  m = build_chunk(map, 0, 0, n);
  EXPECT_EQ(m[CHUNK_MARKS]->vertices.size(), 2 * (n + 1) * (n + 1) + 16 * n + 4 * n + 2 * 4 * n);

  // Hidden marked rock shows the cover, not a patch.
  map.explored.assign(9, 0);
  m = build_chunk(map, 0, 0, n);
  EXPECT_FALSE(m[CHUNK_MARKS]);
}

TEST(Render3dChunkMesh, FloorsDarkenWhereRockClosesIn) {
  Map map = filled_map(3, 3, TileKind::Rock);
  tile(map, 1, 1) = Tile{.k = TileKind::Floor, .o = Side::Player};
  const ChunkMeshes m = build_chunk(map, 0, 0, 2, 0.5f);
  const auto& verts = m[CHUNK_TERRAIN]->vertices;
  std::size_t found = 0;
  for (std::size_t v = 0; v + 3 < verts.size(); ++v)
    if (verts[v].position == glm::vec3{1, 0, 1} && verts[v + 2].position == glm::vec3{2, 0, 2}) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(verts[v + k].color[0], static_cast<std::uint8_t>(0.49f * 0.5f * 255.0f));
      ++found;
    }
  EXPECT_EQ(found, 1u);
  // Enclosed by rock, the floor draws no grid lines of its own.
  EXPECT_EQ(vertex_count(m, CHUNK_OUTLINES) % (2 * 4), 0u);
}

TEST(Render3dChunkMesh, UpgradedRoomsAreRingedAlongTheirBorder) {
  Map map = filled_map(4, 3, TileKind::Treasury);
  for (Tile& t : map.t) t.o = Side::Player;
  map.sky.assign(12, 0);
  auto rings = [&](const ChunkMeshes& m) {
    std::size_t count = 0;
    if (m[CHUNK_OUTLINES])
      for (std::size_t v = 0; v < m[CHUNK_OUTLINES]->vertices.size(); v += 4)
        count += m[CHUNK_OUTLINES]->vertices[v].color[0] == 255;
    return count;
  };
  map.upgrades = {{0, 0, 1}};
  EXPECT_EQ(rings(build_chunk(map, 0, 0, 2)), 0u);
  map.upgrades = {{0, 0, 3}};
  // The room's border is 2 x 4 + 2 x 3 tile sides, two rings each at level 3.
  EXPECT_EQ(rings(build_chunk(map, 0, 0, 2)), 2u * 14u);
  tile(map, 1, 1).o = Side::Rival1;  // another owner's tile in the middle: rings on both sides
  EXPECT_EQ(rings(build_chunk(map, 0, 0, 2)), 2u * (14u + 4u));
}

TEST(Render3dChunkMesh, LiquidsFlowAlongTheirChannel) {
  Map map = filled_map(8, 5, TileKind::Floor);
  for (std::int32_t x = 0; x < 8; ++x) tile(map, x, 2).k = TileKind::Water;  // a river running east
  tile(map, 3, 0).k = TileKind::Lava;                                          // a lone lava pool
  const ChunkMeshes m = build_chunk(map, 0, 0, 2);
  int water = 0, lava = 0, banks = 0;
  for (const MeshVertex& v : m[CHUNK_TERRAIN]->vertices) {
    if (v.color[3] == LIQ_WATER_A) {
      ++water;
      EXPECT_EQ(glm::vec3(v.normal), (glm::vec3{0.5f, 1, 0}));
    }
    if (v.color[3] == LIQ_LAVA_A) {
      ++lava;
      EXPECT_EQ(glm::vec3(v.normal), (glm::vec3{0, 1, 0.5f}));
      EXPECT_EQ(v.color[0], 255);
    }
    if (v.position.y == -0.4f) ++banks;
  }
  EXPECT_EQ(water, 8 * 4);
  EXPECT_EQ(lava, 4);
  // River: north and south banks on 8 tiles plus the two map-edge ends; the pool: four.
  EXPECT_EQ(banks, 2 * (8 * 2 + 2 + 4));
}

TEST(Render3dChunkMesh, DecorationsFollowTheirTiles) {
  Scoped season(SEASON, SEASON_AUTUMN);
  Map map = filled_map(4, 1, TileKind::Floor);
  tile(map, 0, 0).o = Side::Player;  // hash 0: a pumpkin at x 0.3 and litter cell 124
  tile(map, 1, 0) = Tile{.k = TileKind::Treasury, .o = Side::Player, .g = 10};
  tile(map, 2, 0) = Tile{.k = TileKind::Farm, .o = Side::Player, .f = 2.5f};
  tile(map, 3, 0) = Tile{.k = TileKind::Treasury, .o = Side::Player, .g = 600};
  const ChunkMeshes m = build_chunk(map, 0, 0, 2);
  const auto& verts = m[CHUNK_TERRAIN]->vertices;
  // Floor 4 + pumpkin 20 + litter 4; empty treasury 4; farm 4 + two plants 16;
  // the full treasury at (3, 0): (13 * 0 + 7 * 3) mod 3 = 0, so no heap.
  EXPECT_EQ(verts.size(), 28u + 4u + 20u + 4u);
  EXPECT_FLOAT_EQ(verts[4].position.x, 0.3f - 0.14f);  // the pumpkin box's first corner
  EXPECT_FLOAT_EQ(verts[4].position.y, 0.24f);
}

TEST(Render3dChunkMesh, EveryBatchStaysInsideSixteenBitIndices) {
  // The heaviest chunks a map can hold at the finest wall detail.
  struct Case {
    const char* name;
    void (*fill)(Map&);
  };
  const Case cases[] = {
      {"checkerboard rock, all marked",
       [](Map& m) {
         for (std::int32_t y = 0; y < 16; ++y)
           for (std::int32_t x = 0; x < 16; ++x)
             tile(m, x, y) = (x + y) % 2 ? Tile{.k = TileKind::Floor, .o = Side::Player}
                                         : Tile{.k = TileKind::Gold, .m = true, .mb = 2};
       }},
      {"raised drawbridges",
       [](Map& m) {
         for (std::int32_t y = 0; y < 16; ++y)
           for (std::int32_t x = 0; x < 16; ++x)
             tile(m, x, y) = (x + y) % 2 ? Tile{.k = TileKind::Floor}
                                         : Tile{.k = TileKind::Drawbridge, .rs = RS_RAISED_OR_LOCKED};
       }},
      {"trees and mushrooms",
       [](Map& m) {
         for (std::int32_t y = 0; y < 16; ++y)
           for (std::int32_t x = 0; x < 16; ++x) tile(m, x, y).k = (x + y) % 2 ? TileKind::Tree : TileKind::Mushroom;
       }},
      {"upgraded rooms of alternating owners",
       [](Map& m) {
         m.upgrades = {{0, 0, 255}, {2, 0, 255}};
         for (std::int32_t y = 0; y < 16; ++y)
           for (std::int32_t x = 0; x < 16; ++x)
             tile(m, x, y) = Tile{.k = TileKind::Treasury, .o = (x + y) % 2 ? Side::Player : Side::Rival1, .g = 900};
       }},
  };
  for (const Case& c : cases) {
    Map map = filled_map(16, 16, TileKind::Rock);
    c.fill(map);
    const ChunkMeshes m = build_chunk(map, 0, 0, 4);
    for (const auto& batch : m) {
      if (!batch) continue;
      EXPECT_LE(batch->vertices.size(), 65536u) << c.name;
      for (std::uint16_t i : batch->indices) ASSERT_LT(i, batch->vertices.size()) << c.name;
    }
  }
}

}  // namespace
}  // namespace vt
