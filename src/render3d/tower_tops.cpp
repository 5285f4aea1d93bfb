// The glowing parts of the towers and the heroes' gate, under the glow material:
// bands and slits of the player's towers, a cannon's muzzle flash, the orbs, bar
// rings and motes of magic and rune towers, and the gate's wheel of light.
#include <algorithm>
#include <cmath>

#include "game/world.h"
#include "base/angles.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/model_parts.h"
#include "render3d/tower_top.h"

namespace vt {

namespace {

// The alpha here is a placeholder, replaced at each use through with_alpha by the current glow
// strength.
constexpr Color EMBER_BAND{1.0f, 0.22f, 0.08f, 1.0f};

// Maps a phase to a strength between 0.4 and 1.0, so a pulsing bar dims but does not vanish.
float pulse_of(float a) { return (std::sin(a) * 0.5f + 0.5f) * 0.6f + 0.4f; }

// Four bars around (cx, cz) at height y and distance d; `along` is the bar's size
// when it lies on the x axis, swapped in x and z for the bars on the z axis.
void bar_ring(float cx, float y, float cz, float d, glm::vec3 along, Color c) {
  const glm::vec3 across{along.z, along.y, along.x};
  emit_box({cx + d, y, cz}, along, c);
  emit_box({cx - d, y, cz}, along, c);
  emit_box({cx, y, cz + d}, across, c);
  emit_box({cx, y, cz - d}, across, c);
}

// H is the tower's top, f its flash, t the view time and i the tower's index in game.towers. The
// index serves as a phase shift, so towers do not pulse in step.
struct TopFrame {
  float cx, cz, H, f, i, t;
  std::uint32_t level;
};

void arrow_top(const TopFrame& s, float g) {
  // Each row is a fraction of the height and a width. The fractions match the seams of the four
  // tiers in draw_player_arrow, and each width is 0.01 more than the tier above the seam (0.60,
  // 0.56, 0.52), so the band shows around it.
  const float bands[3][2] = {{0.25f, 0.61f}, {0.5f, 0.57f}, {0.75f, 0.53f}};
  for (const auto& [frac, w] : bands) emit_box({s.cx, frac * (s.H - 0.24f) + 0.225f, s.cz}, {w, 0.025f, w}, with_alpha(EMBER_BAND, g));
  const Color slit{1.0f, 0.35f, 0.1f, 0.9f};
  const float y = 0.45f * s.H;
  emit_box({s.cx, y, s.cz + 0.31f}, {0.05f, 0.18f, 0.02f}, slit);
  emit_box({s.cx + 0.31f, y, s.cz}, {0.02f, 0.18f, 0.05f}, slit);
  emit_box({s.cx, y, s.cz - 0.31f}, {0.05f, 0.18f, 0.02f}, slit);
  emit_box({s.cx - 0.31f, y, s.cz}, {0.02f, 0.18f, 0.05f}, slit);
}

void cannon_top(const TopFrame& s, float g, float aim) {
  // The flash swells both muzzle spheres: 0 gives a factor of 1, 0.5 gives 2.5.
  const float m = 3.0f * s.f + 1.0f;
  const glm::vec3 muzzle{s.cx + 0.7f * std::cos(aim), s.H + 0.24f, s.cz + 0.7f * std::sin(aim)};
  emit_sphere(muzzle, 0.1f * m, {1.0f, 0.5f, 0.1f, 0.95f});
  emit_sphere(muzzle, 0.2f * m, {1.0f, 0.3f, 0.05f, 0.3f});
  // The two seams between the three drums of draw_player_cannon; at H = 0.6 they are at about
  // 0.293 and 0.447.
  emit_box({s.cx, (s.H - 0.14f) / 3.0f + 0.14f, s.cz}, {0.84f, 0.02f, 0.84f}, with_alpha(EMBER_BAND, g));
  emit_box({s.cx, 2.0f * (s.H - 0.14f) / 3.0f + 0.14f, s.cz}, {0.84f, 0.02f, 0.84f}, with_alpha(EMBER_BAND, g));
}

void magic_top(const TopFrame& s, bool knights) {
  const float sc = 2.0f * s.f + 1.0f + 0.1f * std::sin(4.0f * s.t + s.i);
  const float lift = knights ? 0.45f : 0.42f, bob = knights ? 0.06f : 0.05f;
  // The orb floats above the top and bobs slowly; the player's motes below take their height from
  // O.y and so ride along with it.
  const glm::vec3 O{s.cx, s.H + lift + bob * std::sin(2.0f * s.t + s.i), s.cz};
  if (knights) {
    emit_sphere(O, 0.16f * sc, {0.85f, 0.5f, 1.0f, 0.95f});
    emit_sphere(O, 0.3f * sc, {0.7f, 0.3f, 1.0f, 0.25f});
  } else {
    emit_sphere(O, 0.15f * sc, {0.85f, 0.3f, 1.0f, 0.95f});
    emit_sphere(O, 0.32f * sc, {0.7f, 0.2f, 1.0f, 0.22f});
    // The bound is inclusive, so there is one mote more than the level. The step of 2.1 is close
    // to a third of a turn.
    for (std::uint32_t k = 0; k <= s.level; ++k) {
      const float fk = static_cast<float>(k);
      const float b = 2.1f * fk + 1.5f * s.t;
      emit_box({s.cx + 0.42f * std::cos(b), O.y + 0.12f * std::sin(2.0f * s.t + fk), s.cz + 0.42f * std::sin(b)},
               {0.05f, 0.12f, 0.05f}, {0.85f, 0.4f, 1.0f, 0.9f});
    }
  }
  const float base = knights ? 0.35f : 0.45f, step = knights ? 0.22f : 0.17f;
  const Color bar = knights ? Color{0.8f, 0.45f, 1.0f, 1.0f} : Color{1.0f, 0.25f, 0.4f, 1.0f};
  for (int r = 0; r < 3; ++r) {
    const float y = (base + step * static_cast<float>(r)) * s.H;
    // Each higher ring lags by 0.8 in phase, so it peaks 0.32 of time later than the one below and
    // the light seems to climb the tower.
    const float a = pulse_of(2.5f * s.t - 0.8f * static_cast<float>(r) + s.i);
    if (knights) {
      // The column's half width is 0.2 for the knights and 0.17 for the player, so these distances
      // place the bars at its surface. They must follow the widths in the body functions.
      bar_ring(s.cx, y, s.cz, 0.21f, {0.02f, 0.08f, 0.1f}, with_alpha(bar, a));
    } else {
      bar_ring(s.cx, y, s.cz, 0.175f, {0.02f, 0.07f, 0.08f}, with_alpha(bar, a));
    }
  }
}

void rune_top(const TopFrame& s) {
  const float sc = 2.5f * s.f + 1.0f + 0.12f * std::sin(3.0f * s.t + s.i);
  emit_sphere({s.cx, s.H + 0.34f, s.cz}, 0.1f * sc, {1.0f, 0.75f, 0.3f, 0.95f});
  emit_sphere({s.cx, s.H + 0.36f, s.cz}, 0.24f * sc, {1.0f, 0.55f, 0.15f, 0.22f});
  for (int j = 0; j < 4; ++j) {
    const float fj = static_cast<float>(j);
    // Half the width of tier j as draw_rune computes it, plus 0.01 of clearance.
    const float w = (0.72f - 0.05f * fj) / 2.0f + 0.01f;
    const float y = 0.25f * fj * (s.H - 0.5f) + 0.5f;
    // Strength from 0.35 to 1.0, with a lag of 0.9 per ring that makes the glow move upward.
    const float e = (std::sin(2.0f * s.t + s.i - 0.9f * fj) * 0.5f + 0.5f) * 0.65f + 0.35f;
    bar_ring(s.cx, y, s.cz, w, {0.02f, 0.1f, 0.12f}, {0.35f, 0.8f, 1.0f, e});
  }
  const std::uint32_t motes = s.level + 2;
  for (std::uint32_t k = 0; k < motes; ++k) {
    // The motes are spread evenly over the circle, three at level 1, and all turn at the same
    // rate, so their spacing holds.
    const float b = TAU * static_cast<float>(k) / static_cast<float>(motes) + 1.2f * s.t;
    const glm::vec3 p{s.cx + 0.62f * std::cos(b), 0.08f * std::sin(2.0f * s.t + static_cast<float>(k)) + 0.7f * s.H,
                      s.cz + 0.62f * std::sin(b)};
    emit_box(p, {0.1f, 0.12f, 0.1f}, {0.3f, 0.75f, 1.0f, 0.9f});
    emit_sphere(p, 0.12f, {0.3f, 0.7f, 1.0f, 0.2f});
  }
}

}  // namespace

void draw_gate_glow(const Game& game, const FrameView& view) {
  // Written as a negated comparison so that a value that is not a number also draws nothing.
  if (!(game.gate_hp > 0.0f)) return;
  // The centre of the tile one step in from the gate's stored position on both axes: a gate at 10
  // gives 11.5. Whether tile 11 is shown then decides for the whole glow.
  const float gx = static_cast<float>(game.map.gate.x) + 1.5f, gz = static_cast<float>(game.map.gate.y) + 1.5f;
  if (!tile_shown_at(game.map, static_cast<std::int32_t>(gx), static_cast<std::int32_t>(gz))) return;
  emit_sphere({gx, 1.0f, gz}, 0.45f + 0.04f * view.pulse, {0.95f, 0.97f, 1.0f, 0.95f});
  emit_sphere({gx, 1.0f, gz}, 0.8f, {0.7f, 0.85f, 1.0f, 0.2f});
  for (int k = 0; k < 8; ++k) {
    const float a = 0.6f * view.t + 0.785f * static_cast<float>(k);
    // Eight spokes turn in an upright plane of constant z. The vertical reach is 0.9 around height
    // 1.0, so the tips stay 0.1 above the ground.
    draw_line_quad({gx, 1.0f, gz}, {gx + std::cos(a), 1.0f + 0.9f * std::sin(a), gz}, 0.05f, {0.85f, 0.92f, 1.0f, 0.6f});
  }
}

void draw_tower_tops(const Game& game, const FrameView& view) {
  for (std::size_t n = 0; n < game.towers.size(); ++n) {
    const Tower& tower = game.towers[n];
    if (!tile_shown(game.map, static_cast<std::size_t>(tower.tile))) continue;
    const glm::vec3 c = tile_centre(static_cast<std::size_t>(tower.tile));
    // The index n also counts towers skipped as not shown, so a tower's phase does not jump when
    // others appear or disappear from view.
    const TopFrame s{c.x, c.z, tower_top(tower.kind, tower.level), tower.flash, static_cast<float>(n), view.t, tower.level};
    // At rest the strength swings between 0.2 and 0.9. A flash adds twice its value, and the cap
    // at 1.0 keeps the alpha in range.
    const float g = std::min(0.35f * std::sin(2.2f * view.t + s.i) + 0.55f + 2.0f * s.f, 1.0f);
    switch (tower.kind) {
      case TowerKind::Arrow:
        // Arrow and Cannon towers of the heroes have no glowing parts; for Magic the same flag
        // picks the colours and sizes instead.
        if (!tower.hero) arrow_top(s, g);
        break;
      case TowerKind::Cannon:
        if (!tower.hero) cannon_top(s, g, tower.aim);
        break;
      case TowerKind::Magic: magic_top(s, tower.hero); break;
      case TowerKind::Rune: rune_top(s); break;
    }
  }
}

}  // namespace vt
