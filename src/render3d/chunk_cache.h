#pragma once
// The world mesh cache: one MeshChunk per 16 x 16 tiles, rebuilt only when the
// chunk can be on screen and the 64-bit hash of everything its meshes depend on
// has changed. A change of the weather's light, of the viewing team or of the
// wall detail makes every chunk stale at once.
//
// Per frame, in order: update_chunk_cache (processor only: grid fit, keys,
// rebuilds), upload_chunk_meshes (hands the rebuilt meshes to the graphics card),
// then draw_chunk_terrain under the lit material and later draw_chunk_overlays
// under the glow material.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "map/map.h"
#include "platform/gl_texture.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "render3d/chunk_mesh.h"
#include "render3d/materials.h"
#include "render3d/terrain_parts.h"

namespace vt {

struct Game;
struct Weather;

struct MeshChunk {
  ChunkMeshes built;                       // rebuilt meshes not yet on the graphics card
  std::array<std::optional<Mesh>, 4> gpu;  // what is drawn; the terrain place uses the terrain atlas
  std::uint64_t hash = 0;                  // 0: must be built before it is drawn
  bool pending_upload = false;
  std::vector<TerrainPart> terrain_parts;  // the terrain's index ranges in drawing order
};

struct ChunkCache {
  std::vector<MeshChunk> chunks;  // row by row: chunk (cx, cz) at cx + cz * chunks_w
  std::vector<float> lava_field;  // the last lava glow field, kept for the unit tints
  std::int32_t chunks_w = 0, chunks_h = 0;
  std::uint32_t subdivision = 3;  // rock subdivision from the wall-detail setting
};

// The view the cache culls against: the frame's view-projection matrix and the
// window size in logical units.
struct ChunkViewport {
  glm::mat4 view_proj{1.0f};
  float width = 1.0f, height = 1.0f;
};

// How much the shown weather (0 fair, 1 rain, 2 fog, 3 storm) darkens open ground at full strength.
float weather_dim(std::uint8_t shown);
// Ten times the ambient light of open-sky tiles in this weather.
std::uint32_t weather_light_key(const Weather& weather);
// The mark code of a team (tile-owner value): 7 for none, else team - 1.
std::uint8_t team_view_code(std::uint8_t team);

// Sets every chunk's hash to 0 (leaving a game, a new wall detail).
void invalidate_chunks(ChunkCache& cache);
// Applies the wall-detail setting; a changed subdivision invalidates every chunk.
void set_wall_detail(ChunkCache& cache, std::uint32_t wall_detail);

// Fits the grid to MAP_SIZE; a different chunk count discards every chunk.
// Returns true when the grid was replaced.
bool fit_chunk_grid(ChunkCache& cache);

// Compares the weather and team keys with their per-thread values and
// invalidates every chunk when one changed.
void update_view_keys(ChunkCache& cache, const Game& game);

// FNV-1a over the map's upgrades, the 22 x 22 tiles around the chunk and the
// 36 x 36 band whose lava or rock shapes its light.
std::uint64_t chunk_content_hash(const Map& map, std::int32_t cx, std::int32_t cz);

// Whether chunk (cx, cz) can be on screen.
bool chunk_in_view(const ChunkViewport& view, std::int32_t cx, std::int32_t cz);
// Whether anything inside the box can be on screen.
bool box_in_view(const ChunkViewport& view, const WorldBox& box);

// Grid fit, keys, and the rebuild of every chunk in view whose hash changed; the
// light fields are built at most once, and only when something is rebuilt.
// Returns the number of chunks rebuilt. Touches no graphics state.
std::size_t update_chunk_cache(ChunkCache& cache, const Game& game, const ChunkViewport& view);

// Moves rebuilt meshes to the graphics card, releasing the ones they replace.
void upload_chunk_meshes(ChunkCache& cache);

// First pass: the terrain of every chunk in view with the atlas, part by part,
// the parts in view nearest first; solid parts with the solid lit material, the
// rest with the lit one. Each part is drawn with only those of `lights` (the
// frame's lights, already handed to both materials) that reach its box, which
// leaves every pixel as it was and spares the shader the rest; parts that follow
// on in one mesh with the same material and lights go in one call. Empty
// `lights`: the materials' lights are left as they are. Afterwards both hold all
// of `lights` again and the lit material is in use.
void draw_chunk_terrain(const ChunkCache& cache, const Material& lit, const Material& solid_lit,
                        const Texture& atlas, const ChunkViewport& view, std::span<const PointLight> lights);
// Second pass: outlines (while the setting is on), then dig marks of every chunk
// in view. Chunks built in earlier frames keep their meshes while off the screen;
// drawing them too would hand the driver a whole explored map's lines each frame.
void draw_chunk_overlays(const ChunkCache& cache, const Material& glow, bool outlines, const ChunkViewport& view);

// Releases every mesh and empties the grid.
void release_chunk_cache(ChunkCache& cache);

}  // namespace vt
