// The glowing passes of the 3D frame and its labels in a real frame, probed at
// the pixels their world points project to: the gate glow, a core spirit, room
// activity, scorch marks, rain, the lightning flash and the labels over units.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "gl_world_fixture.h"
#include "platform/draw.h"
#include "render3d/picking.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/screen_labels.h"
#include "render3d/texture_set.h"
#include "render3d/world_3d.h"
#include "ui/text.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"
#include "units_fixture.h"

namespace vt {
namespace {

constexpr int SIZE = 128;
constexpr glm::vec2 WINDOW{static_cast<float>(SIZE), static_cast<float>(SIZE)};

using Pixel = std::array<int, 4>;

Pixel pixel(const RgbaImage& image, glm::vec2 p) {
  const auto x = static_cast<std::size_t>(p.x), y = static_cast<std::size_t>(p.y);
  const std::size_t i = (y * image.width + x) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

int brightness(Pixel p) { return p[0] + p[1] + p[2]; }
int difference(Pixel a, Pixel b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

// Pixels of a window region that differ between two pictures.
int changed(const RgbaImage& a, const RgbaImage& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p{static_cast<float>(x), static_cast<float>(y)};
      n += difference(pixel(a, p), pixel(b, p)) > 6 ? 1 : 0;
    }
  return n;
}

class Render3dPassesFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_gl_world(world_, "frame passes test", SIZE, SIZE);
    ASSERT_TRUE(opened) << opened.error();
  }
  static void TearDownTestSuite() { testing::close_gl_world(world_); }
  void SetUp() override {
    PIXEL_ROWS = 0;
    cache_.max_lights = 0;  // flat light: what a probe sees is the pass alone
    game_ = testing::game_on(testing::filled_map(16, 16, TileKind::Floor));
    for (Tile& t : game_.map.t) t.o = Side::Player;
    game_.gate_hp = 0.0f;
    game_.map.gate = {40, 40};
    game_.map.core = {40, 40};  // far away: neither it nor its spirit shows
    invalidate_chunks(cache_.chunks);
  }
  void TearDown() override { cache_.max_lights = 24; }

  // One frame drawn into a target of the window's size (the labels go to the window).
  RgbaImage frame(const Cam& cam, double time = 2.0) {
    RenderTarget target = create_render_target(SIZE, SIZE);
    set_camera(Camera2D{ScreenRect{0.0f, 0.0f, WINDOW.x, WINDOW.y}}, &target);
    clear({0.0f, 0.0f, 0.0f, 1.0f});
    draw_world_3d(cache_, game_, textures_, cam, time, PointerOverlay{}, &target);
    end_ui_pass();
    RgbaImage image = read_pixels(&target);
    destroy_render_target(target);
    return image;
  }
  // The labels of one frame, drawn straight to the window over a black screen.
  RgbaImage labels(const Cam& cam) {
    set_default_camera();
    clear({0.0f, 0.0f, 0.0f, 1.0f});
    begin_ui_pass();
    draw_screen_labels(game_, UiFont{&textures_.glyphs, textures_.font}, window_view(cam), screen());
    end_ui_pass();
    return read_pixels();
  }
  static FrameView window_view(const Cam& cam) { return make_frame_view(cam, 0.0, WINDOW.x, WINDOW.y); }
  static LabelScreen screen() {
    return LabelScreen{.s = static_cast<float>(ui_scale()), .k = ui_pixel_factor(), .w = WINDOW.x, .h = WINDOW.y};
  }

  static inline testing::GlWorld world_;
  static inline TextureSet& textures_ = world_.textures;
  static inline RenderCache& cache_ = world_.cache;
  Game game_;
};

// Yaw 0 looks north; a tile is about 40 pixels wide.
const Cam CLOSE = testing::cam_at(8.0f, 8.0f, 0.0f, 1.2f, 3.0f);

TEST_F(Render3dPassesFrame, ScorchMarksDarkenTheFloorAndKeepItOpaque) {
  const glm::vec2 centre = project_to_window(CLOSE, {8.0f, 0.016f, 8.0f}, WINDOW);
  const RgbaImage bare = frame(CLOSE);
  game_.debris.push_back(Particle{.x = 8.0f, .y = 8.0f, .age = 10.0f, .life = 20.0f, .size = 0.8f, .kind = 7});
  const RgbaImage marked = frame(CLOSE);
  const Pixel floor = pixel(bare, centre), mark = pixel(marked, centre);
  // At least the mark and its core over the floor: 0.68 x 0.7 of its light.
  EXPECT_LT(brightness(mark), brightness(floor) * 48 / 100 + 6) << brightness(floor);
  EXPECT_EQ(mark[3], 255);  // no hole in the picture where the mark lies
  // A fresh mark glows orange in its middle, and is as dark as the old one around it.
  game_.debris[0].age = 1.0f;
  const RgbaImage fresh = frame(CLOSE);
  const Pixel ember = pixel(fresh, centre);
  EXPECT_GT(ember[0], mark[0] + 8);
  EXPECT_GT(ember[0], ember[2] + 8);
  const glm::vec2 rim = project_to_window(CLOSE, {8.0f + 0.45f, 0.016f, 8.0f}, WINDOW);
  EXPECT_LE(difference(pixel(fresh, rim), pixel(marked, rim)), 6);
}

TEST_F(Render3dPassesFrame, GateGlowAndCoreSpiritShineAtTheirPoints) {
  const Cam cam = testing::cam_at(8.0f, 8.0f, 0.0f, 0.9f, 8.0f);
  const glm::vec2 glow = project_to_window(cam, {5.5f, 1.0f, 9.5f}, WINDOW);
  const glm::vec2 heart = project_to_window(cam, {11.5f, 1.5f, 9.5f}, WINDOW);
  const RgbaImage before = frame(cam);
  game_.map.gate = {4, 8};
  game_.gate_hp = 3000.0f;
  game_.map.core = {10, 8};
  const RgbaImage after = frame(cam);
  const Pixel g = pixel(after, glow), h = pixel(after, heart);
  EXPECT_GT(brightness(g), 600);  // white-blue light over the gate
  EXPECT_GT(g[2], 230);
  EXPECT_GT(difference(g, pixel(before, glow)), 150);
  EXPECT_GT(h[0], h[1] + 60);  // the red heart of the spirit
  EXPECT_GT(difference(h, pixel(before, heart)), 60);
}

TEST_F(Render3dPassesFrame, ManaSpringGlowsOverItsTile) {
  const glm::vec2 pool = project_to_window(CLOSE, {8.5f, 0.12f, 8.5f}, WINDOW);
  const RgbaImage bare = frame(CLOSE);
  testing::tile(game_.map, 8, 8).k = TileKind::ManaSpring;
  invalidate_chunks(cache_.chunks);
  const RgbaImage spring = frame(CLOSE);
  const Pixel p = pixel(spring, pool);
  EXPECT_GT(p[2], p[0] + 60) << p[0] << " " << p[1] << " " << p[2];
  EXPECT_GT(difference(p, pixel(bare, pool)), 100);
}

TEST_F(Render3dPassesFrame, RainFallsOnlyOverSkyTiles) {
  // Sky over the western half; seen from high above, each half keeps to its side of the window.
  const Cam cam = testing::cam_at(8.0f, 8.0f, 0.0f, 1.45f, 10.0f);
  game_.map.sky.assign(game_.map.t.size(), 0);
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 8; ++x) game_.map.sky[tile_index(x, y)] = 1;
  game_.weather.kind = game_.weather.shown = 1;
  game_.weather.level = 1.0f;
  const RgbaImage a = frame(cam, 2.0), b = frame(cam, 2.17);
  const int west = static_cast<int>(project_to_window(cam, {6.0f, 0.0f, 8.0f}, WINDOW).x);
  const int east = static_cast<int>(project_to_window(cam, {10.0f, 0.0f, 8.0f}, WINDOW).x);
  EXPECT_GT(changed(a, b, 0, 16, west, SIZE - 16), 20);  // the drops move on
  EXPECT_EQ(changed(a, b, east, 16, SIZE, SIZE - 16), 0);
}

TEST_F(Render3dPassesFrame, LightningFlashBrightensTheViewForAQuarterSecond) {
  game_.map.sky.assign(game_.map.t.size(), 1);
  game_.weather.level = 0.5f;  // fair weather shows no rain or fog: only the flash
  game_.weather.flash = 50.0f;
  const glm::vec2 probe = project_to_window(CLOSE, {8.3f, 0.0f, 8.3f}, WINDOW);
  const auto at = [&](float time) {
    game_.time = time;
    return brightness(pixel(frame(CLOSE), probe));
  };
  const int dark = at(49.0f);
  EXPECT_GT(at(50.0f), dark + 60);
  EXPECT_GT(at(50.1f), dark + 30);
  EXPECT_EQ(at(50.26f), dark);
  // Under a roof of rock the flash does not show.
  game_.map.sky.assign(game_.map.t.size(), 0);
  invalidate_chunks(cache_.chunks);
  const int roofed = at(49.0f);
  EXPECT_EQ(at(50.1f), roofed);
}

TEST_F(Render3dPassesFrame, LabelsSitAtTheProjectedPoint) {
  const Cam cam = testing::cam_at(8.0f, 8.0f, 0.0f, 0.9f, 3.0f);
  Ent& u = testing::add_unit(game_, CreatureKind::Kobold, 8.0f, 8.0f);
  u.max_hp = 100.0f;
  u.hp = 90.0f;
  u.level = 10;
  const LabelScreen sc = screen();
  const float s = sc.s;
  const glm::vec2 a = label_anchor(window_view(cam), sc, {8.0f, 0.72f, 8.0f});
  const float ppt = WINDOW.y / cam.zoom * sc.k;
  ASSERT_GE(ppt, 20.0f * s);
  const float hw = std::floor(static_cast<float>(label_bar_cells(ppt, s)) * 6.0f * s / 2.0f);
  const RgbaImage image = labels(cam);
  // The bar's first cell, full and green, a row of glyph cells above the anchor
  // (interface pixels are window pixels here).
  const Pixel bar = pixel(image, {a.x - hw + 3.0f * s, a.y - 4.0f * s});
  EXPECT_GT(bar[1], 180);
  EXPECT_GT(bar[1], bar[0] + 60);
  // The badge's gold star at column 4, row 1 of its squares of 2 s.
  const glm::vec2 badge{a.x - hw - 24.0f * s, a.y - 16.0f * s};
  const Pixel star = pixel(image, badge + glm::vec2{9.0f * s, 3.0f * s});
  EXPECT_GT(star[0], 230);
  EXPECT_GT(star[1], 180);
  EXPECT_LT(star[2], 100);
  // Nothing far from the unit.
  EXPECT_EQ(brightness(pixel(image, {a.x + 40.0f * s, a.y + 20.0f * s})), 0);
}

}  // namespace
}  // namespace vt
