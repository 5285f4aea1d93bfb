/*
 * Turns boxes, crossed sprites and outline ribbons into quads appended to a caller's batch. Each
 * shape works out corners, normals and colours and passes them to push_quad, which adds four
 * vertices and six indices. Boxes and sprites take their texture coordinates from atlas_uv, while
 * ribbons use a single texture point. Nothing is cleared here, so shapes pile up in one batch
 * until the caller empties it.
 */
#include "render3d/mesh_batch.h"

#include <cmath>

#include "render3d/materials.h"

namespace vt {

// Cells count along rows of 16: cell 18 is column 2, row 1, so its corner is pixel (32, 16) and
// u_left is 32.3 / 256. The 224-pixel height holds 14 rows, so cells run from 0 to 223.
AtlasUv atlas_uv(std::uint32_t cell) {
  const float px = static_cast<float>(16 * (cell % 16)), py = static_cast<float>(16 * (cell / 16));
  return {(px + 0.3f) / ATLAS_W, (px + 15.7f) / ATLAS_W, (py + 0.3f) / ATLAS_H, (py + 15.7f) / ATLAS_H};
}

void push_quad(MeshBatch& batch, const std::array<glm::vec3, 4>& positions, const std::array<glm::vec2, 4>& uvs,
               const std::array<ColorBytes, 4>& colours, const std::array<glm::vec3, 4>& normals) {
  // Indices are 16 bits wide and nothing here checks the size: the batch may hold at most 65532
  // vertices before the call, or the new indices wrap round to earlier vertices.
  const auto b = static_cast<std::uint16_t>(batch.vertices.size());
  for (int i = 0; i < 4; ++i) {
    MeshVertex v;
    v.position = positions[i];
    v.uv = uvs[i];
    for (int c = 0; c < 4; ++c) v.color[c] = colours[i][c];
    v.normal = glm::vec4(normals[i], 0.0f);
    batch.vertices.push_back(v);
  }
  // With 8 vertices already present this gives 8, 9, 10 and 8, 10, 11.
  const std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                 b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
  batch.indices.insert(batch.indices.end(), quad, quad + 6);
}

void push_atlas_box(MeshBatch& batch, glm::vec3 lo, glm::vec3 hi, std::uint32_t cell, ColorBytes side, ColorBytes top) {
  const AtlasUv c = atlas_uv(cell);
  // Bottom edge first, then the top edge backwards; the corners of every side face below follow
  // the same order. A face shows the whole cell, stretched to its size.
  const std::array<glm::vec2, 4> uv = {glm::vec2{c.u_left, c.v_bottom}, glm::vec2{c.u_right, c.v_bottom},
                                       glm::vec2{c.u_right, c.v_top}, glm::vec2{c.u_left, c.v_top}};
  auto quad = [&](std::array<glm::vec3, 4> p, glm::vec3 n, ColorBytes colour) {
    push_quad(batch, p, uv, {colour, colour, colour, colour}, {n, n, n, n});
  };
  quad({glm::vec3{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, {0, 1, 0}, top);
  quad({glm::vec3{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}, {0, 0, -1}, side);
  quad({glm::vec3{hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}}, {0, 0, 1}, side);
  quad({glm::vec3{lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}}, {-1, 0, 0}, side);
  quad({glm::vec3{hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}}, {1, 0, 0}, side);
}

void push_cross_quads(MeshBatch& batch, float x, float z, float width, float height, std::uint32_t cell,
                      ColorBytes colour) {
  const AtlasUv c = atlas_uv(cell);
  const float h = width / 2.0f;
  // The corners here start at the top edge, so the coordinates do too, unlike those of
  // push_atlas_box. The quads stand on y = 0.
  const std::array<glm::vec2, 4> uv = {glm::vec2{c.u_left, c.v_top}, glm::vec2{c.u_right, c.v_top},
                                       glm::vec2{c.u_right, c.v_bottom}, glm::vec2{c.u_left, c.v_bottom}};
  const std::array<ColorBytes, 4> colours = {colour, colour, colour, colour};
  const glm::vec3 up{0, 1, 0};
  push_quad(batch, {glm::vec3{x - h, height, z}, {x + h, height, z}, {x + h, 0, z}, {x - h, 0, z}}, uv, colours,
            {up, up, up, up});
  push_quad(batch, {glm::vec3{x, height, z - h}, {x, height, z + h}, {x, 0, z + h}, {x, 0, z - h}}, uv, colours,
            {up, up, up, up});
}

void push_outline_ribbon(MeshBatch& batch, glm::vec3 a, glm::vec3 b) {
  // The segment's direction turned a quarter in the ground plane, then scaled to half the ribbon's
  // width. From (0, 0, 0) to (2, 0, 0) the offset becomes 0.0175 along z, a ribbon 0.035 wide.
  glm::vec3 o{-(b.z - a.z), 0.0f, b.x - a.x};
  const float len = std::sqrt(o.x * o.x + o.z * o.z);
  const float scale = 0.0175f / len;
  // A vertical or zero-length segment has len 0 and an infinite scale; a zero offset then gives a
  // quad without width instead of NaN positions.
  o = (std::isfinite(scale) && scale > 0.0f) ? o * scale : glm::vec3{0.0f};
  const glm::vec3 lift{0.0f, 0.006f, 0.0f};
  const ColorBytes colour = {8, 5, 6, 150};
  const glm::vec3 up{0, 1, 0};
  const glm::vec2 z{0, 0};
  push_quad(batch, {a - o + lift, b - o + lift, b + o + lift, a + o + lift}, {z, z, z, z},
            {colour, colour, colour, colour}, {up, up, up, up});
}

}  // namespace vt
