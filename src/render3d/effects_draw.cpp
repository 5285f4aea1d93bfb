/*
 * Turns the game's debris and effect lists into boxes, spheres, line quads and discs. An effect's
 * age over its life becomes a progress from 0 to 1, and draw_effect picks a shape by kind, handing
 * missiles on to draw_shot. Scorch marks take another path: their discs gather in one batch that
 * goes out as a single mesh. The game keeps height in z, so its x, y, z become x, z, y in a scene
 * point.
 */
#include "render3d/effects_draw.h"

#include <algorithm>
#include <cmath>

#include "base/angles.h"
#include "game/world.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/mesh_batch.h"
#include "render3d/model_parts.h"

namespace vt {

namespace {

// A zero vector comes back as zero instead of NaN, so a missile that has not moved yet or a mark
// without velocity gets a collapsed line.
glm::vec3 unit_or_zero(glm::vec3 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0.0f ? v / len : glm::vec3{0.0f};
}

std::uint32_t scorch_step(std::uint32_t h) { return (h ^ (h >> 13)) * 0x4bf19f61u; }
// Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1.
float scorch_unit(std::uint32_t h) { return static_cast<float>(h >> 8) / 16777216.0f; }

// A mark is a main blot of two discs plus five smaller ones, 120 vertices in all and 13 more while
// it glows. push_disc drops what no longer fits, so beyond about 500 marks the last in the list
// lose discs.
void push_scorch(MeshBatch& batch, const Game& game, const Particle& d) {
  const float v = scorch_fade(d.age, d.life);
  const Tile* under = tile_at(game.map.t, static_cast<std::int32_t>(d.x), static_cast<std::int32_t>(d.y));
  const bool bridge = under != nullptr && (under->k == TileKind::Bridge || under->k == TileKind::LavaBridge ||
                                           under->k == TileKind::Drawbridge);
  const float g = bridge ? 0.046f : 0.016f;
  // The seed comes from the position alone, so a mark keeps its shape from frame to frame without
  // storing it.
  const std::uint32_t h0 = (static_cast<std::uint32_t>(static_cast<std::int32_t>(73.0f * d.x)) * 0x9e3779b1u) ^
                           (static_cast<std::uint32_t>(static_cast<std::int32_t>(91.0f * d.y)) * 0x85ebca77u);
  std::uint32_t h = scorch_step(h0);
  const Color outer{0.03f, 0.025f, 0.022f, 0.32f * v};
  const Color inner{0.015f, 0.012f, 0.01f, 0.3f * v};
  push_disc(batch, {d.x, g, d.y}, 0.65f * d.size, outer, 10);
  push_disc(batch, {d.x, g, d.y}, 0.39f * d.size, inner, 8);
  for (int k = 1; k <= 5; ++k) {
    const std::uint32_t h1 = scorch_step(h), h2 = scorch_step(h1), h3 = scorch_step(h2);
    h = h3;
    const float a = 2.0f * PI * scorch_unit(h1);
    const float e = (0.25f + 0.3f * scorch_unit(h2)) * d.size;
    const float r = (0.3f + 0.25f * scorch_unit(h3)) * d.size;
    // Each blot lies 0.0005 above the one before; the fifth ends at g + 0.0025, still below the
    // glow at g + 0.004.
    const glm::vec3 c{d.x + e * std::cos(a), g + 0.0005f * static_cast<float>(k), d.y + e * std::sin(a)};
    push_disc(batch, c, r, outer, 10);
    push_disc(batch, c, 0.6f * r, inner, 8);
  }
  if (d.age < 4.0f) {
    const float f = 1.0f - d.age / 4.0f;
    push_disc(batch, {d.x, g + 0.004f, d.y}, 0.45f * d.size, {1.0f, 0.38f, 0.08f, 0.45f * f * f}, 12);
  }
}

// ---- effects

struct EffectFrame {
  // Refers to the game's effect rather than copying it, so the frame must not outlive that list
  // entry.
  const Effect& e;
  float p, w;
  Color rgb(float alpha) const { return unpack_rgb(e.color, alpha); }
  float a() const { return static_cast<float>(e.color >> 24) / 255.0f; }
  glm::vec3 along(float q) const {
    return {e.from_x + q * (e.to_x - e.from_x), e.h0 + q * (e.h1 - e.h0), e.from_y + q * (e.to_y - e.from_y)};
  }
  glm::vec3 missile(float q) const {
    // The sine is 0 at both ends, so the arc leaves the start and target heights alone and peaks
    // halfway: style 2 over 10 tiles rises 0.22 * 10 = 2.2 above the straight path.
    const float dist = std::hypot(e.to_x - e.from_x, e.to_y - e.from_y);
    return along(q) + glm::vec3{0.0f, std::sin(PI * q) * missile_arc(e.shot) * dist, 0.0f};
  }
};

void draw_shot(const EffectFrame& f, float t) {
  const Effect& e = f.e;
  const float size = e.scale;
  if (e.shot == 0) {
    const glm::vec3 head = f.along(f.p);
    draw_line_quad(f.along(std::max(f.p - 0.35f * std::min(size, 1.5f), 0.0f)), head, 0.06f * size, f.rgb(0.8f));
    emit_sphere(head, 0.08f * size, f.rgb(f.a()));
    if (size > 1.35f) emit_sphere(head, 0.16f * size, f.rgb(0.25f));
    return;
  }
  const glm::vec3 m = f.missile(f.p);
  switch (e.shot) {
    case 1:
    case 9:
    case 10: {
      // The heading comes from two points on the arc, so the bolt tilts with its flight; at p = 0
      // they coincide and the shaft collapses to a point.
      const glm::vec3 d = unit_or_zero(m - f.missile(std::max(f.p - 0.08f, 0.0f)));
      draw_line_quad(m - 0.3f * d, m, 0.03f, {0.471f, 0.329f, 0.188f, 1.0f});
      emit_box(m, glm::vec3{0.035f}, {0.784f, 0.784f, 0.824f, 1.0f});
      emit_box(m - 0.28f * d, glm::vec3{0.05f}, {0.902f, 0.902f, 0.902f, 1.0f});
      break;
    }
    case 2:
      emit_sphere(m, 0.1f * size, {0.094f, 0.094f, 0.11f, 1.0f});
      emit_sphere(m, 0.14f * size, {1.0f, 0.6f, 0.2f, 0.15f});
      break;
    case 3: {
      const float s = size * (1.0f + 0.12f * std::sin(e.from_x + 30.0f * t));
      emit_sphere(m, 0.08f * s, {1.0f, 0.95f, 0.6f, 1.0f});
      emit_sphere(m, 0.14f * s, {1.0f, 0.55f, 0.12f, 0.8f});
      emit_sphere(m, 0.24f * s, {1.0f, 0.3f, 0.05f, 0.25f});
      break;
    }
    default:
      // The trail may start on the straight path because these styles have an arc of 0, so it
      // lines up with the head.
      draw_line_quad(f.along(std::max(f.p - 0.3f, 0.0f)), m, 0.06f * size, f.rgb(0.7f));
      emit_sphere(m, 0.08f * size, f.rgb(f.a()));
      emit_sphere(m, 0.17f * size, f.rgb(0.25f));
      break;
  }
}

void draw_effect(const EffectFrame& f, float t) {
  const Effect& e = f.e;
  const float X = e.from_x, Z = e.from_y, p = f.p, w = f.w, size = e.scale;
  switch (e.kind) {
    case 0: draw_shot(f, t); break;
    case 1: {
      glm::vec3 prev{X, 7.0f, Z};
      for (int k = 1; k <= 9; ++k) {
        glm::vec3 next{X, 0.0f, Z};
        if (k < 9) {
          // The kick depends on time and segment, so the bolt flickers; k = 9 skips it and lands
          // exactly on the effect's position.
          const float j = std::sin(50.0f * t + 13.7f * static_cast<float>(k));
          next = {X + 0.5f * j, 7.0f * static_cast<float>(9 - k) / 9.0f, Z + 0.25f * j};
        }
        draw_line_quad(prev, next, 0.12f, {1.0f, 1.0f, 0.85f, w});
        prev = next;
      }
      draw_disc({X, 0.05f, Z}, 1.6f * (p + 0.5f), {1.0f, 1.0f, 0.7f, 0.35f * w}, 24);
      break;
    }
    case 2: {
      const int n = size > 1.35f ? 10 : 6;
      const float R = (0.3f * p + 0.1f) * size;
      for (int i = 0; i < n; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(n);
        // The spokes spread in height around h0: six of them at size 1 run from -0.15 to 0.15.
        draw_line_quad({X, e.h0, Z},
                       {X + R * std::cos(a), e.h0 + (static_cast<float>(i) - static_cast<float>(n) / 2.0f + 0.5f) * 0.06f * size,
                        Z + R * std::sin(a)},
                       0.04f * size, f.rgb(w));
      }
      if (size > 1.6f) draw_disc({X, 0.03f, Z}, 1.3f * R, f.rgb(0.3f * w), 12);
      break;
    }
    case 3: emit_sphere({X, 0.3f, Z}, (0.5f * p + 0.2f) * size, f.rgb(0.4f * w)); break;
    case 4: {
      const float rise = 0.9f * p + 0.3f;
      for (int c = 0; c < 3; ++c) {
        const glm::vec3 at{X - 0.2f + 0.2f * static_cast<float>(c), e.h0 + rise + 0.1f * static_cast<float>(c), Z};
        emit_box(at, {0.16f, 0.05f, 0.05f}, f.rgb(w));
        emit_box(at, {0.05f, 0.16f, 0.05f}, f.rgb(w));
      }
      break;
    }
    case 5:
      for (const float d : {0.0f, 1.9f, 3.8f, 5.7f}) {
        const float a = 3.0f * e.from_x + d;
        emit_box({X + 0.3f * p * std::cos(a), e.h0 + 0.7f * p + 0.2f, Z + 0.3f * p * std::sin(a)}, glm::vec3{0.06f}, f.rgb(w));
      }
      break;
    case 6:
      for (const float d : {0.0f, 1.7f, 3.4f, 5.1f}) {
        const float a = 5.0f * e.from_y + d;
        emit_box({X + 0.35f * p * std::cos(a), e.h0 + 0.6f - 0.5f * p, Z + 0.35f * p * std::sin(a)}, glm::vec3{0.06f}, f.rgb(w));
      }
      break;
    case 7: draw_ring({X, 0.05f, Z}, 1.2f * p + 0.3f, 0.035f, f.rgb(w), 32); break;
    // Four rim points make this a square with its corners along the x and z axes.
    case 8: draw_disc({X, 0.03f, Z}, 0.55f, f.rgb(0.45f * w), 4); break;
    default: break;
  }
}

}  // namespace

float missile_arc(std::uint8_t style) {
  switch (style) {
    case 1:
    case 9:
    case 10: return 0.04f;
    case 2: return 0.22f;
    case 3: return 0.12f;
    default: return 0.0f;
  }
}

float scorch_fade(float age, float life) {
  const float q = std::clamp(age / life, 0.0f, 1.0f);
  // At q = 0.8 the strength is 1 - 0.2 / 0.4 = 0.5.
  return q < 0.6f ? 1.0f : 1.0f - (q - 0.6f) / 0.4f;
}

std::int32_t weather_reach(float zoom, float screen_w, float screen_h) {
  // Only a wide screen extends the reach: zoom 10 at 1920 x 1080 gives 21.3, cut to 21, plus 4 is
  // 25. A tall screen counts as square.
  const float a = screen_w > screen_h ? screen_w / screen_h : 1.0f;
  return static_cast<std::int32_t>(1.2f * zoom * a) + 4;
}

void draw_fading_marks(const Game& game, const FrameView&) {
  for (const Particle& d : game.debris) {
    if (d.kind != 6) continue;
    const float left = d.life - d.age;
    // Over the last 10 time units the bolt shrinks towards its tip instead of turning transparent:
    // with 5 left, the 0.32 behind P becomes 0.16.
    const float f = left < 10.0f ? left / 10.0f : 1.0f;
    const glm::vec3 dir = unit_or_zero({d.vx, d.vz, d.vy});
    const glm::vec3 P{d.x, d.z, d.y};
    draw_line_quad(P - 0.32f * f * dir, P + 0.03f * dir, 0.03f, {0.455f, 0.314f, 0.180f, 1.0f});
    emit_box(P - 0.32f * f * dir, glm::vec3{0.05f * f}, {0.886f, 0.886f, 0.886f, 1.0f});
  }
}

void draw_scorch_marks(const Game& game, const FrameView&) {
  // Kept per thread to reuse its capacity, so the discs of the previous call are still in it and
  // must be cleared first.
  thread_local MeshBatch batch;
  batch.vertices.clear();
  batch.indices.clear();
  for (const Particle& d : game.debris) {
    if (d.kind == 7) push_scorch(batch, game, d);
  }
  if (!batch.indices.empty()) emit_mesh(batch.vertices, batch.indices);
}

void draw_effects(const Game& game, const FrameView& view) {
  for (const Effect& e : game.effects) {
    if (e.kind > 8) continue;
    const float p = std::clamp(e.age / e.life, 0.0f, 1.0f);
    draw_effect(EffectFrame{e, p, 1.0f - p}, view.t);
  }
}

}  // namespace vt
