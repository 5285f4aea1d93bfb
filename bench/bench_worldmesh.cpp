#include <benchmark/benchmark.h>

#include "game/world.h"
#include "mapgen/mapgen.h"
#include "render3d/chunk_cache.h"
#include "render3d/chunk_mesh.h"
#include "render3d/light_field.h"

namespace {

// A generated 256 x 256 map with a water and a lava river, no fog: every tile is
// built in full, the heaviest the world mesh gets.
vt::Map big_map() {
  vt::Map map = vt::generate_map(7, 256, 256, {});
  vt::carve_river(map, vt::RiverSpec{.at = 0.3f, .width = 3, .bridges = 3}, 11);
  vt::carve_river(map, vt::RiverSpec{.at = 0.7f, .width = 2, .bridges = 2, .lava = true, .vertical = true}, 12);
  for (std::int32_t y = 100; y < 140; ++y)
    for (std::int32_t x = 100; x < 140; ++x) map.t[vt::tile_index(x, y)] = vt::Tile{.k = vt::TileKind::Floor, .o = vt::Side::Player};
  return map;
}

// The view of an ordinary in-game camera: about 48 x 48 tiles in the middle.
vt::ChunkViewport middle_view() {
  glm::mat4 m(0.0f);
  m[0][0] = 2.0f / 48.0f;
  m[3][0] = -1.0f - 2.0f * 96.0f / 48.0f;
  m[2][1] = -2.0f / 48.0f;
  m[3][1] = 1.0f + 2.0f * 96.0f / 48.0f;
  m[3][3] = 1.0f;
  return {m, 1280.0f, 800.0f};
}

void BM_WorldMeshBuildAllChunks(benchmark::State& state) {
  const vt::Map map = big_map();
  for (auto _ : state) {
    const std::vector<float> ambient = vt::build_ambient_field(map), lava = vt::build_lava_field(map);
    std::size_t vertices = 0;
    for (std::int32_t cy = 0; cy < 16; ++cy)
      for (std::int32_t cx = 0; cx < 16; ++cx) {
        const vt::ChunkMeshes m = vt::build_chunk_mesh(map, ambient, lava, cx, cy, 3);
        if (m[vt::CHUNK_TERRAIN]) vertices += m[vt::CHUNK_TERRAIN]->vertices.size();
      }
    benchmark::DoNotOptimize(vertices);
  }
}
BENCHMARK(BM_WorldMeshBuildAllChunks)->Unit(benchmark::kMillisecond);

void BM_WorldMeshRebuildOneChunk(benchmark::State& state) {
  const vt::Map map = big_map();
  const std::vector<float> ambient = vt::build_ambient_field(map), lava = vt::build_lava_field(map);
  for (auto _ : state) {
    const vt::ChunkMeshes m = vt::build_chunk_mesh(map, ambient, lava, 6, 6, static_cast<std::uint32_t>(state.range(0)));
    benchmark::DoNotOptimize(m[vt::CHUNK_TERRAIN]);
  }
}
BENCHMARK(BM_WorldMeshRebuildOneChunk)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// Both light fields of the whole map: built once in a frame that rebuilds anything.
void BM_WorldMeshLightFields(benchmark::State& state) {
  const vt::Map map = big_map();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vt::build_ambient_field(map));
    benchmark::DoNotOptimize(vt::build_lava_field(map));
  }
}
BENCHMARK(BM_WorldMeshLightFields)->Unit(benchmark::kMicrosecond);

// A frame in which one dug tile changes one chunk: hashes of the chunks in view,
// both light fields, one rebuild.
void BM_WorldMeshFrameOneChangedChunk(benchmark::State& state) {
  vt::Game game;
  game.map = big_map();
  vt::ChunkCache cache;
  const vt::ChunkViewport view = middle_view();
  vt::update_chunk_cache(cache, game, view);
  vt::Tile& t = game.map.t[vt::tile_index(104, 104)];
  for (auto _ : state) {
    t.m = !t.m;
    benchmark::DoNotOptimize(vt::update_chunk_cache(cache, game, view));
  }
}
BENCHMARK(BM_WorldMeshFrameOneChangedChunk)->Unit(benchmark::kMicrosecond);

void BM_WorldMeshFrameNothingChanged(benchmark::State& state) {
  vt::Game game;
  game.map = big_map();
  vt::ChunkCache cache;
  const vt::ChunkViewport view = middle_view();
  vt::update_chunk_cache(cache, game, view);
  for (auto _ : state) benchmark::DoNotOptimize(vt::update_chunk_cache(cache, game, view));
}
BENCHMARK(BM_WorldMeshFrameNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
