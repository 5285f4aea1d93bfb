// Landmark models: torch bodies, the player's and the rivals' core pedestals,
// memorial stones, snares, portal frames tinted by their owner and the heroes'
// gate or its rubble. Drawn under the default material, every frame.
#include "render3d/landmarks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.h"
#include "game/world.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/model_parts.h"

namespace vt {

namespace {

struct BoxPart {
  float y;
  glm::vec3 size;
  Color colour;
};

// ---- torches

constexpr Color TORCH_IRON = byte_rgb(52, 46, 44);

constexpr std::array<BoxPart, 3> STANDING_TORCH = {{
    {0.26f, {0.16f, 0.025f, 0.16f}, TORCH_IRON},
    {0.55f, {0.17f, 0.09f, 0.17f}, byte_rgb(70, 58, 50)},
    {0.6f, {0.12f, 0.02f, 0.12f}, byte_rgb(255, 140, 40)},
}};

void draw_torch_body(const Torch& torch) {
  const glm::vec3 c = tile_centre(static_cast<std::size_t>(torch.wall));
  if (torch.stand) {
    for (int k = 0; k < 3; ++k) {
      const float th = 0.4f + static_cast<float>(k) * 2.0f * PI / 3.0f;
      draw_line_quad({c.x + 0.2f * std::cos(th), 0.0f, c.z + 0.2f * std::sin(th)}, {c.x, 0.5f, c.z}, 0.03f,
                     TORCH_IRON);
    }
    for (const BoxPart& p : STANDING_TORCH) emit_box({c.x, p.y, c.z}, p.size, p.colour);
    return;
  }
  if (torch.dir >= DIRS4.size()) return;
  const Dir d = DIRS4[torch.dir];
  emit_box({c.x + 0.58f * static_cast<float>(d.dx), 0.55f, c.z + 0.58f * static_cast<float>(d.dy)},
           {0.07f, 0.3f, 0.07f}, byte_rgb(70, 45, 28));
}

// ---- core pedestal

constexpr std::array<BoxPart, 4> PEDESTAL_TIERS = {{
    {0.08f, {2.9f, 0.16f, 2.9f}, byte_rgb(34, 17, 23)},
    {0.22f, {2.3f, 0.14f, 2.3f}, byte_rgb(42, 21, 27)},
    {0.36f, {1.5f, 0.14f, 1.5f}, byte_rgb(52, 26, 32)},
    {0.48f, {0.8f, 0.1f, 0.8f}, byte_rgb(60, 30, 36)},
}};

constexpr std::array<std::array<float, 2>, 4> PEDESTAL_POSTS = {{{-1.2f, -1.2f}, {1.2f, -1.2f}, {1.2f, 1.2f}, {-1.2f, 1.2f}}};
constexpr std::array<float, 4> CLAW_WIDTHS = {0.172f, 0.144f, 0.116f, 0.088f};

// ---- memorials and snares

struct MemorialPart {
  float y, e_scale;  // height of the centre: y + e_scale * e
  glm::vec3 size;
  float size_e;  // the height grows by size_e * e
  float dz;
  Color colour;
};

constexpr Color MEMORIAL_STONE = byte_rgb(118, 114, 124);

constexpr std::array<MemorialPart, 3> MEMORIAL_PARTS = {{
    {0.04f, 0.0f, {0.42f, 0.08f, 0.26f}, 0.0f, 0.0f, byte_rgb(70, 66, 74)},
    {0.3f, 0.5f, {0.3f, 0.46f, 0.1f}, 1.0f, 0.0f, MEMORIAL_STONE},
    {0.56f, 1.0f, {0.2f, 0.06f, 0.1f}, 0.0f, 0.0f, MEMORIAL_STONE},
}};

void draw_memorial(const Memorial& m) {
  const glm::vec3 c = tile_centre(static_cast<std::size_t>(m.tile));
  const std::uint32_t n = m.name;
  const float x = c.x - 0.08f + static_cast<float>((n / 8u) % 5u) * 0.04f;
  const float e = static_cast<float>(n % 7u) * 0.02f;
  for (const MemorialPart& p : MEMORIAL_PARTS) {
    emit_box({x, p.y + p.e_scale * e, c.z + p.dz}, {p.size.x, p.size.y + p.size_e * e, p.size.z}, p.colour);
  }
  emit_box({x, 0.34f + e / 2.0f, c.z + 0.052f}, {0.06f, 0.14f, 0.01f},
           m.level < 8 ? byte_rgb(150, 120, 255) : byte_rgb(255, 210, 90));
}

void draw_snare(std::size_t tile) {
  const glm::vec3 c = tile_centre(tile);
  emit_box({c.x, 0.02f, c.z}, {0.34f, 0.03f, 0.34f}, byte_rgb(40, 36, 42));
  for (const float s : {-1.0f, 1.0f}) {
    emit_box({c.x + 0.16f * s, 0.06f, c.z}, {0.04f, 0.08f, 0.36f}, byte_rgb(96, 92, 100));
    for (const float d : {-0.12f, 0.0f, 0.12f}) {
      emit_box({c.x + 0.12f * s, 0.11f, c.z + d}, {0.03f, 0.05f, 0.03f}, byte_rgb(200, 200, 210));
    }
  }
}

// ---- portal frames

struct StoneTone {
  float lo, hi;
  Color grey;
};

constexpr StoneTone SLAB{30, 58, byte_rgb(56, 54, 60)};
constexpr StoneTone THRESHOLD{34, 66, byte_rgb(64, 62, 68)};
constexpr std::array<StoneTone, 5> PILLAR_LAYERS = {{
    {33, 64, byte_rgb(62, 60, 66)},
    {35, 69, byte_rgb(67, 65, 71)},
    {38, 74, byte_rgb(72, 70, 76)},
    {40, 79, byte_rgb(77, 75, 81)},
    {43, 84, byte_rgb(82, 80, 86)},
}};

// The stone of a claimed portal takes the owner's hue; an unclaimed one is grey.
Color stone_colour(const StoneTone& tone, const std::optional<Color>& tint) {
  if (!tint) return tone.grey;
  const float m = std::max({tint->r, tint->g, tint->b, 0.001f});
  const auto ch = [&](float t) { return (tone.lo + (tone.hi - tone.lo) * t / m) / 255.0f; };
  return {ch(tint->r), ch(tint->g), ch(tint->b), 1.0f};
}

// The horn of the keystone's face, (x offset, height) from root to tip.
constexpr std::array<std::array<float, 2>, 5> HORN = {{
    {0.15f, 3.325f}, {0.2875f, 3.5602093f}, {0.425f, 3.7260432f}, {0.5625f, 3.7735891f}, {0.7f, 3.6888232f},
}};
constexpr std::array<float, 4> HORN_WIDTHS = {0.0825f, 0.065f, 0.0475f, 0.03f};

void draw_portal_frame(TilePos at, const std::optional<Color>& tint) {
  const float X = static_cast<float>(at.x) + 1.5f, Z = static_cast<float>(at.y) + 1.5f;
  const Color bone = tint ? byte_rgb(212, 200, 176) : byte_rgb(150, 146, 140);
  emit_box({X, 0.05f, Z}, {2.9f, 0.1f, 2.9f}, stone_colour(SLAB, tint));
  emit_box({X, 0.14f, Z}, {2.4f, 0.08f, 1.4f}, stone_colour(THRESHOLD, tint));
  for (const float side : {-1.0f, 1.0f}) {
    for (std::size_t layer = 0; layer < PILLAR_LAYERS.size(); ++layer) {
      const float x = X + side * (layer % 2 == 0 ? 1.28f : 1.22f);
      emit_box({x, 0.32f + 0.36f * static_cast<float>(layer), Z}, {0.42f, 0.34f, 0.5f},
               stone_colour(PILLAR_LAYERS[layer], tint));
    }
    for (const float dz : {0.26f, -0.26f}) {
      draw_line_quad({X + side * 0.98f, 0.2f, Z + dz}, {X + side * 0.98f, 1.95f, Z + dz}, 0.06f, bone);
    }
  }
  for (int i = 0; i < 9; ++i) {
    const float a = static_cast<float>(i) * PI / 8.0f;
    const float j = static_cast<float>(i % 3);
    const StoneTone tone{38 + 2 * j, 74 + 4 * j, byte_rgb(72 + 4 * (i % 3), 70 + 4 * (i % 3), 76 + 4 * (i % 3))};
    emit_box({X + 1.25f * std::cos(a), 2.0f + 1.125f * std::sin(a), Z}, {0.4f, 0.34f, 0.52f},
             stone_colour(tone, tint));
  }
  emit_box({X, 3.245f, Z}, {0.3f, 0.28f, 0.3f}, bone);
  for (const float s : {-1.0f, 1.0f}) {
    emit_box({X + 0.07f * s, 3.275f, Z + 0.155f}, {0.07f, 0.07f, 0.02f}, byte_rgb(20, 8, 16));
    for (std::size_t k = 0; k + 1 < HORN.size(); ++k) {
      draw_line_quad({X + HORN[k][0] * s, HORN[k][1], Z}, {X + HORN[k + 1][0] * s, HORN[k + 1][1], Z},
                     HORN_WIDTHS[k], bone);
    }
  }
}

// ---- the heroes' gate

constexpr Color GATE_STONE = byte_rgb(112, 116, 132);
constexpr Color GATE_PALE = byte_rgb(150, 155, 172);
constexpr Color GATE_GOLD = byte_rgb(230, 200, 100);
constexpr Color GATE_IRON = byte_rgb(56, 58, 66);

struct GatePart {
  float y, dz;
  glm::vec3 size;
  Color colour;
};

constexpr std::array<GatePart, 8> GATE_TOWER = {{
    {0.12f, 0.0f, {0.6f, 0.24f, 0.6f}, GATE_STONE},
    {1.0f, 0.0f, {0.45f, 1.8f, 0.45f}, GATE_PALE},
    {0.6f, 0.0f, {0.48f, 0.05f, 0.48f}, GATE_STONE},
    {1.2f, 0.0f, {0.48f, 0.05f, 0.48f}, GATE_STONE},
    {1.92f, 0.0f, {0.56f, 0.12f, 0.56f}, GATE_STONE},
    {1.35f, 0.25f, {0.32f, 0.7f, 0.02f}, byte_rgb(232, 234, 242)},
    {1.45f, 0.265f, {0.14f, 0.14f, 0.01f}, GATE_GOLD},
    {1.02f, 0.26f, {0.32f, 0.05f, 0.02f}, byte_rgb(60, 90, 170)},
}};

constexpr std::array<GatePart, 4> GATE_ARCH = {{
    {2.1f, 0.0f, {2.8f, 0.3f, 0.55f}, GATE_PALE},
    {1.88f, 0.0f, {1.7f, 0.14f, 0.5f}, GATE_STONE},
    {2.32f, 0.0f, {2.2f, 0.14f, 0.5f}, GATE_STONE},
    {2.2f, 0.0f, {0.34f, 0.5f, 0.58f}, GATE_GOLD},
}};

constexpr std::array<std::array<float, 2>, 10> RUBBLE = {{
    {1.0f, 0.0f}, {-0.128845f, 0.793332f}, {-0.966798f, -0.204433f}, {0.377978f, -0.740652f},
    {0.869397f, 0.395291f}, {-0.602012f, 0.63879f}, {-0.714265f, -0.5599f}, {0.786071f, -0.494509f},
    {0.511704f, 0.68733f}, {-0.917931f, 0.317392f},
}};

void draw_gate(const Game& game) {
  const TilePos g = game.map.gate;
  const float X = static_cast<float>(g.x) + 1.5f, Z = static_cast<float>(g.y) + 1.5f;
  if (!(game.gate_hp > 0.0f)) {
    for (const auto& [dx, dz] : RUBBLE) emit_box({X + dx, 0.15f, Z + dz}, {0.35f, 0.3f, 0.3f}, byte_rgb(150, 150, 160));
    return;
  }
  if (!tile_shown_at(game.map, g.x + 1, g.y + 1)) return;
  for (const float x : {X - 1.1f, X + 1.1f}) {
    for (const GatePart& p : GATE_TOWER) emit_box({x, p.y, Z + p.dz}, p.size, p.colour);
  }
  for (const GatePart& p : GATE_ARCH) emit_box({X, p.y, Z}, p.size, p.colour);
  for (int k = 0; k < 5; ++k) {
    emit_box({X - 0.6f + 0.3f * static_cast<float>(k), 1.45f, Z}, {0.05f, 0.85f, 0.05f}, GATE_IRON);
  }
  for (const float y : {1.15f, 1.5f, 1.8f}) emit_box({X, y, Z}, {1.7f, 0.05f, 0.05f}, GATE_IRON);
}

glm::vec3 core_centre(TilePos core) {
  return {static_cast<float>(core.x) + 1.5f, 0.0f, static_cast<float>(core.y) + 1.5f};
}

}  // namespace

std::optional<Color> portal_owner_colour(Side owner) {
  switch (owner) {
    case Side::Player: return SIDE_RED;
    case Side::Rival1: return Color{0.3f, 0.95f, 0.4f, 1.0f};
    case Side::Rival2: return Color{0.35f, 0.55f, 1.0f, 1.0f};
    case Side::Rival3: return Color{1.0f, 0.85f, 0.25f, 1.0f};
    default: return std::nullopt;
  }
}

Color rival_core_colour(std::uint8_t side) {
  if (side < 2 || side > 4) return SIDE_RED;
  return *portal_owner_colour(static_cast<Side>(side + 1));
}

void draw_core_pedestal(glm::vec3 P, float s) {
  for (const BoxPart& tier : PEDESTAL_TIERS) emit_box({P.x, P.y + tier.y, P.z}, tier.size, tier.colour);
  for (std::size_t k = 0; k < PEDESTAL_POSTS.size(); ++k) {
    const auto [ox, oz] = PEDESTAL_POSTS[k];
    const glm::vec2 Q{P.x + ox, P.z + oz};
    emit_box({Q.x, P.y + 0.3f, Q.y}, {0.36f, 0.6f, 0.36f}, byte_rgb(32, 16, 22));
    const auto claw = [&](float u) {
      return glm::vec3{Q.x + 0.22f * ox * u * u, P.y + 0.55f + 0.9f * u, Q.y + 0.22f * oz * u * u};
    };
    for (int seg = 0; seg < 5; ++seg) {
      const float u0 = 0.2f * static_cast<float>(seg), u1 = 0.2f * static_cast<float>(seg + 1);
      if (seg < 4) {
        draw_line_quad(claw(u0), claw(u1), CLAW_WIDTHS[static_cast<std::size_t>(seg)], byte_rgb(38, 19, 25));
      } else {
        draw_line_quad(claw(u0), claw(1.0f), 0.06f, byte_rgb(200, 180, 150));
      }
    }
    const glm::vec3 S{Q.x + 0.12f * ox, P.y + 1.3f, Q.y + 0.12f * oz};
    const float w = 0.02f * std::sin(1.3f * s + static_cast<float>(k));
    const auto link = [&](int j) {
      const float f = 0.82f * static_cast<float>(j) / 9.0f;
      return glm::vec3{S.x + f * (P.x - S.x), P.y + 1.3f + 0.25f * f - 0.18f * std::sin(PI * static_cast<float>(j) / 9.0f) + w,
                       S.z + f * (P.z - S.z)};
    };
    for (int j = 0; j <= 8; ++j) {
      draw_line_quad(link(j), link(j + 1), j % 2 == 0 ? 0.06f : 0.035f, byte_rgb(70, 64, 72));
    }
  }
}

void draw_landmarks(const Game& game, const FrameView& view) {
  const Map& map = game.map;
  for (const Torch& torch : game.torches) {
    if (tile_shown(map, static_cast<std::size_t>(torch.wall))) draw_torch_body(torch);
  }
  draw_core_pedestal(core_centre(map.core), view.t);
  for (const Memorial& m : game.memorials) {
    if (tile_shown(map, static_cast<std::size_t>(m.tile))) draw_memorial(m);
  }
  for (const std::uint64_t s : game.snares) {
    if (tile_shown(map, static_cast<std::size_t>(s))) draw_snare(static_cast<std::size_t>(s));
  }
  for (const Rival& r : game.rivals) {
    if (r.alive && tile_shown_at(map, r.core.x + 1, r.core.y + 1)) {
      draw_core_pedestal(core_centre(r.core), static_cast<float>(r.side) + view.t);
    }
  }
  for (std::size_t k = 0; k < map.portals.size(); ++k) {
    const TilePos p = map.portals[k];
    if (tile_shown_at(map, p.x + 1, p.y + 1)) draw_portal_frame(p, portal_owner_colour(portal_owner(map, k)));
  }
  draw_gate(game);
}

}  // namespace vt
