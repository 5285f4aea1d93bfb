#include "script/zones.h"

#include <algorithm>
#include <cstring>
#include <bit>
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
    // Inside the map a sample moves half a tile along the longer axis, so a short walk
    // places every sample: cheaper than galloping over runs of two or three.
    if (last - first <= plain_walk_max()) {
      TilePos prev{-1, -1};
      for (std::uint64_t j = first; j <= last; ++j) {
        const TilePos t = at(j);
        if (t == prev) continue;
        prev = t;
        if (in_map(t.x, t.y)) visit(index_of(t.x, t.y));
      }
      return;
    }
    std::uint64_t j = first;
    while (true) {
      const TilePos t = at(j);
      if (in_map(t.x, t.y)) visit(index_of(t.x, t.y));
      const std::uint64_t end = last_equal(j, last, t);
      if (end >= last) break;
      j = end + 1;
    }
  }
  // The tile index of every sample on the map, in order, into `out` (cleared first): a
  // tile as often as its samples fall on it. Where a short walk would place every
  // sample, four are placed at once, each as at() places it: a lane's float steps are
  // those of the scalar ones, and on the map a sample's floor is its truncation. Else
  // the tiles of walk(), once each.
  void samples(std::vector<std::uint32_t>& out) const {
    out.clear();
    std::uint64_t first = 0, last = n_;
    if (!clip(&TilePos::x, static_cast<std::int32_t>(MAP_SIZE.w), first, last) ||
        !clip(&TilePos::y, static_cast<std::int32_t>(MAP_SIZE.h), first, last))
      return;
    if (last - first > plain_walk_max() || last >= (std::uint64_t{1} << 30)) {
      walk([&](std::uint64_t t) { out.push_back(static_cast<std::uint32_t>(t)); });
      return;
    }
    using F4 = float __attribute__((vector_size(16)));
    using I4 = std::int32_t __attribute__((vector_size(16)));
    const float nf = static_cast<float>(n_);
    const auto w = static_cast<std::int32_t>(MAP_SIZE.w);
    // The lanes past `last` are thrown away; kept in range on their way to integers.
    const auto to_tile = [](F4 v) {
      const F4 lo = F4{} - 1.0f, hi = F4{} + 65536.0f;
      return __builtin_convertvector(!(v >= lo) ? lo : (v > hi ? hi : v), I4);
    };
    const std::uint64_t count = last - first + 1;
    out.resize(count + 3);
    std::uint32_t* o = out.data();
    for (std::uint64_t k = 0; k < count; k += 4) {
      const I4 j = static_cast<std::int32_t>(first + k) + I4{0, 1, 2, 3};
      const F4 t = __builtin_convertvector(j, F4) / nf;
      const I4 tile = to_tile(dy_ * t + fy_ + 0.5f) * w + to_tile(dx_ * t + fx_ + 0.5f);
      std::memcpy(o + k, &tile, sizeof tile);
    }
    out.resize(count);
    looks_ += count;
  }

  // The tiles of walk() as runs of one column (a line steeper than the diagonal) or one
  // row: visit(minor, lo, hi) for the tiles (minor, lo..hi) of a column, or (lo..hi,
  // minor) of a row. A run's end is where the line's arithmetic says it crosses into
  // the next column, checked there (or found by bisection when the guess misses).
  // Every tile between a run's ends is a sample's: a sample moves at most half a tile
  // along either axis, and with every number below 2^16 its float steps stay within a
  // tenth of that. False, with nothing visited, beyond that or when the runs would be
  // more than one in `samples_per_run` of the samples.
  template <class Visit>
  bool runs(Visit&& visit, std::uint64_t samples_per_run) const {
    constexpr float SMALL = 65536.0f;
    if (!(std::fabs(fx_) < SMALL && std::fabs(fy_) < SMALL && std::fabs(dx_) < SMALL && std::fabs(dy_) < SMALL))
      return false;
    std::uint64_t first = 0, last = n_;
    if (!clip(&TilePos::x, static_cast<std::int32_t>(MAP_SIZE.w), first, last) ||
        !clip(&TilePos::y, static_cast<std::int32_t>(MAP_SIZE.h), first, last))
      return true;
    const bool steep = std::fabs(dy_) >= std::fabs(dx_);
    const auto minor = [&](TilePos t) { return steep ? t.x : t.y; };
    const auto major = [&](TilePos t) { return steep ? t.y : t.x; };
    const TilePos start = at(first), end = at(last);
    const std::int32_t a = minor(start), b = minor(end);
    const auto count = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(b) - a)) + 1;
    if (count > (last - first + 1) / samples_per_run) return false;
    // A guess only: the samples' own arithmetic decides.
    const double f = steep ? fx_ : fy_, d = steep ? dx_ : dy_, n = static_cast<double>(n_);
    std::uint64_t j = first;
    TilePos from = start;
    while (true) {
      const std::int32_t v = minor(from);
      std::uint64_t to = last;
      if (v != b) {
        const auto leaves = [&](std::uint64_t k) { return minor(at(k)) != v; };
        const double boundary = a < b ? v + 1.0 : static_cast<double>(v);
        double guess = std::floor((boundary - f - 0.5) / d * n);
        if (!(guess >= static_cast<double>(j))) guess = static_cast<double>(j);
        if (guess > static_cast<double>(last - 1)) guess = static_cast<double>(last - 1);
        to = static_cast<std::uint64_t>(guess);
        if (leaves(to) || !leaves(to + 1)) {
          std::uint64_t k = 0;
          first_true(j, last, leaves, k);
          to = k - 1;
        }
      }
      const TilePos there = at(to);
      visit(v, std::min(major(from), major(there)), std::max(major(from), major(there)));
      if (to >= last) return true;
      j = to + 1;
      from = at(j);
    }
  }

  bool steep() const { return std::fabs(dy_) >= std::fabs(dx_); }

  // How many samples the walks so far have placed: what a walk costs.
  std::uint64_t looks() const { return looks_; }

 private:
  // The samples a walk places one by one: twice the map's longer side, with room for
  // roundings.
  static std::uint64_t plain_walk_max() { return 2 * std::max(MAP_SIZE.w, MAP_SIZE.h) + 8; }

  // floor, saturated: a truncation where that is the same (the samples on the map).
  static std::int32_t tile_of(float v) {
    return v >= 0.0f && v < 2147483648.0f ? static_cast<std::int32_t>(v) : sat_cast<std::int32_t>(std::floor(v));
  }

  TilePos at(std::uint64_t j) const {
    ++looks_;
    const float t = static_cast<float>(j) / static_cast<float>(n_);
    return {tile_of(dx_ * t + fx_ + 0.5f), tile_of(dy_ * t + fy_ + 0.5f)};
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

// The most tests finding a circle's centre column takes: a bisection of a row.
constexpr std::uint64_t CIRCLE_CENTRE_WORK = 16;

void push_row(std::vector<ZoneRun>& out, std::int64_t y, std::int64_t x0, std::int64_t x1) {
  if (x0 <= x1)
    out.push_back({index_of(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y)),
                   index_of(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y))});
}

// A rectangle's tiles: the columns x0..x1 of the rows y0..y1 (none when either is
// empty), and the tests that found them. The walk's test is one of x alone and one of y
// alone, each holding on one stretch of the box's side, so each end is a bisection.
struct RectSpan {
  std::int64_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  std::uint64_t looks = 0;
};
RectSpan rect_span(const ZoneDoc& z) {
  RectSpan span;
  if (!z.from || !z.to) return span;
  const Box r = rect_of(*z.from, *z.to);
  const TileBox b = rect_box(r);
  if (b.tiles() == 0) return span;
  const auto stretch = [&](std::int64_t lo, std::int64_t hi, float from, float to, std::int64_t& first, std::int64_t& last) {
    first = first_where(lo, hi, [&](std::int64_t v) { return ++span.looks, from <= static_cast<float>(v) + 0.5f; });
    last = first_where(first, hi, [&](std::int64_t v) { return ++span.looks, !(static_cast<float>(v) + 0.5f < to + 1.0f); }) - 1;
  };
  stretch(b.x0, b.x1, r.x0, r.x1, span.x0, span.x1);
  stretch(b.y0, b.y1, r.y0, r.y1, span.y0, span.y1);
  if (span.x1 < span.x0) span.y1 = span.y0 - 1;
  return span;
}

// The bisections of a side of `length` places: at most this many tests.
std::uint64_t bisection_work(std::int64_t length) {
  return static_cast<std::uint64_t>(std::bit_width(static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0)))) + 1;
}

// The last k of [-1, hi] where `pred`, holding on [0, k] and nowhere after, still holds,
// found from the guess g: a guess off by k places costs about 2 log k tests, a right one
// two. `holds` and `fails` are what is known already: a k where pred holds (or -1) and
// one where it does not (or hi + 1); neither is tested again.
template <class P>
std::int64_t last_holding(std::int64_t g, std::int64_t hi, P&& pred, std::int64_t holds = -1, std::int64_t fails = -2) {
  if (fails < holds) fails = hi + 1;
  g = std::clamp<std::int64_t>(g, holds, fails - 1);
  if (g > holds && !pred(g)) {
    fails = g;
    for (std::int64_t step = 1;; step *= 2) {
      const std::int64_t k = fails - step;
      if (k <= holds) break;
      if (pred(k)) {
        holds = k;
        break;
      }
      fails = k;
    }
  } else {
    holds = g;
    for (std::int64_t step = 1;; step *= 2) {
      const std::int64_t k = holds + step;
      if (k >= fails) break;
      if (!pred(k)) {
        fails = k;
        break;
      }
      holds = k;
    }
  }
  while (fails - holds > 1) {
    const std::int64_t mid = holds + (fails - holds) / 2;
    (pred(mid) ? holds : fails) = mid;
  }
  return holds;
}

// Where a row's end is guessed to be, within [lo, hi]: NaN at lo. A guess only, so its
// rounding does not matter.
std::int64_t guess_end(float v, std::int64_t lo, std::int64_t hi) {
  return !(v > static_cast<float>(lo)) ? lo : v >= static_cast<float>(hi) ? hi : static_cast<std::int64_t>(v);
}

// The walk's test along a row: its distance across falls to the centre's column m,
// then grows (each rounding keeps the order), so the row's tiles are one stretch ending
// at m - 1 or starting at m. Found by bisection of the box's columns.
std::int64_t centre_column(const Circle& c, const TileBox& b, std::uint64_t& looks) {
  return first_where(b.x0, b.x1, [&](std::int64_t x) { return ++looks, static_cast<float>(x) + 0.5f - c.ax - 0.5f >= 0.0f; });
}

// A circle's rows, top to bottom: emit(y, x0, x1) for the stretch of each (none when
// x1 < x0). Returns what it looked at.
template <class Emit>
std::uint64_t circle_rows(const ZoneDoc& z, Emit&& emit) {
  const Circle c = circle_of(z);
  const TileBox b = circle_box(c);
  if (b.tiles() == 0) return 0;
  std::uint64_t looks = 0;
  const std::int64_t m = centre_column(c, b, looks);
  // The test is in_circle's own arithmetic, its two squares kept apart: each column's
  // across, once, and each row's down. A row's ends are guessed where the circle's
  // arithmetic puts them and moved until the test holds at the end and not a tile
  // further out: a guess is nearly always right, so a row costs a few tests and no
  // more, whatever the circle.
  thread_local std::vector<float> across;  // by column, from b.x0
  across.resize(static_cast<std::size_t>(b.x1 - b.x0 + 1));
  for (std::int64_t x = b.x0; x <= b.x1; ++x) {
    const float dx = (static_cast<float>(x) + 0.5f) - c.ax - 0.5f;
    across[static_cast<std::size_t>(x - b.x0)] = dx * dx;
  }
  looks += across.size();
  const float* a = across.data() - b.x0;
  std::int64_t gl = 1, gr = 0;
  for (std::int64_t y = b.y0; y <= b.y1; ++y) {
    const float dy = (static_cast<float>(y) + 0.5f) - c.ay - 0.5f;
    const float down = dy * dy;
    const auto in = [&](std::int64_t x) { return ++looks, a[x] + down <= c.r2; };
    // left: the first inside of [b.x0, m - 1], or m; right: the last inside of
    // [m, b.x1], or m - 1. Guessed where the row before ended, or from the arithmetic
    // where it had no tiles.
    if (gl > gr) {
      const float room = c.r2 - down;
      const float half = room >= 0.0f ? std::sqrt(room) : -1.0f;
      gl = guess_end(c.ax - half + 0.5f, b.x0, m), gr = guess_end(c.ax + half, m - 1, b.x1);
    }
    const std::int64_t left = m - 1 - last_holding(m - 1 - gl, m - 1 - b.x0, [&](std::int64_t k) { return in(m - 1 - k); });
    const std::int64_t right = m + last_holding(gr - m, b.x1 - m, [&](std::int64_t k) { return in(m + k); });
    gl = left, gr = right;
    if (left <= m - 1)
      emit(y, left, right >= m ? right : m - 1);
    else
      emit(y, m, right);
  }
  return looks + 2 * static_cast<std::uint64_t>(b.y1 - b.y0 + 1);
}

// A circle's tiles as edges, each end of its rows on its own: where an end stands in a
// row is found from where it stood in the row before, and how many rows further down
// it stays in that column by galloping down them, on each side of the centre row (where
// the rows' distance down falls and then grows, so that the end moves one way only).
// A rim that runs down the map costs the columns it crosses, not its rows. An empty
// row's ends meet (m and m - 1) and take nothing away from each other.
template <class Edge>
std::uint64_t circle_edges(const ZoneDoc& z, Edge&& edge) {
  const Circle c = circle_of(z);
  const TileBox b = circle_box(c);
  if (b.tiles() == 0) return 0;
  std::uint64_t looks = 0;
  const std::int64_t m = centre_column(c, b, looks);
  const auto down_of = [&](std::int64_t y) {
    const float dy = (static_cast<float>(y) + 0.5f) - c.ay - 0.5f;
    return dy * dy;
  };
  const std::int64_t centre = first_where(b.y0, b.y1, [&](std::int64_t y) {
    return ++looks, (static_cast<float>(y) + 0.5f) - c.ay - 0.5f >= 0.0f;
  });
  // in_circle's own arithmetic, the row's square found once for the row.
  const auto in = [&](std::int64_t x, float down) {
    const float dx = (static_cast<float>(x) + 0.5f) - c.ax - 0.5f;
    return ++looks, dx * dx + down <= c.r2;
  };
  // The left end: the first inside of [b.x0, m - 1], or m; the right end: the last
  // inside of [m, b.x1], or m - 1. Each as a step from its guess.
  // An end's place k counts columns outwards from the centre's (0 the first on its
  // side); `holds` and `fails` as last_holding takes them.
  const auto left_end = [&](std::int64_t guess, float down, std::int64_t holds, std::int64_t fails) {
    return m - 1 - last_holding(m - 1 - guess, m - 1 - b.x0, [&](std::int64_t k) { return in(m - 1 - k, down); }, holds, fails);
  };
  const auto right_end = [&](std::int64_t guess, float down, std::int64_t holds, std::int64_t fails) {
    return m + last_holding(guess - m, b.x1 - m, [&](std::int64_t k) { return in(m + k, down); }, holds, fails);
  };
  // Above the centre row the rows widen downwards, below it they narrow: an end moves
  // one way only, so it stays at x in a row below while it has not passed x, one test.
  const auto stays = [&](std::int64_t x, float down, bool left, bool above) {
    if (left) return above ? (x == b.x0 || !in(x - 1, down)) : (x == m || in(x, down));
    return above ? (x == b.x1 || !in(x + 1, down)) : (x == m - 1 || in(x, down));
  };
  const auto rows_of = [&](std::int64_t y0, std::int64_t y1, bool left, bool above) {
    if (y1 < y0) return;
    const float first_down = down_of(y0), room = c.r2 - first_down;
    const float half = room >= 0.0f ? std::sqrt(room) : -1.0f;
    std::int64_t x = left ? guess_end(c.ax - half + 0.5f, b.x0, m) : guess_end(c.ax + half, m - 1, b.x1);
    // Where the end goes when it moves, and how many more rows it stayed the last time:
    // the guesses for the next column and the next run.
    // The test that ended a run tells where the end went in the next row: above the
    // centre, the column beyond the end is inside; below it, the end's own column is
    // out.
    const std::int64_t way = left == above ? -1 : 1;
    std::int64_t more = 0, holds = -1, fails = -2;
    for (std::int64_t y = y0; y <= y1;) {
      const float down = down_of(y);
      x = left ? left_end(x, down, holds, fails) : right_end(x, down, holds, fails);
      more = last_holding(more, y1 - y - 1, [&](std::int64_t k) { return stays(x, down_of(y + 1 + k), left, above); });
      const std::int64_t last = y + 1 + more;
      if (left) edge(x, y, last, 1);
      else edge(x + 1, y, last, -1);
      y = last + 1;
      const std::int64_t k = left ? m - 1 - x : x - m;
      holds = above ? k + 1 : -1, fails = above ? -2 : k;
      x += way;
    }
  };
  for (const bool left : {true, false}) rows_of(b.y0, centre - 1, left, true), rows_of(centre, b.y1, left, false);
  return looks;
}

}  // namespace

std::uint64_t zone_runs_work(const ZoneDoc& z) {
  if (z.shape == "line" || z.shape == "tiles") return zone_walk_length(z);
  if (z.shape == "rect") {
    if (!z.from || !z.to) return 0;
    const TileBox b = rect_box(rect_of(*z.from, *z.to));
    if (b.tiles() == 0) return 0;
    const std::int64_t w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
    return 2 * bisection_work(w) + 2 * bisection_work(h) + static_cast<std::uint64_t>(h);
  }
  const TileBox b = circle_box(circle_of(z));
  if (b.tiles() == 0) return 0;
  // Each column's across once; a row counts twice, and each end three tests and two
  // for each place it moved: over all rows an end moves one way and then back, twice
  // the width at most.
  const auto w = static_cast<std::uint64_t>(b.x1 - b.x0 + 1), h = static_cast<std::uint64_t>(b.y1 - b.y0 + 1);
  return CIRCLE_CENTRE_WORK + 8 * h + 9 * w;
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
    const RectSpan span = rect_span(z);
    for (std::int64_t y = span.y0; y <= span.y1; ++y) push_row(out, y, span.x0, span.x1);
    return span.looks + out.size();
  }
  return circle_rows(z, [&](std::int64_t y, std::int64_t x0, std::int64_t x1) { push_row(out, y, x0, x1); });
}

std::uint64_t list_zone_blocks(const ZoneDoc& z, std::vector<ZoneRun>& runs, std::vector<ZoneBlock>& out) {
  out.clear();
  if (z.shape == "rect") {
    runs.clear();
    const RectSpan span = rect_span(z);
    if (span.x0 <= span.x1 && span.y0 <= span.y1)
      out.push_back({static_cast<std::uint32_t>(span.x0), static_cast<std::uint32_t>(span.x1),
                     static_cast<std::uint32_t>(span.y0), static_cast<std::uint32_t>(span.y1)});
    return span.looks;
  }
  if (z.shape == "tiles") {
    // Straight from the list: a run's row is the entry's, with no division to find it.
    runs.clear();
    if (!z.tiles) return 0;
    for (const auto& [x, y] : *z.tiles) {
      if (!in_map(x, y)) continue;
      const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
      if (!out.empty() && out.back().y0 == uy && out.back().y1 == uy && out.back().x1 + 1 == ux)
        ++out.back().x1;
      else
        out.push_back({ux, ux, uy, uy});
    }
    return z.tiles->size();
  }
  if (z.shape != "line") {
    runs.clear();
    return circle_rows(z, [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
      if (x1 < x0) return;
      const auto row = static_cast<std::uint32_t>(y), from = static_cast<std::uint32_t>(x0), to = static_cast<std::uint32_t>(x1);
      if (!out.empty() && out.back().x0 == from && out.back().x1 == to && out.back().y1 + 1 == row)
        ++out.back().y1;
      else
        out.push_back({from, to, row, row});
    });
  }
  const std::uint64_t looks = list_zone_runs(z, runs);
  const std::uint64_t w = MAP_SIZE.w;
  // Runs come row after row, or nearly: a division only where they jump.
  std::uint64_t row = 0, row_start = 0;
  for (const ZoneRun& run : runs) {
    if (run.first - row_start >= w) {
      if (run.first - (row_start + w) < w) {
        ++row, row_start += w;
      } else if (row_start >= w && row_start - w <= run.first && run.first < row_start) {
        --row, row_start -= w;
      } else {
        row = run.first / w, row_start = row * w;
      }
    }
    const auto y = static_cast<std::uint32_t>(row);
    const auto x0 = static_cast<std::uint32_t>(run.first - row_start), x1 = static_cast<std::uint32_t>(run.last - row_start);
    if (!out.empty()) {
      ZoneBlock& b = out.back();
      if (b.x0 == x0 && b.x1 == x1 && (b.y1 + 1 == y || b.y0 == y + 1)) {
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        continue;
      }
    }
    out.push_back({x0, x1, y, y});
  }
  return looks;
}

std::optional<std::uint64_t> list_zone_edges(const ZoneDoc& z, std::vector<ZoneRun>& runs, std::vector<ZoneBlock>& blocks,
                                             std::vector<ZoneEdge>& out) {
  out.clear(), runs.clear(), blocks.clear();
  const auto edge = [&](std::int64_t x, std::int64_t y0, std::int64_t y1, std::int32_t by) {
    if (x < static_cast<std::int64_t>(MAP_SIZE.w))
      out.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y0), static_cast<std::uint32_t>(y1), by});
  };
  if (z.shape == "line") {
    if (!z.from || !z.to) return 0;
    const LineSamples line(*z.from, *z.to);
    const bool steep = line.steep();
    const bool listed = line.runs(
        [&](std::int32_t minor, std::int32_t lo, std::int32_t hi) {
          if (steep) {
            edge(minor, lo, hi, 1), edge(minor + 1, lo, hi, -1);
          } else {
            edge(lo, minor, minor, 1), edge(std::int64_t{hi} + 1, minor, minor, -1);
          }
        },
        LINE_SAMPLES_PER_RUN);
    if (!listed) return std::nullopt;
    return line.looks();
  }
  if (z.shape == "rect" || z.shape == "tiles") {
    const std::uint64_t looks = list_zone_blocks(z, runs, blocks);
    for (const ZoneBlock& b : blocks) edge(b.x0, b.y0, b.y1, 1), edge(std::int64_t{b.x1} + 1, b.y0, b.y1, -1);
    return looks;
  }
  return circle_edges(z, edge);
}

std::uint64_t list_line_samples(const ZoneDoc& z, std::vector<std::uint32_t>& out) {
  out.clear();
  if (z.shape != "line" || !z.from || !z.to) return 0;
  const LineSamples line(*z.from, *z.to);
  line.samples(out);
  return line.looks();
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
