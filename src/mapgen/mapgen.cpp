#include "mapgen/mapgen.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "map/path.h"
#include "mapgen/mapgen_draws.h"

namespace vt {
namespace {

using gen::draw;
using gen::unit;

// How many of each feature a map of this size gets; fixed before the first attempt.
struct FeatureCounts {
  std::uint32_t portals = 0, caves = 0, pockets = 0, gold = 0, silver = 0, ruby = 0, diamond = 0, caverns = 0;
};

FeatureCounts feature_counts(std::int32_t w, std::int32_t h, const MapGenOptions& options) {
  const float j = static_cast<float>(w * h) / 4096.0f;
  auto count = [](float x) { return static_cast<std::uint32_t>(std::max(gen::nearest(x), 0)); };
  FeatureCounts c;
  // Counts asked for by a document are capped at what the map can hold: a portal
  // opens 7 x 7 tiles and a treasure cave's mound is 9 x 9, so no map fits more
  // than w * h / 49 portals or w * h / 81 caves (the search for each spot grows
  // with the count of those placed before it).
  const auto area = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h);
  c.portals = options.portal_count ? std::min(*options.portal_count, area / 49) : std::max(1u, count(j));
  c.caves = std::min(options.cave_count.value_or(0), area / 81);
  c.pockets = count(22.0f * j);
  c.gold = count(16.0f * j);
  c.silver = count(7.0f * j);
  c.ruby = count(3.0f * j);
  c.diamond = std::max(1u, count(1.2f * j));
  c.caverns = count(4.0f * j);
  return c;
}

// One attempt at the level: its tiles, size and generator state.
struct Level {
  std::int32_t w, h;
  std::uint32_t state;
  std::vector<Tile> t;

  bool interior(std::int32_t x, std::int32_t y) const { return x >= 2 && x <= w - 3 && y >= 2 && y <= h - 3; }
  Tile& at(std::int32_t x, std::int32_t y) { return t[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
  std::uint32_t mod(std::uint32_t n) { return draw(state) % n; }
  std::int32_t imod(std::uint32_t n) { return static_cast<std::int32_t>(draw(state) % n); }

  // A ragged disc of `kind`: every interior tile takes one unit draw that decides
  // whether a tile near the rim is in; an ore tile then draws its gold (base + draw % span).
  void disc(std::int32_t cx, std::int32_t cy, std::int32_t r, TileKind kind, std::uint32_t span = 0,
            std::int32_t base = 0) {
    const float rim = static_cast<float>(r) + 0.5f;
    for (std::int32_t y = cy - r; y <= cy + r; ++y) {
      for (std::int32_t x = cx - r; x <= cx + r; ++x) {
        if (!interior(x, y)) continue;
        const float f = unit(state);
        const auto d2 = static_cast<float>(gen::sq(x - cx) + gen::sq(y - cy));
        if (!(d2 <= (-f) * static_cast<float>(r) + rim * rim)) continue;
        Tile& tile = at(x, y);
        tile.k = kind;
        tile.g = span ? base + imod(span) : 0;
      }
    }
  }

  // Every interior tile of the rectangle becomes unowned Floor.
  void open_rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Side owner = Side::None) {
    for (std::int32_t y = y0; y <= y1; ++y)
      for (std::int32_t x = x0; x <= x1; ++x)
        if (interior(x, y)) {
          gen::make_floor(at(x, y));
          at(x, y).o = owner;
        }
  }

  void block(std::int32_t x0, std::int32_t y0, TileKind kind, Side owner) {
    for (std::int32_t y = y0; y < y0 + 3; ++y)
      for (std::int32_t x = x0; x < x0 + 3; ++x)
        if (interior(x, y)) {
          at(x, y).k = kind;
          at(x, y).o = owner;
        }
  }
};

std::int64_t nearest_site_d2(const std::vector<TilePos>& sites, std::int32_t x, std::int32_t y) {
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const TilePos& s : sites) best = std::min(best, gen::sq(x - s.x) + gen::sq(y - s.y));
  return best;
}

// The best of 40 random spots in offset..size-offset-3: the one farthest from every
// site placed so far (the first candidate always takes the place).
TilePos farthest_candidate(Level& lv, const std::vector<TilePos>& sites, std::int32_t offset) {
  TilePos best;
  std::int64_t best_score = -1;
  for (int i = 0; i < 40; ++i) {
    const std::int32_t x = lv.imod(static_cast<std::uint32_t>(lv.w - 2 * offset - 2)) + offset;
    const std::int32_t y = lv.imod(static_cast<std::uint32_t>(lv.h - 2 * offset - 2)) + offset;
    const std::int64_t score = nearest_site_d2(sites, x, y);
    if (score > best_score) {
      best_score = score;
      best = {x, y};
    }
  }
  return best;
}

void vein_centre(Level& lv, std::int32_t& cx, std::int32_t& cy) {
  cx = lv.imod(static_cast<std::uint32_t>(lv.w - 8)) + 4;
  cy = lv.imod(static_cast<std::uint32_t>(lv.h - 8)) + 4;
}

struct Attempt {
  std::vector<Tile> tiles;
  TilePos core, gate;
  std::vector<TilePos> portals, treasures;
};

Attempt make_attempt(std::uint32_t seed, std::int32_t w, std::int32_t h, const FeatureCounts& n,
                     const MapGenOptions& options, std::optional<std::int32_t> core_row) {
  Level lv{w, h, seed | 1u, {}};
  for (int i = 0; i < 10; ++i) draw(lv.state);

  lv.t.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      Tile& t = lv.at(x, y);
      t.v = static_cast<std::uint8_t>(draw(lv.state) & 3u);
      t.h = 6.0f;
      t.k = lv.interior(x, y) ? TileKind::Earth : TileKind::Rock;
    }
  }

  // Core row, gate and first portal: always drawn, whatever the options ask for.
  std::int32_t q = lv.imod(9) + (h / 2 - 5);
  if (core_row) q = *core_row;
  const std::int32_t gx = w + lv.imod(5) - 15;
  const std::int32_t gy = lv.imod(static_cast<std::uint32_t>(h - 23)) + 10;
  const std::int32_t px = lv.imod(7) + 24;
  const float below = unit(lv.state);
  const std::int32_t b5 = lv.imod(5);
  const std::int32_t py = std::clamp(below >= 0.5f ? q + b5 + 10 : q + b5 - 14, 5, h - 9);

  Attempt a;
  std::vector<TilePos> sites = {{12, q + 1}, {gx + 1, gy + 1}, {px, py}};
  if (n.portals > 0) {
    a.portals.push_back({px, py});
    for (std::uint32_t i = 1; i < n.portals; ++i) {
      const TilePos p = farthest_candidate(lv, sites, 6);
      a.portals.push_back(p);
      sites.push_back(p);
    }
  }
  for (std::uint32_t i = 0; i < n.caves; ++i) {
    const TilePos p = farthest_candidate(lv, sites, 7);
    sites.push_back(p);
    a.treasures.push_back({p.x + 1, p.y + 1});
  }

  std::int32_t cx = 0, cy = 0;
  for (std::uint32_t i = 0; i < n.pockets; ++i) {
    vein_centre(lv, cx, cy);
    lv.disc(cx, cy, lv.imod(3) + 1, TileKind::Rock);
  }
  for (std::uint32_t i = 0; i < n.gold; ++i) {
    vein_centre(lv, cx, cy);
    lv.disc(cx, cy, static_cast<std::int32_t>(draw(lv.state) & 1u) + 1, TileKind::Gold, 301, 250);
  }
  for (std::uint32_t i = 0; i < n.silver; ++i) {
    vein_centre(lv, cx, cy);
    lv.disc(cx, cy, static_cast<std::int32_t>(draw(lv.state) & 1u) + 1, TileKind::Silver, 201, 200);
  }
  // Rubies and diamonds lie deeper in, away from the player's west edge.
  for (std::uint32_t i = 0; i < n.ruby; ++i) {
    cx = w / 4 + lv.imod(static_cast<std::uint32_t>(w - 4 - w / 4));
    cy = lv.imod(static_cast<std::uint32_t>(h - 8)) + 4;
    lv.disc(cx, cy, 1, TileKind::Ruby, 301, 500);
  }
  for (std::uint32_t i = 0; i < n.diamond; ++i) {
    cx = w / 3 + lv.imod(static_cast<std::uint32_t>(w - 4 - w / 3));
    cy = lv.imod(static_cast<std::uint32_t>(h - 8)) + 4;
    lv.disc(cx, cy, static_cast<std::int32_t>(draw(lv.state) & 1u), TileKind::Diamond, 501, 1000);
  }

  // A little gold within easy reach of the core: above, below, above again.
  cx = lv.imod(13) + 8;
  cy = q + static_cast<std::int32_t>(draw(lv.state) & 3u) - 9;
  lv.disc(cx, cy, 1, TileKind::Gold, 301, 250);
  cx = lv.imod(13) + 8;
  cy = q + lv.imod(3) + 7;
  lv.disc(cx, cy, 1, TileKind::Gold, 301, 250);
  cx = lv.imod(13) + 8;
  cy = q + static_cast<std::int32_t>(draw(lv.state) & 3u) - 9;
  lv.disc(cx, cy, 1, TileKind::Gold, 301, 250);

  for (std::uint32_t i = 0; i < n.caverns; ++i) {
    cx = lv.imod(static_cast<std::uint32_t>(w - 35)) + 20;
    cy = lv.imod(static_cast<std::uint32_t>(h - 11)) + 6;
    const auto hw = static_cast<std::int32_t>(draw(lv.state) & 1u) + 1;
    const auto hh = static_cast<std::int32_t>(draw(lv.state) & 1u) + 1;
    lv.open_rect(cx - hw, cy - hh, cx + hw, cy + hh);
  }

  // Treasure caves: a gold mound, some of it turned to gems, hollowed out in the middle.
  for (const TilePos c : a.treasures) {
    lv.disc(c.x, c.y, 4, TileKind::Gold, 601, 1000);
    for (std::int32_t y = c.y - 4; y <= c.y + 4; ++y) {
      for (std::int32_t x = c.x - 4; x <= c.x + 4; ++x) {
        if (!lv.interior(x, y) || lv.at(x, y).k != TileKind::Gold) continue;
        Tile& t = lv.at(x, y);
        const float f = unit(lv.state);
        if (f < 0.08f) {
          t.k = TileKind::Diamond;
          t.g = lv.imod(601) + 1200;
        } else if (f < 0.3f) {
          t.k = TileKind::Ruby;
          t.g = lv.imod(401) + 800;
        }
      }
    }
    lv.open_rect(c.x - 2, c.y - 2, c.x + 2, c.y + 2);
  }

  // The player's claimed square with the core in its middle. The core's own rows
  // are always inside: the core row was clamped before the attempt.
  lv.open_rect(8, q - 3, 16, q + 5, Side::Player);
  lv.block(11, q, TileKind::Core, Side::Player);

  for (const TilePos p : a.portals) {
    lv.open_rect(p.x - 2, p.y - 2, p.x + 4, p.y + 4);
    lv.block(p.x, p.y, TileKind::Portal, Side::None);
  }
  if (options.hero_gate) {
    lv.open_rect(gx - 2, gy - 2, gx + 4, gy + 4, Side::Hero);
    lv.block(gx, gy, TileKind::Gate, Side::Hero);
    a.gate = {gx, gy};
  }

  a.tiles = std::move(lv.t);
  a.core = {11, q};
  return a;
}

}  // namespace

Map generate_map(std::uint32_t seed, std::size_t width, std::size_t height, const MapGenOptions& options) {
  const auto w = static_cast<std::int32_t>(std::clamp(width, MIN_GEN_SIDE, MAX_GEN_SIDE));
  const auto h = static_cast<std::int32_t>(std::clamp(height, MIN_GEN_SIDE, MAX_GEN_SIDE));
  set_map_size(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h));
  const FeatureCounts counts = feature_counts(w, h, options);

  // The core and the player's square around it are written without a border test,
  // so a fixed core row is kept where they stay inside the rock border.
  std::optional<std::int32_t> core_row = options.core_row;
  if (core_row) core_row = std::clamp(*core_row, 2, h - 5);

  // A map of a valid size finds a dig path within a few attempts; the cap only
  // keeps a layout that can never have one from looping for ever, and then the
  // last attempt is the map.
  constexpr int MAX_ATTEMPTS = 1000;
  for (int attempt = 1;; ++attempt) {
    Attempt a = make_attempt(seed, w, h, counts, options, core_row);
    if (options.hero_gate && attempt < MAX_ATTEMPTS) {
      const std::size_t gate_centre = static_cast<std::size_t>(a.gate.y + 1) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(a.gate.x + 1);
      if (!find_dig_path_to_core(a.tiles, gate_centre)) {
        seed = (seed * 747796405u + 2891336453u) | 1u;
        continue;
      }
    }
    Map map;
    map.w = static_cast<std::uint64_t>(w);
    map.h = static_cast<std::uint64_t>(h);
    map.t = std::move(a.tiles);
    map.core = a.core;
    map.portals = std::move(a.portals);
    map.gate = a.gate;
    map.treasures = std::move(a.treasures);
    return map;
  }
}

}  // namespace vt
