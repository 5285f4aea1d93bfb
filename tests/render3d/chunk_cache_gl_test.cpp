// The chunk cache under a real OpenGL context: meshes reach the graphics card,
// the processor copies are let go, and the terrain pass draws what was built.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "../platform/gl_test_window.h"
#include "game/world.h"
#include "gfx/terrain_atlas.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "render3d/chunk_cache.h"
#include "render3d/view_keys.h"
#include "world_mesh_fixture.h"

namespace vt {
namespace {

using testing::filled_map;
using testing::tile;

class Render3dChunkCacheGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_test_window("chunk cache test", 64, 64);
    ASSERT_TRUE(opened) << opened.error();
  }
  static void TearDownTestSuite() { close_window(); }

  void SetUp() override {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    atlas_ = create_texture(1, 1, white);  // vertex colours alone show
    target_ = create_render_target(64, 64);
    // Straight down on a 32 x 32 map, two pixels per tile, north up.
    Camera3D cam;
    cam.target = {16.0f, 0.0f, 16.0f};
    cam.position = {16.0f, 60.0f, 16.0f};
    cam.up = {0.0f, 0.0f, -1.0f};
    cam.projection = Projection::Orthographic;
    cam.fovy = 32.0f;
    cam.near_plane = 1.0f;
    cam.far_plane = 200.0f;
    set_camera(cam, &target_);
    view_ = {current_camera_matrix(), 64.0f, 64.0f};
  }
  void TearDown() override {
    set_default_camera();
    destroy_render_target(target_);
    destroy_texture(atlas_);
  }

  std::array<int, 3> draw_and_read(const ChunkCache& cache, int px, int py) {
    clear({0.2f, 0.4f, 0.6f, 1.0f});
    draw_chunk_terrain(cache, default_material(), default_material(), atlas_, view_, {});
    draw_chunk_overlays(cache, default_material(), true, view_);
    use_default_material();
    const RgbaImage image = read_pixels(&target_);
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(py) * 64 + px) * 4];
    return {p[0], p[1], p[2]};
  }

  Texture atlas_;
  RenderTarget target_;
  ChunkViewport view_;
};

TEST_F(Render3dChunkCacheGl, BuiltChunksAreDrawnFromTheGraphicsCard) {
  Game game;
  game.map = filled_map(32, 32, TileKind::Rock);
  for (std::int32_t y = 12; y < 20; ++y)
    for (std::int32_t x = 6; x < 14; ++x) tile(game.map, x, y) = Tile{.k = TileKind::Floor, .o = Side::Player};
  game.map.explored.assign(32 * 32, 0);
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 16; ++x) game.map.explored[tile_index(x, y)] = 1;

  ChunkCache cache;
  EXPECT_EQ(update_chunk_cache(cache, game, view_), 4u);
  upload_chunk_meshes(cache);
  for (const MeshChunk& chunk : cache.chunks) {
    EXPECT_TRUE(chunk.gpu[CHUNK_TERRAIN]);
    for (const auto& batch : chunk.built) EXPECT_FALSE(batch);  // let go once uploaded
  }

  const auto unexplored = draw_and_read(cache, 48, 33);
  EXPECT_EQ(unexplored, (std::array<int, 3>{0, 0, 0}));
  const auto rock = draw_and_read(cache, 5, 33), floor = draw_and_read(cache, 21, 33);
  EXPECT_GT(rock[0], 20);
  EXPECT_GT(floor[0], rock[0]);  // owned ground is lit, rock in the dark is dim

  // Claiming the rock under that pixel rebuilds one chunk and the picture follows.
  for (std::int32_t y = 12; y < 20; ++y)
    for (std::int32_t x = 0; x < 4; ++x) tile(game.map, x, y) = Tile{.k = TileKind::Floor, .o = Side::Player};
  EXPECT_EQ(update_chunk_cache(cache, game, view_), 2u);  // the hall straddles two chunk rows
  upload_chunk_meshes(cache);
  EXPECT_GT(draw_and_read(cache, 5, 33)[0], rock[0]);

  release_chunk_cache(cache);
  EXPECT_TRUE(cache.chunks.empty());
}

TEST_F(Render3dChunkCacheGl, OverlaysOfChunksOffTheScreenStayOnTheCard) {
  // Every chunk built while in view keeps its meshes; a later view of the left
  // half hands the driver the outlines and marks of its two chunks alone.
  Game game;
  game.map = filled_map(32, 32, TileKind::Rock);
  for (std::int32_t y = 4; y < 28; ++y)
    for (std::int32_t x = 4; x < 28; ++x) tile(game.map, x, y) = Tile{.k = TileKind::Floor, .o = Side::Player};
  ChunkCache cache;
  ASSERT_EQ(update_chunk_cache(cache, game, view_), 4u);
  upload_chunk_meshes(cache);
  const auto overlay_meshes = [&](std::int32_t cx_end) {
    std::uint64_t n = 0;
    for (std::int32_t cz = 0; cz < 2; ++cz)
      for (std::int32_t cx = 0; cx < cx_end; ++cx) {
        const MeshChunk& chunk = cache.chunks[static_cast<std::size_t>(cx + cz * 2)];
        for (const std::size_t slot : {CHUNK_OUTLINES, CHUNK_SPARE, CHUNK_MARKS})
          if (chunk.gpu[slot] && chunk.gpu[slot]->index_count > 0) ++n;
      }
    return n;
  };
  ASSERT_GT(overlay_meshes(1), 0u);
  const auto calls = [&](const ChunkViewport& view) {
    flush_drawing();
    reset_draw_stats();
    draw_chunk_overlays(cache, default_material(), true, view);
    flush_drawing();
    use_default_material();
    return draw_stats().draw_calls;
  };
  EXPECT_EQ(calls(view_), overlay_meshes(2));
  // The picture moved right by more than half the window: chunk column 1 lies
  // beyond the right edge.
  ChunkViewport left = view_;
  left.view_proj = glm::translate(glm::mat4(1.0f), glm::vec3(1.1f, 0.0f, 0.0f)) * view_.view_proj;
  EXPECT_EQ(calls(left), overlay_meshes(1));
  release_chunk_cache(cache);
}

TEST_F(Render3dChunkCacheGl, TerrainPartsLitByTheirOwnLightsLookAsLitByAll) {
  // Lights whose circle ends short of, straddles, just crosses or stays inside a
  // chunk's edge, a high one over the wall tops, and one far off, over floors,
  // rock, water and lava: the terrain drawn part by part, nearest first, each
  // with the lights that reach it, the solid parts with the solid lit material,
  // gives the very picture of every chunk's whole mesh drawn row by row with the
  // lit material and every light. The far light reaches no part.
  Game game;
  game.map = filled_map(32, 32, TileKind::Rock);
  for (std::int32_t y = 2; y < 30; ++y)
    for (std::int32_t x = 2; x < 30; ++x)
      if ((x + y) % 7 != 0) tile(game.map, x, y) = Tile{.k = TileKind::Floor, .o = Side::Player};
  for (std::int32_t y = 5; y < 27; ++y) {
    tile(game.map, 11, y) = Tile{.k = TileKind::Water};
    tile(game.map, 12, y) = Tile{.k = y % 5 == 0 ? TileKind::Bridge : TileKind::Water};
    tile(game.map, 22, y) = Tile{.k = TileKind::Lava};
  }
  ChunkCache cache;
  ASSERT_EQ(update_chunk_cache(cache, game, view_), 4u);
  upload_chunk_meshes(cache);
  auto materials = create_world_materials();
  ASSERT_TRUE(materials) << materials.error();
  const Material& lit = materials->lit;
  const Material& solid = materials->solid_lit;
  // The painted atlas: the two programs must pick the same texels, also where a
  // pixel falls on a texel edge (two pixels per tile look straight down on them).
  const RgbaImage painted = terrain_atlas();
  Texture atlas = create_texture(painted.width, painted.height, painted.pixels);
  const auto light = [](float x, float height, float z, float radius) {
    return PointLight{.x = x, .height = height, .z = z, .radius = radius, .r = 1.0f, .g = 0.6f, .b = 0.3f,
                      .intensity = 1.5f};
  };
  const std::vector<PointLight> lights = {light(10.0f, 1.0f, 10.0f, 5.0f),  light(15.5f, 0.5f, 24.0f, 3.0f),
                                          light(24.0f, 3.0f, 8.0f, 4.0f),   light(20.0f, 1.0f, 13.9f, 2.0f),
                                          light(8.0f, 1.0f, 27.0f, 4.5f),   light(13.0f, 0.5f, 8.0f, 3.6f),
                                          light(200.0f, 1.0f, 8.0f, 6.0f)};
  // The frame hands the materials their lights (none when null), then the pass runs.
  const auto picture = [&](const std::vector<PointLight>* frame_lights, std::span<const PointLight> per_part) {
    clear({0.2f, 0.4f, 0.6f, 1.0f});
    if (frame_lights) {
      set_lit_uniforms(lit, *frame_lights, 2.0);
      set_lit_uniforms(solid, *frame_lights, 2.0);
    }
    draw_chunk_terrain(cache, lit, solid, atlas, view_, per_part);
    use_default_material();
    return read_pixels(&target_).pixels;
  };
  const std::vector<PointLight> none;
  clear({0.2f, 0.4f, 0.6f, 1.0f});
  set_lit_uniforms(lit, lights, 2.0);
  use_material(lit);
  for (const MeshChunk& chunk : cache.chunks)
    if (chunk.gpu[CHUNK_TERRAIN]) draw_mesh(*chunk.gpu[CHUNK_TERRAIN], &atlas);
  use_default_material();
  const auto whole_chunks = read_pixels(&target_).pixels;
  const auto all = picture(&lights, {});
  EXPECT_EQ(all, whole_chunks);
  EXPECT_NE(picture(&none, {}), all);  // the lights show
  EXPECT_EQ(picture(&lights, lights), all);
  EXPECT_EQ(picture(nullptr, {}), all);  // and the materials hold all of them again
  std::size_t fewest = lights.size();
  for (const MeshChunk& chunk : cache.chunks)
    for (const TerrainPart& part : chunk.terrain_parts) {
      EXPECT_LT(lights_reaching(lights, part.box).size(), lights.size());
      fewest = std::min(fewest, lights_reaching(lights, part.box).size());
    }
  EXPECT_EQ(fewest, 0u);  // some parts are drawn without any light
  std::size_t solid_parts = 0, liquid_parts = 0;
  for (const MeshChunk& chunk : cache.chunks)
    for (const TerrainPart& part : chunk.terrain_parts) ++(part.solid ? solid_parts : liquid_parts);
  EXPECT_GT(solid_parts, 0u);
  EXPECT_GT(liquid_parts, 0u);
  destroy_texture(atlas);
  destroy_world_materials(*materials);
  release_chunk_cache(cache);
}

}  // namespace
}  // namespace vt
