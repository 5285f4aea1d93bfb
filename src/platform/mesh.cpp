/*
 * Draws indexed triangle lists, either straight from memory or from GL buffers held by a Mesh.
 * Lists from memory are copied into the shared batch when they fit and streamed on their own
 * otherwise. Mesh draws bypass the batch, so they flush it first to keep the drawing order. Both
 * paths rely on check_indices having accepted the data when it came in.
 */
#include "platform/mesh.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "base/check.h"
#include "platform/draw.h"
#include "platform/gl_draw.h"

namespace vt {

namespace {

// The limit of 65536 vertices follows from 16-bit indices, whose highest value is 65535. An empty
// index list is valid and skips the maximum, which would have no element to read.
void check_indices(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices) {
  VT_CHECK(indices.size() % 3 == 0);
  VT_CHECK(vertices.size() <= 65536);
  if (!indices.empty()) VT_CHECK(*std::max_element(indices.begin(), indices.end()) < vertices.size());
}

// Replaces the whole contents of both buffers, so the new lists may differ in size from the old.
// The stored counts must match the buffers, since draw_mesh_range checks its range against them.
void upload(Mesh& mesh, std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices) {
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STATIC_DRAW);
  mesh.index_count = static_cast<std::uint32_t>(indices.size());
  mesh.vertex_count = static_cast<std::uint32_t>(vertices.size());
}

}  // namespace

void draw_mesh(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices, const Texture* texture) {
  check_indices(vertices, indices);
  if (indices.empty()) return;
  DrawBatch& batch = detail::draw_batch();
  auto nv = static_cast<std::uint32_t>(vertices.size());
  auto ni = static_cast<std::uint32_t>(indices.size());
  std::uint32_t tex = texture ? texture->id : 0;
  if (batch_can_hold(batch, nv, ni)) {
    BatchSpan span = batch_reserve(batch, BatchKey{tex, Primitive::Triangles}, nv, ni);
    std::copy(vertices.begin(), vertices.end(), span.vertices);
    // Indices count from this list's own first vertex, so each is passed through batch_index with
    // the reserved span before it is stored.
    for (std::uint32_t i = 0; i < ni; ++i) span.indices[i] = batch_index(span, indices[i]);
    return;
  }
  flush_drawing();
  detail::draw_streamed(tex, Primitive::Triangles, vertices, indices);
}

Mesh create_mesh(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices) {
  Mesh mesh;
  glGenBuffers(1, &mesh.vertex_buffer);
  glGenBuffers(1, &mesh.index_buffer);
  update_mesh(mesh, vertices, indices);
  return mesh;
}

void update_mesh(Mesh& mesh, std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices) {
  check_indices(vertices, indices);
  flush_drawing();
  upload(mesh, vertices, indices);
}

void destroy_mesh(Mesh& mesh) {
  if (mesh.vertex_buffer == 0) return;
  flush_drawing();
  glDeleteBuffers(1, &mesh.vertex_buffer);
  glDeleteBuffers(1, &mesh.index_buffer);
  mesh = {};
}

void draw_mesh(const Mesh& mesh, const Texture* texture, const glm::mat4& model) {
  draw_mesh_range(mesh, 0, mesh.index_count, texture, model);
}

void draw_mesh_range(const Mesh& mesh, std::uint32_t first_index, std::uint32_t index_count, const Texture* texture,
                     const glm::mat4& model) {
  // Subtracting avoids the 32-bit wrap that first_index + index_count could have. With 300 indices
  // and a start of 290, a count of 12 fails because only 10 remain.
  VT_CHECK(first_index <= mesh.index_count && index_count <= mesh.index_count - first_index);
  // Past this point mesh.index_count can't be 0, so the division below is defined. For 100
  // vertices and 300 indices, a range of 30 is counted as 10 vertices.
  if (index_count == 0) return;
  flush_drawing();
  detail::prepare_gl_draw(texture ? texture->id : 0, model, mesh.vertex_buffer, mesh.index_buffer);
  // Which vertices a range uses is not known here: it is counted its share of them,
  // so that the ranges of a mesh add up to the whole.
  detail::count_draw(static_cast<std::size_t>(std::uint64_t{mesh.vertex_count} * index_count / mesh.index_count),
                     index_count);
  // With an index buffer bound, the last argument is a byte offset: first_index 6 becomes 12.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(std::uintptr_t{first_index} * sizeof(std::uint16_t)));
}

}  // namespace vt
