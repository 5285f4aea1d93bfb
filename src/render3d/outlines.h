#pragma once
// Outline ribbons along rock blocks' displaced edges, and the coloured dig mark
// laid over a marked block. Both live outside the lit terrain: the outlines are
// drawn only while the "Tile outlines" setting is on.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render3d/mesh_batch.h"

namespace vt {

struct TileBuild;

inline constexpr ColorBytes OUTLINE_COLOUR{8, 5, 6, 150};
// The mark batch of a chunk takes no new patch past this many vertices.
inline constexpr std::size_t MARK_BATCH_LIMIT = 33999;

// Flat ribbons joining consecutive points of a polyline along a block's top.
void push_flat_ribbons(MeshBatch& batch, const std::vector<glm::vec3>& line);
// Upright ribbons along a wall's vertical edge, lying in the wall face and pushed
// out of it towards `out`.
void push_upright_ribbons(MeshBatch& batch, const std::vector<glm::vec3>& line, glm::vec3 out);

// The dig-mark patch colours of a marking side code: fill (alpha 70) and edge (235).
struct MarkColours {
  ColorBytes fill, edge;
};
MarkColours dig_mark_colours(std::uint8_t mb);

// The block's top-edge lines (north and west always, south and east towards open
// ground); the displaced top points are in b.points.
void build_rock_top_outlines(TileBuild& b);
// The dig-mark patch of a marked block, while the mark batch has room.
void build_dig_mark(TileBuild& b);
// The upright lines at both floor corners A and B of the wall on side d.
void build_wall_corner_outlines(TileBuild& b, std::size_t d, glm::vec2 a, glm::vec2 e);

}  // namespace vt
