// The 3D view's materials and frame under a real OpenGL context, probed pixel by pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <span>

#include "gl_world_fixture.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "platform/draw.h"
#include "platform/mesh.h"
#include "platform/shapes.h"
#include "platform/window.h"
#include "render3d/materials.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "render3d/world_3d.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {
namespace world_3d_gl_test {  // named: its helpers stay apart from other test files' in a batch

constexpr int SIZE = 64;

std::array<int, 4> rgba_at(const RgbaImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

bool near(std::array<int, 4> got, std::array<int, 4> want, int tolerance = 2) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

int brightness(std::array<int, 4> p) { return p[0] + p[1] + p[2]; }

// A flat quad over x, z in [0, 16] at height 0, seen from straight above.
std::array<MeshVertex, 4> ground_quad(ColorBytes colour, AtlasUv uv) {
  std::array<MeshVertex, 4> v;
  const glm::vec3 corners[4] = {{0, 0, 0}, {16, 0, 0}, {16, 0, 16}, {0, 0, 16}};
  const glm::vec2 uvs[4] = {{uv.u_left, uv.v_top}, {uv.u_right, uv.v_top}, {uv.u_right, uv.v_bottom},
                            {uv.u_left, uv.v_bottom}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = corners[i];
    v[i].uv = uvs[i];
    for (int c = 0; c < 4; ++c) v[i].color[c] = colour[c];
    v[i].normal = {0, 1, 0, 0};
  }
  return v;
}
constexpr std::uint16_t QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};

// Screen x follows world x, screen y world z.
Camera3D top_down() {
  Camera3D c;
  c.position = {8, 10, 8};
  c.target = {8, 0, 8};
  c.up = {0, 0, -1};
  c.projection = Projection::Orthographic;
  c.fovy = 16.0f;
  c.near_plane = 1.0f;
  c.far_plane = 50.0f;
  return c;
}

class Render3dFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_gl_world(world_, "3D frame test", SIZE, SIZE);
    ASSERT_TRUE(opened) << opened.error();
  }
  static void TearDownTestSuite() { testing::close_gl_world(world_); }

  void SetUp() override {
    target_ = create_render_target(SIZE, SIZE);
    set_camera(top_down(), &target_);
    clear({0.0f, 0.0f, 1.0f, 1.0f});
  }
  void TearDown() override {
    use_default_material();
    set_default_camera();
    destroy_render_target(target_);
    PIXEL_ROWS = 0;
  }

  RgbaImage draw_lit_floor(std::span<const PointLight> lights) {
    set_lit_uniforms(cache_.lit, lights, 12.0);
    use_material(cache_.lit);
    draw_mesh(ground_quad({100, 100, 100, 255}, atlas_uv(12)), QUAD_INDICES, &textures_.terrain_atlas);
    return read_pixels(&target_);
  }

  static inline testing::GlWorld world_;
  static inline TextureSet& textures_ = world_.textures;
  static inline RenderCache& cache_ = world_.cache;
  RenderTarget target_;
};

TEST_F(Render3dFrame, PixelLookClearsTheWorldTarget) {
  Map map = generate_map(1, 64, 64, MapGenOptions{});
  apply_map_size(map);
  const Game game = new_game(std::move(map), 1);
  Cam cam;
  cam.view_x = cam.view_z = -1000.0f;  // nothing of the world in sight
  cam.view_set = 1;
  PIXEL_ROWS = SIZE;
  cache_.pixel_rows = 32;
  draw_world_3d(cache_, game, textures_, cam, 1.0, PointerOverlay{});
  end_ui_pass();
  ASSERT_TRUE(cache_.world_target);
  EXPECT_EQ(cache_.target_w, 32u);  // k = 64 / 32 = 2
  EXPECT_EQ(cache_.target_h, 32u);
  const RgbaImage image = read_pixels(&*cache_.world_target);
  EXPECT_TRUE(near(rgba_at(image, 0, 0), {4, 3, 5, 255}, 0));
  EXPECT_TRUE(near(rgba_at(image, 31, 31), {4, 3, 5, 255}, 0));

  // The pixel look switched off releases the target.
  PIXEL_ROWS = 0;
  draw_world_3d(cache_, game, textures_, cam, 1.0, PointerOverlay{}, &target_);
  end_ui_pass();
  EXPECT_FALSE(cache_.world_target);
  cache_.pixel_rows = 360;
}

TEST_F(Render3dFrame, LitSurfaceBrightensNearAPointLight) {
  const RgbaImage dark = draw_lit_floor({});
  clear({0.0f, 0.0f, 1.0f, 1.0f});
  const PointLight light{.x = 2.0f, .height = 1.0f, .z = 8.0f, .radius = 4.0f, .r = 1.0f, .g = 0.9f, .b = 0.8f,
                         .intensity = 1.5f};
  const RgbaImage lit = draw_lit_floor(std::span(&light, 1));
  // Under the light (world x = 2) against beyond its radius (world x = 14).
  const int near_x = 8, far_x = 56, row = 32;
  EXPECT_GT(brightness(rgba_at(lit, near_x, row)), 2 * brightness(rgba_at(dark, near_x, row)) + 10);
  EXPECT_TRUE(near(rgba_at(lit, far_x, row), rgba_at(dark, far_x, row)));
  // Opaque output whatever the light.
  EXPECT_EQ(rgba_at(lit, near_x, row)[3], 255);
}

TEST_F(Render3dFrame, LitBillboardAlphaDrawsACheckerboard) {
  set_lit_uniforms(cache_.lit, {}, 0.0);
  use_material(cache_.lit);
  draw_mesh(ground_quad({200, 200, 200, 90}, atlas_uv(12)), QUAD_INDICES, &textures_.terrain_atlas);
  const RgbaImage image = read_pixels(&target_);
  int holes = 0;
  for (int y = 20; y < 30; ++y)
    for (int x = 20; x < 30; ++x) holes += near(rgba_at(image, x, y), {0, 0, 255, 255}, 0) ? 1 : 0;
  EXPECT_EQ(holes, 50);
}

TEST_F(Render3dFrame, GlowBlendsAndOpaqueIgnoresAlpha) {
  use_material(cache_.glow);
  draw_mesh(ground_quad({255, 0, 0, 128}, AtlasUv{0, 0, 0, 0}), QUAD_INDICES);
  RgbaImage image = read_pixels(&target_);
  // Half red over blue, and the destination stays opaque.
  EXPECT_TRUE(near(rgba_at(image, 20, 20), {128, 0, 127, 255}, 3));

  clear({0.0f, 0.0f, 1.0f, 1.0f});
  use_material(cache_.opaque);
  draw_mesh(ground_quad({255, 0, 0, 0}, AtlasUv{0, 0, 0, 0}), QUAD_INDICES);
  image = read_pixels(&target_);
  EXPECT_TRUE(near(rgba_at(image, 20, 20), {255, 0, 0, 255}, 0));
}

TEST_F(Render3dFrame, PixelPassEnlargesTheInterfaceToTheWindow) {
  // 16 interface rows on a 64-pixel window: every UI pixel becomes a 4 x 4 block.
  set_default_camera();
  clear({0.0f, 0.0f, 1.0f, 1.0f});  // the frame loop clears the window first
  PIXEL_ROWS = 16;
  begin_ui_pass();
  draw_rect(0.0f, 0.0f, 16.0f, 16.0f, {0.0f, 0.0f, 0.0f, 1.0f});
  draw_rect(1.0f, 2.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f});
  begin_ui_pass();  // a second pass of the same frame draws over the first
  draw_rect(3.0f, 2.0f, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f, 1.0f});
  end_ui_pass();
  const RgbaImage window = read_pixels();
  ASSERT_EQ(window.width, SIZE);
  EXPECT_TRUE(near(rgba_at(window, 5, 9), {255, 0, 0, 255}));   // inside the block of (1, 2)
  EXPECT_TRUE(near(rgba_at(window, 13, 9), {0, 255, 0, 255}));  // the block of (3, 2)
  EXPECT_TRUE(near(rgba_at(window, 9, 9), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace vt
