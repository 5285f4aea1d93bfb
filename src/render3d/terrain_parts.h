#pragma once
// A chunk's terrain cut into parts of at most 4 x 4 tiles. The lit material's
// pixel program pays for every point light it is handed, and a chunk's box is
// reached by many more lights than any small part of it: each part can be drawn
// with only the lights that reach it. The triangles are reordered, the vertices
// are not; each part keeps the batch's own order.
#include <cstdint>
#include <vector>

#include "render3d/materials.h"
#include "render3d/mesh_batch.h"

namespace vt {

inline constexpr std::int32_t TERRAIN_PART_TILES = 4;

struct TerrainPart {
  std::uint32_t first_index = 0, index_count = 0;
  WorldBox box;       // where its pixels can lie, liquids' swell included
  bool solid = true;  // no liquid or see-through vertex: the solid lit material draws it
};

// Reorders the batch's triangles into parts (a triangle belongs to the block of
// tiles under its centre), block row by block row, and returns them in that order.
std::vector<TerrainPart> split_terrain(MeshBatch& terrain);

}  // namespace vt
