#pragma once
// What the 3D view keeps from frame to frame: the cached chunk meshes of the
// world, the world target of the pixel look, the four materials and the
// settings that shape the picture. Made once at start-up, passed to every frame.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/render_target.h"
#include "render3d/chunk_cache.h"

namespace vt {

struct RenderCache {
  // The cached world mesh, chunk by chunk.
  ChunkCache chunks;

  // The pixel look's low-resolution world picture, reused while its size holds.
  std::optional<RenderTarget> world_target;
  std::uint32_t target_w = 0, target_h = 0;

  Material lit;
  Material solid_lit;
  Material glow;
  Material opaque;

  std::uint32_t max_lights = 24;
  std::uint32_t pixel_rows = 360;
  bool outlines = true;
};

// Builds the materials (lit, solid lit, glow, opaque, in that order). The error names the
// material that failed: "lit material: ...".
std::expected<RenderCache, std::string> make_render_cache();
// Releases the world target, the chunk meshes and the materials.
void release_render_cache(RenderCache& cache);

// Drops the world target (the pixel look is off).
void release_world_target(RenderCache& cache);

}  // namespace vt
