#include "platform/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace vt {

WindowArea fit_window(int width, int height, WindowArea usable, WindowBorders borders) {
  const int w = std::max(width, 1), h = std::max(height, 1);
  const auto frame_w = std::int64_t{std::max(borders.left, 0)} + std::max(borders.right, 0);
  const auto frame_h = std::int64_t{std::max(borders.top, 0)} + std::max(borders.bottom, 0);
  const std::int64_t room_w = std::int64_t{usable.w} - frame_w, room_h = std::int64_t{usable.h} - frame_h;
  if (usable.w <= 0 || usable.h <= 0) return {usable.x, usable.y, w, h};
  // Each side as asked where it fits, else as long as the area allows: a small
  // display gets all of its room, which the interface lays out at any size.
  const std::int64_t fit_w = std::clamp<std::int64_t>(room_w, 1, w), fit_h = std::clamp<std::int64_t>(room_h, 1, h);
  // The frame and the inner area together centred in the usable area.
  const std::int64_t x = usable.x + std::max<std::int64_t>((usable.w - fit_w - frame_w) / 2, 0) + std::max(borders.left, 0);
  const std::int64_t y = usable.y + std::max<std::int64_t>((usable.h - fit_h - frame_h) / 2, 0) + std::max(borders.top, 0);
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(fit_w), static_cast<int>(fit_h)};
}

}  // namespace vt
