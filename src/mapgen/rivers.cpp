// Rivers: a meandering band of water or lava across the map, following the sum of
// two sine waves, with bridges spaced evenly along it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/check.h"
#include "mapgen/mapgen.h"
#include "mapgen/mapgen_draws.h"

namespace vt {
namespace {

struct Meander {
  float f1, f2, p1, p2, amplitude, base;

  // Cross coordinate of the middle line at position i along the river.
  std::int32_t centre(std::int64_t i) const {
    const float fi = static_cast<float>(i);
    return gen::nearest(std::sin(f1 * fi + p1) * amplitude + base + std::sin(f2 * fi + p2) * amplitude * 0.4f);
  }
};

}  // namespace

std::vector<std::size_t> carve_river(Map& map, const RiverSpec& spec, std::uint32_t seed) {
  const auto w = static_cast<std::int64_t>(map.w);
  const auto h = static_cast<std::int64_t>(map.h);
  VT_CHECK(map.t.size() == static_cast<std::size_t>(w * h));
  const std::int64_t length = spec.vertical ? h : w;
  const std::int64_t cross = spec.vertical ? w : h;

  std::uint32_t state = seed | 1u;
  Meander m{};
  m.f1 = gen::unit(state) * 0.06f + 0.05f;
  m.f2 = gen::unit(state) * 0.08f + 0.13f;
  m.p1 = gen::unit(state) * 6.0f;
  m.p2 = gen::unit(state) * 6.0f;
  m.amplitude = std::min(0.06f * static_cast<float>(cross), 6.0f);
  m.base = static_cast<float>(sat_cast<std::int32_t>(spec.at * static_cast<float>(cross)));

  // The tile at position i along the river and cross coordinate c, or null outside
  // the inner ring (the outermost ring of the map is never changed).
  auto tile = [&](std::int64_t i, std::int64_t c) -> Tile* {
    const std::int64_t x = spec.vertical ? c : i;
    const std::int64_t y = spec.vertical ? i : c;
    if (x < 1 || x > w - 2 || y < 1 || y > h - 2) return nullptr;
    return &map.t[static_cast<std::size_t>(y * w + x)];
  };
  const std::int64_t half = spec.width / 2;
  // Offsets k put the tile at cross coordinate c0 + k; only those that land inside
  // the inner ring can change anything, which keeps a very wide river cheap.
  auto offsets = [&](std::int64_t c0, std::int64_t k0, std::int64_t k1) {
    return std::pair{std::max(k0, 1 - c0), std::min(k1, cross - 2 - c0)};
  };

  if (length >= 3 && spec.width >= 1) {
    for (std::int64_t i = 1; i <= length - 2; ++i) {
      const std::int64_t c0 = m.centre(i) - half;
      const auto [k0, k1] = offsets(c0, 0, spec.width - 1);
      for (std::int64_t k = k0; k <= k1; ++k) {
        Tile* t = tile(i, c0 + k);
        // Masters' ground is spared: a river through a start placed before it would
        // wall that master in with water it cannot yet bridge.
        if (!t || is_master_ground(t->o) || t->k == TileKind::Core || t->k == TileKind::Portal ||
            t->k == TileKind::Gate)
          continue;
        t->k = spec.lava ? TileKind::Lava : TileKind::Water;
        t->o = Side::None;
        gen::clear_marks(*t);
        t->g = 0;
      }
    }
  }

  // A bridge spans offsets -1..width: the river and one bank tile beyond each side.
  // Width 0 or -1 still leaves bank tiles to open (no river, yet the crossing is
  // dug); below -1 the span is empty and no bridge could change a tile.
  std::vector<std::size_t> laid;
  if (spec.bridges == 0 || spec.width < -1) return laid;
  for (std::uint32_t b = 0; b < spec.bridges; ++b) {
    const float along = (static_cast<float>(b) + 0.5f) / static_cast<float>(spec.bridges) *
                        static_cast<float>(length - 6);
    const std::int64_t p = static_cast<std::int64_t>(sat_cast<std::int32_t>(along)) + 3;
    const std::int64_t c0 = m.centre(p) - half;
    // One tile past the river on each bank, so the bridge lands on open ground.
    const auto [k0, k1] = offsets(c0, -1, spec.width);
    for (std::int64_t k = k0; k <= k1; ++k) {
      Tile* t = tile(p, c0 + k);
      if (!t) continue;
      if (t->k == TileKind::Water || t->k == TileKind::Lava) {
        t->k = spec.lava ? TileKind::LavaBridge : TileKind::Bridge;
        t->o = Side::Hero;
        laid.push_back(static_cast<std::size_t>(t - map.t.data()));
      } else if (gen::is_earth_or_ore(t->k) || t->k == TileKind::Steel) {
        gen::make_floor(*t);
      }
    }
  }
  return laid;
}

}  // namespace vt
