// What stands in the cached world mesh over liquids and on floors: raised and
// lowered drawbridges, bridge decks and their skirts, mushrooms by growth stage,
// trees with the dig mark's tint and the winter crown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render3d/chunk_mesh.h"
#include "render3d/season.h"
#include "world_mesh_fixture.h"

namespace vt {
namespace {

using testing::build_chunk;
using testing::filled_map;
using testing::tile;

using Rgba = std::array<int, 4>;

Rgba rgba_of(const MeshVertex& v) { return {v.color[0], v.color[1], v.color[2], v.color[3]}; }

template <typename Pred>
std::vector<MeshVertex> where(const std::optional<MeshBatch>& batch, Pred pred) {
  std::vector<MeshVertex> out;
  if (batch)
    for (const MeshVertex& v : batch->vertices)
      if (pred(v)) out.push_back(v);
  return out;
}

struct SeasonGuard {
  std::uint8_t old = SEASON;
  explicit SeasonGuard(std::uint8_t s) { SEASON = s; }
  ~SeasonGuard() { SEASON = old; }
};

// A raised drawbridge at (1, 1) between water on its east and west, with floor
// north and the given kind south.
Map drawbridge_map(TileKind south) {
  Map map = filled_map(3, 3, TileKind::Water);
  for (std::int32_t x = 0; x < 3; ++x) {
    tile(map, x, 0).k = TileKind::Floor;
    tile(map, x, 2).k = south;
  }
  tile(map, 1, 1) = Tile{.k = TileKind::Drawbridge, .rs = RS_RAISED_OR_LOCKED};
  return map;
}

TEST(Render3dWorldMeshObjects, RaisedDrawbridgeStandsPanelsHingedToTheBanks) {
  struct Case {
    TileKind south;
    std::size_t panels;
  };
  for (const Case& c : std::array<Case, 2>{{{TileKind::Water, 1}, {TileKind::Floor, 2}}}) {
    const ChunkMeshes m = build_chunk(drawbridge_map(c.south), 0, 0, 2);
    // Two-sided panels stand 0.12 inside the tile's anchored edges, from 0 to 1 high.
    const auto north = where(m[CHUNK_TERRAIN], [](const MeshVertex& v) { return v.position.z == 1.12f; });
    const auto south = where(m[CHUNK_TERRAIN], [](const MeshVertex& v) { return v.position.z == 1.88f; });
    EXPECT_EQ(north.size(), 8u);
    EXPECT_EQ(south.size(), c.panels == 2 ? 8u : 0u);
    EXPECT_TRUE(std::ranges::all_of(north, [](const MeshVertex& v) { return v.position.y == 0.0f || v.position.y == 1.0f; }));
    // No deck.
    EXPECT_TRUE(where(m[CHUNK_TERRAIN], [](const MeshVertex& v) { return v.position.y == 0.03f; }).empty());
    // Per panel: two chains and the outline of its top edge.
    const auto chains = where(m[CHUNK_OUTLINES], [](const MeshVertex& v) { return rgba_of(v) == Rgba{140, 140, 140, 255}; });
    const auto tops = where(m[CHUNK_OUTLINES], [](const MeshVertex& v) {
      return rgba_of(v) == Rgba{8, 5, 6, 150} && std::abs(v.position.y - 1.0f) < 0.02f;
    });
    EXPECT_EQ(chains.size(), 8u * c.panels);
    EXPECT_EQ(tops.size(), 4u * c.panels);
    // The north chains rise to 1.3 at the bank, 0.6 beyond the tile's north edge.
    const bool anchored = std::ranges::any_of(chains, [](const MeshVertex& v) {
      return std::abs(v.position.y - 1.3f) < 0.02f && std::abs(v.position.z - 0.4f) < 0.02f &&
             std::abs(v.position.x - 1.0f) < 0.02f;
    });
    EXPECT_TRUE(anchored);
  }
}

TEST(Render3dWorldMeshObjects, BridgeDecksTurnAcrossTheirLandingsAndHangSkirtsOverWater) {
  struct Case {
    bool east_west;  // landings east and west, water north and south
  };
  for (const Case& c : std::array<Case, 2>{{{true}, {false}}}) {
    Map map = filled_map(3, 3, TileKind::Water);
    for (const Dir d : DIRS4)
      if ((d.dx != 0) == c.east_west) tile(map, 1 + d.dx, 1 + d.dy).k = TileKind::Floor;
    tile(map, 1, 1).k = TileKind::Bridge;
    const ChunkMeshes m = build_chunk(map, 0, 0, 2);
    const AtlasUv cell = atlas_uv(104);
    const auto deck = where(m[CHUNK_TERRAIN], [](const MeshVertex& v) {
      return v.position.y == 0.03f && v.normal.y == 1.0f && v.position.x >= 1.0f && v.position.x <= 2.0f;
    });
    ASSERT_EQ(deck.size(), 4u);
    const auto corner = [&](float x, float z) {
      return *std::ranges::find_if(deck, [&](const MeshVertex& v) { return v.position.x == x && v.position.z == z; });
    };
    // Turned a quarter when the landings lie east and west: (x + 1, y) takes the bottom-left.
    const MeshVertex ne = corner(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(ne.uv.x, c.east_west ? cell.u_left : cell.u_right);
    EXPECT_FLOAT_EQ(ne.uv.y, c.east_west ? cell.v_bottom : cell.v_top);
    EXPECT_FLOAT_EQ(corner(1.0f, 1.0f).uv.x, cell.u_left);
    // Skirts on the two water sides, from the deck down to -0.11, with their ribbons.
    const auto skirts = where(m[CHUNK_TERRAIN], [](const MeshVertex& v) { return rgba_of(v) == Rgba{76, 76, 76, 255}; });
    EXPECT_EQ(skirts.size(), 8u);
    EXPECT_TRUE(std::ranges::all_of(skirts, [](const MeshVertex& v) { return v.position.y == 0.03f || v.position.y == -0.11f; }));
    EXPECT_EQ(where(m[CHUNK_OUTLINES], [](const MeshVertex& v) {
                return rgba_of(v) == Rgba{8, 5, 6, 150} && v.position.y == 0.036f;
              }).size(),
              8u);
  }
}

// The highest point of what stands on tile (0, 0) and the colour of the top face there.
struct Standing {
  float top = 0.0f;
  Rgba top_colour{};
};

Standing standing_on(const ChunkMeshes& m) {
  Standing s;
  for (const MeshVertex& v : m[CHUNK_TERRAIN]->vertices) {
    if (v.position.x > 1.0f || v.position.z > 1.0f || v.position.y <= s.top) continue;
    s.top = v.position.y;
    if (v.normal.y == 1.0f) s.top_colour = rgba_of(v);
  }
  return s;
}

TEST(Render3dWorldMeshObjects, MushroomsGrowInStages) {
  struct Case {
    float f;
    float scale;  // 0.85 x (0.3 + 0.175 stage)
    Rgba cap;     // tan while growing, pale blue-green when grown
  };
  for (const Case& c : std::array<Case, 4>{{{1.0f, 0.85f * 0.3f, {169, 142, 110, 255}},
                                            {0.3f, 0.85f * 0.65f, {169, 142, 110, 255}},
                                            {0.05f, 0.85f * 0.825f, {169, 142, 110, 255}},
                                            {0.0f, 0.85f, {98, 240, 223, 255}}}}) {
    Map map = filled_map(2, 2, TileKind::Floor);
    tile(map, 0, 0) = Tile{.k = TileKind::Mushroom, .f = c.f};
    const Standing s = standing_on(build_chunk(map, 0, 0, 2));
    EXPECT_NEAR(s.top, 0.75f * c.scale + 0.38f, 1e-5f) << c.f;
    EXPECT_EQ(s.top_colour, c.cap) << c.f;
  }
}

TEST(Render3dWorldMeshObjects, MarkedTreesRedden) {
  struct Case {
    std::uint8_t season;
    bool marked;
    Rgba crown_top;
    Rgba trunk;
  };
  // Light 0.5: the trunk at A = 0.5, the crown top at 1.1 A; marks tint by (1.3, 1.15, 0.5).
  for (const Case& c : std::array<Case, 4>{{
           {SEASON_NONE, false, {140, 140, 140, 255}, {127, 127, 127, 255}},
           {SEASON_NONE, true, {182, 161, 70, 255}, {165, 146, 63, 255}},
           {SEASON_WINTER, false, {255, 255, 255, 255}, {127, 127, 127, 255}},
           {SEASON_WINTER, true, {255, 255, 255, 255}, {165, 146, 63, 255}},
       }}) {
    SeasonGuard season(c.season);
    Map map = filled_map(2, 2, TileKind::Floor);
    tile(map, 0, 0) = Tile{.k = TileKind::Tree, .m = c.marked};
    const ChunkMeshes m = build_chunk(map, 0, 0, 2);
    const Standing s = standing_on(m);
    EXPECT_NEAR(s.top, 1.95f * 0.85f, 1e-5f);
    EXPECT_EQ(s.top_colour, c.crown_top) << int{c.season} << c.marked;
    const auto trunk_top = where(m[CHUNK_TERRAIN], [](const MeshVertex& v) {
      return std::abs(v.position.y - 0.9f * 0.85f) < 1e-5f && v.normal.y == 1.0f;
    });
    ASSERT_FALSE(trunk_top.empty());
    EXPECT_EQ(rgba_of(trunk_top[0]), c.trunk) << int{c.season} << c.marked;
  }
}

}  // namespace
}  // namespace vt
