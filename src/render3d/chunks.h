#pragma once
// The chunk cache's side of the 3D frame: bring the cached world meshes up to
// date before anything is drawn, and draw them in the frame's two chunk passes.
#include <cstdint>

#include <glm/mat4x4.hpp>

namespace vt {

struct Game;
struct RenderCache;
struct TextureSet;

// What the frame hands to the chunk cache: its view-projection matrix and the
// window in logical units (culling projects chunk corners onto it).
struct ChunkView {
  glm::mat4 view_proj{1.0f};
  float screen_w = 1.0f, screen_h = 1.0f;
};

enum class ChunkPass : std::uint8_t {
  Terrain,   // under the lit material, chunks in view only
  Overlays,  // under the glow material: outlines and dig marks of every chunk
};

// Fits the chunk grid to the map and rebuilds the chunks in view whose content changed.
void update_chunks(RenderCache& cache, const Game& game, const TextureSet& textures, const ChunkView& view);
void draw_chunk_pass(const RenderCache& cache, const TextureSet& textures, ChunkPass pass, const ChunkView& view);
// Forgets every chunk mesh (leaving a game, closing the window).
void release_chunks(RenderCache& cache);

}  // namespace vt
