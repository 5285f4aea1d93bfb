#pragma once
// The one window with its OpenGL 3.3 core context, and the frame cycle:
//
//   open_window(config);
//   while (poll_frame()) { ...read input(), draw...; present_frame(); }
//   close_window();
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "platform/png.h"

namespace vt {

struct WindowConfig {
  std::string title;
  int width = 1280;  // logical units
  int height = 800;
  bool high_dpi = true;  // the drawing surface has the display's physical pixels
  bool fullscreen = false;
  bool resizable = true;
  int samples = 1;  // samples per pixel; 1 = no multisampling
  std::vector<RgbaImage> icons;  // square RGBA pictures, any sizes
  std::uint32_t batch_vertices = 40000;
  std::uint32_t batch_indices = 60000;
  bool hidden = false;  // for tests and tools that draw only off-screen
};

// The error text says why no window or context could be had.
std::expected<void, std::string> open_window(const WindowConfig& config);

// Starts a frame: takes the window's events into input() and makes the window
// the destination with the default camera and material. False once the window
// has been closed.
bool poll_frame();

// The same for a frame that lasts `seconds` whatever the clock says: input().time
// moves on by exactly that and every event taken is dated at the frame's time. Tests
// and tools that play a player's events at a pace of their own use it, so that what
// a frame does (a message's age, a double click, a tooltip's delay) is the same on
// a loaded machine as on an idle one.
bool poll_fixed_frame(double seconds);

// Sends the queued drawing and shows the frame.
void present_frame();

// Tools that draw a frame nobody points at: the current frame's pointer is put at
// (x, y) in logical units, as if the mouse stood there.
void place_pointer(float x, float y);

void close_window();

}  // namespace vt
