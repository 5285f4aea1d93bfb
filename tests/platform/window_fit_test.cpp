// Where the game's window opens on displays of every size: inside the usable area,
// as large as asked where that fits, centred, the window manager's frame included.
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace vt {
namespace {

TEST(PlatformWindowFit, TheWindowFitsTheUsableAreaOfEveryDisplay) {
  struct Case {
    const char* what;
    WindowArea usable;
    WindowBorders borders;
    WindowArea expected;
  };
  const Case cases[] = {
      {"a large display keeps the size asked", {0, 0, 1920, 1080}, {}, {320, 140, 1280, 800}},
      {"a display of exactly that size", {0, 0, 1280, 800}, {}, {0, 0, 1280, 800}},
      {"1024 x 600: the whole display", {0, 0, 1024, 600}, {}, {0, 0, 1024, 600}},
      {"1024 x 768: both sides cut", {0, 0, 1024, 768}, {}, {0, 0, 1024, 768}},
      {"a task bar takes 40 rows: only the height is cut", {0, 0, 1366, 728}, {}, {43, 0, 1280, 728}},
      {"a dock on the left", {70, 0, 1210, 800}, {}, {70, 0, 1210, 800}},
      {"a second display to the right", {1920, 0, 1024, 600}, {}, {1920, 0, 1024, 600}},
      {"a title bar on the 1024 x 600 display", {0, 0, 1024, 600}, {30, 2, 2, 2}, {2, 30, 1020, 568}},
      {"a title bar on a large display costs nothing", {0, 0, 1920, 1080}, {30, 1, 1, 1}, {320, 154, 1280, 800}},
      {"a tiny display still gets a window", {0, 0, 320, 200}, {}, {0, 0, 320, 200}},
      {"an unknown area leaves the size as asked", {0, 0, 0, 0}, {}, {0, 0, 1280, 800}},
      {"frames larger than the area", {0, 0, 100, 100}, {80, 80, 80, 80}, {80, 80, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowArea got = fit_window(1280, 800, c.usable, c.borders);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.w, c.expected.w);
    EXPECT_EQ(got.h, c.expected.h);
    if (c.usable.w <= 0 || c.usable.w < c.borders.left + c.borders.right + 1) continue;
    // With its frame the window lies inside the usable area.
    EXPECT_GE(got.x - c.borders.left, c.usable.x);
    EXPECT_GE(got.y - c.borders.top, c.usable.y);
    EXPECT_LE(got.x + got.w + c.borders.right, c.usable.x + c.usable.w);
    EXPECT_LE(got.y + got.h + c.borders.bottom, c.usable.y + c.usable.h);
  }
}

}  // namespace
}  // namespace vt
