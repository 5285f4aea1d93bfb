/*
 * Draws the flat marks that tell units apart, and holds the fog rule and tile lookup shared with
 * the billboards. Both drawing passes walk the whole unit list, place their marks at the drawn
 * position spawn_pos and raise the ones on the ground over bridges, while unit_shown judges fog by
 * the simulated x and y.
 */
#include "render3d/unit_marks.h"

#include <cmath>

#include "base/num.h"
#include "game/particles.h"
#include "game/world.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"

namespace vt {

namespace {

bool is_bridge(const Tile* tile) {
  return tile && (tile->k == TileKind::Bridge || tile->k == TileKind::LavaBridge || tile->k == TileKind::Drawbridge);
}

bool marked(const Map& map, const Ent& u) { return u.alive && !u.held && unit_shown(map, u); }

}  // namespace

float floor_lift(const Tile* tile) { return is_bridge(tile) ? 0.03f : 0.0f; }

const Tile* tile_under(const Map& map, float x, float z) {
  return tile_at(map.t, sat_cast<std::int32_t>(x), sat_cast<std::int32_t>(z));
}

// A tile beyond the end of the explored list counts as known, and an empty explored list shows
// every unit. Otherwise side 0 without the hero flag needs only explored ground; the rest need a
// visible value of 1.
bool unit_shown(const Map& map, const Ent& unit) {
  const std::size_t i = static_cast<std::size_t>(pos_to_tile(unit.x, unit.y));
  const bool seen = i < map.visible.size() && map.visible[i] == 1;
  const bool known = i >= map.explored.size() || map.explored[i] != 0 || seen;
  return known && (map.explored.empty() || (!unit.hero && unit.side == 0) || seen);
}

Color ring_colour(const Ent& u) {
  if (u.captive != 0) return {0.6f, 0.6f, 0.6f, 0.6f};
  if (u.hero) return u.guard ? Color{1.0f, 0.85f, 0.3f, 0.9f} : Color{0.5f, 0.8f, 1.0f, 0.8f};
  if (u.side == 6) return {0.85f, 0.55f, 0.25f, 0.85f};
  // Sides 2 to 4 map to entries 0 to 2 of the table. Captives and heroes have returned before
  // this, so they never show a side colour.
  if (u.side >= 2 && u.side <= 4) {
    Color c = SIDE_RING_COLOURS[u.side - 2];
    c.a = 0.85f;
    return c;
  }
  if (u.guard) return {1.0f, 0.85f, 0.3f, 0.9f};
  return {0.95f, 0.3f, 0.35f, 0.7f};
}

bool has_halo(const Ent& u) {
  return u.alive && !u.held && u.captive == 0 && u.level >= 9 && (u.job.kind != JobKind::Sleep || u.moving);
}

void draw_unit_shadows_and_rings(const Game& game, const FrameView&) {
  for (const Ent& u : game.ents) {
    if (!marked(game.map, u)) continue;
    const float r = kind_value(RING_RADIUS, u.kind);
    const auto [x, z] = u.spawn_pos;
    const float h = floor_lift(tile_under(game.map, x, z));
    // The shadow lies 0.008 below the ring so that the two do not share a plane; on a bridge they
    // sit at 0.042 and 0.05.
    draw_disc({x, h + 0.012f, z}, r, {0.0f, 0.0f, 0.0f, 0.4f}, 12);
    draw_ring({x, h + 0.02f, z}, r + 0.03f, 0.035f, ring_colour(u));
  }
}

// The veterans' halos: an octagon turning over the head, nudged towards the viewer
// so that the sprite does not hide it; level 10 also glows on the ground.
void draw_unit_auras(const Game& game, const FrameView& view) {
  const glm::vec3 d = view.dir;
  for (const Ent& u : game.ents) {
    if (!has_halo(u)) continue;
    const auto [x, z] = u.spawn_pos;
    const Color colour = u.hero ? Color{0.8f, 0.9f, 1.0f, 0.8f} : Color{1.0f, 0.8f, 0.3f, 0.8f};
    const glm::vec3 c{x + d.x / 2.0f,
                      d.y / 2.0f + kind_value(HOVER_HEIGHT, u.kind) + kind_value(HALO_HEIGHT, u.kind) +
                          0.02f * std::sin(u.anim + 2.0f * view.t),
                      z + d.z / 2.0f};
    for (int k = 0; k < 8; ++k) {
      // Eight steps of 0.785, about pi/4, close the octagon; adding the time turns it one radian
      // per second.
      const float a0 = view.t + 0.785f * static_cast<float>(k);
      const float a1 = view.t + 0.785f * static_cast<float>(k + 1);
      draw_line_quad({c.x + 0.12f * std::cos(a0), c.y, c.z + 0.12f * std::sin(a0)},
                     {c.x + 0.12f * std::cos(a1), c.y, c.z + 0.12f * std::sin(a1)}, 0.025f, colour);
    }
    if (u.level >= 10) {
      const float g = is_bridge(tile_under(game.map, x, z)) ? 0.045f : 0.015f;
      draw_disc({x, g, z}, 0.42f + 0.03f * view.pulse, {colour.r, colour.g, colour.b, 0.18f}, 16);
    }
  }
}

}  // namespace vt
