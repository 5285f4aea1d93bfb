#pragma once
// The four materials of the 3D view, built once at start-up in this order:
//  - lit: per-pixel point lights, flowing and swelling liquids, a see-through
//    dither; terrain and unit billboards.
//  - solid lit: the lit material for geometry without liquids or see-through
//    vertices (every vertex alpha 192 or more), the same pixels for less work;
//    most of the terrain.
//  - glow: vertex colour times texel, alpha blended; outlines, marks and every
//    figure drawn after them.
//  - opaque: vertex colour times texel with alpha 1 and no depth test; the blit of
//    the low-resolution world picture.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/material.h"

namespace vt {

// Vertex alphas from here up mark neither liquid (97..191) nor see-through (below
// 0.37): what the solid lit material may draw. A triangle's pixels interpolate
// between its vertices and stay above too.
inline constexpr std::uint8_t SOLID_ALPHA = 192;

struct WorldMaterials {
  Material lit;
  Material solid_lit;
  Material glow;
  Material opaque;
};

// Fails with the material's label and the drawing layer's error, for example
// "lit material: 0:12(3): error: ...".
std::expected<WorldMaterials, std::string> create_world_materials();
void destroy_world_materials(WorldMaterials& materials);

inline constexpr std::size_t MAX_POINT_LIGHTS = 24;
inline constexpr float ATLAS_W = 256.0f, ATLAS_H = 224.0f;

// One light of the 3D frame; `key` orders the gathered lights.
struct PointLight {
  float x = 0.0f, height = 0.0f, z = 0.0f;
  float radius = 0.0f;
  float key = 0.0f;
  float r = 0.0f, g = 0.0f, b = 0.0f;
  float intensity = 0.0f;
  bool operator==(const PointLight&) const = default;
};

// Hands the first (at most 24) lights, the clock (seconds, taken modulo 1000) and
// the atlas size to the lit material (or the solid lit one). Unused light slots
// are zero.
void set_lit_uniforms(const Material& lit, std::span<const PointLight> lights, double time);
// Hands the lit material the first (at most 24) lights alone.
void set_lit_lights(const Material& lit, std::span<const PointLight> lights);

// A box in world units that some geometry lies in.
struct WorldBox {
  glm::vec3 lo{0.0f}, hi{0.0f};
};

// The lights, in their order, that can add anything inside `box`. The lit
// material's falloff reaches zero at a light's radius, so a light whose radius
// ends before the box adds exactly nothing to any pixel there: dropping it saves
// the shader's work and changes no pixel. Lights without a positive radius are
// kept.
std::vector<PointLight> lights_reaching(std::span<const PointLight> lights, const WorldBox& box);

}  // namespace vt
