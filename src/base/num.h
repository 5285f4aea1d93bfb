#pragma once
// Numeric conversions with defined results for every input. A plain C++ cast of an
// out-of-range float to an integer is undefined behaviour; game rules need
// "truncate toward zero, saturate at the bounds, NaN gives 0".
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace vt {

template <std::integral I, std::floating_point F>
constexpr I sat_cast(F value) {
  if (std::isnan(value)) return 0;
  constexpr F lo = static_cast<F>(std::numeric_limits<I>::min());
  // max() may round up when converted to F; anything at or above that bound saturates.
  constexpr F hi = static_cast<F>(std::numeric_limits<I>::max());
  if (value <= lo) return std::numeric_limits<I>::min();
  if (value >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(value);
}

// x mod n with a result in [0, n) for any sign of x (C++ % keeps the sign of x).
template <std::integral I>
constexpr I euclid_mod(I x, I n) {
  I r = x % n;
  return r < 0 ? r + n : r;
}

// Squared distance between two points in float (rules compare it with r * r).
constexpr float dist2(float ax, float ay, float bx, float by) {
  const float dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

// A point on the map in tile units (x east, y south).
struct Point {
  float x = 0.0f, y = 0.0f;
};

constexpr float dist2(Point a, Point b) { return dist2(a.x, a.y, b.x, b.y); }

}  // namespace vt
