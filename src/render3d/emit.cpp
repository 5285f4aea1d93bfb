/*
 * Routes each shape to one of two places: the drawing layer, or the recorder installed on the
 * current thread. RecordShapes sets a thread-local pointer for its scope, and the emit functions
 * test it before they touch the drawing layer. Recorded shapes keep ranges into lists shared by
 * the whole recorder, so reading a shape's geometry needs the recorder that took it.
 */
#include "render3d/emit.h"

#include <algorithm>

#include "platform/mesh.h"
#include "platform/shapes.h"

namespace vt {

namespace {

thread_local ShapeRecorder* RECORDER = nullptr;

// The ranges are taken before the append, so first_vertex is the old size: after a first line of 4
// vertices and 6 indices the next record starts at 4 and 6. Ranges set by the caller are
// overwritten.
void record(ShapeRecorder& r, RecordedShape shape, std::span<const MeshVertex> vertices,
            std::span<const std::uint16_t> indices) {
  shape.first_vertex = static_cast<std::uint32_t>(r.vertices.size());
  shape.vertex_count = static_cast<std::uint32_t>(vertices.size());
  shape.first_index = static_cast<std::uint32_t>(r.indices.size());
  shape.index_count = static_cast<std::uint32_t>(indices.size());
  r.vertices.insert(r.vertices.end(), vertices.begin(), vertices.end());
  r.indices.insert(r.indices.end(), indices.begin(), indices.end());
  r.shapes.push_back(shape);
}

}  // namespace

// The span points into the recorder's own list, so a later record or clear() can invalidate it.
std::span<const MeshVertex> ShapeRecorder::vertices_of(const RecordedShape& shape) const {
  return std::span(vertices).subspan(shape.first_vertex, shape.vertex_count);
}

std::span<const std::uint16_t> ShapeRecorder::indices_of(const RecordedShape& shape) const {
  return std::span(indices).subspan(shape.first_index, shape.index_count);
}

std::size_t ShapeRecorder::count(ShapeKind kind) const {
  return static_cast<std::size_t>(
      std::count_if(shapes.begin(), shapes.end(), [kind](const RecordedShape& s) { return s.kind == kind; }));
}

std::vector<RecordedShape> ShapeRecorder::of_kind(ShapeKind kind) const {
  std::vector<RecordedShape> out;
  for (const RecordedShape& s : shapes)
    if (s.kind == kind) out.push_back(s);
  return out;
}

void ShapeRecorder::clear() {
  shapes.clear();
  vertices.clear();
  indices.clear();
}

// Holds only a pointer, so the recorder must outlive this object. Nested ones must end in reverse
// order and on the same thread, because the destructor puts back the recorder found here.
RecordShapes::RecordShapes(ShapeRecorder& recorder) : outer_(RECORDER) { RECORDER = &recorder; }
RecordShapes::~RecordShapes() { RECORDER = outer_; }

bool recording_shapes() { return RECORDER != nullptr; }

void emit_box(glm::vec3 centre, glm::vec3 size, Color colour) {
  if (RECORDER) {
    record(*RECORDER, RecordedShape{.kind = ShapeKind::Box, .a = centre, .b = size, .colour = colour}, {}, {});
    return;
  }
  draw_box(centre, size, colour);
}

void emit_plane(glm::vec3 centre, float size_x, float size_z, Color colour) {
  if (RECORDER) {
    record(*RECORDER, RecordedShape{.kind = ShapeKind::Plane, .a = centre, .b = {size_x, 0.0f, size_z}, .colour = colour},
           {}, {});
    return;
  }
  draw_plane(centre, {size_x, size_z}, colour);
}

void emit_sphere(glm::vec3 centre, float radius, Color colour) {
  if (RECORDER) {
    record(*RECORDER, RecordedShape{.kind = ShapeKind::Sphere, .a = centre, .radius = radius, .colour = colour}, {},
           {});
    return;
  }
  draw_sphere(centre, radius, colour);
}

void emit_mesh(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices, const Texture* texture) {
  if (RECORDER) {
    record(*RECORDER, RecordedShape{.kind = ShapeKind::Mesh, .texture = texture ? texture->id : 0u}, vertices,
           indices);
    return;
  }
  draw_mesh(vertices, indices, texture);
}

void emit_figure(const RecordedShape& shape, std::span<const MeshVertex> vertices,
                 std::span<const std::uint16_t> indices) {
  if (RECORDER) {
    record(*RECORDER, shape, vertices, indices);
    return;
  }
  // The shape only labels a record; on screen the triangles alone count.
  draw_mesh(vertices, indices);
}

}  // namespace vt
