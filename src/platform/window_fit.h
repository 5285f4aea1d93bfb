#pragma once
// Where a new window goes on the display: the size asked for when it fits the
// display's usable area (the screen less the task bars and docks) together with the
// frame the window manager draws around it, else cut down to that area side by side.
// Centred in the area. Pure arithmetic, so it is tested without a display.

namespace vt {

struct WindowArea {
  int x = 0, y = 0, w = 0, h = 0;
};

// The frame's thickness on each side, as the window manager reports it (0 when unknown).
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The window's inner area (what the game draws on) for a window asked at
// `width` x `height` on `usable`. An empty usable area leaves the size as asked.
WindowArea fit_window(int width, int height, WindowArea usable, WindowBorders borders = {});

}  // namespace vt
