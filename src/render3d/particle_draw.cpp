// The particles of the world record, drawn by kind in two places of the frame.
// The early pass (after the props and tile objects) draws what lies on or in the
// ground: chips, coins and the embers floating on lava. The late pass (after the
// effects) draws what glows and drifts: sparks, smoke, motes, glows, rings, drops
// and flame licks. Fog hides none of them. A particle at map point (x, y) and
// height z stands at world point (x, z, y).
#include <algorithm>
#include <cmath>

#include "game/world.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"

namespace vt {

namespace {

float age_fraction(const Particle& p) { return std::clamp(p.age / p.life, 0.0f, 1.0f); }

Color colour_of(const Particle& p, float alpha) {
  return {static_cast<float>(p.colour & 0xffu) / 255.0f, static_cast<float>((p.colour >> 8) & 0xffu) / 255.0f,
          static_cast<float>((p.colour >> 16) & 0xffu) / 255.0f, alpha};
}

float alpha_byte(const Particle& p) { return static_cast<float>(p.colour >> 24) / 255.0f; }

glm::vec3 world(const Particle& p) { return {p.x, p.z, p.y}; }

// A streak on the lava surface that cools from orange-white to dark over its life,
// with a bright fleck at its front end while it is young.
void draw_ember_streak(const Particle& p, float t) {
  const float len = 0.17f * (1.0f - t * t);
  const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
  const float inv = 1.0f / speed;
  const glm::vec2 d = std::isfinite(inv) && speed > 0.0f ? glm::vec2{p.vx * inv, p.vy * inv} : glm::vec2{0.0f};
  const float h = -0.23f + 0.01f * std::sin(2.0f * p.x + 3.0f * p.age);
  Color c;
  if (t < 0.5f) {
    const float u = 2.0f * t;
    c = {0.45f + 0.55f * u, 0.31f + 0.14f * u, 0.18f - 0.08f * u, 1.0f};
  } else {
    const float u = 2.0f * (t - 0.5f);
    c = {1.0f - 0.92f * u, 0.45f - 0.4f * u, 0.1f - 0.06f * u, 1.0f};
  }
  const glm::vec3 front{p.x + len * d.x, h, p.y + len * d.y};
  draw_line_quad({p.x - len * d.x, h, p.y - len * d.y}, front, 0.03f, c);
  if (t < 0.6f) emit_box(front, glm::vec3{0.035f}, {200.0f / 255.0f, 200.0f / 255.0f, 210.0f / 255.0f, 1.0f});
}

// A fading cube that shrinks to 0.4 of its size: sparks, motes, drops.
void draw_spark(const Particle& p, float t) {
  emit_box(world(p), glm::vec3{p.size * (1.0f - 0.6f * t)}, colour_of(p, 1.0f - t * t));
}

}  // namespace

void draw_particles_early(const Game& game, const FrameView&) {
  for (const Particle& p : game.particles) {
    const float t = age_fraction(p);
    switch (p.kind) {
      case 3:
      case 5: {
        const float s = t <= 0.75f ? p.size : 4.0f * (1.0f - t) * p.size;
        emit_box(world(p), p.kind == 3 ? glm::vec3{s} : glm::vec3{s, 0.4f * s, s}, colour_of(p, alpha_byte(p)));
        break;
      }
      case 11: draw_ember_streak(p, t); break;
      default: break;
    }
  }
}

void draw_particles_late(const Game& game, const FrameView&) {
  for (const Particle& p : game.particles) {
    const float t = age_fraction(p);
    switch (p.kind) {
      case 1: emit_sphere(world(p), p.size, colour_of(p, 0.14f * (1.0f - t))); break;
      case 8: {
        const float r = p.size * (0.3f + 0.9f * t);
        emit_sphere(world(p), 0.6f * r, {1.0f, 0.95f, 0.8f, 0.95f * (1.0f - t)});
        emit_sphere(world(p), r, colour_of(p, 0.55f * (1.0f - t)));
        break;
      }
      case 9: draw_ring(world(p), p.size * (t + 0.2f), 0.035f, colour_of(p, 0.8f * (1.0f - t))); break;
      case 12: emit_box(world(p), glm::vec3{p.size}, colour_of(p, 0.55f * (1.0f - t))); break;
      case 3:
      case 5:
      case 6:
      case 7:
      case 11: break;  // early pass, or never in this list
      default: draw_spark(p, t); break;  // 0, 2, 4, 10, and kinds past 12 that fall like sparks
    }
  }
}

}  // namespace vt
