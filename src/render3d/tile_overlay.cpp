/*
 * Adds a coloured skin with edge bands over one tile of rock to a mesh batch. The top and its four
 * edge bands are drawn whatever lies around the tile; a wall and its foot band appear only where
 * the neighbour on that side is not solid. Grids carry the fill and strips of quads the edge
 * colour, both built on noisy points and then moved outward by the lift.
 */
#include "render3d/tile_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "render3d/noise.h"
#include "render3d/rock.h"

namespace vt {

namespace {

// A zero vector makes the scale infinite or NaN and the result zero, so a segment of no length
// collapses instead of giving bad vertices.
glm::vec3 scaled_or_zero(glm::vec3 v, float length) {
  const float scale = length / std::sqrt(glm::dot(v, v));
  return (std::isfinite(scale) && scale > 0.0f) ? v * scale : glm::vec3{0.0f};
}

// A strip of quads along a polyline; each quad is widened by `across` x (b - a)
// scaled to the half-width, and moved by `offset`.
void push_band(MeshBatch& batch, const std::vector<glm::vec3>& line, glm::vec3 across, float half_width,
               glm::vec3 offset, glm::vec3 normal, ColorBytes colour) {
  const glm::vec2 uv{0, 0};
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    const glm::vec3 a = line[k], b = line[k + 1];
    // At right angles to both segment and face: a segment along +x on a face pointing up widens
    // along z.
    const glm::vec3 w = scaled_or_zero(glm::cross(b - a, across), half_width);
    push_quad(batch, {a - w + offset, b - w + offset, b + w + offset, a + w + offset}, {uv, uv, uv, uv},
              {colour, colour, colour, colour}, {normal, normal, normal, normal});
  }
}

void push_flat_grid(MeshBatch& batch, const std::vector<glm::vec3>& points, std::uint32_t n, ColorBytes colour,
                    glm::vec3 normal) {
  const std::size_t base = batch.vertices.size();
  for (const glm::vec3& p : points) {
    MeshVertex v;
    v.position = p;
    v.uv = {0, 0};
    for (int k = 0; k < 4; ++k) v.color[k] = colour[k];
    v.normal = glm::vec4(normal, 0.0f);
    batch.vertices.push_back(v);
  }
  push_grid_indices(batch, base, n);
}

void shift(std::vector<glm::vec3>& line, glm::vec3 by) {
  for (glm::vec3& p : line) p += by;
}

}  // namespace

void push_tile_overlay(MeshBatch& batch, std::span<const Tile> tiles, std::int32_t tx, std::int32_t ty,
                       std::uint32_t n, ColorBytes fill, ColorBytes edge, float edge_scale, float lift) {
  // Zero would divide by zero in the wall rows below.
  n = std::max<std::uint32_t>(n, 1);
  const float x = static_cast<float>(tx), z = static_cast<float>(ty), fn = static_cast<float>(n);
  // Side s runs from corner s to corner s + 1, so DIRS4 has to list the outward directions in the
  // same turn.
  const std::array<glm::vec3, 4> k = {glm::vec3{x, ROCK_TOP_Y, z}, {x + 1, ROCK_TOP_Y, z},
                                      {x + 1, ROCK_TOP_Y, z + 1}, {x, ROCK_TOP_Y, z + 1}};
  auto dir = [](std::size_t s) {
    return glm::vec3{static_cast<float>(DIRS4[s].dx), 0.0f, static_cast<float>(DIRS4[s].dy)};
  };
  auto open = [&](std::size_t s) {
    const Tile* t = tile_at(tiles, tx + DIRS4[s].dx, ty + DIRS4[s].dy);
    return t != nullptr && !kind_in(SOLID_KINDS, t->k);
  };
  auto floor_of = [](glm::vec3 p) { return glm::vec3{p.x, 0.0f, p.z}; };
  const glm::vec3 up{0, 1, 0};

  std::vector<glm::vec3> points, line;
  rock_top_points(points, tx, ty, n);
  shift(points, {0.0f, lift, 0.0f});
  push_flat_grid(batch, points, n, fill, up);

  auto corner_band = [&](std::size_t s) {
    // The side before s, which is 3 for s = 0. The sum is left unscaled so that the line moves by
    // the full lift along both faces.
    const glm::vec3 sum = dir(s) + dir((s + 3) % 4);
    const glm::vec3 unit = scaled_or_zero(sum, 1.0f);
    noisy_segment_into(line, floor_of(k[s]), k[s], n);
    shift(line, lift * sum);
    push_band(batch, line, unit, 0.025f * edge_scale, 0.006f * unit, unit, edge);
  };

  for (std::size_t s = 0; s < 4; ++s) {
    const glm::vec3 d = dir(s);
    const glm::vec3 from = k[s], to = k[(s + 1) % 4];
    noisy_segment_into(line, from, to, n);
    shift(line, {lift * d.x, lift, lift * d.z});
    push_band(batch, line, up, 0.03f * edge_scale, {0.0f, 0.006f, 0.0f}, up, edge);
    if (open(s)) {
      points.clear();
      for (std::uint32_t r = 0; r <= n; ++r) {
        const float h = ROCK_TOP_Y * (1.0f - static_cast<float>(r) / fn);
        for (std::uint32_t c = 0; c <= n; ++c) {
          const float t = static_cast<float>(c) / fn;
          const glm::vec3 q{from.x + (to.x - from.x) * t, h, from.z + (to.z - from.z) * t};
          // The noise is taken before the lift is added, so the lift does not change the wall's
          // shape.
          points.push_back(q + displace_point(q) + glm::vec3{lift * d.x, 0.0f, lift * d.z});
        }
      }
      push_flat_grid(batch, points, n, fill, d);
      noisy_segment_into(line, floor_of(from), floor_of(to), n);
      shift(line, {lift * d.x, 0.02f, lift * d.z});
      push_band(batch, line, d, 0.025f * edge_scale, 0.006f * d, d, edge);
      corner_band(s);
    } else if (open((s + 3) % 4)) {
      // This side is closed but the wall before it ends here; drawing corner s only in turn s
      // gives it one band.
      corner_band(s);
    }
  }
}

}  // namespace vt
