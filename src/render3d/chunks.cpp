// Stand-in for the chunk cache until the world-mesh builder lands: every chunk is
// built once as flat textured tiles with plain blocks for solid ground, so that
// the frame, the camera and the lit material can be seen at work.
#include "render3d/chunks.h"

#include <algorithm>

#include "game/world.h"
#include "platform/mesh.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"

namespace vt {

namespace {

constexpr std::int32_t CHUNK = 16;

// Returns the first of four variant cells. Kinds without a case are told apart by owner only.
std::uint32_t tile_cell(const Tile& t) {
  switch (t.k) {
    case TileKind::Rock: return 0;
    case TileKind::Earth: return 4;
    case TileKind::Gold: return 8;
    case TileKind::Treasury: return 24;
    case TileKind::Lair: return 28;
    case TileKind::Farm: return 32;
    case TileKind::Training: return 36;
    case TileKind::Library: return 40;
    case TileKind::Core: return 44;
    case TileKind::Portal: return 48;
    case TileKind::Gate: return 52;
    case TileKind::Water: return 96;
    case TileKind::Lava: return 100;
    default: break;
  }
  switch (t.o) {
    case Side::Player: return 16;
    case Side::Hero: return 20;
    default: return 12;
  }
}

// Fills the chunk's first mesh place with boxes for solid tiles and one flat quad for each other
// tile.
void build_chunk(MeshChunk& chunk, const Map& map, std::int32_t cx, std::int32_t cz) {
  MeshBatch terrain;
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  // Only the far edges are clipped to the map, so cx and cz must not be negative.
  for (std::int32_t y = cz * CHUNK; y < std::min((cz + 1) * CHUNK, h); ++y) {
    for (std::int32_t x = cx * CHUNK; x < std::min((cx + 1) * CHUNK, w); ++x) {
      const Tile& t = map.t[tile_index(x, y)];
      const std::uint32_t cell = tile_cell(t) + (t.v & 3u);
      const auto fx = static_cast<float>(x), fz = static_cast<float>(y);
      if (kind_in(SOLID_KINDS, t.k)) {
        // The two colours are for the sides and the top; the paler top sets the block off from its
        // walls.
        push_atlas_box(terrain, {fx, 0.0f, fz}, {fx + 1.0f, 0.95f, fz + 1.0f}, cell, {120, 110, 120, 255},
                       {170, 160, 165, 255});
        continue;
      }
      const bool liquid = t.k == TileKind::Water || t.k == TileKind::Lava;
      // Liquids lie 0.3 below the floor, and their vertex alpha tells water and lava apart from
      // ordinary ground, which keeps 255.
      const float y0 = liquid ? -0.3f : 0.0f;
      const std::uint8_t a = t.k == TileKind::Water ? LIQ_WATER_A : t.k == TileKind::Lava ? LIQ_LAVA_A : 255;
      const AtlasUv uv = atlas_uv(cell);
      const Rgba8 c{140, 135, 140, a};
      // A liquid's flow direction rides in the normal's x and z.
      const glm::vec3 n = liquid ? glm::vec3{1.0f, 1.0f, 0.0f} : glm::vec3{0.0f, 1.0f, 0.0f};
      push_quad(terrain, {{{fx, y0, fz}, {fx + 1.0f, y0, fz}, {fx + 1.0f, y0, fz + 1.0f}, {fx, y0, fz + 1.0f}}},
                {{{uv.u_left, uv.v_top}, {uv.u_right, uv.v_top}, {uv.u_right, uv.v_bottom}, {uv.u_left, uv.v_bottom}}},
                {c, c, c, c}, {n, n, n, n});
    }
  }
  // Cleared first, so that a chunk without vertices does not keep an earlier mesh.
  chunk.meshes = {};
  if (!terrain.vertices.empty()) chunk.meshes[0] = std::move(terrain);
  // Any value but 0 marks the chunk as built; update_chunks builds only those at 0.
  chunk.hash = 1;
}

}  // namespace

void update_chunks(RenderCache& cache, const Game& game, const TextureSet&, const ChunkView&) {
  // Rounds up, so a map 40 tiles wide gets three chunk columns, the last one partly filled.
  const auto cw = static_cast<std::int32_t>((MAP_SIZE.w + 15) / 16);
  const auto ch = static_cast<std::int32_t>((MAP_SIZE.h + 15) / 16);
  if (cw != cache.chunks_w || ch != cache.chunks_h) {
    cache.chunks_w = cw;
    cache.chunks_h = ch;
    // Fresh chunks start with hash 0, which makes the loop below build all of them.
    cache.chunks.assign(static_cast<std::size_t>(std::max(cw * ch, 0)), MeshChunk{});
  }
  for (std::int32_t cz = 0; cz < ch; ++cz)
    for (std::int32_t cx = 0; cx < cw; ++cx) {
      MeshChunk& chunk = cache.chunks[static_cast<std::size_t>(cx + cz * cw)];
      if (chunk.hash == 0) build_chunk(chunk, game.map, cx, cz);
    }
}

// Overlays have nothing to draw here. The terrain pass draws every chunk that has a mesh, whatever
// the view.
void draw_chunk_pass(const RenderCache& cache, const TextureSet& textures, ChunkPass pass, const ChunkView&) {
  if (pass != ChunkPass::Terrain) return;
  for (const MeshChunk& chunk : cache.chunks)
    if (chunk.meshes[0]) draw_mesh(chunk.meshes[0]->vertices, chunk.meshes[0]->indices, &textures.terrain_atlas);
}

// Zeroing the grid size as well makes the next update_chunks see a difference and set up a new
// grid.
void release_chunks(RenderCache& cache) {
  cache.chunks.clear();
  cache.chunks_w = cache.chunks_h = 0;
}

}  // namespace vt
