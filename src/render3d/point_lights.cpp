// The point lights of a frame. Every source is gathered in a fixed order with a
// key: its distance in the ground plane from the camera's control point, less an
// offset that ranks the important sources first (glows -180, effects -200 to
// -120, the core -100, the gate and rival cores -50, planned entries -30, portals
// -20, towers -10, traps and burning bridges -5). A stable sort keeps the
// gathering order among equal keys; the frame uses the first max_lights of them.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/num.h"
#include "base/angles.h"
#include "game/particles.h"
#include "game/world.h"
#include "render3d/frame_passes.h"
#include "render3d/unit_marks.h"

namespace vt {

namespace {

struct LightRgb {
  float r, g, b;
};

constexpr LightRgb TORCH_COLOUR{1.0f, 0.62f, 0.28f};

struct PortalLight {
  LightRgb colour;
  float intensity;
};
// By the owner of the portal's tile, in Side order.
constexpr std::array<PortalLight, SIDE_COUNT> PORTAL_LIGHTS = {{
    {{0.6f, 0.55f, 0.7f}, 0.35f},
    {{0.9f, 0.21f, 0.31f}, 1.0f},
    {{0.6f, 0.55f, 0.7f}, 0.35f},
    {{0.34f, 0.81f, 0.47f}, 1.0f},
    {{0.38f, 0.49f, 0.95f}, 1.0f},
    {{0.9f, 0.73f, 0.35f}, 1.0f},
}};

// The row is chosen by the trap's kind number, so the table must keep the order of TrapKind.
// gather_traps adds the fading flash of a fired trap to both the radius and the intensity.
struct TrapLight {
  float extra;  // radius beyond the fade
  float base;   // glow that stays when the trap has not fired for a while
  LightRgb colour;
};
// Spikes to Frost; doors give no light. Alarm's base blinks (below).
constexpr std::array<TrapLight, 7> TRAP_LIGHTS = {{
    {2.5f, 0.0f, {1.0f, 0.85f, 0.6f}},
    {2.5f, 0.55f, {0.35f, 1.0f, 0.3f}},
    {3.0f, 0.6f, {1.0f, 0.5f, 0.12f}},
    {2.5f, 0.0f, {1.0f, 0.85f, 0.6f}},
    {3.0f, 0.35f, {1.0f, 0.15f, 0.1f}},
    {2.5f, 0.5f, {0.7f, 0.4f, 1.0f}},
    {3.0f, 0.65f, {0.5f, 0.85f, 1.0f}},
}};

// Missiles in flight by style 3 to 8.
constexpr std::array<LightRgb, 6> MISSILE_LIGHTS = {{
    {1.0f, 0.55f, 0.15f},
    {0.75f, 0.3f, 1.0f},
    {1.0f, 0.92f, 0.6f},
    {1.0f, 0.7f, 0.4f},
    {0.4f, 0.8f, 1.0f},
    {1.0f, 0.4f, 0.9f},
}};

// Red is the lowest byte, then green, then blue, and the top byte is ignored: 0x000000ff gives {1,
// 0, 0}.
LightRgb bytes_rgb(std::uint32_t c) {
  return {static_cast<float>(c & 0xffu) / 255.0f, static_cast<float>((c >> 8) & 0xffu) / 255.0f,
          static_cast<float>((c >> 16) & 0xffu) / 255.0f};
}

// Holds the caller's vector by reference and the ground point that keys are measured from, so it
// must not outlive that vector.
struct Gatherer {
  std::vector<PointLight>& out;
  float ref_x, ref_z;

  void add(float x, float height, float z, float radius, float offset, LightRgb c, float intensity) {
    const float d = std::sqrt((x - ref_x) * (x - ref_x) + (z - ref_z) * (z - ref_z));
    // The offset is a head start in tiles, not a fixed rank. A portal 30 tiles away has key 10 and
    // loses to a torch 8 tiles away, while a glow at the same 30 tiles has key -150 and beats
    // both.
    out.push_back(PointLight{x, height, z, radius, d + offset, c.r, c.g, c.b, intensity});
  }
};

glm::vec2 light_tile_centre(std::uint64_t index) {
  const TileXY p = tile_xy(static_cast<std::size_t>(index));
  return {static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f};
}

LightRgb rival_core_light(std::uint8_t side) {
  // Sides 2 to 4 map to ring colours 0 to 2; the range test keeps the index valid and leaves red
  // for the others.
  if (side >= 2 && side <= 4) {
    const Color c = SIDE_RING_COLOURS[side - 2];
    return {c.r, c.g, c.b};
  }
  return {1.0f, 0.2f, 0.2f};
}

// By tower kind: top height at level 1 and per level, radius, and f and colour of
// a tower of the dungeon sides (Arrow and Cannon differ for the heroes, below).
struct TowerLight {
  float top, per_level, radius, f;
  LightRgb colour;
};
constexpr std::array<TowerLight, 4> TOWER_LIGHTS = {{
    {1.0f, 0.3f, 4.0f, 0.85f, {1.0f, 0.3f, 0.12f}},
    {0.6f, 0.15f, 4.0f, 0.85f, {1.0f, 0.3f, 0.12f}},
    {1.2f, 0.3f, 4.5f, 0.9f, {0.75f, 0.4f, 1.0f}},
    {1.4f, 0.25f, 5.0f, 1.0f, {0.4f, 0.8f, 1.0f}},
}};

void gather_towers(Gatherer& g, const Game& game, float t) {
  for (const Tower& tw : game.towers) {
    if (!tile_shown(game.map, static_cast<std::size_t>(tw.tile))) continue;
    // The kind is the index itself, so each TowerKind needs its row here, in the order of the
    // enum.
    const TowerLight& l = TOWER_LIGHTS[static_cast<std::size_t>(tw.kind)];
    const bool plain = tw.kind == TowerKind::Arrow || tw.kind == TowerKind::Cannon;
    const float f = plain && tw.hero ? 0.8f : l.f;
    const LightRgb c = plain && tw.hero ? LightRgb{0.85f, 0.9f, 1.0f} : l.colour;
    const glm::vec2 p = light_tile_centre(tw.tile);
    // Height example: a level 3 tower of the first row gets 1.0 + 0.3 * 2 + 0.4 = 2.0. The
    // intensity sways between 0.8 and 1.0 times f, with the id shifting the phase so that towers
    // don't pulse together, and three times the flash comes on top.
    g.add(p.x, l.top + l.per_level * (static_cast<float>(tw.level) - 1.0f) + 0.4f, p.y, l.radius, -10.0f, c,
          3.0f * tw.flash + f * (0.9f + 0.1f * std::sin(static_cast<float>(tw.id) + 2.0f * t)));
  }
}

void gather_traps(Gatherer& g, const Game& game, float t) {
  for (const Trap& trap : game.traps) {
    const auto kind = static_cast<std::size_t>(trap.kind);
    // Kinds past the end of the table give no light, and this test must come before TRAP_LIGHTS is
    // indexed.
    if (trap.stage != TrapStage::Armed || kind >= TRAP_LIGHTS.size()) continue;
    const auto i = static_cast<std::size_t>(trap.tile);
    if (i >= game.map.t.size() || !tile_shown(game.map, i)) continue;
    // A trap on a tile of another side than game.team stays dark until it has sprung, so its glow
    // does not give it away.
    if (static_cast<std::uint8_t>(game.map.t[i].o) != game.team && !trap.sprung) continue;
    const TrapLight& l = TRAP_LIGHTS[kind];
    // Falls from 1 at the moment of firing to 0 once `fired` reaches 0.8; at 0.2 it is 0.75.
    const float p = std::clamp(1.0f - trap.fired / 0.8f, 0.0f, 1.0f);
    // The alarm swings between 0.35 and 0.7 and does not read its row's base.
    const float base = trap.kind == TrapKind::Alarm ? 0.35f + 0.35f * (0.5f + 0.5f * std::sin(4.0f * t)) : l.base;
    // A trap whose base is 0 adds no light after its flash has faded, so it takes no place among
    // the frame's lights.
    if (!(p + base > 0.0f)) continue;
    const glm::vec2 c = light_tile_centre(trap.tile);
    g.add(c.x, 0.35f, c.y, p + l.extra, -5.0f, l.colour, 2.5f * p + base);
  }
}

void gather_effects(Gatherer& g, const Game& game) {
  for (const Effect& e : game.effects) {
    // The share of life left, 1 for a new effect and 0 for one at its end.
    const float a = 1.0f - std::clamp(e.age / e.life, 0.0f, 1.0f);
    switch (e.kind) {
      case 0: {
        // The range test guards the index shot - 3. The negated comparison drops spent missiles
        // and also a NaN from a zero life at age zero.
        if (e.shot < 3 || e.shot > 8 || !(a > 0.0f)) break;
        const float q = 1.0f - a;
        const float dist = std::hypot(e.to_x - e.from_x, e.to_y - e.from_y);
        // Only style 3 flies in an arc, highest halfway: a flight of 10 tiles rises 1.2 above the
        // straight line between its ends.
        const float arc = e.shot == 3 ? 0.12f * dist : 0.0f;
        g.add(e.from_x + (e.to_x - e.from_x) * q, e.h0 + (e.h1 - e.h0) * q + std::sin(PI * q) * arc,
              e.from_y + (e.to_y - e.from_y) * q, e.scale + 3.0f, -120.0f, MISSILE_LIGHTS[e.shot - 3], 1.4f);
        break;
      }
      case 1: g.add(e.from_x, 2.0f, e.from_y, 8.0f, -200.0f, {1.0f, 1.0f, 0.85f}, 3.0f * a); break;
      case 4: g.add(e.from_x, 0.8f, e.from_y, 4.0f, -130.0f, {0.5f, 1.0f, 0.55f}, 1.6f * a); break;
      case 7: g.add(e.from_x, 0.9f, e.from_y, 5.0f, -130.0f, bytes_rgb(e.color), 2.0f * a); break;
      default: break;
    }
  }
}

void gather_lava(Gatherer& g, const Game& game, const Cam& cam, float t) {
  // Half the side of the square searched around the camera's control point, so the cost of the
  // walk grows with the zoom.
  const std::int32_t h = sat_cast<std::int32_t>(0.9f * cam.zoom);
  const std::int32_t rx = sat_cast<std::int32_t>(cam.tx), rz = sat_cast<std::int32_t>(cam.tz);
  const auto [w, hh] = map_size();
  // The sums are made in 64 bits because both terms may be saturated 32-bit values. The ends are
  // exclusive.
  const std::int64_t x_end = std::min<std::int64_t>(std::int64_t{rx} + h, static_cast<std::int64_t>(w));
  const std::int64_t y_end = std::min<std::int64_t>(std::int64_t{rz} + h, static_cast<std::int64_t>(hh));
  for (std::int64_t y = std::max<std::int64_t>(std::int64_t{rz} - h, 0); y < y_end; ++y) {
    // Only tiles with both coordinates divisible by 3 can shine, one in nine. The grid is fixed to
    // the map and not to the camera, so the lights stay in place as the view moves; a pool that
    // covers no such tile gives none.
    if (y % 3 != 0) continue;
    for (std::int64_t x = std::max<std::int64_t>(std::int64_t{rx} - h, 0); x < x_end; ++x) {
      if (x % 3 != 0) continue;
      const auto i = static_cast<std::size_t>(y * static_cast<std::int64_t>(w) + x);
      if (i >= game.map.t.size() || game.map.t[i].k != TileKind::Lava) continue;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      g.add(fx + 0.5f, 0.3f, fy + 0.5f, 5.5f, 0.0f, {1.0f, 0.45f, 0.12f},
            1.7f * (0.8f + 0.2f * std::sin(3.0f * fy + 7.0f * fx + 2.0f * t)));
    }
  }
}

}  // namespace

// The gathering order is part of the result because tied keys keep it: torches, core, portals,
// gate, rivals, lava, bridges, planned entries, towers, traps, effects and glows. Moving a block
// can change which of two tied lights makes the frame's cut. The whole sorted list is returned,
// and the limit is left to the caller.
std::vector<PointLight> gather_point_lights(const Game& game, const FrameView& view) {
  std::vector<PointLight> lights;
  Gatherer g{lights, view.cam.tx, view.cam.tz};
  const float t = view.t;
  const Map& map = game.map;

  for (std::size_t i = 0; i < game.torches.size(); ++i) {
    const Torch& torch = game.torches[i];
    const float fi = static_cast<float>(i);
    // Two sines of different speed make the flicker, which stays between 1.05 and 1.5; the torch's
    // index shifts both phases.
    const float intensity = 1.5f * (0.85f + 0.1f * std::sin(9.0f * t + 1.7f * fi) + 0.05f * std::sin(23.0f * t + fi));
    glm::vec2 p = light_tile_centre(torch.wall);
    if (torch.stand) {
      g.add(p.x, 0.75f, p.y, 5.5f, 0.0f, TORCH_COLOUR, intensity);
    } else {
      // 0.58 from the tile's centre is 0.08 beyond its face, so the light stands in front of the
      // wall instead of inside it.
      const Dir d = DIRS4[torch.dir % 4];
      g.add(p.x + 0.58f * static_cast<float>(d.dx), 0.85f, p.y + 0.58f * static_cast<float>(d.dy), 5.5f, 0.0f,
            TORCH_COLOUR, intensity);
    }
  }

  // The pulse widens as the core is hurt: the sine is scaled by 0.2 * 0.5 = 0.1 at 2000 points or
  // more and by 0.3 at none.
  const float c = std::clamp(game.core_hp / 2000.0f, 0.0f, 1.0f);
  g.add(static_cast<float>(map.core.x) + 1.5f, 1.6f, static_cast<float>(map.core.y) + 1.5f, 7.0f, -100.0f,
        {1.0f, 0.25f, 0.2f}, 1.1f + 0.2f * std::sin(3.0f * t) * (1.5f - c));

  for (const TilePos& portal : map.portals) {
    const Tile* tile = tile_at(map.t, portal.x, portal.y);
    // A portal without a tile takes row 0, and an owner number above 5 takes the last row.
    const PortalLight& l = PORTAL_LIGHTS[tile ? std::min<std::size_t>(static_cast<std::size_t>(tile->o), 5) : 0];
    g.add(static_cast<float>(portal.x) + 1.5f, 0.8f, static_cast<float>(portal.y) + 1.5f, 6.0f, -20.0f, l.colour,
          l.intensity);
  }

  if (game.gate_hp > 0.0f)
    g.add(static_cast<float>(map.gate.x) + 1.5f, 1.2f, static_cast<float>(map.gate.y) + 1.5f, 7.0f, -50.0f,
          {0.75f, 0.85f, 1.0f}, 1.0f);

  for (const Rival& r : game.rivals)
    if (r.alive)
      g.add(static_cast<float>(r.core.x) + 1.5f, 1.4f, static_cast<float>(r.core.y) + 1.5f, 7.0f, -50.0f,
            rival_core_light(r.side), 1.1f);

  gather_lava(g, game, view.cam, t);

  for (const auto& [tile, seconds] : game.bridgework.burning) {
    if (!tile_shown(map, static_cast<std::size_t>(tile))) continue;
    const glm::vec2 p = light_tile_centre(tile);
    g.add(p.x, 0.6f, p.y, 4.5f, -5.0f, {1.0f, 0.5f, 0.15f},
          1.6f * (0.8f + 0.2f * std::sin(static_cast<float>(tile) + 11.0f * t)));
  }

  for (const TilePos& e : game.planned_entries)
    g.add(static_cast<float>(e.x) + 0.5f, 1.2f, static_cast<float>(e.y) + 0.5f, 5.0f, -30.0f, {1.0f, 0.12f, 0.08f},
          1.1f + 0.5f * std::sin(4.0f * t));

  gather_towers(g, game, t);
  gather_traps(g, game, t);
  gather_effects(g, game);

  for (const Particle& p : game.particles) {
    if (p.kind != 8) continue;
    const float q = 1.0f - std::clamp(p.age / p.life, 0.0f, 1.0f);
    // The particle's z is its height and its y runs along the world's z. The intensity falls as
    // 3.5 times q to the power 1.5: a quarter of the life left gives 3.5 * 0.125 = 0.4375.
    g.add(p.x, p.z + 0.4f, p.y, 4.0f * p.size + 3.0f, -180.0f, bytes_rgb(p.colour), q * 3.5f * std::sqrt(q));
  }

  std::stable_sort(lights.begin(), lights.end(),
                   [](const PointLight& a, const PointLight& b) { return a.key < b.key; });
  return lights;
}

}  // namespace vt
