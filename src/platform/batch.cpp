/*
 * Collects vertices and indices that share one key and passes them to a flush callback in as few
 * pieces as the limits allow. Callers ask batch_reserve for room and write into the returned span,
 * which holds only until the next reserve or flush.
 */
#include "platform/batch.h"

#include <algorithm>

#include "base/check.h"
#include "base/num.h"

namespace vt {

std::uint8_t color_byte(float component) {
  return sat_cast<std::uint8_t>(std::clamp(component * 255.0f, 0.0f, 255.0f));
}

void set_vertex_color(MeshVertex& v, Color c) {
  v.color[0] = color_byte(c.r);
  v.color[1] = color_byte(c.g);
  v.color[2] = color_byte(c.b);
  v.color[3] = color_byte(c.a);
}

DrawBatch make_draw_batch(std::uint32_t max_vertices, std::uint32_t max_indices, BatchFlushFn flush,
                          void* flush_user) {
  // Indices are 16 bits wide: a batch can never address more than 65536 vertices.
  VT_CHECK(max_vertices >= 4 && max_vertices <= 65536 && max_indices >= 6);
  DrawBatch batch;
  batch.max_vertices = max_vertices;
  batch.max_indices = max_indices;
  batch.flush = flush;
  batch.flush_user = flush_user;
  batch.vertices.reserve(max_vertices);
  batch.indices.reserve(max_indices);
  return batch;
}

void flush_batch(DrawBatch& batch) {
  // The callback runs before the clearing and sees the batch with its old key. Vertices without
  // indices are dropped undrawn.
  if (!batch.indices.empty() && batch.flush) batch.flush(batch, batch.flush_user);
  batch.vertices.clear();
  batch.indices.clear();
}

bool batch_can_hold(const DrawBatch& batch, std::uint32_t vertex_count, std::uint32_t index_count) {
  return vertex_count <= batch.max_vertices && index_count <= batch.max_indices;
}

BatchSpan batch_reserve(DrawBatch& batch, BatchKey key, std::uint32_t vertex_count, std::uint32_t index_count) {
  VT_CHECK(batch_can_hold(batch, vertex_count, index_count));
  bool fits = batch.vertices.size() + vertex_count <= batch.max_vertices &&
              batch.indices.size() + index_count <= batch.max_indices;
  // With room for 100 vertices and 98 pending, 4 more make 102, so the batch is flushed and the
  // new primitive starts at base 0. The key changes only afterwards, so pending shapes keep
  // theirs.
  if (!(key == batch.key) || !fits) flush_batch(batch);
  batch.key = key;
  std::size_t v0 = batch.vertices.size();
  std::size_t i0 = batch.indices.size();
  batch.vertices.resize(v0 + vertex_count);
  batch.indices.resize(i0 + index_count);
  return {batch.vertices.data() + v0, batch.indices.data() + i0, static_cast<std::uint16_t>(v0)};
}

}  // namespace vt
