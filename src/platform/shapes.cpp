/*
 * Turns shapes into vertices and indices in the shared draw batch. Each drawing function reserves
 * room for a known number of both, directly or through push_quad, and then fills it completely.
 * Vertices are numbered from 0 within a shape, and batch_index translates those numbers for the
 * batch. Texture id 0 stands for untextured drawing. Sphere grids are the one thing built once and
 * kept; other shapes are computed anew on each call.
 */
#include "platform/shapes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "base/angles.h"
#include "base/check.h"
#include "platform/gl_draw.h"

namespace vt {

namespace {

// Fixed for every radius, unlike the steps of a sphere: at radius 100 the outline strays 100 (1 -
// cos(pi / 32)), about 0.48 units, from the true circle.
constexpr int CIRCLE_SEGMENTS = 32;

// A unit sphere of `steps` rings from pole to pole and `steps` slices around,
// made once: the normals, texture coordinates and triangles of every sphere of
// that size, so drawing one only scales and moves its points.
struct SpherePoint {
  // Being of unit length and centred on the origin, it serves both as normal and as offset from
  // the sphere's centre.
  glm::vec3 normal;
  glm::vec2 uv;
};
struct SphereGrid {
  std::vector<SpherePoint> points;
  // 16 bits are ample: the finest grid, of 16 steps, has 17 * 17 = 289 points and 16 * 16 * 6 =
  // 1536 indices.
  std::vector<std::uint16_t> indices;
};

SphereGrid make_sphere_grid(std::uint32_t steps) {
  SphereGrid grid;
  // One column more than there are slices: the last repeats the first's position with u = 1
  // instead of 0, so a texture does not run backwards across the seam.
  const std::uint32_t columns = steps + 1;
  const auto n = static_cast<float>(steps);
  for (std::uint32_t ring = 0; ring <= steps; ++ring) {
    const float polar = PI * static_cast<float>(ring) / n;
    for (std::uint32_t slice = 0; slice <= steps; ++slice) {
      const float azimuth = 2.0f * PI * static_cast<float>(slice) / n;
      grid.points.push_back(
          {{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)},
           {static_cast<float>(slice) / n, static_cast<float>(ring) / n}});
    }
  }
  for (std::uint32_t ring = 0; ring < steps; ++ring) {
    for (std::uint32_t slice = 0; slice < steps; ++slice) {
      // `a` is a point and `b` the one below it on the next ring. With 4 steps, ring 1 and slice 2
      // give a = 7 and b = 12, so the cell's triangles are 7-12-8 and 8-12-13.
      const std::uint32_t a = ring * columns + slice, b = a + columns;
      for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) grid.indices.push_back(static_cast<std::uint16_t>(i));
    }
  }
  return grid;
}

// A sphere gets as many steps as its size on screen needs: the outline of a
// polygon of n sides strays r (1 - cos(pi / n)) pixels from the circle, which
// the steps below keep under a third of a pixel. Small glows, embers and
// sparks are most of a busy frame's spheres and cover a few pixels each; the
// rasteriser's work follows their triangles, not their pixels.
struct SphereLevel {
  float min_pixels;  // projected radius from which this level is used
  std::uint32_t steps;
};
// Must stay sorted from large to small, since the first level that fits is taken. Just under 8
// pixels, 12 steps stray 8 (1 - cos(pi / 12)), about 0.27 pixels.
constexpr SphereLevel SPHERE_LEVELS[] = {{8.0f, 16}, {4.0f, 12}, {1.5f, 8}, {0.75f, 6}, {0.0f, 4}};

const SphereGrid& sphere_grid_for(float pixels) {
  // All levels are built on the first call and kept for the life of the program, so the returned
  // reference stays valid.
  static const std::array<SphereGrid, std::size(SPHERE_LEVELS)> grids = [] {
    std::array<SphereGrid, std::size(SPHERE_LEVELS)> made;
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = make_sphere_grid(SPHERE_LEVELS[i].steps);
    return made;
  }();
  // A radius of 5 pixels fails the 8 and passes the 4, giving the grid of 12 steps.
  for (std::size_t i = 0; i < grids.size(); ++i)
    if (pixels >= SPHERE_LEVELS[i].min_pixels) return grids[i];
  // Reached when no comparison holds, as for a negative radius or NaN; the coarsest grid serves.
  return grids.back();
}

MeshVertex colored(Color c) {
  MeshVertex v;
  set_vertex_color(v, c);
  return v;
}

BatchSpan reserve(std::uint32_t texture, Primitive primitive, std::uint32_t vertices, std::uint32_t indices) {
  return batch_reserve(detail::draw_batch(), BatchKey{texture, primitive}, vertices, indices);
}

// Corners must be given in order around the outline, with `uv` in the same order; otherwise the
// two triangles would overlap or leave a gap.
void push_quad(std::uint32_t texture, const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], Color color,
               glm::vec3 normal) {
  BatchSpan span = reserve(texture, Primitive::Triangles, 4, 6);
  MeshVertex base = colored(color);
  base.normal = glm::vec4(normal, 0.0f);
  for (int i = 0; i < 4; ++i) {
    span.vertices[i] = base;
    span.vertices[i].position = p[i];
    span.vertices[i].uv = uv[i];
  }
  // Corners 0-1-2 and 0-2-3 form the two triangles.
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) span.indices[i] = batch_index(span, order[i]);
}

// In the corner order push_quad expects: (0, 0) goes to the first corner and (1, 1) to the one
// opposite.
constexpr glm::vec2 FULL_UV[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// The faces of a box, each counter-clockwise seen from outside. A corner is
// numbered x + 2 y + 4 z, each bit set on the high side.
struct BoxFace {
  // Corner 6 is 0 + 2 + 4: low x, high y, high z. The order runs around the face, as push_quad
  // needs.
  std::uint32_t corners[4];
  glm::vec3 normal;
};
constexpr BoxFace BOX_FACES[6] = {
    {{6, 7, 3, 2}, {0.0f, 1.0f, 0.0f}},  {{0, 1, 5, 4}, {0.0f, -1.0f, 0.0f}}, {{2, 3, 1, 0}, {0.0f, 0.0f, -1.0f}},
    {{7, 6, 4, 5}, {0.0f, 0.0f, 1.0f}},  {{6, 2, 0, 4}, {-1.0f, 0.0f, 0.0f}}, {{3, 7, 5, 1}, {1.0f, 0.0f, 0.0f}},
};
constexpr glm::vec3 FACING_VIEWER{0.0f, 0.0f, 1.0f};

}  // namespace

void draw_rect(float x, float y, float w, float h, Color color) {
  push_quad(0, {{x, y, 0.0f}, {x + w, y, 0.0f}, {x + w, y + h, 0.0f}, {x, y + h, 0.0f}}, FULL_UV, color,
            FACING_VIEWER);
}

// The thickness is held to half the shorter side, so the inner corners cannot cross over. A 10 by
// 4 rectangle with thickness 5 gets t = 2: both inner edges meet at y + 2 and the frame becomes
// solid.
void draw_rect_lines(float x, float y, float w, float h, float thickness, Color color) {
  // Outer corners 0..3, inner corners 4..7; eight triangles join them.
  float t = std::fmin(thickness, std::fmin(w, h) * 0.5f);
  BatchSpan span = reserve(0, Primitive::Triangles, 8, 24);
  const glm::vec2 corners[8] = {{x, y},         {x + w, y},         {x + w, y + h},         {x, y + h},
                                {x + t, y + t}, {x + w - t, y + t}, {x + w - t, y + h - t}, {x + t, y + h - t}};
  MeshVertex base = colored(color);
  base.normal = glm::vec4(FACING_VIEWER, 0.0f);
  for (int i = 0; i < 8; ++i) {
    span.vertices[i] = base;
    span.vertices[i].position = glm::vec3(corners[i], 0.0f);
  }
  for (std::uint32_t side = 0; side < 4; ++side) {
    // Wraps round at the last side: side 3 joins outer corners 3 and 0 to inner corners 7 and 4.
    std::uint32_t next = (side + 1) % 4;
    const std::uint32_t ring[6] = {side, next, 4 + next, side, 4 + next, 4 + side};
    for (int i = 0; i < 6; ++i) span.indices[side * 6 + i] = batch_index(span, ring[i]);
  }
}

void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color) {
  float dx = x2 - x1, dy = y2 - y1;
  float length = std::sqrt(dx * dx + dy * dy);
  // Without a length there is no direction to divide out. Written as a negation so that NaN
  // returns here too.
  if (!(length > 0.0f)) return;
  // Half the thickness at right angles to the line. From (0, 0) to (10, 0) with thickness 2 the
  // offset is (0, 1), so the quad spans y from -1 to 1.
  float ox = -dy / length * thickness * 0.5f, oy = dx / length * thickness * 0.5f;
  push_quad(0, {{x1 + ox, y1 + oy, 0.0f}, {x2 + ox, y2 + oy, 0.0f}, {x2 - ox, y2 - oy, 0.0f}, {x1 - ox, y1 - oy, 0.0f}},
            FULL_UV, color, FACING_VIEWER);
}

void draw_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
  BatchSpan span = reserve(0, Primitive::Triangles, 3, 3);
  MeshVertex base = colored(color);
  base.normal = glm::vec4(FACING_VIEWER, 0.0f);
  const glm::vec2 p[3] = {a, b, c};
  for (std::uint32_t i = 0; i < 3; ++i) {
    span.vertices[i] = base;
    span.vertices[i].position = glm::vec3(p[i], 0.0f);
    span.indices[i] = batch_index(span, i);
  }
}

void draw_circle(float x, float y, float radius, Color color) {
  // A fan: vertex 0 is the centre and 1 to 32 are the rim, making 33 vertices and 96 indices.
  BatchSpan span = reserve(0, Primitive::Triangles, CIRCLE_SEGMENTS + 1, CIRCLE_SEGMENTS * 3);
  MeshVertex base = colored(color);
  base.normal = glm::vec4(FACING_VIEWER, 0.0f);
  span.vertices[0] = base;
  span.vertices[0].position = {x, y, 0.0f};
  for (std::uint32_t i = 0; i < CIRCLE_SEGMENTS; ++i) {
    float angle = 2.0f * PI * static_cast<float>(i) / CIRCLE_SEGMENTS;
    MeshVertex& v = span.vertices[1 + i];
    v = base;
    v.position = {x + radius * std::cos(angle), y + radius * std::sin(angle), 0.0f};
    span.indices[i * 3] = batch_index(span, 0);
    span.indices[i * 3 + 1] = batch_index(span, 1 + i);
    // The remainder closes the fan: segment 31 joins rim vertex 32 back to vertex 1.
    span.indices[i * 3 + 2] = batch_index(span, 1 + (i + 1) % CIRCLE_SEGMENTS);
  }
}

void draw_texture(const Texture& texture, ScreenRect dest, Color tint, const TextureParams& params) {
  ScreenRect src = params.source;
  if (src.w == 0.0f || src.h == 0.0f)
    src = {0.0f, 0.0f, static_cast<float>(texture.width), static_cast<float>(texture.height)};
  float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
  // Texture pixels become fractions of the texture: in one 64 wide, a source with x = 16 and w =
  // 16 gives u from 0.25 to 0.5.
  float u0 = src.x / tw, u1 = (src.x + src.w) / tw;
  float v0 = src.y / th, v1 = (src.y + src.h) / th;
  // Flipping swaps texture coordinates, not corners, so the picture is mirrored within its own
  // rectangle and the rotation then turns the result.
  if (params.flip_x) std::swap(u0, u1);
  if (params.flip_y) std::swap(v0, v1);
  const std::array<glm::vec2, 4> c = turned_corners(dest, params.rotation);
  push_quad(texture.id, {{c[0].x, c[0].y, 0.0f}, {c[1].x, c[1].y, 0.0f}, {c[2].x, c[2].y, 0.0f}, {c[3].x, c[3].y, 0.0f}},
            {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, tint, FACING_VIEWER);
}

std::array<glm::vec2, 4> turned_corners(ScreenRect dest, float rotation) {
  const float x = dest.x, y = dest.y, w = dest.w, h = dest.h;
  std::array<glm::vec2, 4> c{glm::vec2{x, y}, glm::vec2{x + w, y}, glm::vec2{x + w, y + h}, glm::vec2{x, y + h}};
  // An unturned quad keeps its exact corners: pixel-aligned art must not pick up rounding.
  if (rotation == 0.0f) return c;
  // Each corner turns about this point. For a 4 by 2 rectangle at the origin and a quarter turn,
  // corner (0, 0) lies (-2, -1) from the middle (2, 1) and lands at (3, -1).
  const glm::vec2 mid{x + w * 0.5f, y + h * 0.5f};
  const float cs = std::cos(rotation), sn = std::sin(rotation);
  for (glm::vec2& p : c) {
    const glm::vec2 d = p - mid;
    p = mid + glm::vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  }
  return c;
}

void draw_render_target(const RenderTarget& target, float x, float y, int scale) {
  // A whole number of at least 1, so each texture pixel covers an equal block: a 320 by 180 target
  // at scale 2 fills 640 by 360 units.
  VT_CHECK(scale >= 1);
  auto s = static_cast<float>(scale);
  ScreenRect dest{x, y, static_cast<float>(target.texture.width) * s, static_cast<float>(target.texture.height) * s};
  draw_texture(target.texture, dest, WHITE, TextureParams{.source = {}, .flip_y = true});
}

void draw_line_3d(glm::vec3 a, glm::vec3 b, Color color) {
  // Lines have a batch key of their own, as their indices come in pairs rather than in threes.
  BatchSpan span = reserve(0, Primitive::Lines, 2, 2);
  MeshVertex base = colored(color);
  span.vertices[0] = base;
  span.vertices[0].position = a;
  span.vertices[1] = base;
  span.vertices[1].position = b;
  span.indices[0] = batch_index(span, 0);
  span.indices[1] = batch_index(span, 1);
}

// With a texture the box is six separate quads, 24 vertices in all, because each corner needs
// different texture coordinates and normals on each of its three faces.
void draw_box(glm::vec3 center, glm::vec3 size, Color color, const Texture* texture) {
  const glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  glm::vec3 corners[8];
  for (std::uint32_t c = 0; c < 8; ++c)
    corners[c] = {(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
  if (texture) {
    for (const BoxFace& face : BOX_FACES)
      push_quad(texture->id,
                {corners[face.corners[0]], corners[face.corners[1]], corners[face.corners[2]],
                 corners[face.corners[3]]},
                FULL_UV, color, face.normal);
    return;
  }
  // Without a texture every face samples the same white texel, so the faces can
  // share the eight corners: the same triangles in the same order from a third
  // of the vertices.
  BatchSpan span = reserve(0, Primitive::Triangles, 8, 36);
  // Keeps the vertex's default normal and texture coordinates, since a shared corner cannot hold
  // one set for each of its three faces.
  const MeshVertex base = colored(color);
  for (std::uint32_t c = 0; c < 8; ++c) {
    span.vertices[c] = base;
    span.vertices[c].position = corners[c];
  }
  std::uint16_t* out = span.indices;
  for (const BoxFace& face : BOX_FACES)
    for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) *out++ = batch_index(span, face.corners[i]);
}

void draw_sphere(glm::vec3 center, float radius, Color color) {
  // The level follows the projected size under the camera current at this call, so set the camera
  // before drawing.
  const SphereGrid& grid = sphere_grid_for(detail::projected_pixels(center, radius));
  const auto vertex_count = static_cast<std::uint32_t>(grid.points.size());
  const auto index_count = static_cast<std::uint32_t>(grid.indices.size());
  BatchSpan span = reserve(0, Primitive::Triangles, vertex_count, index_count);
  MeshVertex base = colored(color);
  for (std::uint32_t i = 0; i < vertex_count; ++i) {
    MeshVertex& v = span.vertices[i];
    v = base;
    // Scaling the unit normal by the radius gives the point's offset from the centre.
    v.position = center + grid.points[i].normal * radius;
    v.uv = grid.points[i].uv;
    v.normal = glm::vec4(grid.points[i].normal, 0.0f);
  }
  for (std::uint32_t i = 0; i < index_count; ++i) span.indices[i] = batch_index(span, grid.indices[i]);
}

void draw_plane(glm::vec3 center, glm::vec2 size, Color color, const Texture* texture) {
  // size.y is the extent along z: a size of (4, 2) around the origin covers x from -2 to 2 and z
  // from -1 to 1.
  float hx = size.x * 0.5f, hz = size.y * 0.5f, y = center.y;
  push_quad(texture ? texture->id : 0,
            {{center.x - hx, y, center.z - hz},
             {center.x + hx, y, center.z - hz},
             {center.x + hx, y, center.z + hz},
             {center.x - hx, y, center.z + hz}},
            FULL_UV, color, {0.0f, 1.0f, 0.0f});
}

}  // namespace vt
