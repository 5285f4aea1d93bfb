/*
 * Builds the GPU programs the 3D view draws with and feeds the lit ones their lights, clock and
 * atlas size. create_world_materials compiles one lit shader body twice and adds the glow and blit
 * programs, handing back either a full set or an error with nothing left to destroy. Before
 * drawing, set_lit_uniforms fills a lit material completely; set_lit_lights can then swap just the
 * lights, such as for a subset picked by lights_reaching. The two lit materials hold separate
 * uniforms, so each needs its own calls.
 */
#include "render3d/materials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "ui/blit_shader.h"

namespace vt {

namespace {

// Liquids (vertex alpha 97..191: lava below 128, water from 128) swell here and
// flow in the fragment program; the flow direction rides in the normal's x and z.
constexpr const char* LIT_VERTEX_SOURCE = R"(#version 100
attribute vec3 position;
attribute vec2 texcoord;
attribute vec4 color0;
attribute vec4 normal;
varying highp vec3 world_pos;
varying mediump vec3 world_normal;
varying mediump vec4 color;
varying mediump vec2 uv;
uniform mat4 Model;
uniform mat4 Projection;
uniform highp float Time;
void main() {
    highp vec4 w = Model * vec4(position, 1.0);
    float a = color0.a;
    if (a > 96.0 && a < 192.0) {
        bool lava = a < 128.0;
        highp float s = lava ? 0.8 : 1.6;
        float amp = lava ? 0.04 : 0.05;
        w.y += amp * (0.6 * sin(1.3 * w.x + 0.4 * w.z + s * Time)
                    + 0.4 * sin(1.9 * w.z - 0.5 * w.x - 1.3 * s * Time));
    }
    world_pos = w.xyz;
    world_normal = normal.xyz;
    color = color0 / 255.0;
    uv = texcoord;
    gl_Position = Projection * w;
}
)";

// The vertex colour is the baked ambient light; point lights add to it. A liquid
// texture tiles once per world unit inside its own 16-pixel atlas cell and moves
// along the flow; a vertex alpha below 0.37 marks a see-through billboard, drawn
// as a checkerboard of pixels. Compiled twice: whole, and with SOLID defined for
// geometry whose every vertex alpha is 192 or more, where neither liquids nor the
// see-through checkerboard can occur. The software rasteriser runs the liquid
// code for every pixel whether it is taken or not, so solid terrain is spared
// its waves.
constexpr const char* LIT_FRAGMENT_BODY = R"(
precision mediump float;
varying highp vec3 world_pos;
varying mediump vec3 world_normal;
varying mediump vec4 color;
varying mediump vec2 uv;
uniform sampler2D Texture;
uniform highp float Time;
uniform vec4 LightPos[24];
uniform vec4 LightCol[24];
uniform float LightCount;
uniform vec2 AtlasSize;
void main() {
    highp vec2 t = uv;
#ifdef SOLID
    // Never taken on solid geometry, yet it keeps the texture coordinate a computed
    // one as in the whole program: for a coordinate passed straight on from the
    // vertex program the software rasteriser picks the neighbouring texel where a
    // pixel falls on a texel edge, and the two programs must give the same pixels.
    if (color.a > 0.38 && color.a < 0.75)
        t = (floor(uv * AtlasSize / 16.0) * 16.0 + fract(world_pos.xz) * 16.0) / AtlasSize;
#else
    float wave = 0.0;
    bool liquid = color.a > 0.38 && color.a < 0.75;
    bool lava = liquid && color.a < 0.5;
    if (liquid) {
        vec2 dir = world_normal.xz / max(length(world_normal.xz), 0.001);
        highp float speed = lava ? 0.16 : 0.32;
        highp float ts = lava ? 0.8 : 1.6;
        highp float ph1 = 1.3 * world_pos.x + 0.4 * world_pos.z + ts * Time;
        highp float ph2 = 1.9 * world_pos.z - 0.5 * world_pos.x - 1.3 * ts * Time;
        vec2 slope = vec2(1.3 * 0.6 * cos(ph1) - 0.5 * 0.4 * cos(ph2),
                          0.4 * 0.6 * cos(ph1) + 1.9 * 0.4 * cos(ph2));
        highp vec2 p = world_pos.xz - dir * speed * Time + slope * (lava ? 0.05 : 0.07);
        highp vec2 cell = floor(uv * AtlasSize / 16.0) * 16.0;
        t = (cell + fract(p) * 16.0) / AtlasSize;
        float ripple = sin(5.0 * world_pos.x + 3.0 * world_pos.z + 1.4 * ts * Time)
                     * sin(4.0 * world_pos.z - 2.0 * world_pos.x + ts * Time);
        wave = 0.6 * (0.45 * slope.x + 0.35 * slope.y) + 0.4 * ripple;
    }
#endif
    vec4 tex = texture2D(Texture, t);
    if (tex.a < 0.5) discard;
#ifndef SOLID
    if (color.a < 0.37 && mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) < 0.5) discard;
    vec3 n = liquid ? vec3(0.0, 1.0, 0.0) : normalize(world_normal);
#else
    vec3 n = normalize(world_normal);
#endif
    vec3 light = color.rgb;
    for (int i = 0; i < 24; i++) {
        if (float(i) >= LightCount) break;
        highp vec3 d = LightPos[i].xyz - world_pos;
        float dist = length(d);
        float att = clamp(1.0 - dist / LightPos[i].w, 0.0, 1.0);
        att = att * att;
        float ndl = max(dot(n, d) / max(dist, 0.001), 0.0) * 0.8 + 0.2;
        light += LightCol[i].rgb * LightCol[i].a * att * ndl;
    }
    float cap = 1.9;
#ifndef SOLID
    if (lava) {
        light = max(light, vec3(1.9, 1.65, 1.45)) * (1.0 + 0.18 * wave);
        cap = 2.4;
    } else if (liquid) {
        light = light * (1.0 + 0.28 * wave);
    }
#endif
    gl_FragColor = vec4(tex.rgb * min(light, vec3(cap)), 1.0);
}
)";

// GLSL allows only comments and white space before #version, so the body carries no version line
// of its own and the define goes between the two.
std::string lit_fragment_source(bool solid) {
  return std::string("#version 100\n") + (solid ? "#define SOLID\n" : "") + LIT_FRAGMENT_BODY;
}

// Colours arrive as 0 to 255 and are scaled here: an alpha of 150 becomes about 0.59. Unlike the
// lit vertex program this one applies no swell, so marks drawn over a liquid stay still while its
// surface moves by up to 0.05.
constexpr const char* GLOW_VERTEX_SOURCE = R"(#version 100
attribute vec3 position;
attribute vec2 texcoord;
attribute vec4 color0;
attribute vec4 normal;
varying lowp vec4 color;
varying mediump vec2 uv;
uniform mat4 Model;
uniform mat4 Projection;
void main() {
    gl_Position = Projection * Model * vec4(position, 1.0);
    color = color0 / 255.0;
    uv = texcoord;
}
)";

constexpr const char* GLOW_FRAGMENT_SOURCE = R"(#version 100
precision mediump float;
varying lowp vec4 color;
varying mediump vec2 uv;
uniform sampler2D Texture;
void main() {
    gl_FragColor = color * texture2D(Texture, uv);
}
)";

// Prefixes a failure with the label, so the message tells which of the programs did not build.
std::expected<Material, std::string> labelled(const char* label, const char* vertex, const char* fragment,
                                              PipelineState pipeline) {
  auto made = create_material(vertex, fragment, pipeline);
  if (!made) return std::unexpected(std::string(label) + ": " + made.error());
  return made;
}

}  // namespace

// On failure the caller gets only a message and no handles, so each branch must destroy whatever
// was built before it. A further material needs a destroy call in every later branch and in
// destroy_world_materials.
std::expected<WorldMaterials, std::string> create_world_materials() {
  WorldMaterials m;
  // Blending stays off because the lit shader makes its cut-outs and see-through pixels by
  // discarding; the pixels that remain are opaque and can write depth.
  const PipelineState lit_pipeline{.depth_test = DepthTest::LessEqual, .depth_write = true, .alpha_blend = false};
  // The temporary source string lives until the end of this statement, so its pointer holds for
  // the whole compile call.
  auto lit = labelled("lit material", LIT_VERTEX_SOURCE, lit_fragment_source(false).c_str(), lit_pipeline);
  if (!lit) return std::unexpected(lit.error());
  m.lit = *lit;
  auto solid_lit = labelled("solid lit material", LIT_VERTEX_SOURCE, lit_fragment_source(true).c_str(), lit_pipeline);
  if (!solid_lit) {
    destroy_material(m.lit);
    return std::unexpected(solid_lit.error());
  }
  m.solid_lit = *solid_lit;
  // Blended pixels write depth too, and the shader discards none, so even a fully transparent
  // texel hides what is drawn behind it later. Whatever should show through has to be drawn first.
  auto glow = labelled("glow material", GLOW_VERTEX_SOURCE, GLOW_FRAGMENT_SOURCE,
                       {.depth_test = DepthTest::LessEqual, .depth_write = true, .alpha_blend = true});
  if (!glow) {
    destroy_material(m.lit);
    destroy_material(m.solid_lit);
    return std::unexpected(glow.error());
  }
  m.glow = *glow;
  // Covers the target whatever depth it holds, and leaves that depth as it was.
  auto opaque = labelled("opaque material", OPAQUE_VERTEX_SOURCE, OPAQUE_FRAGMENT_SOURCE,
                         {.depth_test = DepthTest::Always, .depth_write = false, .alpha_blend = false});
  if (!opaque) {
    destroy_material(m.lit);
    destroy_material(m.solid_lit);
    destroy_material(m.glow);
    return std::unexpected(opaque.error());
  }
  m.opaque = *opaque;
  return m;
}

void destroy_world_materials(WorldMaterials& materials) {
  destroy_material(materials.lit);
  destroy_material(materials.solid_lit);
  destroy_material(materials.glow);
  destroy_material(materials.opaque);
}

void set_lit_uniforms(const Material& lit, std::span<const PointLight> lights, double time) {
  set_lit_lights(lit, lights);
  // The wrap is done in double, before the cast: 1234.5 becomes 234.5. Below 1000 a float still
  // resolves well under a millisecond, while after a day of seconds its steps would be about 8 ms
  // and the waves would jerk.
  set_uniform(lit, "Time", static_cast<float>(std::fmod(time, 1000.0)));
  // The shader uses this to find a liquid's 16-pixel cell: at atlas pixel x = 33, floor(33 / 16) *
  // 16 gives the cell's left edge, 32.
  set_uniform(lit, "AtlasSize", glm::vec2{ATLAS_W, ATLAS_H});
}

// Both arrays go over whole, so no light of an earlier call stays in a slot. Their length must
// match the literal 24 in the lit fragment source.
void set_lit_lights(const Material& lit, std::span<const PointLight> lights) {
  std::array<glm::vec4, MAX_POINT_LIGHTS> pos{};
  std::array<glm::vec4, MAX_POINT_LIGHTS> col{};
  // Surplus lights fall off the end: of 30, the last six are ignored, so the caller's order
  // decides which ones count.
  const std::size_t count = std::min(lights.size(), MAX_POINT_LIGHTS);
  for (std::size_t i = 0; i < count; ++i) {
    const PointLight& l = lights[i];
    // The fourth components carry the scalars: the shader divides distance by LightPos.w and
    // multiplies the colour by LightCol.w.
    pos[i] = {l.x, l.height, l.z, l.radius};
    col[i] = {l.r, l.g, l.b, l.intensity};
  }
  set_uniform(lit, "LightPos", std::span<const glm::vec4>(pos));
  set_uniform(lit, "LightCol", std::span<const glm::vec4>(col));
  set_uniform(lit, "LightCount", static_cast<float>(count));
}

// Dropping a light is exact only if the box encloses the geometry as drawn, including the swell of
// liquids.
std::vector<PointLight> lights_reaching(std::span<const PointLight> lights, const WorldBox& box) {
  std::vector<PointLight> reaching;
  for (const PointLight& l : lights) {
    const glm::vec3 p{l.x, l.height, l.z};
    // Per axis, the distance from the light to the box, or zero within its extent. For a box
    // spanning x 0 to 16 and a light at x = 20, the larger of -20 and 4 gives a gap of 4; a radius
    // of 5 reaches it, a radius of 4 does not.
    const glm::vec3 gap = glm::max(glm::max(box.lo - p, p - box.hi), glm::vec3{0.0f});
    // A negative radius makes the shader's falloff clamp to 1 at every distance, so such a light
    // has no limit to test. The negated comparison keeps a NaN radius as well.
    if (!(l.radius > 0.0f) || glm::length(gap) < l.radius) reaching.push_back(l);
  }
  return reaching;
}

}  // namespace vt
