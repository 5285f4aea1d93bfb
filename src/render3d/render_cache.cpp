/*
 * Fills and empties the cache that outlives each frame: the materials are built first and handed
 * over as handles, so a failed build returns its error before a cache exists.
 */
#include "render3d/render_cache.h"

#include "render3d/materials.h"

namespace vt {

std::expected<RenderCache, std::string> make_render_cache() {
  auto materials = create_world_materials();
  if (!materials) return std::unexpected(materials.error());
  RenderCache cache;
  cache.lit = materials->lit;
  cache.solid_lit = materials->solid_lit;
  cache.glow = materials->glow;
  cache.opaque = materials->opaque;
  return cache;
}

void release_world_target(RenderCache& cache) {
  if (cache.world_target) destroy_render_target(*cache.world_target);
  cache.world_target.reset();
  // The size goes back to 0 with the target, so it never describes a picture that is gone.
  cache.target_w = cache.target_h = 0;
}

void release_render_cache(RenderCache& cache) {
  release_world_target(cache);
  release_chunk_cache(cache.chunks);
  WorldMaterials m{cache.lit, cache.solid_lit, cache.glow, cache.opaque};
  destroy_world_materials(m);
  cache.lit = cache.solid_lit = cache.glow = cache.opaque = Material{};
}

}  // namespace vt
