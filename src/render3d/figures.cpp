/*
 * Builds lines, rings, discs and upright polygons as small triangle lists on the processor and
 * hands them to emit_figure with a description of the figure. Two functions leave the emitting to
 * the caller: push_disc appends to a given batch and polygon_fan_batch returns a new one. Discs
 * and fans drawn at once share one scratch batch per thread, while a ring is made of separate line
 * quads.
 */
#include "render3d/figures.h"

#include <cmath>
#include <numbers>

#include "base/check.h"
#include "render3d/cam.h"
#include "render3d/emit.h"

namespace vt {

namespace {

MeshVertex figure_vertex(glm::vec3 position, ColorBytes colour) {
  MeshVertex v;
  v.position = position;
  v.uv = {0.0f, 0.0f};
  for (int i = 0; i < 4; ++i) v.color[i] = colour[i];
  v.normal = {0.0f, 1.0f, 0.0f, 0.0f};
  return v;
}

ColorBytes colour_bytes(Color c) { return {color_byte(c.r), color_byte(c.g), color_byte(c.b), color_byte(c.a)}; }

// Appends the centre and n rim points with their fan of triangles.
void append_disc(MeshBatch& batch, glm::vec3 centre, float radius, ColorBytes colour, std::uint32_t n) {
  VT_CHECK(n >= 3);
  const auto b = static_cast<std::uint32_t>(batch.vertices.size());
  batch.vertices.push_back(figure_vertex(centre, colour));
  const auto fn = static_cast<float>(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) / fn * (2.0f * std::numbers::pi_v<float>);
    batch.vertices.push_back(
        figure_vertex({centre.x + radius * std::cos(a), centre.y, centre.z + radius * std::sin(a)}, colour));
  }
  // Indices are 16 bits wide and count from the batch's old end, so the batch must stay under
  // 65536 vertices; push_disc sees to that with DISC_BATCH_LIMIT.
  auto idx = [b](std::uint32_t local) { return static_cast<std::uint16_t>(b + local); };
  for (std::uint32_t j = 1; j < n; ++j) batch.indices.insert(batch.indices.end(), {idx(0), idx(j), idx(j + 1)});
  // Closes the circle: with n = 4 the loop gives (0,1,2), (0,2,3), (0,3,4) and this adds (0,4,1).
  batch.indices.insert(batch.indices.end(), {idx(0), idx(n), idx(1)});
}

// Scratch for the figures drawn at once: reused, so a frame of rings and discs
// allocates nothing once it has grown.
thread_local MeshBatch SCRATCH;

// Each call empties the same batch, so the returned reference holds its figure only until the next
// call.
MeshBatch& scratch() {
  SCRATCH.vertices.clear();
  SCRATCH.indices.clear();
  return SCRATCH;
}

// The indices start at 0 rather than at the batch's end, so the batch must come in empty, as it
// does from both callers. Five points give three triangles.
void append_fan(MeshBatch& fan, glm::vec3 origin, glm::vec3 axis, std::span<const glm::vec2> points,
                ColorBytes colour) {
  if (points.size() < 3) return;
  for (glm::vec2 p : points) fan.vertices.push_back(figure_vertex(origin + p.x * axis + glm::vec3{0.0f, p.y, 0.0f}, colour));
  for (std::size_t j = 1; j + 1 < points.size(); ++j)
    fan.indices.insert(fan.indices.end(),
                       {std::uint16_t{0}, static_cast<std::uint16_t>(j), static_cast<std::uint16_t>(j + 1)});
}

Color colour_of(ColorBytes c) {
  return {static_cast<float>(c[0]) / 255.0f, static_cast<float>(c[1]) / 255.0f, static_cast<float>(c[2]) / 255.0f,
          static_cast<float>(c[3]) / 255.0f};
}

}  // namespace

std::array<glm::vec3, 4> line_quad_corners(glm::vec3 a, glm::vec3 b, float width, glm::vec3 dir) {
  const glm::vec3 d = b - a;
  // The cross product is at right angles to both the segment and dir. For a = (0,0,0), b = (2,0,0)
  // and dir = (0,1,0) it is (0,0,2), and a width of 0.1 puts the corners at z = -0.05 and 0.05.
  glm::vec3 n{d.y * dir.z - d.z * dir.y, d.z * dir.x - d.x * dir.z, d.x * dir.y - d.y * dir.x};
  const float inv = 1.0f / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // A segment without length or along dir has a zero cross product and an infinite inverse; the
  // zero normal then collapses the quad instead of spreading NaN.
  n = std::isfinite(inv) && inv > 0.0f ? n * inv : glm::vec3{0.0f};
  const glm::vec3 o = n * (width / 2.0f);
  return {a - o, a + o, b + o, b - o};
}

void draw_line_quad(glm::vec3 a, glm::vec3 b, float width, Color colour) {
  const auto corners = line_quad_corners(a, b, width, CAMERA_DIR);
  const ColorBytes c = colour_bytes(colour);
  const MeshVertex vertices[4] = {figure_vertex(corners[0], c), figure_vertex(corners[1], c),
                                  figure_vertex(corners[2], c), figure_vertex(corners[3], c)};
  const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  emit_figure(RecordedShape{.kind = ShapeKind::Line, .a = a, .b = b, .radius = width, .colour = colour}, vertices,
              indices);
}

void draw_ring(glm::vec3 centre, float radius, float width, Color colour, int segments) {
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
  // Each segment is emitted as a Line of its own, so a recorder sees 32 lines for a default ring.
  for (int k = 0; k < segments; ++k) {
    const float a0 = step * static_cast<float>(k), a1 = step * static_cast<float>(k + 1);
    draw_line_quad({centre.x + std::cos(a0) * radius, centre.y, centre.z + std::sin(a0) * radius},
                   {centre.x + std::cos(a1) * radius, centre.y, centre.z + std::sin(a1) * radius}, width, colour);
  }
}

void draw_disc(glm::vec3 centre, float radius, Color colour, std::uint32_t n) {
  MeshBatch& disc = scratch();
  append_disc(disc, centre, radius, colour_bytes(colour), n);
  emit_figure(
      RecordedShape{.kind = ShapeKind::Disc, .a = centre, .radius = radius, .colour = colour, .segments = n},
      disc.vertices, disc.indices);
}

void push_disc(MeshBatch& batch, glm::vec3 centre, float radius, Color colour, std::uint32_t n) {
  // append_disc adds n + 1 vertices, so a push leaves at most 60000. A disc that does not fit is
  // dropped whole.
  if (batch.vertices.size() + n > DISC_BATCH_LIMIT) return;
  append_disc(batch, centre, radius, colour_bytes(colour), n);
}

MeshBatch polygon_fan_batch(glm::vec3 origin, glm::vec3 axis, std::span<const glm::vec2> points, ColorBytes colour) {
  MeshBatch fan;
  append_fan(fan, origin, axis, points, colour);
  return fan;
}

void draw_polygon_fan(glm::vec3 origin, glm::vec3 axis, std::span<const glm::vec2> points, ColorBytes colour) {
  MeshBatch& fan = scratch();
  append_fan(fan, origin, axis, points, colour);
  // Fewer than 3 points leave the batch empty, and then nothing is drawn or recorded.
  if (fan.indices.empty()) return;
  emit_figure(RecordedShape{.kind = ShapeKind::Fan,
                            .a = origin,
                            .b = axis,
                            .colour = colour_of(colour),
                            .segments = static_cast<std::uint32_t>(points.size())},
              fan.vertices, fan.indices);
}

}  // namespace vt
