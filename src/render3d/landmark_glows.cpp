// The moving parts of the landmarks, under the glow material: torch flames, the
// spirits over the masters' cores and the vortices of the portals.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/world.h"
#include "base/angles.h"
#include "render3d/core_spirit.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/landmarks.h"
#include "render3d/mesh_batch.h"
#include "render3d/model_parts.h"

namespace vt {

namespace {

float fract(float x) { return x - std::trunc(x); }

void draw_flame(const Torch& torch, float n, float t) {
  const glm::vec3 c = tile_centre(static_cast<std::size_t>(torch.wall));
  float bx = c.x, bz = c.z, h0 = 0.62f;
  if (!torch.stand) {
    if (torch.dir >= DIRS4.size()) return;
    bx += 0.58f * static_cast<float>(DIRS4[torch.dir].dx);
    bz += 0.58f * static_cast<float>(DIRS4[torch.dir].dy);
    h0 = 0.72f;
  }
  const float L = 0.8f + 0.2f * std::sin(2.1f * n + 13.0f * t) + 0.1f * std::sin(0.7f * n + 29.0f * t);
  for (int j = 0; j < 6; ++j) {
    const float s = static_cast<float>(j) / 5.0f;
    const float side = (0.11f - 0.08f * s) * (1.0f + 0.18f * std::sin(4.0f * s + 3.1f * n + 17.0f * t));
    Color col{1.0f, 0.0f, 0.0f, 1.0f - 0.15f * s};
    if (s < 0.4f) {
      const float u = s / 0.4f;
      col.g = 1.0f - 0.14f * u;
      col.b = 0.88f - 0.5f * u;
    } else {
      const float u = (s - 0.4f) / 0.6f;
      col.g = 0.86f - 0.3f * u;
      col.b = 0.38f - 0.22f * u;
    }
    emit_box({bx + 0.035f * s * std::sin(2.5f * s + 1.3f * n + 7.0f * t), h0 + 0.24f * s * L,
              bz + 0.025f * s * std::cos(1.9f * s + 2.7f * n + 5.3f * t)},
             glm::vec3{side}, col);
  }
  emit_sphere({bx, h0 + 0.1f, bz}, 0.26f * L, {1.0f, 0.78f, 0.4f, 0.12f});
}

float core_health(float hp) { return std::clamp(hp / 2000.0f, 0.0f, 1.0f); }

// Each channel of an owner colour scaled to its strongest channel, then lifted.
Color owner_shade(Color c, float m, float scale, float lift, float alpha) {
  return {c.r * scale / m + lift, c.g * scale / m + lift, c.b * scale / m + lift, alpha};
}

void draw_oval(float X, float Z, ColorBytes colour) {
  std::array<MeshVertex, 29> v{};
  std::array<std::uint16_t, 28 * 3> idx{};
  const auto vertex = [&](glm::vec3 p) {
    MeshVertex m;
    m.position = p;
    for (std::size_t c = 0; c < 4; ++c) m.color[c] = colour[c];
    m.normal = {0.0f, 0.0f, 1.0f, 0.0f};
    return m;
  };
  v[0] = vertex({X, 1.3f, Z});
  for (int i = 0; i < 28; ++i) {
    const float a = TAU * static_cast<float>(i) / 28.0f;
    v[static_cast<std::size_t>(i) + 1] = vertex({X + 0.95f * std::cos(a), 1.3f + 1.55f * std::sin(a), Z});
  }
  for (std::uint16_t i = 0; i < 28; ++i) {
    idx[i * 3u] = 0;
    idx[i * 3u + 1] = static_cast<std::uint16_t>(i + 1);
    idx[i * 3u + 2] = static_cast<std::uint16_t>(i < 27 ? i + 2 : 1);
  }
  emit_mesh(v, idx);
}

std::uint8_t byte_of(float v) { return static_cast<std::uint8_t>(std::clamp(v * 255.0f, 0.0f, 255.0f)); }

void draw_vortex(TilePos at, const std::optional<Color>& owner, float t, float p) {
  const float X = static_cast<float>(at.x) + 1.5f, Z = static_cast<float>(at.y) + 1.5f;
  const Color o = owner.value_or(Color{});
  const float m = std::max({o.r, o.g, o.b, 0.001f});
  const bool claimed = owner.has_value();
  draw_oval(X, Z, claimed ? ColorBytes{byte_of(o.r * 0.24f / m + 0.02f), byte_of(o.g * 0.24f / m + 0.02f),
                                       byte_of(o.b * 0.24f / m + 0.02f), 234}
                          : ColorBytes{20, 20, 25, 216});
  const Color c = claimed ? owner_shade(o, m, 0.65f, 0.35f, 1.0f) : Color{0.45f, 0.42f, 0.5f, 1.0f};
  const float k = claimed ? 2.0f : 0.25f;
  for (const float phase : {0.0f, 2.094f, 4.188f}) {
    for (int i = 0; i < 22; ++i) {
      const float u = static_cast<float>(i) / 22.0f;
      const float a = 5.0f * u + k * t + phase;
      emit_box({X + 0.95f * u * std::cos(a), 1.3f + 1.395f * u * std::sin(a), Z}, glm::vec3{0.05f * u + 0.05f},
               with_alpha(c, claimed ? 0.3f + 0.7f * u : 0.25f));
    }
  }
  for (int i = 0; i < 10; ++i) {
    glm::vec3 at3;
    if (i < 6) {
      at3 = {X + (i % 2 == 0 ? -1.25f : 1.25f), 0.4f + 0.6f * static_cast<float>(i / 2), Z + 0.27f};
    } else {
      const float a = static_cast<float>(i - 6) / 3.0f * std::numbers::pi_v<float> * 0.7f + 0.47f;
      at3 = {X + 1.25f * std::cos(a), 2.0f + 1.12f * std::sin(a), Z + 0.27f};
    }
    const float alpha = claimed ? 0.35f + 0.65f * (0.5f * std::sin(2.0f * t - 0.6f * static_cast<float>(i)) + 0.5f) : 0.2f;
    emit_box(at3, {0.12f, 0.14f, 0.02f}, with_alpha(c, alpha));
  }
  if (!claimed) return;
  emit_sphere({X, 1.3f, Z}, 0.35f + 0.05f * p, owner_shade(o, m, 0.25f, 0.75f, 0.5f));
  for (int i = 0; i < 14; ++i) {
    const float q = fract(0.071f * static_cast<float>(i) + 0.5f * t);
    const float sigma = i % 2 == 0 ? 1.0f : -1.0f;
    const float a = 2.4f * static_cast<float>(i);
    emit_box({X + 0.5f * (1.0f - q) * std::cos(a), 1.3f + 0.6f * std::sin(a) + 0.4f * q - 1.9f * q * q,
              Z + 1.1f * sigma * q},
             glm::vec3{0.045f * (1.0f - q) + 0.015f}, owner_shade(o, m, 0.35f, 0.65f, 1.0f - q));
  }
  draw_disc({X, 0.2f, Z}, 1.1f, owner_shade(o, m, 0.65f, 0.25f, 0.12f + 0.05f * std::sin(2.0f * t)), 24);
}

}  // namespace

void draw_torch_flames(const Game& game, const FrameView& view) {
  for (std::size_t n = 0; n < game.torches.size(); ++n) {
    const Torch& torch = game.torches[n];
    if (tile_shown(game.map, static_cast<std::size_t>(torch.wall))) draw_flame(torch, static_cast<float>(n), view.t);
  }
}

void draw_core_spirits(const Game& game, const FrameView& view) {
  const glm::vec2 right{view.right.x, view.right.z};
  const TilePos core = game.map.core;
  draw_core_spirit({static_cast<float>(core.x) + 1.5f, 0.0f, static_cast<float>(core.y) + 1.5f},
                   core_health(game.core_hp), view.t, right, std::nullopt);
  for (const Rival& r : game.rivals) {
    if (!r.alive || !tile_shown_at(game.map, r.core.x + 1, r.core.y + 1)) continue;
    draw_core_spirit({static_cast<float>(r.core.x) + 1.5f, 0.0f, static_cast<float>(r.core.y) + 1.5f},
                     core_health(r.hp), view.t + 0.37f * static_cast<float>(r.side), right,
                     rival_core_colour(r.side));
  }
}

void draw_portal_vortices(const Game& game, const FrameView& view) {
  const Map& map = game.map;
  for (std::size_t k = 0; k < map.portals.size(); ++k) {
    const TilePos p = map.portals[k];
    if (tile_shown_at(map, p.x + 1, p.y + 1)) {
      draw_vortex(p, portal_owner_colour(portal_owner(map, k)), view.t, view.pulse);
    }
  }
}

}  // namespace vt
