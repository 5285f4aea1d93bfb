#pragma once
// Materials: a vertex and a fragment program with a fixed pipeline state.
//
// Programs may be written in GLSL ES 1.00 ("#version 100") or desktop GLSL.
// Attributes, by name: `position` (vec3), `texcoord` (vec2), `color0` (vec4,
// the colour bytes as 0..255) and `normal` (vec4). The drawing layer sets the
// uniforms `Model` and `Projection` (mat4) and the sampler `Texture` for every
// draw; a material's own uniforms are set by name.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace vt {

enum class DepthTest : std::uint8_t { LessEqual, Always };

struct PipelineState {
  DepthTest depth_test = DepthTest::LessEqual;
  bool depth_write = true;
  bool alpha_blend = true;  // source alpha over (1 - source alpha), alpha only adding up; else no blending
};

struct Material {
  std::uint32_t program = 0;
  PipelineState pipeline;
  int model_location = -1;
  int projection_location = -1;
  int texture_location = -1;
};

// The error text carries the compiler's or linker's log.
std::expected<Material, std::string> create_material(std::string_view vertex_source,
                                                     std::string_view fragment_source,
                                                     PipelineState pipeline);
void destroy_material(Material& material);

// Uniform values stay with the material until set again. A name the programs do
// not use changes nothing.
void set_uniform(const Material& material, const char* name, float value);
void set_uniform(const Material& material, const char* name, glm::vec2 value);
void set_uniform(const Material& material, const char* name, glm::vec4 value);
void set_uniform(const Material& material, const char* name, const glm::mat4& value);
void set_uniform(const Material& material, const char* name, std::span<const glm::vec4> values);

// Vertex colour times texel, alpha blended, depth tested (less or equal, writing depth).
const Material& default_material();

}  // namespace vt
