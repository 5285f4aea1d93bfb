/*
 * Builds the mesh of one undug tile: a dark base quad, a bumpy top grid and a bumpy wall for each
 * side with an open neighbour. Top and walls go through the same stages: lattice points into the
 * scratch list b.points, a normal from neighbouring points, a vertex with light and lava glow
 * baked into its colour, then indices counted from the batch's size before the first push. The
 * displacement takes only the undisplaced position, so grids that share an edge meet there. Since
 * each wall overwrites b.points, whatever needs the top's points has to run before the walls.
 */
#include "render3d/rock.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "render3d/chunk_mesh.h"
#include "render3d/chunk_tile.h"
#include "render3d/light_field.h"
#include "render3d/noise.h"
#include "render3d/outlines.h"

namespace vt {

void rock_top_points(std::vector<glm::vec3>& out, std::int32_t tx, std::int32_t ty, std::uint32_t n) {
  out.clear();
  const float fn = static_cast<float>(n), x = static_cast<float>(tx), z = static_cast<float>(ty);
  for (std::uint32_t r = 0; r <= n; ++r)
    for (std::uint32_t c = 0; c <= n; ++c) {
      // The last column of one tile is the first of the next: with n = 4, tile 3 at c = 4 and tile
      // 4 at c = 0 both start from x = 4, so they are displaced alike and leave no crack. n must
      // be at least 1, as it divides.
      const glm::vec3 q{x + static_cast<float>(c) / fn, ROCK_TOP_Y, z + static_cast<float>(r) / fn};
      out.push_back(q + displace_point(q));
    }
}

std::pair<glm::vec2, glm::vec2> rock_wall_ends(std::size_t d, std::int32_t tx, std::int32_t ty) {
  const float x = static_cast<float>(tx), z = static_cast<float>(ty);
  // Seen from the open side, each wall runs from left to right. With rows going down, that gives
  // all four walls the same winding as the top seen from above, so push_grid_indices serves them
  // all.
  switch (d) {
    case 0: return {{x + 1, z}, {x, z}};
    case 1: return {{x + 1, z + 1}, {x + 1, z}};
    case 2: return {{x, z + 1}, {x + 1, z + 1}};
    default: return {{x, z}, {x, z + 1}};
  }
}

void rock_wall_points(std::vector<glm::vec3>& out, glm::vec2 a, glm::vec2 b, std::uint32_t n) {
  out.clear();
  const float fn = static_cast<float>(n);
  for (std::uint32_t r = 0; r <= n; ++r) {
    // Row 0 lies at 0.95, on the rim of the top, and row n at 0; with n = 4, row 1 is at 0.7125.
    const float h = ROCK_TOP_Y * (1.0f - static_cast<float>(r) / fn);
    for (std::uint32_t c = 0; c <= n; ++c) {
      const float t = static_cast<float>(c) / fn;
      const glm::vec3 q{a.x + (b.x - a.x) * t, h, a.y + (b.y - a.y) * t};
      out.push_back(q + displace_point(q));
    }
  }
}

glm::vec3 grid_normal(const std::vector<glm::vec3>& p, std::uint32_t n, std::uint32_t r, std::uint32_t c,
                      glm::vec3 facing, glm::vec3 fallback) {
  const std::uint32_t row = n + 1;
  // At the border the missing neighbour is replaced by the point itself, giving a one-sided
  // difference. The test for 0 also keeps the unsigned subtraction from wrapping.
  const std::uint32_t cm = c == 0 ? 0 : c - 1, cp = std::min(c + 1, n);
  const std::uint32_t rm = r == 0 ? 0 : r - 1, rp = std::min(r + 1, n);
  const glm::vec3 dx = p[r * row + cp] - p[r * row + cm];
  const glm::vec3 dz = p[rp * row + c] - p[rm * row + c];
  const glm::vec3 cr = glm::cross(dx, dz);
  const float inv = 1.0f / std::sqrt(glm::dot(cr, cr));
  // Coinciding or collinear neighbours give a zero cross product and an infinite inv; NaN fails
  // the test as well.
  if (!(std::isfinite(inv) && inv > 0.0f)) return fallback;
  const glm::vec3 nrm = cr * inv;
  // The raw cross product points into the rock (on a flat top, +x cross +z is -y), so it is turned
  // by the caller's facing.
  return glm::dot(nrm, facing) < 0.0f ? -nrm : nrm;
}

void push_grid_indices(MeshBatch& batch, std::size_t base, std::uint32_t n) {
  for (std::uint32_t r = 0; r < n; ++r)
    for (std::uint32_t c = 0; c < n; ++c) {
      // Indices are 16 bits wide, so base plus the grid's (n + 1) squared vertices must stay
      // within 65536. With base 100, n = 4, r = 1 and c = 2, a is 107 and the cell becomes 107,
      // 108, 113 and 107, 113, 112.
      const auto a = static_cast<std::uint16_t>(base + r * (n + 1) + c);
      const std::uint16_t tri[6] = {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + n + 2),
                                    a, static_cast<std::uint16_t>(a + n + 2), static_cast<std::uint16_t>(a + n + 1)};
      batch.indices.insert(batch.indices.end(), tri, tri + 6);
    }
}

namespace {

MeshVertex grid_vertex(glm::vec3 pos, glm::vec2 uv, ColorBytes colour, glm::vec3 normal) {
  MeshVertex v;
  v.position = pos;
  v.uv = uv;
  for (int k = 0; k < 4; ++k) v.color[k] = colour[k];
  v.normal = glm::vec4(normal, 0.0f);
  return v;
}

glm::vec2 grid_uv(const AtlasUv& uv, std::uint32_t r, std::uint32_t c, std::uint32_t n) {
  const float fn = static_cast<float>(n);
  return {uv.u_left + (uv.u_right - uv.u_left) * static_cast<float>(c) / fn,
          uv.v_top + (uv.v_bottom - uv.v_top) * static_cast<float>(r) / fn};
}

void build_base(TileBuild& b) {
  const float x = static_cast<float>(b.x), z = static_cast<float>(b.y);
  const glm::vec2 uv{b.uv.u_left, b.uv.v_top};
  const ColorBytes c{10, 10, 10, 255};
  const glm::vec3 up{0, 1, 0};
  push_quad(b.terrain, {glm::vec3{x, -0.01f, z}, {x + 1, -0.01f, z}, {x + 1, -0.01f, z + 1}, {x, -0.01f, z + 1}},
            {uv, uv, uv, uv}, {c, c, c, c}, {up, up, up, up});
}

// The displaced top points of the block in hand, each lattice point computed once
// per chunk (the same arithmetic as rock_top_points, so the same values).
void cached_top_points(TileBuild& b) {
  const std::uint32_t n = b.n;
  // Adjacent tiles share their edge points, hence one more point than cells per side. With n = 4,
  // column 4 of the chunk's first tile and column 0 of its second are both lattice column 4. The
  // flags must be cleared for each new chunk, because the key is relative to the origin.
  const std::size_t side = static_cast<std::size_t>(CHUNK_TILES) * n + 1;
  const float fn = static_cast<float>(n), x = static_cast<float>(b.x), z = static_cast<float>(b.y);
  const auto gx = static_cast<std::size_t>(b.x - b.origin_x) * n, gy = static_cast<std::size_t>(b.y - b.origin_y) * n;
  b.points.clear();
  for (std::uint32_t r = 0; r <= n; ++r)
    for (std::uint32_t c = 0; c <= n; ++c) {
      const std::size_t k = (gy + r) * side + gx + c;
      if (!b.top_known[k]) {
        const glm::vec3 q{x + static_cast<float>(c) / fn, ROCK_TOP_Y, z + static_cast<float>(r) / fn};
        b.top_points[k] = q + displace_point(q);
        b.top_known[k] = 1;
      }
      b.points.push_back(b.top_points[k]);
    }
}

// Leaves the displaced top points in b.points for the outlines that follow.
void build_top(TileBuild& b) {
  const std::uint32_t n = b.n;
  cached_top_points(b);
  // One sample at the tile's centre lights the whole top; only the normal and the lava glow vary
  // across it.
  const float light = light_sample(b.ambient, static_cast<float>(b.x) + 0.5f, static_cast<float>(b.y) + 0.5f);
  const float bright = light * 0.95f + 0.1f;
  const std::size_t base = b.terrain.vertices.size();
  const glm::vec3 up{0, 1, 0};
  for (std::uint32_t r = 0; r <= n; ++r)
    for (std::uint32_t c = 0; c <= n; ++c) {
      const glm::vec3 p = b.points[r * (n + 1) + c];
      const glm::vec3 nrm = grid_normal(b.points, n, r, c, up, up);
      // Facing the sun counts for a quarter at most: a flat top gets 0.8144 * 0.25 + 0.75, about
      // 0.95, and a point turned away keeps 0.75.
      const float s = (std::max(glm::dot(nrm, SUN_DIR), 0.0f) * 0.25f + 0.75f) * bright;
      const float g = tile_lava_sample(b, p.x, p.z) * 0.6f;
      b.terrain.vertices.push_back(grid_vertex(p, grid_uv(b.uv, r, c, n), glow_colour(s, g), nrm));
    }
  push_grid_indices(b.terrain, base, n);
}

void build_wall(TileBuild& b, std::size_t d, glm::vec2 a, glm::vec2 e) {
  const std::uint32_t n = b.n;
  const float dx = static_cast<float>(DIRS4[d].dx), dz = static_cast<float>(DIRS4[d].dy);
  const glm::vec3 out{dx, 0.0f, dz};
  // The sample lies 0.4 inside the open neighbour, so a wall takes the light of the space it
  // faces: for x = 5 and dx = 1 it is read at 6.4.
  const float wall_light =
      light_sample(b.ambient, static_cast<float>(b.x) + 0.5f + 0.9f * dx, static_cast<float>(b.y) + 0.5f + 0.9f * dz);
  rock_wall_points(b.points, a, e, n);
  const std::size_t base = b.terrain.vertices.size();
  for (std::uint32_t r = 0; r <= n; ++r)
    for (std::uint32_t c = 0; c <= n; ++c) {
      const glm::vec3 p = b.points[r * (n + 1) + c];
      const glm::vec3 nrm = grid_normal(b.points, n, r, c, out, out);
      // Displacement can move a point above the rim or below the floor, so the height fraction is
      // clamped before it scales light and glow.
      const float hf = std::clamp(p.y / ROCK_TOP_Y, 0.0f, 1.0f);
      // Walls darken towards their foot, where the lava glow is strongest.
      const float s = (std::max(glm::dot(nrm, SUN_DIR), 0.0f) + 1.0f) * 0.5f * wall_light * (0.55f + 0.45f * hf);
      const float g = tile_lava_sample(b, p.x + 0.5f * dx, p.z + 0.5f * dz) * (1.0f - 0.35f * hf);
      b.terrain.vertices.push_back(grid_vertex(p, grid_uv(b.uv, r, c, n), glow_colour(s, g), nrm));
    }
  push_grid_indices(b.terrain, base, n);
}

}  // namespace

void build_rock_block(TileBuild& b) {
  build_base(b);
  build_top(b);
  build_rock_top_outlines(b);
  build_dig_mark(b);
  for (std::size_t d = 0; d < DIRS4.size(); ++d) {
    // A side against a closed neighbour would never be seen, so it gets neither wall nor corner
    // outlines.
    if (!open_neighbour(b.map, b.x + DIRS4[d].dx, b.y + DIRS4[d].dy)) continue;
    const auto [a, e] = rock_wall_ends(d, b.x, b.y);
    build_wall_corner_outlines(b, d, a, e);
    build_wall(b, d, a, e);
  }
}

}  // namespace vt
