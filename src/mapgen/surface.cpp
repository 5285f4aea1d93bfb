#include "mapgen/surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/check.h"
#include "game/rules.h"
#include "game/torches.h"
#include "game/world.h"
#include "mapgen/mapgen_draws.h"

namespace vt {
namespace {

float lattice_value(std::uint32_t key, std::uint32_t i, std::uint32_t j) {
  std::uint32_t t = key ^ (i * 0x165667B1u) ^ (j * 0x27D4EB2Fu);
  t ^= t >> 13;
  t *= 0x4BF19F61u;
  return static_cast<float>((t >> 16) ^ (t & 0xFFFFu)) / 65535.0f;
}

float smoothstep(float u) { return u * u * (3.0f - 2.0f * u); }

// Noise at (nx / px, ny / py), the fractions formed from quotient and remainder.
float noise(std::uint32_t key, std::uint32_t nx, std::uint32_t px, std::uint32_t ny, std::uint32_t py) {
  return lattice_noise(key, nx / px, static_cast<float>(nx % px) / static_cast<float>(px), ny / py,
                       static_cast<float>(ny % py) / static_cast<float>(py));
}

std::uint32_t noise_key(std::uint32_t seed, std::uint32_t salt) { return (seed ^ salt) * 0x85EBCA77u; }

// What never turns into surface ground: landmarks, liquids, bridges, doors, owned
// ground and the rock border.
constexpr KindSet KEPT_KINDS =
    kind_bit(TileKind::Core) | kind_bit(TileKind::Portal) | kind_bit(TileKind::Gate) | kind_bit(TileKind::Tower) |
    kind_bit(TileKind::Water) | kind_bit(TileKind::Lava) | kind_bit(TileKind::Bridge) |
    kind_bit(TileKind::LavaBridge) | kind_bit(TileKind::Shard) | kind_bit(TileKind::ManaSpring) |
    kind_bit(TileKind::RuneChest) | kind_bit(TileKind::Door);

struct Band {
  std::int32_t w, h;
  std::vector<std::int32_t> tunnel_rows;  // ascending
  std::vector<std::int32_t> edge;         // edge column per row
  float road_a, road_c;
  std::uint32_t k2, k3, k4;

  bool is_protected(const Tile& t, std::int32_t x, std::int32_t y) const {
    return kind_in(KEPT_KINDS, t.k) || t.o != Side::None || x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
  }
  bool near_tunnel(std::int32_t y) const {
    return std::any_of(tunnel_rows.begin(), tunnel_rows.end(), [y](std::int32_t r) { return std::abs(y - r) <= 1; });
  }

  TileKind ground(std::int32_t x, std::int32_t y) const {
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    const float o = (noise(k2, ux, 9, 0, 1) - 0.5f) * 14.0f;
    const float fy = static_cast<float>(y), fh = static_cast<float>(h);
    if (std::fabs(fy - (road_a * fh + o)) < 1.2f || std::fabs(fy - (o + road_c * fh)) < 1.2f) return TileKind::Floor;
    if (noise(k4, ux, 4, uy, 4) > 0.86f) return TileKind::Rock;
    if (noise(k3, ux, 5, uy, 5) > 0.52f && (13 * y + 7 * x) % 3 != 0) return TileKind::Tree;
    return TileKind::Floor;
  }
};

Band lay_out_band(std::uint32_t seed, float fraction, std::uint32_t tunnels, std::int32_t w, std::int32_t h) {
  const std::uint32_t k0 = seed * 0x85EBCA77u, k1 = noise_key(seed, 0x51);
  Band band{w, h, {}, {}, 0.0f, 0.0f, noise_key(seed, 0x77), noise_key(seed, 0xF0), noise_key(seed, 0x0B)};
  for (std::uint32_t k = 0; k < tunnels; ++k) {
    const float spread = (static_cast<float>(k) + 0.5f) / static_cast<float>(tunnels) * static_cast<float>(h - 16);
    const float jitter = (noise(k0, k, 2, 3, 2) - 0.5f) * 8.0f;
    band.tunnel_rows.push_back(sat_cast<std::int32_t>(spread) + sat_cast<std::int32_t>(jitter) + 8);
  }
  std::sort(band.tunnel_rows.begin(), band.tunnel_rows.end());
  band.road_a = (noise(k0, 0, 1, 9, 2) - 0.5f) * 0.2f + 0.25f;
  band.road_c = (noise(k0, 1, 2, 9, 2) - 0.5f) * 0.2f + 0.75f;
  const std::int32_t base = sat_cast<std::int32_t>(fraction * static_cast<float>(w));
  for (std::int32_t y = 0; y < h; ++y)
    band.edge.push_back(base + sat_cast<std::int32_t>((noise(k1, 0, 1, static_cast<std::uint32_t>(y), 6) - 0.5f) * 6.0f));
  return band;
}

void open_to_sky(Game& game, const Band& band) {
  Map& map = game.map;
  const std::size_t count = map.t.size();
  for (std::int32_t y = 0; y < band.h; ++y) {
    const std::int32_t e = band.edge[static_cast<std::size_t>(y)];
    for (std::int32_t x = std::max(e - 1, 0); x < band.w; ++x) {
      const std::size_t i = tile_index(x, y);
      Tile& t = map.t[i];
      const bool kept = band.is_protected(t, x, y);
      if (x <= e) {  // the edge wall, with openings at the tunnels
        if (kept) continue;
        t.k = band.near_tunnel(y) ? TileKind::Floor : TileKind::Rock;
        t.o = Side::None;
        t.g = 0;
        gen::clear_marks(t);
        continue;
      }
      if (map.sky.size() != count) map.sky.assign(count, 0);
      map.sky[i] = 1;
      // Nothing burns under the sky: lava cools to water and bridges lose their lava.
      if (t.k == TileKind::Lava || t.k == TileKind::Obsidian) t.k = TileKind::Water;
      if (t.k == TileKind::LavaBridge) t.k = TileKind::Bridge;
      if (t.k == TileKind::Drawbridge) t.rs &= static_cast<std::uint8_t>(~RS_OVER_LAVA);
      if (kept) continue;
      t.o = Side::None;
      gen::clear_marks(t);
      t.g = 0;
      t.k = band.ground(x, y);
      t.h = t.k == TileKind::Tree ? 6.0f : 0.0f;
    }
  }
}

// Room for the heroes to stand around their surface places.
void clear_around_heroes(Map& map, std::int32_t w, std::int32_t h) {
  auto sky = [&](std::size_t i) { return i < map.sky.size() && map.sky[i] != 0; };
  for (std::size_t i = 0; i < map.t.size(); ++i) {
    if (!sky(i) || map.t[i].o != Side::Hero) continue;
    const TileXY p = tile_xy(i);
    const auto px = static_cast<std::int32_t>(p.x), py = static_cast<std::int32_t>(p.y);
    for (std::int32_t y = std::max(py - 3, 2); y <= std::min(py + 3, h - 3); ++y) {
      for (std::int32_t x = std::max(px - 3, 2); x <= std::min(px + 3, w - 3); ++x) {
        const std::size_t j = tile_index(x, y);
        Tile& t = map.t[j];
        if (!sky(j) || t.o != Side::None || (t.k != TileKind::Tree && t.k != TileKind::Rock)) continue;
        t.k = TileKind::Floor;
        t.h = 0.0f;
      }
    }
  }
}

bool liquid(const Tile& t) { return t.k == TileKind::Water || t.k == TileKind::Lava; }

// A tunnel crosses water and lava on a bridge of nobody's. Passed over, a river
// lying along the edge would cut the whole surface off from the dungeon.
void bridge_over(Tile& t) {
  t.k = t.k == TileKind::Lava ? TileKind::LavaBridge : TileKind::Bridge;
  t.o = Side::None;
}

// Each tunnel runs west from the edge until it meets open ground. Every river on
// its row from the edge wall east is bridged first, so the tunnel opens onto all of
// the surface, whatever river runs beside the edge.
void dig_tunnels(Map& map, const Band& band) {
  for (const std::int32_t r : band.tunnel_rows) {
    if (r < 0 || r >= band.h) continue;
    const std::int32_t e = band.edge[static_cast<std::size_t>(r)];
    for (std::int32_t x = std::max(e - 1, 0); x < band.w - 2; ++x) {
      Tile& t = map.t[tile_index(x, r)];
      if (liquid(t)) bridge_over(t);
    }
    const std::int32_t from = std::min(e - 2, band.w - 1);
    for (std::int32_t x = from; x >= 3; --x) {
      Tile& t = map.t[tile_index(x, r)];
      if (t.k == TileKind::Rock || gen::is_earth_or_ore(t.k)) {
        gen::make_floor(t);
      } else if (liquid(t)) {
        bridge_over(t);
      } else if (is_walkable_tile(t)) {
        break;
      }
    }
  }
}

}  // namespace

float lattice_noise(std::uint32_t key, std::uint32_t i, float fx, std::uint32_t j, float fy) {
  const float p = smoothstep(fx), q = smoothstep(fy);
  return (lattice_value(key, i, j) * (1.0f - p) + lattice_value(key, i + 1, j) * p) * (1.0f - q) +
         (lattice_value(key, i, j + 1) * (1.0f - p) + lattice_value(key, i + 1, j + 1) * p) * q;
}

void generate_surface(Game& game, std::uint32_t seed, float fraction, std::uint32_t tunnels) {
  const MapSize size = map_size();
  const auto w = static_cast<std::int32_t>(size.w), h = static_cast<std::int32_t>(size.h);
  VT_CHECK(game.map.t.size() == map_tile_count());
  // Documents may ask for anything: the edge stays within the map's width (NaN
  // counts as 0), and the tunnels share the rows from 8 to h - 8, so more than
  // h / 8 of them would only run into one another.
  fraction = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
  tunnels = std::min(tunnels, static_cast<std::uint32_t>(h / 8));
  const Band band = lay_out_band(seed, fraction, tunnels, w, h);
  open_to_sky(game, band);
  clear_around_heroes(game.map, w, h);
  dig_tunnels(game.map, band);
  recount_rooms(game);
  refresh_torches(game);
}

}  // namespace vt
