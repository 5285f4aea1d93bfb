#include "script/zones.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ranges>

#include "base/num.h"
#include "map/map.h"

namespace vt {

static_assert(ZONE_TILES_MAX == MAX_MAP_TILES);

namespace {

// The circle of a zone: its tile, the box half-size r and the squared radius.
struct Circle {
  float ax, ay;
  std::int32_t r;
  float r2;
};

Circle circle_of(const ZoneDoc& z) {
  Circle c{0.0f, 0.0f, 2, 4.0f};
  if (z.at) c.ax = z.at->first, c.ay = z.at->second;
  if (z.radius) {
    c.r = sat_cast<std::int32_t>(std::ceil(*z.radius));
    c.r2 = *z.radius * *z.radius;
  }
  return c;
}

bool in_circle(const Circle& c, float px, float py) {
  const float dx = px - c.ax - 0.5f;
  const float dy = py - c.ay - 0.5f;
  return dx * dx + dy * dy <= c.r2;
}

// The corners of a rectangle, ordered; a NaN on one side yields the other value.
struct Box {
  float x0, x1, y0, y1;
};
Box rect_of(const ZonePoint& a, const ZonePoint& b) {
  return {std::fmin(a.first, b.first), std::fmax(a.first, b.first), std::fmin(a.second, b.second),
          std::fmax(a.second, b.second)};
}

// The part of the tile box [x0, x1] x [y0, y1] that lies in the map.
struct TileBox {
  std::int64_t x0, y0, x1, y1;
  std::uint64_t tiles() const {
    return x1 < x0 || y1 < y0 ? 0 : static_cast<std::uint64_t>((x1 - x0 + 1) * (y1 - y0 + 1));
  }
};
TileBox clipped_box(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w);
  const auto h = static_cast<std::int64_t>(MAP_SIZE.h);
  return {std::max<std::int64_t>(x0, 0), std::max<std::int64_t>(y0, 0), std::min(x1, w - 1), std::min(y1, h - 1)};
}

// Calls f(x, y) for the tiles of the box that lie in the map, row by row.
template <class F>
void each_box_tile(const TileBox& box, F&& f) {
  for (std::int64_t y = box.y0; y <= box.y1; ++y)
    for (std::int64_t x = box.x0; x <= box.x1; ++x) f(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

// The map tiles a rectangle's or a circle's walk looks at.
TileBox rect_box(const Box& r) {
  return clipped_box(sat_cast<std::int32_t>(r.x0), sat_cast<std::int32_t>(r.y0), sat_cast<std::int32_t>(r.x1),
                     sat_cast<std::int32_t>(r.y1));
}
TileBox circle_box(const Circle& c) {
  const std::int64_t tx = sat_cast<std::int32_t>(c.ax), ty = sat_cast<std::int32_t>(c.ay);
  return clipped_box(tx - c.r, ty - c.r, tx + c.r, ty + c.r);
}

std::uint64_t index_of(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint64_t>(y) * MAP_SIZE.w + static_cast<std::uint64_t>(x);
}

// A line sampled every half tile along its longer axis: sample j of 0..n is the tile
// round(from + (to - from) * j / n). Both coordinates are monotone in j, so the samples
// inside the map form one run of j, and equal tiles come in runs; the walk below finds
// the run inside the map and then jumps from one tile's run to the next by galloping
// and bisecting, which lists exactly the tiles the plain walk over every j would list.
class LineSamples {
 public:
  LineSamples(ZonePoint from, ZonePoint to)
      : fx_(from.first), fy_(from.second), dx_(to.first - from.first), dy_(to.second - from.second) {
    const float longer = std::fmax(std::fabs(dx_), std::fabs(dy_));
    n_ = std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::ceil(2.0f * longer)));
  }

  // Calls visit(tile index) for each tile of the walk, in its order.
  template <class Visit>
  void walk(Visit&& visit) const {
    std::uint64_t first = 0, last = n_;
    if (!clip(&TilePos::x, static_cast<std::int32_t>(MAP_SIZE.w), first, last) ||
        !clip(&TilePos::y, static_cast<std::int32_t>(MAP_SIZE.h), first, last))
      return;
    std::uint64_t j = first;
    while (true) {
      const TilePos t = at(j);
      if (in_map(t.x, t.y)) visit(index_of(t.x, t.y));
      const std::uint64_t end = last_equal(j, last, t);
      if (end >= last) break;
      j = end + 1;
    }
  }
  // How many samples the walks so far have placed: what a walk costs.
  std::uint64_t looks() const { return looks_; }

 private:
  TilePos at(std::uint64_t j) const {
    ++looks_;
    const float t = static_cast<float>(j) / static_cast<float>(n_);
    return {sat_cast<std::int32_t>(std::floor(dx_ * t + fx_ + 0.5f)),
            sat_cast<std::int32_t>(std::floor(dy_ * t + fy_ + 0.5f))};
  }

  // The first j in [lo, hi] where the monotone `pred` (false, then true) holds, or none.
  template <class P>
  static bool first_true(std::uint64_t lo, std::uint64_t hi, P&& pred, std::uint64_t& out) {
    if (!pred(hi)) return false;
    while (lo < hi) {
      const std::uint64_t mid = lo + (hi - lo) / 2;
      if (pred(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    out = lo;
    return true;
  }

  // Narrows [first, last] to the samples whose coordinate lies in [0, size).
  bool clip(std::int32_t TilePos::*axis, std::int32_t size, std::uint64_t& first, std::uint64_t& last) const {
    auto c = [&](std::uint64_t j) { return at(j).*axis; };
    const bool rising = c(first) <= c(last);
    // Rising: skip the samples below the map, stop before those above it; falling, the reverse.
    auto enter = [&](std::uint64_t j) { return rising ? c(j) < 0 : c(j) >= size; };
    auto leave = [&](std::uint64_t j) { return rising ? c(j) >= size : c(j) < 0; };
    std::uint64_t j = 0;
    if (enter(first)) {
      if (!first_true(first, last, [&](std::uint64_t k) { return !enter(k); }, j)) return false;
      first = j;
    }
    if (leave(last)) {
      if (leave(first) || !first_true(first, last, leave, j)) return false;
      last = j - 1;
    }
    return first <= last;
  }

  // The last j in [from, last] whose sample is tile `t` (sample `from` is `t`).
  std::uint64_t last_equal(std::uint64_t from, std::uint64_t last, TilePos t) const {
    auto differs = [&](std::uint64_t j) { return at(j) != t; };
    std::uint64_t step = 1, lo = from;
    while (true) {
      if (last - lo <= step) break;
      if (differs(lo + step)) {
        last = lo + step;
        break;
      }
      lo += step;
      step *= 2;
    }
    std::uint64_t j = 0;
    if (!first_true(lo, last, differs, j)) return last;
    return j - 1;
  }

  float fx_, fy_, dx_, dy_;
  std::uint64_t n_;
  mutable std::uint64_t looks_ = 0;
};

}  // namespace

namespace {

// The walk behind zone_tiles and for_zone_tiles, with the visit inlined: a call through
// std::function for every tile cost as much as the rest of the listing.
template <class Visit>
void each_zone_tile(const ZoneDoc& z, Visit&& visit) {
  if (z.shape == "line") {
    if (!z.from || !z.to) return;
    LineSamples(*z.from, *z.to).walk(visit);
    return;
  }
  if (z.shape == "tiles") {
    if (!z.tiles) return;
    for (const auto& [x, y] : *z.tiles)
      if (in_map(x, y)) visit(index_of(x, y));
    return;
  }
  if (z.shape == "rect") {
    if (!z.from || !z.to) return;
    const Box r = rect_of(*z.from, *z.to);
    each_box_tile(rect_box(r), [&](std::int32_t x, std::int32_t y) {
                    const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                    if (r.x0 <= cx && cx < r.x1 + 1.0f && r.y0 <= cy && cy < r.y1 + 1.0f) visit(index_of(x, y));
                  });
    return;
  }
  const Circle c = circle_of(z);
  each_box_tile(circle_box(c), [&](std::int32_t x, std::int32_t y) {
    if (in_circle(c, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) visit(index_of(x, y));
  });
}

}  // namespace

void for_zone_tiles(const ZoneDoc& z, const std::function<void(std::uint64_t)>& visit) { each_zone_tile(z, visit); }

std::uint64_t zone_walk_length(const ZoneDoc& z) {
  if (z.shape == "line") return z.from && z.to ? std::uint64_t{MAP_SIZE.w} + MAP_SIZE.h : 0;
  if (z.shape == "tiles") return z.tiles ? z.tiles->size() : 0;
  if (z.shape == "rect") return z.from && z.to ? rect_box(rect_of(*z.from, *z.to)).tiles() : 0;
  return circle_box(circle_of(z)).tiles();
}

void list_zone_tiles(const ZoneDoc& z, std::vector<std::uint64_t>& out) {
  out.clear();
  out.reserve(zone_walk_length(z));
  each_zone_tile(z, [&](std::uint64_t t) { out.push_back(t); });
}

namespace {

// The first x of [lo, hi] where the monotone `pred` (false, then true) holds, or hi + 1.
template <class P>
std::int64_t first_where(std::int64_t lo, std::int64_t hi, P&& pred) {
  if (hi < lo) return lo;
  const auto xs = std::views::iota(lo, hi + 1);
  const auto it = std::ranges::partition_point(xs, [&](std::int64_t x) { return !pred(x); });
  return it == xs.end() ? hi + 1 : *it;
}

// The bisections of one circle row: where the centre falls, then the two ends.
constexpr std::uint64_t CIRCLE_ROW_WORK = 3 * 10;

void push_row(std::vector<ZoneRun>& out, std::int64_t y, std::int64_t x0, std::int64_t x1) {
  if (x0 <= x1)
    out.push_back({index_of(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y)),
                   index_of(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y))});
}

}  // namespace

std::uint64_t zone_runs_work(const ZoneDoc& z) {
  if (z.shape == "line" || z.shape == "tiles") return zone_walk_length(z);
  if (z.shape == "rect") {
    if (!z.from || !z.to) return 0;
    const TileBox b = rect_box(rect_of(*z.from, *z.to));
    return b.tiles() == 0 ? 0 : static_cast<std::uint64_t>((b.x1 - b.x0 + 1) + 2 * (b.y1 - b.y0 + 1));
  }
  const TileBox b = circle_box(circle_of(z));
  return b.tiles() == 0 ? 0 : static_cast<std::uint64_t>(b.y1 - b.y0 + 1) * CIRCLE_ROW_WORK;
}

std::uint64_t list_zone_runs(const ZoneDoc& z, std::vector<ZoneRun>& out) {
  out.clear();
  // A tile right after the last run's end, in its row, lengthens that run.
  const auto add_tile = [&](std::uint64_t t) {
    if (!out.empty() && out.back().last + 1 == t && t % MAP_SIZE.w != 0)
      out.back().last = t;
    else
      out.push_back({t, t});
  };
  if (z.shape == "line") {
    if (!z.from || !z.to) return 0;
    const LineSamples line(*z.from, *z.to);
    line.walk(add_tile);
    return line.looks();
  }
  if (z.shape == "tiles") {
    if (!z.tiles) return 0;
    for (const auto& [x, y] : *z.tiles)
      if (in_map(x, y)) add_tile(index_of(x, y));
    return z.tiles->size();
  }
  if (z.shape == "rect") {
    if (!z.from || !z.to) return 0;
    const Box r = rect_of(*z.from, *z.to);
    const TileBox b = rect_box(r);
    if (b.tiles() == 0) return 0;
    // The walk's test is one of x alone and one of y alone, each holding on one stretch.
    std::int64_t x0 = b.x1 + 1, x1 = b.x0 - 1, y0 = b.y1 + 1, y1 = b.y0 - 1;
    for (std::int64_t x = b.x0; x <= b.x1; ++x) {
      const float cx = static_cast<float>(x) + 0.5f;
      if (r.x0 <= cx && cx < r.x1 + 1.0f) x0 = std::min(x0, x), x1 = x;
    }
    for (std::int64_t y = b.y0; y <= b.y1; ++y) {
      const float cy = static_cast<float>(y) + 0.5f;
      if (r.y0 <= cy && cy < r.y1 + 1.0f) y0 = std::min(y0, y), y1 = y;
    }
    for (std::int64_t y = y0; y <= y1; ++y) push_row(out, y, x0, x1);
    return static_cast<std::uint64_t>((b.x1 - b.x0 + 1) + (b.y1 - b.y0 + 1)) + out.size();
  }
  const Circle c = circle_of(z);
  const TileBox b = circle_box(c);
  if (b.tiles() == 0) return 0;
  std::uint64_t looks = 0;
  for (std::int64_t y = b.y0; y <= b.y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const auto inside = [&](std::int64_t x) { return ++looks, in_circle(c, static_cast<float>(x) + 0.5f, py); };
    // The walk's test along a row: its distance across falls to the centre's column m,
    // then grows (each rounding keeps the order), so the row's tiles are one stretch
    // ending at m - 1 or starting at m.
    const std::int64_t m = first_where(b.x0, b.x1, [&](std::int64_t x) {
      return ++looks, static_cast<float>(x) + 0.5f - c.ax - 0.5f >= 0.0f;
    });
    const std::int64_t left = first_where(b.x0, m - 1, inside);
    const std::int64_t right = first_where(m, b.x1, [&](std::int64_t x) { return !inside(x); }) - 1;
    if (left <= m - 1)
      push_row(out, y, left, right >= m ? right : m - 1);
    else
      push_row(out, y, m, right);
  }
  return looks + static_cast<std::uint64_t>(b.y1 - b.y0 + 1);
}

std::vector<std::uint64_t> zone_tiles(const ZoneDoc& z) {
  std::vector<std::uint64_t> out;
  list_zone_tiles(z, out);
  return out;
}

bool zone_contains(const ZoneDoc& z, float px, float py) {
  if (z.shape == "line") return false;
  if (z.shape == "tiles") {
    if (!z.tiles) return false;
    const ZoneTile t{sat_cast<std::int32_t>(std::floor(px)), sat_cast<std::int32_t>(std::floor(py))};
    return std::find(z.tiles->begin(), z.tiles->end(), t) != z.tiles->end();
  }
  if (z.shape == "rect") {
    if (!z.from || !z.to) return false;
    const Box r = rect_of(*z.from, *z.to);
    return r.x0 <= px && px < r.x1 + 1.0f && r.y0 <= py && py < r.y1 + 1.0f;
  }
  return in_circle(circle_of(z), px, py);
}

const ZoneDoc* find_zone(const std::vector<ZoneDoc>& zones, std::string_view name) {
  for (const ZoneDoc& z : zones)
    if (z.name == name) return &z;
  return nullptr;
}

namespace {

// The lists of runs that ended, kept for the thread's next runs (as the path search
// keeps its arrays): a run that lists a map-wide zone asked the system for fresh pages
// every time, and touching them cost a third of what the listing is charged. At most
// SPARE_TILES_MAX entries are kept.
constexpr std::size_t SPARE_TILES_MAX = std::size_t{1} << 20;
struct SpareLists {
  std::vector<std::vector<std::uint64_t>> lists;
  std::size_t tiles = 0;  // their capacity together
};
thread_local SpareLists spare_lists;

std::vector<std::uint64_t> take_spare_list() {
  if (spare_lists.lists.empty()) return {};
  std::vector<std::uint64_t> list = std::move(spare_lists.lists.back());
  spare_lists.lists.pop_back();
  spare_lists.tiles -= list.capacity();
  return list;
}

void keep_spare_list(std::vector<std::uint64_t>&& list) {
  if (list.capacity() == 0 || spare_lists.tiles + list.capacity() > SPARE_TILES_MAX) return;
  spare_lists.tiles += list.capacity();
  spare_lists.lists.push_back(std::move(list));
}

}  // namespace

ScriptWork::~ScriptWork() {
  for (auto& [zone, tiles] : zone_tiles) keep_spare_list(std::move(tiles));
}

const std::vector<std::uint64_t>& zone_tiles(const ZoneDoc& zone, ScriptWork& work) {
  auto [it, added] = work.zone_tiles.try_emplace(&zone);
  if (added) {
    // Listing walks every place the shape may cover (a circle's box, every entry of a
    // tile list, on the map or not) and writes the list: what it costs whether the
    // zone covers the map or nothing of it.
    work.charge(ZONE_LIST_WORK * zone_walk_length(zone));
    it->second = take_spare_list();
    list_zone_tiles(zone, it->second);
  }
  return it->second;
}

ZonePoints::ZonePoints(const ZoneDoc& zone, ScriptWork& work) : zone_(zone) {
  // The same cases, in the same order, as zone_contains.
  if (zone.shape == "line") return;
  if (zone.shape == "rect") {
    if (!zone.from || !zone.to) return;
    const Box r = rect_of(*zone.from, *zone.to);
    test_ = Test::Box, x0_ = r.x0, x1_ = r.x1, y0_ = r.y0, y1_ = r.y1;
    return;
  }
  if (zone.shape != "tiles") {
    const Circle c = circle_of(zone);
    test_ = Test::Circle, x0_ = c.ax, y0_ = c.ay, r2_ = c.r2;
    return;
  }
  if (!zone.tiles) return;
  test_ = Test::Members;
  auto [it, added] = work.zone_members.try_emplace(&zone);
  if (added) {
    it->second.assign(std::size_t{MAP_SIZE.w} * MAP_SIZE.h, false);
    for (const auto& [x, y] : *zone.tiles)
      if (in_map(x, y)) it->second[index_of(x, y)] = true;
    work.charge(zone_marking_work(zone.tiles->size(), it->second.size()));
  }
  members_ = &it->second;
}

bool ZonePoints::contains(float x, float y) const {
  switch (test_) {
    case Test::Nothing: return false;
    case Test::Box: return x0_ <= x && x < x1_ + 1.0f && y0_ <= y && y < y1_ + 1.0f;
    case Test::Circle: return in_circle(Circle{x0_, y0_, 0, r2_}, x, y);
    case Test::Members: break;
  }
  const std::int32_t tx = sat_cast<std::int32_t>(std::floor(x)), ty = sat_cast<std::int32_t>(std::floor(y));
  // A point off the map (never a unit's) is looked for in the list itself.
  return in_map(tx, ty) ? bool((*members_)[index_of(tx, ty)]) : zone_contains(zone_, x, y);
}

}  // namespace vt
