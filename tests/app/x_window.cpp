#include "x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace vt::testing {

namespace {

Display* as_display(void* d) { return static_cast<Display*>(d); }

// A window that goes away between two requests must not end the test program
// (Xlib's default handler exits); the request's result says it failed instead.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The 8-bit value of one channel of a pixel, from the image's channel mask.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

std::uint64_t current_gl_x_window() {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (w == nullptr || SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

XWindow::XWindow(std::uint64_t window) : window_(window) {
  XSetErrorHandler(ignore_x_error);
  display_ = XOpenDisplay(nullptr);
}

XWindow::~XWindow() {
  if (display_) XCloseDisplay(as_display(display_));
}

std::optional<std::pair<int, int>> XWindow::size() const {
  XWindowAttributes a;
  if (!display_ || !XGetWindowAttributes(as_display(display_), window_, &a)) return std::nullopt;
  return std::pair{a.width, a.height};
}

void XWindow::raise() const {
  if (!display_) return;
  XRaiseWindow(as_display(display_), window_);
  XSync(as_display(display_), False);
}

std::optional<RgbaImage> XWindow::pixels() const {
  const auto wh = size();
  if (!wh) return std::nullopt;
  XImage* image = XGetImage(as_display(display_), window_, 0, 0, static_cast<unsigned>(wh->first),
                            static_cast<unsigned>(wh->second), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  RgbaImage out;
  out.width = wh->first;
  out.height = wh->second;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  // The usual 32-bit pixels are read straight from the image's rows (XGetPixel for a
  // million pixels would cost the game under test its frames).
  const bool plain = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                     image->green_mask == 0xff00 && image->blue_mask == 0xff;
  std::size_t i = 0;
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(image->data) + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
    for (int x = 0; x < out.width; ++x) {
      if (plain) {
        out.pixels[i++] = row[4 * x + 2];
        out.pixels[i++] = row[4 * x + 1];
        out.pixels[i++] = row[4 * x];
      } else {
        const unsigned long p = XGetPixel(image, x, y);
        out.pixels[i++] = channel(p, image->red_mask);
        out.pixels[i++] = channel(p, image->green_mask);
        out.pixels[i++] = channel(p, image->blue_mask);
      }
      out.pixels[i++] = 255;
    }
  }
  XDestroyImage(image);
  return out;
}

bool XWindow::ask_to_close() const {
  if (!display_) return false;
  Display* d = as_display(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(d, window_, False, NoEventMask, &e);
  XSync(d, False);
  return sent != 0;
}

}  // namespace vt::testing
