#pragma once
// Another program's window on the test's X display, seen the way a window manager
// sees it: raised to the top, its size, its pixels, and the request to close it.
// Xlib's macros (None, Bool, Status) would clash with the game's names, so they stay
// in x_window.cpp, which is compiled on its own.
#include <cstdint>
#include <optional>

#include "platform/png.h"

namespace vt::testing {

// The X id of this process's window with the current GL context (0 when there is
// none or it is not an X window): asked of SDL, so no search can pick another's.
std::uint64_t current_gl_x_window();

class XWindow {
 public:
  explicit XWindow(std::uint64_t window);  // the window's X id
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The window's size in pixels; none once it is gone.
  std::optional<std::pair<int, int>> size() const;
  // Raises it over the other windows, so pointer clicks and pixels are its own.
  void raise() const;
  // Its pixels, row by row from the top, alpha 255; none once it is gone.
  std::optional<RgbaImage> pixels() const;
  // Sends WM_DELETE_WINDOW, as a window manager does when its close button is pressed.
  bool ask_to_close() const;

 private:
  void* display_ = nullptr;
  std::uint64_t window_ = 0;
};

}  // namespace vt::testing
