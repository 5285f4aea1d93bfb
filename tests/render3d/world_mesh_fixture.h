#pragma once
// Small maps for the world-mesh tests: every tile of one kind, fully explored,
// with flat light fields so the baked colours are easy to predict.
#include <vector>

#include "map/map.h"
#include "render3d/chunk_mesh.h"

namespace vt::testing {

inline Map filled_map(std::uint64_t w, std::uint64_t h, TileKind kind) {
  set_map_size(w, h);
  Map map;
  map.w = w;
  map.h = h;
  map.t.assign(w * h, Tile{.k = kind});
  return map;
}

inline Tile& tile(Map& map, std::int32_t x, std::int32_t y) { return map.t[tile_index(x, y)]; }

// A flat ambient field whose light_sample is `light` everywhere.
inline std::vector<float> flat_ambient(float light) {
  return std::vector<float>(map_tile_count(), (light - 0.15f) / 0.45f);
}

inline ChunkMeshes build_chunk(const Map& map, std::int32_t cx, std::int32_t cy, std::uint32_t n,
                               float light = 0.5f) {
  const std::vector<float> ambient = flat_ambient(light), lava(map_tile_count(), 0.0f);
  return build_chunk_mesh(map, ambient, lava, cx, cy, n);
}

inline std::size_t vertex_count(const ChunkMeshes& m, std::size_t slot) {
  return m[slot] ? m[slot]->vertices.size() : 0;
}

}  // namespace vt::testing
