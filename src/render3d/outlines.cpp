/*
 * Builds line geometry for rock blocks and the coloured patch of marked ones, appending it to the
 * batches of a TileBuild. The top lines read b.points, so the displaced top has to be there before
 * they are built, while the wall corner lines make their own points with noisy_segment_into. Both
 * refill the shared polyline b.line and pass it to a ribbon function, which adds one piece for
 * each pair of consecutive points.
 */
#include "render3d/outlines.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "render3d/chunk_tile.h"
#include "render3d/noise.h"
#include "render3d/rock.h"
#include "render3d/tile_overlay.h"

namespace vt {

void push_flat_ribbons(MeshBatch& batch, const std::vector<glm::vec3>& line) {
  for (std::size_t k = 0; k + 1 < line.size(); ++k) push_outline_ribbon(batch, line[k], line[k + 1]);
}

void push_upright_ribbons(MeshBatch& batch, const std::vector<glm::vec3>& line, glm::vec3 out) {
  const glm::vec3 lift = 0.006f * out;
  const glm::vec2 uv{0, 0};
  const ColorBytes c = OUTLINE_COLOUR;
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    const glm::vec3 a = line[k], b = line[k + 1];
    glm::vec3 o = glm::cross(b - a, out);
    // A segment of no length, or one parallel to `out`, has a zero cross product and an infinite
    // scale; the test below then gives a quad of no width instead of NaN corners.
    const float scale = 0.0175f / std::sqrt(glm::dot(o, o));
    o = (std::isfinite(scale) && scale > 0.0f) ? o * scale : glm::vec3{0.0f};
    push_quad(batch, {a - o + lift, b - o + lift, b + o + lift, a + o + lift}, {uv, uv, uv, uv}, {c, c, c, c},
              {out, out, out, out});
  }
}

MarkColours dig_mark_colours(std::uint8_t mb) {
  std::uint8_t r = 255, g = 51, b = 51;
  switch (mb) {
    case 2: r = 76, g = 242, b = 102; break;
    case 3: r = 89, g = 140, b = 255; break;
    case 4: r = 255, g = 216, b = 63; break;
    default: break;
  }
  // Capped before the sum so that the byte cannot wrap: 242 gives 240 + 15 = 255, and 51 gives 66.
  const auto edge_g = static_cast<std::uint8_t>(std::min<int>(g, 240) + 15);
  const auto edge_b = static_cast<std::uint8_t>(std::min<int>(b + 20, 255));
  return {{r, g, b, 70}, {r, edge_g, edge_b, 235}};
}

void build_rock_top_outlines(TileBuild& b) {
  const std::uint32_t n = b.n, row = n + 1;
  // The top's edge points are exactly the displaced points of the edge segments.
  auto edge = [&](std::uint32_t start, std::uint32_t step) {
    b.line.clear();
    for (std::uint32_t k = 0; k <= n; ++k) b.line.push_back(b.points[start + k * step]);
    push_flat_ribbons(b.outlines, b.line);
  };
  edge(0, 1);    // north
  edge(0, row);  // west
  if (open_neighbour(b.map, b.x, b.y + 1)) edge(n * row, 1);
  if (open_neighbour(b.map, b.x + 1, b.y)) edge(n, row);
}

void build_dig_mark(TileBuild& b) {
  // The size is tested before the patch goes in, so the last patch may carry the batch past the
  // limit.
  if (!b.tile->m || b.marks.vertices.size() > MARK_BATCH_LIMIT) return;
  const MarkColours c = dig_mark_colours(b.tile->mb);
  push_tile_overlay(b.marks, b.map.t, b.x, b.y, b.n, c.fill, c.edge, 1.0f, 0.03f);
}

void build_wall_corner_outlines(TileBuild& b, std::size_t d, glm::vec2 a, glm::vec2 e) {
  const glm::vec3 out{static_cast<float>(DIRS4[d].dx), 0.0f, static_cast<float>(DIRS4[d].dy)};
  for (glm::vec2 corner : {a, e}) {
    noisy_segment_into(b.line, {corner.x, 0.0f, corner.y}, {corner.x, ROCK_TOP_Y, corner.y}, b.n);
    push_upright_ribbons(b.outlines, b.line, out);
  }
}

}  // namespace vt
