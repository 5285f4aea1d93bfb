/*
 * Holds the interface's per-thread settings and derives scale, virtual screen and pointer position
 * from them. The rules are functions of explicit values, and the short forms feed them the current
 * window and settings. Window sizes are multiplied by the pixel factor first, so the scale is
 * chosen from UI pixels.
 */
#include "ui/ui_values.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "platform/input.h"

namespace vt {

thread_local std::uint32_t PIXEL_ROWS = 0;
thread_local std::uint8_t UI_FACTOR = 0;
thread_local bool TOUCH_MODE = false;
thread_local UiPoint TOUCH_POS = NO_TOUCH;

UiWindow ui_window() {
  const Input& in = input();
  return UiWindow{in.width, in.height, in.dpi_scale, in.pixel_width, in.pixel_height};
}

std::uint32_t ui_scale_for(const UiWindow& window, std::uint8_t ui_factor, std::uint32_t pixel_rows, bool touch) {
  // A fixed factor wins over everything; the pixel look comes next and stays at 1, because its
  // enlargement happens at the end of the frame.
  if (ui_factor != 0) return ui_factor;
  if (pixel_rows != 0) return 1;
  const float pf = ui_pixel_factor_for(window, pixel_rows);
  const float w = std::round(window.width * pf);
  const float h = std::round(window.height * pf);
  float m = std::min(w / 1280.0f, h / 760.0f);
  if (std::isnan(h / 760.0f)) m = w / 1280.0f;
  const auto s = sat_cast<std::uint32_t>(std::floor(m));
  // A 2560 x 1520 screen gives exactly 2. Smaller windows stay at 1 and huge ones stop at 4.
  const std::uint32_t base = s == 0 ? 1 : std::min(s, 4u);
  if (!touch) return base;
  // Fingers need bigger targets on dense small screens; the raise looks at the width only.
  const auto a = sat_cast<std::uint32_t>(std::round(2.0f * pf / 3.0f));
  const auto b = sat_cast<std::uint32_t>(std::floor(w / 480.0f));
  // A touch screen of 2400 x 1080 UI pixels at density 3 has base 1, a = 2 and b = 5, so it is
  // raised to 2. The base is the lower bound, so touch never shrinks the interface.
  const std::uint32_t raised = std::max(std::min(a, b), base);
  return raised == 0 ? 1 : std::min(raised, 4u);
}

float ui_pixel_factor_for(const UiWindow& window, std::uint32_t pixel_rows) {
  if (pixel_rows == 0) return window.dpi;
  // 480 rows on a window 960 units high give 0.5; the lower bound avoids a division by zero.
  return static_cast<float>(pixel_rows) / std::max(window.height, 1.0f);
}

std::uint32_t ui_scale() { return ui_scale_for(ui_window(), UI_FACTOR, PIXEL_ROWS, TOUCH_MODE); }

float ui_pixel_factor() { return ui_pixel_factor_for(ui_window(), PIXEL_ROWS); }

UiPoint pointer_pos() {
  // The touch position is already in UI pixels, whereas the mouse comes in window units and is
  // converted.
  if (TOUCH_MODE) return TOUCH_POS;
  const Input& in = input();
  const float f = ui_pixel_factor();
  return UiPoint{in.mouse_x * f, in.mouse_y * f};
}

UiSize virtual_screen_for(const UiWindow& window, float pixel_factor) {
  return UiSize{sat_cast<std::uint32_t>(std::round(window.width * pixel_factor)),
                sat_cast<std::uint32_t>(std::round(window.height * pixel_factor))};
}

std::uint32_t pixel_rows_for(const UiWindow& window, std::uint32_t pixel_rows_setting,
                             std::uint32_t ui_factor_setting) {
  const std::uint32_t r =
      pixel_rows_setting == 270 || pixel_rows_setting == 360 || pixel_rows_setting == 480 ? pixel_rows_setting : 360;
  const std::uint32_t k =
      ui_factor_setting >= 2 && ui_factor_setting <= 4 ? ui_factor_setting : (900 + r - 1) / r;
  std::uint32_t n = k * r;
  const float w = std::max(window.width, 1.0f);
  const float h = std::max(window.height, 1.0f);
  // In portrait the rows grow with the aspect so that the width gets the n pixels: 1080 rows on a
  // 1080 x 1920 window become 1920.
  if (h > w) n = sat_cast<std::uint32_t>(std::round(static_cast<float>(n) * h / w));
  // Compared in 64 bits, as a negative height would turn into a huge unsigned number.
  return static_cast<std::int64_t>(window.pixel_height) >= n ? n : 0;
}

}  // namespace vt
