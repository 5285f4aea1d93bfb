#pragma once
// Builds the meshes of one 16 x 16-tile chunk of the world on the processor: the
// lit, atlas-textured terrain (rock blocks, floors, liquids, decorations and the
// black cover over unexplored ground), the outline ribbons and the dig-mark
// patches. A pure function of the map, the two light fields, the wall detail and
// the per-thread MAP_SIZE, TEAM_VIEW_KEY and SEASON; no graphics calls.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "map/map.h"
#include "render3d/mesh_batch.h"

namespace vt {

inline constexpr std::int32_t CHUNK_TILES = 16;

// The four mesh places of a chunk: terrain (drawn lit with the terrain atlas), a
// spare place the builder leaves empty, outlines and dig marks (drawn untextured
// with the glow material). A batch that got no vertex is absent.
enum ChunkMeshSlot : std::size_t { CHUNK_TERRAIN = 0, CHUNK_SPARE = 1, CHUNK_OUTLINES = 2, CHUNK_MARKS = 3 };
using ChunkMeshes = std::array<std::optional<MeshBatch>, 4>;

// Wall detail setting to rock subdivision: 1 gives 2, 3 gives 4, anything else 3.
std::uint32_t subdivision_for_wall_detail(std::uint32_t wall_detail);

// The terrain atlas cell of tile i of the map (asks current_season only for
// unowned open-sky floors).
std::uint32_t tile_atlas_cell(const Map& map, std::size_t i);

// True when the tile hides under the black cover: unexplored and not in sight.
bool tile_hidden(const Map& map, std::size_t i);

// Chunk (cx, cy) covers tile columns 16 cx .. 16 cx + 15 and rows 16 cy .. 16 cy + 15;
// n is the rock subdivision (2, 3 or 4).
ChunkMeshes build_chunk_mesh(const Map& map, std::span<const float> ambient, std::span<const float> lava,
                             std::int32_t cx, std::int32_t cy, std::uint32_t n);

}  // namespace vt
