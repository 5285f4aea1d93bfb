// The toolkit and the HUD under a real OpenGL context, probed pixel by pixel.
#include <gtest/gtest.h>

#include <array>

#include "../game/game_fixture.h"
#include "../platform/gl_test_window.h"
#include "i18n/i18n.h"
#include "platform/draw.h"
#include "platform/shapes.h"
#include "platform/window.h"
#include "ui/draw_log.h"
#include "render3d/texture_set.h"
#include "menu/language_flag.h"
#include "ui/end_screen.h"
#include "ui/hud.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {
namespace {

using testing::Pixel;
using testing::pixel;

// One window and one texture set serve the whole suite, hence the static set-up and the static
// pointer.
class UiHudGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_test_window("hud test", 1920, 1080);
    ASSERT_TRUE(opened) << opened.error();
    // Textures can be made only once a context is current, so this follows the opening of the
    // window.
    textures_ = new TextureSet(make_texture_set());
  }
  static void TearDownTestSuite() {
    // The GPU resources are released while their context still exists; closing the window has to
    // come last.
    release_ui_pass();
    destroy_texture_set(*textures_);
    delete textures_;
    close_window();
  }

  HudAssets assets() const { return {UiFont{&textures_->glyphs, textures_->font}, textures_->terrain_atlas}; }

  static TextureSet* textures_;
};
TextureSet* UiHudGl::textures_ = nullptr;

// Draws with a camera of one unit per pixel into a small target and reads it back.
template <typename Draw>
RgbaImage draw_into(int w, int h, Draw&& draw) {
  // The camera spans exactly w by h units, so a coordinate in a test is also a pixel index. The
  // pixels are copied out before the target is destroyed, and the default camera is restored first
  // so that later drawing does not go to a dead target.
  RenderTarget target = create_render_target(w, h);
  set_camera(Camera2D{ScreenRect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}}, &target);
  use_default_material();
  clear({0.0f, 0.0f, 0.0f, 1.0f});
  draw();
  RgbaImage image = read_pixels(&target);
  set_default_camera();
  destroy_render_target(target);
  return image;
}

TEST_F(UiHudGl, GlyphCoversItsScaledCellInItsColour) {
  const UiFont font = assets().font;
  // The fractional position must be cut down, not rounded: 30.6 starts at pixel 30. At scale 3 the
  // 6 by 8 cell then covers 18 by 24 pixels, up to 48 and 54.
  const RgbaImage image = draw_into(96, 96, [&] { draw_glyph(font, U'A', 30.6f, 30.2f, 3.0f, {1.0f, 0.0f, 0.0f, 1.0f}); });
  int lit = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const Pixel p = pixel(image, x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ++lit;
      EXPECT_TRUE(x >= 30 && x < 48 && y >= 30 && y < 54) << "ink outside the cell at " << x << ", " << y;
      EXPECT_EQ(p[1], 0) << x << ", " << y;
      // Nearest sampling: every atlas pixel is a 3 x 3 block from the cell's corner.
      EXPECT_EQ(pixel(image, 30 + (x - 30) / 3 * 3, 30 + (y - 30) / 3 * 3), p) << x << ", " << y;
    }
  // The checks in the loop pass on an empty image, so this asks for more than eight glyph pixels
  // of 9 screen pixels each.
  EXPECT_GT(lit, 9 * 8);
}

TEST_F(UiHudGl, BarShowsFullAndDimCells) {
  const UiFont font = assets().font;
  // Four cells at scale 2 are 12 pixels wide each, so half full puts the border at x = 24.
  const RgbaImage image = draw_into(48, 16, [&] { draw_bar(font, 0.0f, 0.0f, 4, 0.5f, {0.0f, 1.0f, 0.0f, 1.0f}, 2.0f); });
  // Takes the strongest green in a span, since a glyph need not fill its cell. The dim cells
  // should reach about 0.35 * 255 = 89; the limit of 92 leaves a little slack.
  auto brightest = [&](int x0, int x1) {
    int g = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = x0; x < x1; ++x) g = std::max(g, pixel(image, x, y)[1]);
    return g;
  };
  EXPECT_GE(brightest(0, 24), 250);  // two full cells
  const int dim = brightest(24, 48);  // two shaded cells at 0.35 of the colour
  EXPECT_GT(dim, 0);
  EXPECT_LE(dim, 92);
}

TEST_F(UiHudGl, PixelLookHudIsMadeOfWholeBlocks) {
  choose_language("en");
  // 1080 window rows over 360 make blocks of 3 by 3 pixels.
  PIXEL_ROWS = 360;
  Game game = new_game(testing::pocket_map(), 3);
  HudLayout layout;
  layout.panel_open = true;
  layout.open_category = 2;
  const Settings settings;
  const Cam cam;
  set_default_camera();
  clear({0.0f, 0.0f, 1.0f, 1.0f});  // the frame loop clears the window first
  begin_ui_pass();
  draw_hud(layout, game, assets(), cam, settings, {}, 1.0);
  end_ui_pass();
  flush_drawing();
  const RgbaImage image = read_pixels();
  // This setting is global, so it is put back before the assertions, which leave the test early
  // when they fail.
  PIXEL_ROWS = 0;
  ASSERT_EQ(image.width, 1920);
  ASSERT_EQ(image.height, 1080);

  // A pixel is broken if it differs from its block's top-left one. The 640 by 360 blocks cover the
  // 1920 by 1080 window exactly.
  int broken = 0, lit = 0;
  for (int by = 0; by < 360; ++by)
    for (int bx = 0; bx < 640; ++bx) {
      const Pixel first = pixel(image, bx * 3, by * 3);
      if (first[0] + first[1] + first[2] > 0) ++lit;
      for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
          if (pixel(image, bx * 3 + dx, by * 3 + dy) != first) ++broken;
    }
  EXPECT_EQ(broken, 0);
  EXPECT_GT(lit, 640 * 360 / 10);  // the top bar, the tool bar and the rooms panel are there
}

TEST_F(UiHudGl, EndScreenDimsTheScreenAndLightsTheHoveredButton) {
  choose_language("en");
  Game game = new_game(testing::pocket_map(), 3);
  game.state = STATE_LOST;
  HudLayout layout;
  HudScreen screen{600.0f, 400.0f, 1, NO_TOUCH, false};
  // The first drawing fills layout.end_buttons; the pointer can be put on the button only after
  // that, and the second drawing shows it hovered.
  draw_into(600, 400, [&] { draw_end_screen_on(screen, layout, game, assets().font); });  // learn where the button is
  ASSERT_EQ(layout.end_buttons.size(), 1u);
  const ScreenRect b = layout.end_buttons.front().rect;
  screen.pointer = {b.x + 2.0f, b.y + 2.0f};
  const RgbaImage image = draw_into(600, 400, [&] {
    ui_fill({0.0f, 0.0f, 600.0f, 400.0f}, {1.0f, 1.0f, 1.0f, 1.0f});  // a white world behind
    draw_end_screen_on(screen, layout, game, assets().font);
  });
  const Pixel corner = pixel(image, 2, 2);
  // Half black over white 255 leaves about 128.
  EXPECT_NEAR(corner[0], 128, 2) << "half dimmed";
  const Pixel button = pixel(image, static_cast<int>(b.x) + 5, static_cast<int>(b.y) + 5);
  EXPECT_NEAR(button[0], 89, 2) << "hovered fill";
  EXPECT_NEAR(button[1], 56, 2);
  EXPECT_NEAR(button[2], 26, 2);
  // The button's leftmost column, ten pixels down, is outline and not fill. Red 0.95 and green 0.3
  // come to about 242 and 77.
  const Pixel outline = pixel(image, static_cast<int>(b.x), static_cast<int>(b.y) + 10);
  EXPECT_NEAR(outline[0], 242, 2) << "the outline in the colour of a loss";
  EXPECT_NEAR(outline[1], 77, 2);
}

TEST_F(UiHudGl, LanguageFlagCellsInTheirColours) {
  // Three bands of 12 rows are probed at the first band's start, the second's first row and the
  // third's last. The dark band is 16, not 0, so it differs from the cleared background.
  const RgbaImage image = draw_into(48, 36, [&] { draw_language_flag("de", 0.0f, 0.0f, 4.0f); });
  EXPECT_EQ(pixel(image, 1, 1), (Pixel{16, 16, 16, 255}));
  EXPECT_EQ(pixel(image, 47, 12), (Pixel{206, 32, 41, 255}));
  EXPECT_EQ(pixel(image, 20, 35), (Pixel{255, 204, 0, 255}));
}

}  // namespace
}  // namespace vt
