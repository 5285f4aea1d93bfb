#pragma once
// Size of the low-resolution world target of the pixel look.
#include <cstdint>
#include <optional>

namespace vt {

struct WorldTargetSize {
  std::uint32_t w = 0, h = 0;  // the target in pixels
  std::uint32_t k = 1;         // interface pixels per world pixel when blitted
};

// `window_w` is the window width in logical units, `pixel_factor` the interface's
// UI pixels per logical unit, `ui_rows` this frame's PIXEL_ROWS and `world_rows`
// the pixel_rows setting. None when the world is drawn straight to the window.
std::optional<WorldTargetSize> world_target_size(float window_w, float pixel_factor, std::uint32_t ui_rows,
                                                 std::uint32_t world_rows);

}  // namespace vt
