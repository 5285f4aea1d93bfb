#pragma once
// The immediate-mode batch on the processor side: vertices and 16-bit indices
// collected until the draw state changes or the batch is full, then handed to a
// flush function. Nothing here talks to OpenGL, so the splitting and the index
// arithmetic can be tested on their own.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vt {

// RGBA with components from 0 to 1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

inline constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// The vertex exactly as the graphics card receives it (40 bytes). The colour
// bytes reach the shaders as numbers 0..255, not normalised.
struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  std::uint8_t color[4] = {255, 255, 255, 255};
  glm::vec4 normal{0.0f, 1.0f, 0.0f, 0.0f};
};
static_assert(sizeof(MeshVertex) == 40, "MeshVertex must stay packed as the shaders expect");

// Colour component to byte: times 255, clamped to 0..255, truncated.
std::uint8_t color_byte(float component);
void set_vertex_color(MeshVertex& v, Color c);

enum class Primitive : std::uint8_t { Triangles, Lines };

// What one batch shares: a change of either starts a new batch.
struct BatchKey {
  std::uint32_t texture = 0;  // GL texture name; 0 = the white texture
  Primitive primitive = Primitive::Triangles;
  bool operator==(const BatchKey&) const = default;
};

struct DrawBatch;
using BatchFlushFn = void (*)(const DrawBatch& batch, void* user);

struct DrawBatch {
  std::uint32_t max_vertices = 0;
  std::uint32_t max_indices = 0;
  BatchKey key;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  BatchFlushFn flush = nullptr;
  void* flush_user = nullptr;
};

DrawBatch make_draw_batch(std::uint32_t max_vertices, std::uint32_t max_indices, BatchFlushFn flush,
                          void* flush_user);

// Room for one primitive of `vertex_count` vertices and `index_count` indices.
// `base` is the position of the first new vertex: indices written into
// `indices` must add it (batch_index does).
struct BatchSpan {
  MeshVertex* vertices;
  std::uint16_t* indices;
  std::uint16_t base;
};

// Hands the pending batch to the flush function (when it holds anything) and empties it.
void flush_batch(DrawBatch& batch);

// True when a primitive of this size can ever go into one batch.
bool batch_can_hold(const DrawBatch& batch, std::uint32_t vertex_count, std::uint32_t index_count);

// Flushes first when the key differs or the primitive does not fit beside what is
// pending. The primitive must satisfy batch_can_hold.
BatchSpan batch_reserve(DrawBatch& batch, BatchKey key, std::uint32_t vertex_count, std::uint32_t index_count);

inline std::uint16_t batch_index(const BatchSpan& span, std::uint32_t local) {
  return static_cast<std::uint16_t>(span.base + local);
}

}  // namespace vt
