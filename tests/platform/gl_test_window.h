#pragma once
// A hidden window with a GL context for the drawing tests, opened once per suite,
// and the pixel reader of their pictures.
#include <array>
#include <cstdint>
#include <expected>
#include <string>

#include "platform/png.h"
#include "platform/window.h"

namespace vt::testing {

using Pixel = std::array<int, 4>;

// The RGBA bytes of one pixel of a read-back picture (top row first).
inline Pixel pixel(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

inline std::expected<void, std::string> open_test_window(const char* title, int width, int height) {
  WindowConfig config;
  config.title = title;
  config.width = width;
  config.height = height;
  config.high_dpi = false;
  config.hidden = true;
  if (auto opened = open_window(config); !opened) return opened;
  if (!poll_frame()) return std::unexpected("the window closed at once");
  return {};
}

}  // namespace vt::testing
