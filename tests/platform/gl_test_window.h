#pragma once
// A hidden window with a GL context for the drawing tests, opened once per suite.
#include <expected>
#include <string>

#include "platform/window.h"

namespace vt::testing {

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
