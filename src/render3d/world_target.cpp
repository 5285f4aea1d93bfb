#include "render3d/world_target.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"

namespace vt {

std::optional<WorldTargetSize> world_target_size(float window_w, float pixel_factor, std::uint32_t ui_rows,
                                                 std::uint32_t world_rows) {
  if (ui_rows == 0 || world_rows == 0) return std::nullopt;
  const auto u = sat_cast<std::uint32_t>(std::round(std::max(window_w, 1.0f) * pixel_factor));
  // The world gets as many rows as asked but never fewer than the whole factor
  // allows: one world pixel covers k x k interface pixels.
  const std::uint32_t k = std::max(std::min(u, ui_rows) / world_rows, 1u);
  WorldTargetSize size;
  size.k = k;
  size.h = ui_rows / k;
  // A window too narrow for one interface pixel still gets a one-pixel target.
  size.w = std::max(sat_cast<std::uint32_t>(std::ceil(static_cast<float>(u) / static_cast<float>(k))), 1u);
  return size;
}

}  // namespace vt
