#include "render3d/floors.h"

#include <array>
#include <cmath>

#include "render3d/chunk_tile.h"
#include "render3d/light_field.h"

namespace vt {

bool is_open_ground(const Map& map, std::size_t i) {
  return map.t[i].o == Side::None && i < map.sky.size() && map.sky[i] != 0;
}

int solid_around_corner(const Map& map, std::int32_t cx, std::int32_t cy) {
  int count = 0;
  for (const auto [x, y] : {std::array{cx - 1, cy - 1}, std::array{cx, cy - 1}, std::array{cx - 1, cy}, std::array{cx, cy}})
    if (!open_neighbour(map, x, y)) ++count;
  return count;
}

void push_flat_strip(MeshBatch& batch, float px, float pz, float qx, float qz, float half_width, float height,
                     ColorBytes colour) {
  float ox = -(qz - pz), oz = qx - px;
  const float scale = half_width / std::sqrt(ox * ox + oz * oz);
  if (std::isfinite(scale) && scale > 0.0f) {
    ox *= scale;
    oz *= scale;
  } else {
    ox = oz = 0.0f;
  }
  const float y = height;
  const glm::vec2 uv{0, 0};
  const ColorBytes c = colour;
  const glm::vec3 up{0, 1, 0};
  push_quad(batch, {glm::vec3{px - ox, y, pz - oz}, {qx - ox, y, qz - oz}, {qx + ox, y, qz + oz}, {px + ox, y, pz + oz}},
            {uv, uv, uv, uv}, {c, c, c, c}, {up, up, up, up});
}

namespace {

constexpr std::uint32_t MAX_ROOM_RINGS = 4;  // insets 0.08, 0.20, 0.32, 0.44

void push_room_ring(MeshBatch& batch, float px, float pz, float qx, float qz) {
  push_flat_strip(batch, px, pz, qx, qz, 0.02625f, 0.018f, ROOM_RING_COLOUR);
}

ColorBytes corner_colour(const TileBuild& b, std::int32_t cx, std::int32_t cy) {
  const float f = 1.0f - 0.17f * static_cast<float>(solid_around_corner(b.map, cx, cy));
  const float px = static_cast<float>(cx), pz = static_cast<float>(cy);
  const float a = light_sample(b.ambient, px, pz), l = tile_lava_sample(b, px, pz);
  return {light_byte(f * a + 1.3f * f * l), light_byte(f * a + 0.56f * f * l), light_byte(f * a + 0.1f * f * l), 255};
}

// Each tile rings its own border sides: neighbours of the same room and owner
// leave the shared side open, so the rings trace the room's outline.
void build_room_rings(TileBuild& b) {
  if (b.map.upgrades.empty()) return;
  const std::uint8_t level = room_upgrade_level(b.map, b.tile->k, b.tile->o);
  if (level < 2) return;
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
  for (std::size_t s = 0; s < DIRS4.size(); ++s) {
    const std::int32_t nx = b.x + DIRS4[s].dx, ny = b.y + DIRS4[s].dy;
    if (in_map(nx, ny)) {
      const Tile& t = b.map.t[tile_index(nx, ny)];
      if (t.k == b.tile->k && t.o == b.tile->o) continue;
    }
    // A level read from a save can be any byte; past four rings the insets would
    // cross the tile's middle, and thousands of rings would overflow the batch.
    for (std::uint32_t k = 0; k + 2 <= level && k < MAX_ROOM_RINGS; ++k) {
      const float d = 0.08f + 0.12f * static_cast<float>(k);
      switch (s) {
        case 0: push_room_ring(b.outlines, x + d, y + d, x + 1 - d, y + d); break;
        case 1: push_room_ring(b.outlines, x + 1 - d, y + d, x + 1 - d, y + 1 - d); break;
        case 2: push_room_ring(b.outlines, x + 1 - d, y + 1 - d, x + d, y + 1 - d); break;
        default: push_room_ring(b.outlines, x + d, y + 1 - d, x + d, y + d); break;
      }
    }
  }
}

}  // namespace

void build_floor_tile(TileBuild& b) {
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
  const std::array<ColorBytes, 4> colours = {corner_colour(b, b.x, b.y), corner_colour(b, b.x + 1, b.y),
                                        corner_colour(b, b.x + 1, b.y + 1), corner_colour(b, b.x, b.y + 1)};
  const glm::vec3 up{0, 1, 0};
  push_quad(b.terrain, {glm::vec3{x, 0, y}, {x + 1, 0, y}, {x + 1, 0, y + 1}, {x, 0, y + 1}},
            {glm::vec2{b.uv.u_left, b.uv.v_top}, {b.uv.u_right, b.uv.v_top}, {b.uv.u_right, b.uv.v_bottom},
             {b.uv.u_left, b.uv.v_bottom}},
            colours, {up, up, up, up});
  if (!is_open_ground(b.map, b.i)) {
    // Each edge between two open tiles is drawn once, by the tile south or east of it.
    if (b.y >= 1 && !kind_in(SOLID_KINDS, b.map.t[tile_index(b.x, b.y - 1)].k))
      push_outline_ribbon(b.outlines, {x, 0, y}, {x + 1, 0, y});
    if (b.x >= 1 && !kind_in(SOLID_KINDS, b.map.t[tile_index(b.x - 1, b.y)].k))
      push_outline_ribbon(b.outlines, {x, 0, y}, {x, 0, y + 1});
  }
  build_room_rings(b);
}

}  // namespace vt
