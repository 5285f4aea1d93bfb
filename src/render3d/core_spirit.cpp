/*
 * Draws the heart, its halos, cracks, floor veins and rising motes as spheres, boxes and line
 * quads, keeping no state between calls. Time and health give a beat phase, and that one phase
 * drives the heart's size, its colour and the pulse running out along the veins, so they stay in
 * step. Health also sets the redness, the number of cracks and the brightness of the veins. Each
 * colour goes through tint_colour before it is emitted.
 */
#include "render3d/core_spirit.h"

#include <algorithm>
#include <cmath>

#include "render3d/cam.h"
#include "render3d/emit.h"
#include "render3d/figures.h"

namespace vt {

namespace {

// (x, z) to unit length, or (0, 0) when it has none.
glm::vec3 horizontal_unit(float x, float z) {
  // A zero vector gives an infinite inverse and an overflowing one gives 0; the test below turns
  // both, and values that are not numbers, into the zero vector.
  const float inv = 1.0f / std::sqrt(x * x + z * z);
  if (!std::isfinite(inv) || !(inv > 0.0f)) return glm::vec3{0.0f};
  return {x * inv, 0.0f, z * inv};
}

// A bell curve: 1 at the centre, about 0.37 one width away.
float bump(float x, float centre, float width) {
  const float d = (x - centre) / width;
  return std::exp(-d * d);
}

}  // namespace

float core_beat_rate(float health) { return 1.6f * (1.0f - health) + 0.9f; }

int core_crack_count(float health) {
  // Half health gives floor(3.5) = 3. At health 0 the product is 7, which the cap brings down to
  // 6.
  const float n = std::floor(7.0f * (1.0f - health));
  return n > 0.0f ? static_cast<int>(std::min(n, 6.0f)) : 0;
}

Color tint_colour(Color c, const std::optional<Color>& tint) {
  if (!tint) return c;
  // Dividing by the tint's strongest channel makes only its hue count. Colour (0.8, 0.2, 0.4)
  // under tint (0, 0.5, 1) becomes (0.2, 0.5, 0.8). The floor of 0.001 prevents a division by zero
  // for a black tint.
  const float i = std::max({tint->r, tint->g, tint->b, 0.001f});
  const float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
  const auto ch = [&](float t) { return lo + (hi - lo) * t / i; };
  return {ch(tint->r), ch(tint->g), ch(tint->b), c.a};
}

void draw_core_spirit(glm::vec3 base, float health, float time, glm::vec2 right, const std::optional<Color>& tint) {
  const glm::vec3 R = horizontal_unit(right.x, right.y);
  const glm::vec3 C = horizontal_unit(CAMERA_DIR.x, CAMERA_DIR.z);
  const auto tinted = [&](Color c) { return tint_colour(c, tint); };

  const float f = core_beat_rate(health) * time;
  const float phi = f - std::trunc(f);
  // Two bumps make a double beat, the second at 0.65 of the first. At the first peak b is about 1,
  // so the heart swells by some 9 percent.
  const float b = bump(phi, 0.02f, 0.06f) + 0.65f * bump(phi, 0.2f, 0.06f);
  const float s = 1.0f + 0.09f * b;
  const glm::vec3 H{base.x, base.y + 1.55f + 0.03f * std::sin(1.1f * time), base.z};
  const glm::vec3 up{0.0f, 1.0f, 0.0f};

  const Color upper = tinted({0.2f * b + 0.38f * health + 0.38f, 0.04f * b + 0.02f, 0.07f, 1.0f});
  const Color lower = tinted({0.9f * upper.r, upper.g, upper.b, 1.0f});

  // Two upper lobes, then spheres that shrink downwards to a tip, together form the heart's
  // outline.
  emit_sphere(H - 0.21f * s * R + 0.12f * s * up, 0.306f * s, upper);
  emit_sphere(H + 0.21f * s * R + 0.12f * s * up, 0.306f * s, upper);
  emit_sphere(H - 0.05f * s * up, 0.36f * s, upper);
  emit_sphere(H - 0.22f * s * up, 0.28f * s, lower);
  emit_sphere(H - 0.36f * s * up, 0.18f * s, lower);
  emit_sphere(H - 0.46f * s * up, 0.09f * s, lower);
  emit_sphere(H - 0.12f * s * R + 0.2f * s * up, 0.1f * s, tinted({1.0f, 0.75f, 0.7f, 0.75f}));
  for (int k = 0; k < 7; ++k) {
    const float a = 0.9f * static_cast<float>(k) + 0.4f;
    const float twinkle = 0.5f * std::sin(static_cast<float>(k) + 3.0f * time) + 0.5f;
    emit_box(H + 0.22f * s * std::cos(a) * R + (0.2f * s * std::sin(a) - 0.05f) * up + 0.3f * C, glm::vec3{0.05f},
             tinted({1.0f, 0.5f + 0.3f * twinkle, 0.45f, 0.8f}));
  }
  emit_sphere(H, 0.75f * s, tinted({1.0f, 0.15f, 0.15f, 0.12f * b + 0.16f}));
  emit_sphere(H, 1.1f * s, tinted({1.0f, 0.1f, 0.1f, 0.05f * b + 0.06f}));

  const int cracks = core_crack_count(health);
  for (int i = 0; i < cracks; ++i) {
    // The angle depends only on the index, so falling health adds cracks without moving those
    // already there.
    const float th = 2.3f * static_cast<float>(i);
    draw_line_quad(H + 0.08f * std::cos(th) * R + 0.1f * std::sin(th) * up + 0.37f * C,
                   H + 0.33f * std::cos(th) * R + (0.1f * std::sin(th) + 0.22f * std::sin(1.7f * th)) * up + 0.33f * C,
                   0.025f, tinted({0.08f, 0.0f, 0.02f, 1.0f}));
  }

  for (int i = 0; i < 8; ++i) {
    const float a = 0.785f * static_cast<float>(i) + 0.2f;
    const float ca = std::cos(a), sa = std::sin(a);
    glm::vec3 prev = base + glm::vec3{1.3f * ca, 0.02f, 1.3f * sa};
    for (int j = 1; j <= 6; ++j) {
      const float e = static_cast<float>(j) / 6.0f;
      const float r = 1.3f + 2.2f * e;
      // The sideways bend is fixed for each vein and segment, so the veins keep their shape from
      // frame to frame.
      const float w = 0.18f * std::sin(static_cast<float>(7 * i + 3 + 3 * (j - 1)));
      const glm::vec3 p = base + glm::vec3{r * ca - w * sa, 0.02f, r * sa + w * ca};
      // The pulse leaves the root at phase 0, reaches the tip (e = 1) at 0.625 and has run past it
      // before the next beat starts.
      const float g = bump(e, 1.6f * phi, 0.18f);
      draw_line_quad(prev, p, 0.05f,
                     tinted({1.0f, 0.15f + 0.3f * g, 0.1f, (1.0f - 0.5f * e) * (0.25f + 0.7f * g) * (0.4f + 0.6f * health)}));
      prev = p;
    }
  }

  for (int i = 0; i < 10; ++i) {
    const float q = 0.137f * static_cast<float>(i) + 0.35f * time;
    // Each mote repeats a life from 0 to 1, staggered by index. It shrinks and fades to nothing by
    // the end, which hides its jump back to the start.
    const float u = q - std::trunc(q);
    const float a = 2.4f * static_cast<float>(i);
    emit_box(H + glm::vec3{(0.2f + 0.5f * u) * std::cos(a), 2.0f * u - 0.2f, (0.2f + 0.5f * u) * std::sin(a)},
             glm::vec3{0.01f + 0.04f * (1.0f - u)}, tinted({1.0f, 0.45f + 0.4f * (1.0f - u), 0.15f, 1.0f - u}));
  }
}

}  // namespace vt
