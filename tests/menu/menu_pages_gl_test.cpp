// The menu pages drawn for real and read back pixel by pixel.
#include <gtest/gtest.h>

#include "../platform/gl_test_window.h"
#include "i18n/i18n.h"
#include "menu/main_pages.h"
#include "menu/menu_frame.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "render3d/texture_set.h"
#include "ui/ui_pass.h"

namespace vt {
namespace {

using testing::Pixel;
using testing::pixel;

class MenuPagesGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_test_window("menu test", 800, 600);
    ASSERT_TRUE(opened) << opened.error();
    textures_ = new TextureSet(make_texture_set());
  }
  static void TearDownTestSuite() {
    release_ui_pass();
    destroy_texture_set(*textures_);
    delete textures_;
    close_window();
  }
  MenuPagesGl() { choose_language("en"); }

  // The menu drawn on a 640 x 480 screen at scale 1 into a target, read back.
  RgbaImage draw_page(MenuState& menu, const Settings& settings, UiPoint pointer = NO_TOUCH) {
    RenderTarget target = create_render_target(640, 480);
    set_camera(Camera2D{ScreenRect{0.0f, 0.0f, 640.0f, 480.0f}}, &target);
    use_default_material();
    clear({0.0f, 0.0f, 0.0f, 1.0f});
    draw_menu(menu, UiFont{&textures_->glyphs, textures_->font}, MenuScreen{640.0f, 480.0f, 1.0f, pointer, 0.0},
              MenuFrameInput{&settings, nullptr, std::nullopt});
    RgbaImage image = read_pixels(&target);
    set_default_camera();
    destroy_render_target(target);
    return image;
  }

  // Colour within 3 of each channel; the alpha of the target is not the screen's.
  static bool close(Pixel got, Pixel want) {
    return std::abs(got[0] - want[0]) <= 3 && std::abs(got[1] - want[1]) <= 3 && std::abs(got[2] - want[2]) <= 3;
  }

  static int count_near(const RgbaImage& image, int x0, int y0, int x1, int y1, Pixel want) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Pixel p = pixel(image, x, y);
        if (std::abs(p[0] - want[0]) <= 3 && std::abs(p[1] - want[1]) <= 3 && std::abs(p[2] - want[2]) <= 3) ++n;
      }
    return n;
  }

  static TextureSet* textures_;
};
TextureSet* MenuPagesGl::textures_ = nullptr;

TEST_F(MenuPagesGl, TitleButtonsAndFlagShow) {
  MenuState menu;
  Settings settings;
  settings.language = "de";
  const RgbaImage image = draw_page(menu, settings);
  // The title: gold letters in the 288 x 32 band at (12 floor(352 / 24), 16 floor(57.6 / 16)) = (168, 48).
  EXPECT_GT(count_near(image, 168, 48, 456, 80, {242, 204, 102, 255}), 100);
  // On this low screen the buttons form two columns; the right one's first button.
  const ClickRect& first = menu.click_rects[6];
  ASSERT_GT(first.x, 300.0f);
  EXPECT_TRUE(close(pixel(image, static_cast<int>(first.x + 4), static_cast<int>(first.y + 3)), Pixel{33, 23, 20, 255}));
  // Its outline in bronze.
  EXPECT_TRUE(close(pixel(image, static_cast<int>(first.x + 1), static_cast<int>(first.y + 16)), Pixel{158, 133, 92, 255}));
  // The German flag on the language button: black over red over gold, 2 px cells.
  const ClickRect& language = menu.click_rects.back();
  const int fx = static_cast<int>(language.x + 9), fy = static_cast<int>(language.y + 7);
  EXPECT_TRUE(close(pixel(image, fx + 5, fy + 2), Pixel{16, 16, 16, 255}));
  EXPECT_TRUE(close(pixel(image, fx + 5, fy + 8), Pixel{206, 32, 41, 255}));
  EXPECT_TRUE(close(pixel(image, fx + 5, fy + 15), Pixel{255, 204, 0, 255}));
}

TEST_F(MenuPagesGl, HoveredButtonLightsUp) {
  MenuState menu;
  menu.page = page_of(PageKind::NewGame);
  Settings settings;
  draw_page(menu, settings);
  const ClickRect start = menu.click_rects[8];
  const RgbaImage image = draw_page(menu, settings, UiPoint{start.x + 5, start.y + 5});
  EXPECT_TRUE(close(pixel(image, static_cast<int>(start.x + 4), static_cast<int>(start.y + 3)), Pixel{89, 56, 26, 255}));
  EXPECT_TRUE(close(pixel(image, static_cast<int>(start.x + 1), static_cast<int>(start.y + 16)), Pixel{242, 204, 102, 255}));
  // The width's value "64" in bright gold between the arrows.
  const ClickRect left = menu.click_rects[0];
  EXPECT_GT(count_near(image, static_cast<int>(left.x + 30), static_cast<int>(left.y), static_cast<int>(left.x + 216),
                       static_cast<int>(left.y + 32), {255, 214, 64, 255}),
            20);
}

TEST_F(MenuPagesGl, PauseFrameCoversTheWorld) {
  MenuState menu;
  menu.page = page_of(PageKind::Pause);
  Settings settings;
  const RgbaImage image = draw_page(menu, settings);
  const ClickRect& resume = menu.click_rects.front();
  // Between the frame's edge and the first button: the page fill.
  EXPECT_TRUE(close(pixel(image, static_cast<int>(resume.x - 12), static_cast<int>(resume.y + 16)), Pixel{13, 8, 10, 255}));
  // Outside the frame: the dimmed (here black) world.
  EXPECT_TRUE(close(pixel(image, 2, 2), Pixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace vt
