// The interface pass across frames: the target is cleared once per frame.
#include <gtest/gtest.h>

#include "../platform/gl_test_window.h"
#include "platform/draw.h"
#include "platform/shapes.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {
namespace {

class UiPassGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_test_window("ui pass test", 64, 64);
    ASSERT_TRUE(opened) << opened.error();
  }
  static void TearDownTestSuite() {
    release_ui_pass();
    close_window();
  }
};

TEST_F(UiPassGl, EachFrameStartsFromAClearTarget) {
  PIXEL_ROWS = 16;  // every UI pixel a 4 x 4 block of the window
  set_default_camera();
  clear({0.0f, 0.0f, 1.0f, 1.0f});
  begin_ui_pass();
  draw_rect(1.0f, 2.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f});
  end_ui_pass();
  EXPECT_EQ(testing::pixel(read_pixels(), 5, 9), (testing::Pixel{255, 0, 0, 255}));

  // The next frame draws nothing there: what the last frame left is gone.
  set_default_camera();
  clear({0.0f, 0.0f, 1.0f, 1.0f});
  begin_ui_pass();
  draw_rect(3.0f, 2.0f, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f, 1.0f});
  end_ui_pass();
  const RgbaImage second = read_pixels();
  PIXEL_ROWS = 0;
  EXPECT_EQ(testing::pixel(second, 5, 9), (testing::Pixel{0, 0, 0, 255}));
  EXPECT_EQ(testing::pixel(second, 13, 9), (testing::Pixel{0, 255, 0, 255}));
}

}  // namespace
}  // namespace vt
