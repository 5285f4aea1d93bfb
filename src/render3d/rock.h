#pragma once
// Rock blocks: undug rock, earth, ore and steel stand 0.95 high with a dark base,
// a noise-displaced top and displaced walls on every side facing open ground.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render3d/mesh_batch.h"

namespace vt {

inline constexpr float ROCK_TOP_Y = 0.95f;
// The light that shades rock surfaces comes from up here.
inline constexpr glm::vec3 SUN_DIR{0.458088f, 0.8143786f, 0.356291f};

// The displaced (n + 1) x (n + 1) points of a block's top, row by row (rows along z).
void rock_top_points(std::vector<glm::vec3>& out, std::int32_t tx, std::int32_t ty, std::uint32_t n);

// The floor corners (x, z) a wall on side d (DIRS4 order) runs between.
std::pair<glm::vec2, glm::vec2> rock_wall_ends(std::size_t d, std::int32_t tx, std::int32_t ty);

// The displaced points of a wall from its top edge (row 0) down to the floor (row n),
// columns from A to B.
void rock_wall_points(std::vector<glm::vec3>& out, glm::vec2 a, glm::vec2 b, std::uint32_t n);

// The unit normal of grid point (r, c) from its neighbours, turned towards
// `facing`; `fallback` where the grid is degenerate.
glm::vec3 grid_normal(const std::vector<glm::vec3>& points, std::uint32_t n, std::uint32_t r, std::uint32_t c,
                      glm::vec3 facing, glm::vec3 fallback);

// The triangles of an (n + 1) x (n + 1) grid whose first vertex is at `base`.
void push_grid_indices(MeshBatch& batch, std::size_t base, std::uint32_t n);

}  // namespace vt
