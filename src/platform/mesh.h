#pragma once
// Indexed triangle lists of MeshVertex with 16-bit indices.
#include <cstdint>
#include <span>

#include <glm/mat4x4.hpp>

#include "platform/batch.h"
#include "platform/gl_texture.h"

namespace vt {

// Draws a triangle list now (in drawing order with the shapes). Small lists join
// the batch; a list larger than a batch goes to the graphics card in one call.
// Every index must be smaller than the vertex count.
void draw_mesh(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices,
               const Texture* texture = nullptr);

// A triangle list kept on the graphics card, for geometry drawn frame after frame.
struct Mesh {
  std::uint32_t vertex_buffer = 0;
  std::uint32_t index_buffer = 0;
  std::uint32_t index_count = 0;
  std::uint32_t vertex_count = 0;
};

Mesh create_mesh(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices);
void update_mesh(Mesh& mesh, std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices);
void destroy_mesh(Mesh& mesh);
void draw_mesh(const Mesh& mesh, const Texture* texture = nullptr, const glm::mat4& model = glm::mat4(1.0f));
// Draws `index_count` indices of the mesh from `first_index` on (a whole number of
// triangles, inside the mesh).
void draw_mesh_range(const Mesh& mesh, std::uint32_t first_index, std::uint32_t index_count,
                     const Texture* texture = nullptr, const glm::mat4& model = glm::mat4(1.0f));

}  // namespace vt
