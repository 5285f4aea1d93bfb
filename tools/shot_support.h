#pragma once
// What the picture tools share: whole-number arguments and the hidden window they
// draw their one frame in.
#include <charconv>
#include <expected>
#include <string>
#include <string_view>

#include "platform/window.h"

namespace vt::tools {

// The whole text must be the number.
template <typename T>
bool parse_number(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

// A hidden, fixed-size window of physical pixels, with its first frame begun.
inline std::expected<void, std::string> open_shot_window(const char* title, int width, int height) {
  WindowConfig config;
  config.title = title;
  config.width = width;
  config.height = height;
  config.high_dpi = false;
  config.resizable = false;
  config.hidden = true;
  if (auto opened = open_window(config); !opened) return opened;
  if (!poll_frame()) return std::unexpected("the window closed at once");
  return {};
}

}  // namespace vt::tools
