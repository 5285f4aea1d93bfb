// The interface scale, the pixel factor and the frame loop's pixel-look rows.
#include <gtest/gtest.h>

#include "ui/ui_values.h"

namespace vt {
namespace {

// A window given in physical pixels and its display scale.
UiWindow window(int pixel_w, int pixel_h, float dpi) {
  return UiWindow{static_cast<float>(pixel_w) / dpi, static_cast<float>(pixel_h) / dpi, dpi, pixel_w, pixel_h};
}

TEST(UiValues, ScaleFollowsTheWindow) {
  struct Case {
    int w, h;
    float dpi;
    bool touch;
    std::uint32_t scale;
  };
  const Case cases[] = {
      {1280, 760, 1.0f, false, 1},  {2560, 1520, 1.0f, false, 2}, {1279, 800, 1.0f, false, 1},
      {3840, 2160, 1.0f, false, 2}, {7680, 4320, 1.0f, false, 4}, {640, 400, 1.0f, false, 1},
      {2560, 1600, 2.0f, true, 2},  // touch at dpi 2: round(4/3) is 1, no raise above the base
      {2160, 1620, 2.25f, true, 2},  // base 1 raised to round(1.5) = 2
      {2160, 1620, 2.25f, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui_scale_for(window(c.w, c.h, c.dpi), 0, 0, c.touch), c.scale) << c.w << " x " << c.h << " @ " << c.dpi;
}

TEST(UiValues, FixedFactorAndPixelLookOverrideTheWindow) {
  EXPECT_EQ(ui_scale_for(window(640, 400, 1.0f), 3, 0, false), 3u);
  EXPECT_EQ(ui_scale_for(window(7680, 4320, 1.0f), 3, 1080, true), 3u);
  EXPECT_EQ(ui_scale_for(window(7680, 4320, 1.0f), 0, 1080, false), 1u);
}

TEST(UiValues, PixelFactorMakesTheVirtualScreen) {
  const UiWindow w = window(2560, 1440, 1.0f);
  EXPECT_FLOAT_EQ(ui_pixel_factor_for(w, 0), 1.0f);
  EXPECT_FLOAT_EQ(ui_pixel_factor_for(w, 1080), 0.75f);
  const UiSize screen = virtual_screen_for(w, ui_pixel_factor_for(w, 1080));
  EXPECT_EQ(screen.w, 1920u);
  EXPECT_EQ(screen.h, 1080u);
  const UiWindow hidpi = window(2560, 1600, 2.0f);
  EXPECT_FLOAT_EQ(ui_pixel_factor_for(hidpi, 0), 2.0f);  // one UI pixel per physical pixel
}

TEST(UiValues, PixelRowsRule) {
  struct Case {
    UiWindow w;
    std::uint32_t rows_setting, factor_setting, rows;
  };
  const Case cases[] = {
      {window(1920, 1080, 1.0f), 360, 0, 1080},  // 3 x 360
      {window(1280, 800, 1.0f), 360, 0, 0},      // too short for 1080 rows
      {window(1920, 1080, 1.0f), 270, 0, 1080},  // ceil(900 / 270) = 4
      {window(1920, 1080, 1.0f), 480, 0, 960},
      {window(1920, 1080, 1.0f), 999, 0, 1080},  // unknown setting counts as 360
      {window(1280, 800, 1.0f), 360, 2, 720},
      {window(1280, 800, 1.0f), 360, 7, 0},      // unknown factor: the automatic 3
      {window(800, 1280, 1.0f), 360, 2, 1152},   // portrait: 720 x 1280 / 800
  };
  for (const Case& c : cases)
    EXPECT_EQ(pixel_rows_for(c.w, c.rows_setting, c.factor_setting), c.rows)
        << c.w.pixel_width << " x " << c.w.pixel_height << " rows " << c.rows_setting << " factor " << c.factor_setting;
}

TEST(UiValues, TouchPointerBeforeAnyTouchIsOffScreen) {
  TOUCH_MODE = true;
  const UiPoint p = pointer_pos();
  TOUCH_MODE = false;
  EXPECT_EQ(p.x, -100000.0f);
  EXPECT_EQ(p.y, -100000.0f);
}

}  // namespace
}  // namespace vt
