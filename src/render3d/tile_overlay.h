#pragma once
// A coloured skin over one rock block: a translucent patch that follows the
// block's displaced top and open walls at a small distance, with stronger bands
// along its edges. Used for the dig marks of the chunk meshes and for the marks
// of the tool under the pointer.
#include <cstdint>
#include <span>

#include "map/map.h"
#include "render3d/mesh_batch.h"

namespace vt {

// Appends the skin of tile (tx, ty) built with subdivision n (as the block's).
// Band widths scale with edge_scale; lift is how far the skin stands off the
// block. Does not check the batch's vertex count: callers do.
void push_tile_overlay(MeshBatch& batch, std::span<const Tile> tiles, std::int32_t tx, std::int32_t ty,
                       std::uint32_t n, ColorBytes fill, ColorBytes edge, float edge_scale, float lift);

}  // namespace vt
