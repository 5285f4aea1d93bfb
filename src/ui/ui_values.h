#pragma once
// The interface's per-thread values and the scale rules built on them. Every 2D
// element is measured in UI pixels of a virtual screen covering the window and
// sized by one small integer, the UI scale. With the pixel look on, that virtual
// screen is only PIXEL_ROWS pixels high and is enlarged to the window at the end
// of the frame (ui_pass.h).
#include <cstdint>

namespace vt {

// 0 = the pixel look is off; else the height of the virtual screen in UI pixels.
// The frame loop writes it once per frame before anything is drawn.
extern thread_local std::uint32_t PIXEL_ROWS;
// 0 = automatic; else the fixed UI scale from the settings (used unclamped).
extern thread_local std::uint8_t UI_FACTOR;
// The touch interface is active.
extern thread_local bool TOUCH_MODE;

struct UiPoint {
  float x = 0.0f, y = 0.0f;
};
// Where the touch pointer stands, in UI pixels; NO_TOUCH before any touch, a point
// outside every rectangle of the interface.
inline constexpr UiPoint NO_TOUCH{-100000.0f, -100000.0f};
extern thread_local UiPoint TOUCH_POS;

// What the scale rules need of the window.
struct UiWindow {
  float width = 1.0f, height = 1.0f;      // logical units
  float dpi = 1.0f;                       // physical pixels per logical unit
  int pixel_width = 1, pixel_height = 1;  // physical pixels
};
// The current window, from this frame's input.
UiWindow ui_window();

// The rules on explicit inputs (the functions below read the per-thread values).
std::uint32_t ui_scale_for(const UiWindow& window, std::uint8_t ui_factor, std::uint32_t pixel_rows, bool touch);
float ui_pixel_factor_for(const UiWindow& window, std::uint32_t pixel_rows);

// The integer interface scale, 1 to 4 (or the fixed factor of the settings).
std::uint32_t ui_scale();
// UI pixels per logical window unit.
float ui_pixel_factor();
// The pointer in UI pixels.
UiPoint pointer_pos();

// The virtual screen in UI pixels: the window times ui_pixel_factor, rounded.
struct UiSize {
  std::uint32_t w = 0, h = 0;
};
UiSize virtual_screen_for(const UiWindow& window, float pixel_factor);

// The frame loop's rule for PIXEL_ROWS: rows r from the setting (270, 360 or 480,
// else 360), times the whole factor k (the ui_factor setting 2, 3 or 4, else
// ceil(900 / r)), stretched for a portrait window; 0 when the window has fewer
// physical rows than that.
std::uint32_t pixel_rows_for(const UiWindow& window, std::uint32_t pixel_rows_setting,
                             std::uint32_t ui_factor_setting);

}  // namespace vt
