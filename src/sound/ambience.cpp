/*
 * Two tile predicates share one signature, so a caller can hand either to the counting loop, which
 * turns sampled positions into row-major indices for it.
 */
#include "sound/ambience.h"

#include "base/num.h"
#include "map/map.h"

namespace vt {

bool is_sky_tile(const Game& game, std::size_t tile) {
  return tile < game.map.sky.size() && game.map.sky[tile] != 0;
}

bool is_grove_tile(const Game& game, std::size_t tile) {
  return tile < game.map.t.size() && game.map.t[tile].k == TileKind::Grove;
}

std::uint32_t count_tiles_around(float x, float y, std::int32_t r, const Game& game, TileTest test) {
  const std::int64_t cx = sat_cast<std::int32_t>(x);
  const std::int64_t cy = sat_cast<std::int32_t>(y);
  const std::int64_t w = static_cast<std::int64_t>(MAP_SIZE.w);
  const std::int64_t h = static_cast<std::int64_t>(MAP_SIZE.h);
  const std::int64_t reach = r;
  std::uint32_t count = 0;
  // An r of 3 samples offsets -3, -1, 1 and 3, so an odd r skips the centre tile; a negative r
  // counts nothing.
  for (std::int64_t dy = -reach; dy <= reach; dy += 2) {
    for (std::int64_t dx = -reach; dx <= reach; dx += 2) {
      const std::int64_t tx = cx + dx, ty = cy + dy;
      if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
      if (test(game, static_cast<std::size_t>(ty * w + tx))) ++count;
    }
  }
  return count;
}

}  // namespace vt
