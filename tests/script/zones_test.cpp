#include "script/zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "base/num.h"
#include "map/map.h"
#include "script/work.h"

namespace vt {
namespace {

using Tiles = std::vector<std::pair<int, int>>;

Tiles tiles_of(const ZoneDoc& z) {
  Tiles out;
  for (std::uint64_t i : zone_tiles(z))
    out.emplace_back(static_cast<int>(i % MAP_SIZE.w), static_cast<int>(i / MAP_SIZE.w));
  return out;
}

ZoneDoc ends(std::string shape, std::optional<ZonePoint> from, std::optional<ZonePoint> to) {
  ZoneDoc z;
  z.shape = std::move(shape);
  z.from = from;
  z.to = to;
  return z;
}
ZoneDoc line(ZonePoint a, ZonePoint b) { return ends("line", a, b); }
ZoneDoc rect(ZonePoint a, ZonePoint b) { return ends("rect", a, b); }
ZoneDoc circle(std::optional<ZonePoint> at, std::optional<float> r, std::string shape = "circle") {
  ZoneDoc z;
  z.shape = std::move(shape);
  z.at = at;
  z.radius = r;
  return z;
}
ZoneDoc listed(std::optional<std::vector<ZoneTile>> tiles) {
  ZoneDoc z;
  z.shape = "tiles";
  z.tiles = std::move(tiles);
  return z;
}

class MscriptZones : public ::testing::Test {
 protected:
  void SetUp() override { set_map_size(64, 64); }
};

TEST_F(MscriptZones, TilesOfEveryShape) {
  struct Case {
    ZoneDoc zone;
    Tiles tiles;
  };
  const Case cases[] = {
      {line({2, 3}, {5, 3}), {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {line({0, 0}, {3, 1}), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {line({2, 2}, {2, 2}), {{2, 2}}},
      {line({5, 3}, {2, 3}), {{5, 3}, {4, 3}, {3, 3}, {2, 3}}},
      {line({-3, 1}, {2, 1}), {{0, 1}, {1, 1}, {2, 1}}},
      {line({62, 62}, {66, 66}), {{62, 62}, {63, 63}}},
      {listed(std::vector<ZoneTile>{{1, 1}, {-1, 0}, {1, 1}}), {{1, 1}, {1, 1}}},
      {rect({5, 2}, {3, 4}), {{3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}}},
      {rect({2.3f, 0}, {5.7f, 0}), {{2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {rect({NAN, 1}, {1, 1}), {{1, 1}}},
      {rect({-5, 62}, {1, 70}), {{0, 62}, {1, 62}, {0, 63}, {1, 63}}},
      {circle(std::nullopt, std::nullopt), {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}},
      {circle(ZonePoint{5, 5}, 0.0f), {{5, 5}}},
      {circle(ZonePoint{5.3f, 5}, 0.0f), {}},
      {circle(ZonePoint{5, 5}, -1.0f), {}},
      {circle(ZonePoint{5, 5}, NAN), {}},
      {circle(ZonePoint{5, 5}, 1.0f, ""), {{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}},
      {circle(ZonePoint{5, 5}, 1.0f, "Rect"), {{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}},
      {ends("rect", ZonePoint{1, 1}, std::nullopt), {}},
      {ends("line", ZonePoint{1, 1}, std::nullopt), {}},
      {listed(std::nullopt), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(tiles_of(c.zone), c.tiles) << c.zone.shape;
}

TEST_F(MscriptZones, PointsInside) {
  struct Case {
    ZoneDoc zone;
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {rect({5, 2}, {3, 4}), 5.9f, 4.9f, true},
      {rect({5, 2}, {3, 4}), 6.0f, 4.0f, false},
      {rect({5, 2}, {3, 4}), 3.0f, 2.0f, true},
      {rect({2.3f, 0}, {5.7f, 0}), 6.5f, 0.5f, true},
      {rect({2.3f, 0}, {5.7f, 0}), 2.2f, 0.5f, false},
      {circle(ZonePoint{5, 5}, 0.5f), 5.5f, 5.5f, true},
      {circle(ZonePoint{5, 5}, 0.5f), 5.5f, 6.01f, false},
      {circle(std::nullopt, std::nullopt), 2.5f, 0.5f, true},
      {circle(ZonePoint{5, 5}, 3.0f), NAN, 5.5f, false},
      {listed(std::vector<ZoneTile>{{-1, 2}}), -0.5f, 2.9f, true},
      {listed(std::vector<ZoneTile>{{-1, 2}}), 0.0f, 2.9f, false},
      {listed(std::nullopt), 0.5f, 0.5f, false},
      {line({0, 0}, {10, 0}), 5.0f, 0.0f, false},
      {ends("rect", std::nullopt, ZonePoint{1, 1}), 0.5f, 0.5f, false},
      {ends("blob", std::nullopt, std::nullopt), 0.5f, 0.5f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(zone_contains(c.zone, c.x, c.y), c.inside) << c.zone.shape << c.x << c.y;
  // Looked up many times within a run, a zone gives the same answers; a tile list is
  // then paid for once.
  ScriptWork work;
  for (const Case& c : cases) EXPECT_EQ(ZonePoints(c.zone, work).contains(c.x, c.y), c.inside) << c.zone.shape << c.x << c.y;
  const ZoneDoc long_list = listed(std::vector<ZoneTile>(5000, ZoneTile{7, 9}));
  const std::uint64_t before = work.used;
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(ZonePoints(long_list, work).contains(7.5f, 9.5f));
  EXPECT_LT(work.used - before, 2u * 5000u);
}

// The plain walk over every sample of a line, as the rule is stated.
Tiles line_by_every_sample(ZonePoint from, ZonePoint to) {
  const float dx = to.first - from.first, dy = to.second - from.second;
  const auto n = std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::ceil(2.0f * std::fmax(std::fabs(dx), std::fabs(dy)))));
  Tiles out;
  for (std::uint64_t j = 0; j <= n; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(n);
    const auto x = sat_cast<std::int32_t>(std::floor(dx * t + from.first + 0.5f));
    const auto y = sat_cast<std::int32_t>(std::floor(dy * t + from.second + 0.5f));
    if (in_map(x, y) && std::find(out.begin(), out.end(), std::pair<int, int>{x, y}) == out.end()) out.emplace_back(x, y);
  }
  return out;
}

// A line's samples, a tile once however many samples fall on it in a row.
Tiles sampled(const ZoneDoc& z) {
  std::vector<std::uint32_t> samples;
  list_line_samples(z, samples);
  samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
  Tiles out;
  for (const std::uint32_t t : samples) out.emplace_back(t % MAP_SIZE.w, t / MAP_SIZE.w);
  return out;
}

TEST_F(MscriptZones, LinesMatchThePlainWalk) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-90.0f, 150.0f);
  for (int i = 0; i < 400; ++i) {
    const ZonePoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
    // Near-vertical too, as a map's worth of them crossing every row.
    const ZonePoint c{a.first, -0.3f}, d{a.first + coord(rng) / 40.0f, 255.6f};
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{c, d}}) {
      const Tiles plain = line_by_every_sample(from, to);
      ASSERT_EQ(tiles_of(line(from, to)), plain) << from.first << "," << from.second << " " << to.first << "," << to.second;
      ASSERT_EQ(sampled(line(from, to)), plain) << from.first << "," << from.second << " " << to.first << "," << to.second;
    }
  }
  // Long lines, where the samples bunch up on tiles and most of them lie off the map.
  for (const auto& [a, b] : {std::pair<ZonePoint, ZonePoint>{{-1e6f, 3.0f}, {1e6f, 9.5f}},
                             {{2e6f, -1.5e6f}, {-1e6f, 1e6f}},
                             {{30.2f, 30.7f}, {-3e6f, 2.5e6f}},
                             {{5.0f, -3e7f}, {9.0f, 40.0f}}}) {
    EXPECT_EQ(tiles_of(line(a, b)), line_by_every_sample(a, b));
    EXPECT_EQ(sampled(line(a, b)), line_by_every_sample(a, b));
  }
}

TEST_F(MscriptZones, HugeZonesCostNoMoreThanTheMap) {
  set_map_size(256, 256);
  const ZoneDoc everything[] = {
      rect({-1e30f, -1e30f}, {1e30f, 1e30f}),
      circle(ZonePoint{100, 100}, 1e9f),
      circle(ZonePoint{-3e38f, 3e38f}, 3e38f),
  };
  EXPECT_EQ(zone_tiles(everything[0]).size(), 256u * 256u);
  EXPECT_EQ(zone_tiles(everything[1]).size(), 256u * 256u);
  EXPECT_TRUE(zone_tiles(everything[2]).empty());  // its square radius overflows to +inf, its centre is far away
  const Tiles across = tiles_of(line({-1e30f, 7.25f}, {1e30f, 7.25f}));
  ASSERT_FALSE(across.empty());
  for (const auto& [x, y] : across) EXPECT_EQ(y, 7);
  EXPECT_TRUE(std::is_sorted(across.begin(), across.end()));
  const Tiles diagonal = tiles_of(line({-3e38f, -3e38f}, {3e38f, 3e38f}));
  EXPECT_LE(diagonal.size(), 512u);
}

// Listing a zone's tiles costs the places it looks at, not the tiles it finds: a tile
// list's entries off the map, a circle's box where the circle reaches no tile.
TEST_F(MscriptZones, ListingAZonePaysForEveryPlaceItLooksAt) {
  set_map_size(256, 256);
  std::vector<ZoneTile> far(100000, ZoneTile{-5, 7});
  far.push_back({3, 3});
  ScriptWork work;
  EXPECT_EQ(zone_tiles(listed(far), work).size(), 1u);
  EXPECT_GE(work.used, 100000u);
  ScriptWork ring;
  EXPECT_TRUE(zone_tiles(circle(ZonePoint{-300, -300}, 400.0f), ring).empty());
  EXPECT_GE(ring.used, 101u * 101u);
}

// The runs of a zone are its tiles, in zone_tiles order, cut into stretches of one row:
// over every shape, with ends off the map, huge, tiny, reversed, NaN and infinite.
TEST_F(MscriptZones, RunsListTheTilesOfTheWalk) {
  set_map_size(48, 40);
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<ZoneDoc> zones = {
      rect({-1e30f, -1e30f}, {1e30f, 1e30f}), rect({40.7f, 3.2f}, {2.5f, 30.9f}), rect({NaN, 4.0f}, {9.0f, 12.0f}),
      rect({-inf, 1.0f}, {inf, 1.0f}),        rect({47.6f, 39.6f}, {47.6f, 39.6f}), rect({60.0f, 0.0f}, {70.0f, 9.0f}),
      circle(ZonePoint{20, 20}, 7.3f),        circle(ZonePoint{-500, -500}, 690.0f), circle(ZonePoint{24, 20}, 1e9f),
      circle(ZonePoint{10, 10}, 0.4f),        circle(ZonePoint{10.5f, 30.25f}, 3.0f), circle(ZonePoint{NaN, 3.0f}, 5.0f),
      circle(ZonePoint{5, 5}, NaN),           circle(ZonePoint{-3e38f, 3e38f}, 3e38f), circle(std::nullopt, std::nullopt),
      circle(ZonePoint{-inf, 4.0f}, inf),     line({-3.0f, 2.0f}, {70.0f, 31.0f}),     listed(std::vector<ZoneTile>{{3, 3}, {-1, 2}, {3, 3}, {47, 39}}),
      listed(std::nullopt),                   rect({1.0f, 1.0f}, {NaN, NaN}),
  };
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coord(-80.0f, 130.0f), radius(0.0f, 90.0f);
  for (int i = 0; i < 300; ++i) {
    zones.push_back(rect({coord(rng), coord(rng)}, {coord(rng), coord(rng)}));
    zones.push_back(circle(ZonePoint{coord(rng), coord(rng)}, radius(rng)));
    zones.push_back(line({coord(rng), coord(rng)}, {coord(rng), coord(rng)}));
    // Near-vertical, a circle's rim across every row, and lines so long that their
    // samples on the map are a sliver of the walk.
    const float x = coord(rng) / 3.0f;
    zones.push_back(line({x, -0.3f}, {x + coord(rng) / 16.0f, 39.6f}));
    zones.push_back(circle(ZonePoint{-300.0f + coord(rng), 20.0f + coord(rng) / 50.0f}, 310.0f + radius(rng) / 2.0f));
    zones.push_back(line({x, -3e7f * (1.0f + radius(rng))}, {x + coord(rng), 30.0f + coord(rng)}));
  }
  std::vector<ZoneRun> runs;
  for (const ZoneDoc& z : zones) {
    list_zone_runs(z, runs);
    std::vector<std::uint64_t> from_runs;
    for (const ZoneRun& run : runs) {
      ASSERT_LE(run.first, run.last);
      ASSERT_EQ(run.first / MAP_SIZE.w, run.last / MAP_SIZE.w) << "a run stays in its row";
      for (std::uint64_t t = run.first; t <= run.last; ++t) from_runs.push_back(t);
    }
    EXPECT_EQ(from_runs, zone_tiles(z)) << z.shape << " #" << (&z - zones.data());
    // As blocks: the same tiles, as often, in some order.
    std::vector<ZoneBlock> blocks;
    list_zone_blocks(z, runs, blocks);
    std::vector<std::uint64_t> from_blocks;
    for (const ZoneBlock& b : blocks)
      for (std::uint64_t y = b.y0; y <= b.y1; ++y)
        for (std::uint64_t x = b.x0; x <= b.x1; ++x) from_blocks.push_back(y * MAP_SIZE.w + x);
    std::ranges::sort(from_blocks), std::ranges::sort(from_runs);
    EXPECT_EQ(from_blocks, from_runs) << z.shape << " #" << (&z - zones.data());
    // As edges (a line whose samples are cheaper lists none): each tile as often, and
    // never looking at more than the listing was thought to cost.
    std::vector<ZoneEdge> edges;
    const std::optional<std::uint64_t> looks = list_zone_edges(z, runs, blocks, edges);
    if (!looks) continue;
    EXPECT_LE(*looks, zone_runs_work(z)) << z.shape << " #" << (&z - zones.data());
    std::vector<std::int64_t> steps(MAP_SIZE.w * MAP_SIZE.h, 0);
    for (const ZoneEdge& e : edges)
      for (std::uint64_t y = e.y0; y <= e.y1; ++y) steps[y * MAP_SIZE.w + e.x] += e.by;
    std::vector<std::uint64_t> from_edges;
    for (std::uint64_t y = 0; y < MAP_SIZE.h; ++y)
      for (std::int64_t x = 0, count = 0; x < static_cast<std::int64_t>(MAP_SIZE.w); ++x) {
        count += steps[y * MAP_SIZE.w + static_cast<std::uint64_t>(x)];
        for (std::int64_t k = 0; k < count; ++k) from_edges.push_back(y * MAP_SIZE.w + static_cast<std::uint64_t>(x));
      }
    EXPECT_EQ(from_edges, from_runs) << z.shape << " #" << (&z - zones.data());
  }
  // A circle far bigger than the map costs its rows, not its box.
  set_map_size(256, 256);
  const ZoneDoc arc = circle(ZonePoint{-1e5f, 128.0f}, 1e5f + 300.0f);
  EXPECT_EQ(zone_walk_length(arc), 256u * 256u);
  EXPECT_LE(zone_runs_work(arc), 256u * 32u);
}

}  // namespace
}  // namespace vt
