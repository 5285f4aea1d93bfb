#pragma once
// Geometry built on the processor: the cached chunk meshes, billboards, overlays.
// A batch is vertices plus 16-bit triangle indices, drawn in one call.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/batch.h"

namespace vt {

struct MeshBatch {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

using ColorBytes = std::array<std::uint8_t, 4>;

// The liquid codes the lit material reads from a terrain vertex's alpha.
inline constexpr std::uint8_t LIQ_LAVA_A = 107;
inline constexpr std::uint8_t LIQ_WATER_A = 153;

// Texture coordinates of a terrain atlas cell, 0.3 pixel inside its edges so that
// unfiltered sampling never bleeds into the neighbour.
struct AtlasUv {
  float u_left, u_right, v_top, v_bottom;
};
AtlasUv atlas_uv(std::uint32_t cell);

// Appends one quad (two triangles 0-1-2 and 0-2-3); the only writer of a batch.
void push_quad(MeshBatch& batch, const std::array<glm::vec3, 4>& positions, const std::array<glm::vec2, 4>& uvs,
               const std::array<ColorBytes, 4>& colours, const std::array<glm::vec3, 4>& normals);

// An open-bottomed textured box: top, front, back, left, right.
void push_atlas_box(MeshBatch& batch, glm::vec3 lo, glm::vec3 hi, std::uint32_t cell, ColorBytes side, ColorBytes top);

// Two upright quads crossing at (x, z): a plant-like sprite lit like the floor.
void push_cross_quads(MeshBatch& batch, float x, float z, float width, float height, std::uint32_t cell,
                      ColorBytes colour);

// A thin flat ribbon along a segment, just above the surface it outlines.
void push_outline_ribbon(MeshBatch& batch, glm::vec3 a, glm::vec3 b);

}  // namespace vt
