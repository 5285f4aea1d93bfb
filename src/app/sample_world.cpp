/*
 * Builds a small playable map from a seed: random ground first, then a fixed base around the
 * centre, then a variant number for the tiles. Later fills overwrite earlier ones, so their order
 * decides what remains. The same seed and size give the same map, as the random numbers are drawn
 * in a fixed order.
 */
#include "app/sample_world.h"

#include <algorithm>

#include "base/check.h"
#include "game/rng.h"

namespace vt {

namespace {

// The upper bounds are exclusive, and tiles off the map are skipped: at w = 16, cx is 7 and the
// outer floor starts at x = -4.
void fill(Map& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, TileKind kind, Side owner) {
  for (std::int32_t y = y0; y < y1; ++y)
    for (std::int32_t x = x0; x < x1; ++x)
      if (in_map(x, y)) map.t[tile_index(x, y)] = Tile{.k = kind, .o = owner};
}

}  // namespace

Map sample_map(std::uint32_t seed, std::uint32_t w, std::uint32_t h) {
  VT_CHECK(w >= 16 && h >= 16);
  // Must come before the first fill, since in_map and tile_index are not told which map they
  // serve.
  set_map_size(w, h);
  Map map;
  map.w = w;
  map.h = h;
  map.t.assign(static_cast<std::size_t>(w) * h, Tile{});
  // The lowest bit is forced on because a xorshift generator started at 0 would stay at 0.
  std::uint32_t rng = seed * 0x9e3779b1u | 1u;

  // Earth with scattered gold and a few rock outcrops; a rock rim around the map.
  for (std::int32_t y = 1; y + 1 < static_cast<std::int32_t>(h); ++y)
    for (std::int32_t x = 1; x + 1 < static_cast<std::int32_t>(w); ++x) {
      const std::uint32_t r = rand_index(rng, 100);
      map.t[tile_index(x, y)].k = r < 6 ? TileKind::Gold : r < 12 ? TileKind::Rock : TileKind::Earth;
    }

  const auto cx = static_cast<std::int32_t>(w / 2) - 1, cy = static_cast<std::int32_t>(h / 2) - 1;
  // The dug pocket: claimed floor, rooms beside the core, liquids further out.
  fill(map, cx - 6, cy - 5, cx + 9, cy + 8, TileKind::Floor, Side::Player);
  fill(map, cx - 11, cy - 2, cx - 6, cy + 5, TileKind::Floor, Side::None);
  fill(map, cx + 4, cy - 4, cx + 8, cy - 1, TileKind::Lair, Side::Player);
  fill(map, cx + 4, cy + 3, cx + 8, cy + 7, TileKind::Library, Side::Player);
  fill(map, cx - 10, cy - 1, cx - 7, cy + 2, TileKind::Water, Side::None);
  fill(map, cx - 10, cy + 3, cx - 8, cy + 5, TileKind::Lava, Side::None);
  // Laid after the claimed floor, which would otherwise cover it.
  fill(map, cx, cy, cx + 3, cy + 3, TileKind::Core, Side::Player);
  map.core = {cx, cy};
  const TilePos portal{cx - 5, cy - 4};
  fill(map, portal.x, portal.y, portal.x + 3, portal.y + 3, TileKind::Portal, Side::Player);
  map.portals.push_back(portal);
  map.gate = {std::min<std::int32_t>(cx + 20, static_cast<std::int32_t>(w) - 4), cy};
  for (Tile& t : map.t) t.v = static_cast<std::uint8_t>(xorshift32(rng) & 3u);
  return map;
}

}  // namespace vt
