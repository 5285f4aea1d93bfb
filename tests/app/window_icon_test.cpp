/*
 * Paints the icon at 16, 32 and 64 pixels and checks that each is a square, fully opaque RGBA
 * picture, not a blank one.
 */
#include "app/window_icon.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(AppWindowIcon, OpaquePicturesOfTheThreeSizes) {
  for (int size : {16, 32, 64}) {
    RgbaImage icon = paint_window_icon(size);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size) * size * 4);
    bool opaque = true, varied = false;
    for (std::size_t i = 0; i < icon.pixels.size(); i += 4) {
      opaque = opaque && icon.pixels[i + 3] == 255;
      // Compares red bytes only, each against the first pixel's.
      varied = varied || icon.pixels[i] != icon.pixels[0];
    }
    EXPECT_TRUE(opaque) << size;
    EXPECT_TRUE(varied) << size;
  }
}

}  // namespace
}  // namespace vt
