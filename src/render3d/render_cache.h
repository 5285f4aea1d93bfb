#pragma once
// What the 3D view keeps from frame to frame: the cached chunk meshes of the
// world, the world target of the pixel look, the three materials and the
// settings that shape the picture. Made once at start-up, passed to every frame.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/render_target.h"
#include "render3d/mesh_batch.h"

namespace vt {

// The cached meshes of one 16 x 16-tile chunk: terrain, a spare place, outlines,
// dig marks. Hash 0 means the chunk must be built before it is drawn.
struct MeshChunk {
  std::array<std::optional<MeshBatch>, 4> meshes;
  std::uint64_t hash = 0;
};

struct RenderCache {
  // ---- Chunk meshes: owned by the chunk cache (render3d/chunks.h) ----
  std::vector<MeshChunk> chunks;   // row by row: chunk (cx, cz) at cx + cz * chunks_w
  std::vector<float> lava_field;   // lava glow per tile, kept for the unit tints
  std::int32_t chunks_w = 0, chunks_h = 0;
  std::uint32_t subdivision = 3;   // rock-surface subdivision from the wall-detail setting
  // ---- end of the chunk meshes ----

  // The pixel look's low-resolution world picture, reused while its size holds.
  std::optional<RenderTarget> world_target;
  std::uint32_t target_w = 0, target_h = 0;

  Material lit;
  Material glow;
  Material opaque;

  std::uint32_t max_lights = 24;
  std::uint32_t pixel_rows = 360;
  bool outlines = true;
};

// Builds the materials (lit, glow, opaque, in that order). The error names the
// material that failed: "lit material: ...".
std::expected<RenderCache, std::string> make_render_cache();
// Releases the world target, the chunk meshes and the materials.
void release_render_cache(RenderCache& cache);

// Drops the world target (the pixel look is off).
void release_world_target(RenderCache& cache);

}  // namespace vt
