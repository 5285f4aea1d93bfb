// Draws into render targets under a real OpenGL context and reads the pixels back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "gl_test_window.h"
#include "platform/draw.h"
#include "platform/mesh.h"
#include "platform/shapes.h"
#include "platform/window.h"

namespace vt {
namespace {

using testing::Pixel;
using testing::pixel;

std::string text(Pixel p) {
  return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
         std::to_string(p[3]) + ")";
}

::testing::AssertionResult pixel_is(const RgbaImage& image, int x, int y, Pixel want, int tolerance = 2) {
  Pixel got = pixel(image, x, y);
  for (int i = 0; i < 4; ++i)
    if (std::abs(got[i] - want[i]) > tolerance)
      return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << text(got) << ", not "
                                           << text(want);
  return ::testing::AssertionSuccess();
}

constexpr Color RED{1.0f, 0.0f, 0.0f, 1.0f};

class PlatformDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_test_window("platform draw test", 64, 64);
    ASSERT_TRUE(opened) << opened.error();
  }
  static void TearDownTestSuite() { close_window(); }

  void SetUp() override {
    target_ = create_render_target(64, 64);
    set_camera(Camera2D{ScreenRect{0.0f, 0.0f, 64.0f, 64.0f}}, &target_);
    use_default_material();
    clear({0.0f, 0.0f, 0.0f, 1.0f});
  }
  void TearDown() override {
    set_default_camera();
    destroy_render_target(target_);
  }

  RenderTarget target_;
};

TEST_F(PlatformDraw, ColouredRectangleCoversExactlyItsPixels) {
  draw_rect(16.0f, 8.0f, 32.0f, 16.0f, RED);
  RgbaImage image = read_pixels(&target_);
  ASSERT_EQ(image.width, 64);
  EXPECT_TRUE(pixel_is(image, 16, 8, {255, 0, 0, 255}));  // top left corner, top row first
  EXPECT_TRUE(pixel_is(image, 47, 23, {255, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 15, 8, {0, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 48, 23, {0, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 16, 7, {0, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 16, 24, {0, 0, 0, 255}));
}

TEST_F(PlatformDraw, ShapesBeyondOneBatchAllArrive) {
  // 12000 one-pixel quads, 48000 vertices: quads from 10000 on need a second
  // batch. They wrap around the 64 x 64 cells; from quad 8192 on they are green,
  // so cells 0 to 3807 end green and the rest red.
  constexpr Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};
  for (int i = 0; i < 12000; ++i)
    draw_rect(static_cast<float>(i % 64), static_cast<float>(i / 64 % 64), 1.0f, 1.0f, i >= 8192 ? GREEN : RED);
  draw_circle(40.0f, 40.0f, 3.0f, {0.0f, 0.0f, 1.0f, 1.0f});
  draw_line(0.0f, 62.5f, 10.0f, 62.5f, 1.0f, WHITE);
  RgbaImage image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 16, 28, {0, 255, 0, 255}));  // cell 1808: quad 10000, the second batch's first
  EXPECT_TRUE(pixel_is(image, 31, 59, {0, 255, 0, 255}));  // cell 3807: quad 11999, the last
  EXPECT_TRUE(pixel_is(image, 32, 59, {255, 0, 0, 255}));  // cell 3808
  EXPECT_TRUE(pixel_is(image, 40, 40, {0, 0, 255, 255}));
  EXPECT_TRUE(pixel_is(image, 5, 62, {255, 255, 255, 255}));
}

TEST_F(PlatformDraw, TexturedQuadSamplesNearestAndUpdatesInPlace) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255,     // red, green
                                          0, 0, 255, 255, 255, 255, 255, 255};  // blue, white
  Texture texture = create_texture(2, 2, rgba);
  draw_texture(texture, ScreenRect{0.0f, 0.0f, 64.0f, 64.0f});
  RgbaImage image = read_pixels(&target_);
  // No filtering: the four texels meet without any blend at the middle.
  EXPECT_TRUE(pixel_is(image, 31, 31, {255, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 32, 31, {0, 255, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 31, 32, {0, 0, 255, 255}));
  EXPECT_TRUE(pixel_is(image, 32, 32, {255, 255, 255, 255}));

  // A source rectangle (the right column), flipped vertically and tinted.
  draw_texture(texture, ScreenRect{0.0f, 0.0f, 64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
               TextureParams{.source = {1.0f, 0.0f, 1.0f, 2.0f}, .flip_y = true});
  image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 10, 10, {255, 255, 255, 255}));
  EXPECT_TRUE(pixel_is(image, 10, 50, {0, 255, 0, 255}));

  std::vector<std::uint8_t> yellow(16, 255);
  for (int i = 0; i < 4; ++i) yellow[i * 4 + 2] = 0;
  update_texture(texture, yellow);
  draw_texture(texture, ScreenRect{0.0f, 0.0f, 32.0f, 32.0f});
  image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 5, 5, {255, 255, 0, 255}));
  destroy_texture(texture);
}

TEST_F(PlatformDraw, DefaultMaterialBlendsByAlpha) {
  clear({0.0f, 0.0f, 1.0f, 1.0f});
  draw_rect(0.0f, 0.0f, 64.0f, 64.0f, {1.0f, 0.0f, 0.0f, 0.5f});
  RgbaImage image = read_pixels(&target_);
  // 0.5 becomes the byte 127: 127/255 of red over 128/255 of blue, still opaque.
  EXPECT_TRUE(pixel_is(image, 20, 20, {127, 0, 128, 255}, 3));
  // Over nothing, coverage is the shape's own.
  clear({0.0f, 0.0f, 0.0f, 0.0f});
  draw_rect(0.0f, 0.0f, 64.0f, 64.0f, {1.0f, 0.0f, 0.0f, 0.5f});
  image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 20, 20, {127, 0, 0, 127}, 3));
}

TEST_F(PlatformDraw, MaterialUniformsAndUnnormalisedColourBytes) {
  // Desktop GLSL here; the game's own shaders are GLSL ES 1.00 (next test).
  const char* vs = R"(#version 330 core
in vec3 position;
in vec4 color0;
out vec4 bytes;
uniform mat4 Model;
uniform mat4 Projection;
void main() { gl_Position = Projection * Model * vec4(position, 1.0); bytes = color0; })";
  const char* fs = R"(#version 330 core
in vec4 bytes;
out vec4 frag;
uniform vec4 Tint;
uniform float Scale;
uniform vec2 Offset;
uniform vec4 Palette[3];
uniform mat4 Swizzle;
void main() {
  // The colour bytes arrive as 0..255: 200 selects the palette entry 2.
  vec4 entry = Palette[int(bytes.r / 100.0)];
  frag = Swizzle * (Tint * Scale + entry + vec4(Offset, 0.0, 0.0));
})";
  auto material = create_material(vs, fs, PipelineState{.depth_test = DepthTest::Always, .depth_write = false,
                                                        .alpha_blend = false});
  ASSERT_TRUE(material) << material.error();
  const glm::vec4 palette[3] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.6f, 0.0f}};
  set_uniform(*material, "Tint", glm::vec4(0.25f, 0.25f, 0.0f, 0.5f));
  set_uniform(*material, "Scale", 2.0f);
  set_uniform(*material, "Offset", glm::vec2(0.0f, 0.2f));
  set_uniform(*material, "Palette", palette);
  set_uniform(*material, "Swizzle", glm::mat4(1.0f));
  set_uniform(*material, "NotDeclared", 1.0f);  // ignored
  use_material(*material);
  draw_rect(0.0f, 0.0f, 32.0f, 64.0f, {200.0f / 255.0f, 0.0f, 0.0f, 1.0f});
  // A value set after drawing applies only to what is drawn after it.
  set_uniform(*material, "Scale", 0.0f);
  draw_rect(32.0f, 0.0f, 32.0f, 64.0f, {200.0f / 255.0f, 0.0f, 0.0f, 1.0f});
  use_default_material();
  RgbaImage image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 10, 10, {128, 179, 153, 255}));  // (0.5, 0.7, 0.6, 1)
  EXPECT_TRUE(pixel_is(image, 50, 10, {0, 51, 153, 0}));        // (0, 0.2, 0.6, 0): no blending, alpha written
  destroy_material(*material);
}

TEST_F(PlatformDraw, GlslEs100MaterialCompilesAndDraws) {
  const char* vs = R"(#version 100
attribute vec3 position;
attribute vec2 texcoord;
attribute vec4 color0;
attribute vec4 normal;
varying lowp vec4 color;
varying mediump vec2 uv;
varying mediump vec3 n;
uniform mat4 Model;
uniform mat4 Projection;
void main() {
  gl_Position = Projection * Model * vec4(position, 1.0);
  color = color0 / 255.0;
  uv = texcoord;
  n = normal.xyz;
})";
  const char* fs = R"(#version 100
precision mediump float;
varying lowp vec4 color;
varying mediump vec2 uv;
varying mediump vec3 n;
uniform sampler2D Texture;
uniform float Gain;
void main() {
  vec4 tex = texture2D(Texture, uv);
  if (tex.a < 0.5) discard;
  gl_FragColor = vec4(color.rgb * tex.rgb * Gain * n.z, 1.0);
})";
  auto material = create_material(vs, fs, PipelineState{});
  ASSERT_TRUE(material) << material.error();
  set_uniform(*material, "Gain", 2.0f);
  use_material(*material);
  // The left texel is cut out by the shader's discard.
  const std::vector<std::uint8_t> rgba = {255, 255, 255, 0, 255, 255, 255, 255};
  Texture texture = create_texture(2, 1, rgba);
  draw_texture(texture, ScreenRect{0.0f, 0.0f, 64.0f, 64.0f}, {0.25f, 0.5f, 0.0f, 1.0f});
  use_default_material();
  RgbaImage image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 10, 10, {0, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 50, 10, {126, 254, 0, 255}, 3));
  destroy_texture(texture);
  destroy_material(*material);

  auto broken = create_material(vs, "#version 100\nvoid main() { gl_FragColor = nonsense; }", PipelineState{});
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("fragment program"), std::string::npos) << broken.error();
}

// Looking down -z from z = 10, 4 units high: 16 pixels per unit on the 64-pixel target.
Camera3D front_camera() {
  Camera3D camera;
  camera.position = {0.0f, 0.0f, 10.0f};
  camera.projection = Projection::Orthographic;
  camera.fovy = 4.0f;
  camera.near_plane = 1.0f;
  camera.far_plane = 100.0f;
  return camera;
}

TEST_F(PlatformDraw, DepthTestKeepsTheNearerSurface) {
  const Camera3D camera = front_camera();
  set_camera(camera, &target_);
  draw_box({0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 0.5f}, RED);                    // near
  draw_box({0.0f, 0.0f, -1.0f}, {4.0f, 4.0f, 0.5f}, {0.0f, 1.0f, 0.0f, 1.0f});  // farther, drawn later
  draw_sphere({1.5f, 1.5f, 3.0f}, 0.3f, {0.0f, 0.0f, 1.0f, 1.0f});
  RgbaImage image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 32, 32, {255, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 4, 32, {0, 255, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 56, 8, {0, 0, 255, 255}));  // x right, y up on screen

  // A material that always passes and writes no depth paints over everything.
  auto always = create_material(
      "#version 100\nattribute vec3 position;\nuniform mat4 Model;\nuniform mat4 Projection;\n"
      "void main() { gl_Position = Projection * Model * vec4(position, 1.0); }",
      "#version 100\nvoid main() { gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }",
      PipelineState{.depth_test = DepthTest::Always, .depth_write = false, .alpha_blend = false});
  ASSERT_TRUE(always) << always.error();
  use_material(*always);
  draw_plane({0.0f, 0.0f, -5.0f}, {1.0f, 1.0f}, WHITE);  // edge-on: a horizontal plane from the front
  draw_box({0.0f, 0.0f, -5.0f}, {1.0f, 1.0f, 0.1f}, WHITE);
  use_default_material();
  image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 32, 32, {255, 255, 0, 255}));
  destroy_material(*always);
}

TEST_F(PlatformDraw, UntexturedBoxSharesCornersAndLooksAsItsTexturedSelf) {
  // Seen from above and a corner, half see-through so that any face wound or
  // placed wrongly shows through the others.
  Camera3D camera = front_camera();
  camera.position = {6.0f, 7.0f, 8.0f};
  const std::uint8_t white_pixel[4] = {255, 255, 255, 255};
  Texture white = create_texture(1, 1, white_pixel);
  auto blended = create_material(
      "#version 100\nattribute vec3 position;\nattribute vec4 color0;\nvarying lowp vec4 color;\n"
      "uniform mat4 Model;\nuniform mat4 Projection;\n"
      "void main() { gl_Position = Projection * Model * vec4(position, 1.0); color = color0 / 255.0; }",
      "#version 100\nvarying lowp vec4 color;\nvoid main() { gl_FragColor = color; }",
      PipelineState{.depth_test = DepthTest::LessEqual, .depth_write = true, .alpha_blend = true});
  ASSERT_TRUE(blended) << blended.error();
  const auto picture = [&](const Texture* texture) {
    set_camera(camera, &target_);
    clear({0.0f, 0.0f, 0.0f, 1.0f});
    use_material(*blended);
    draw_box({0.2f, -0.1f, 0.3f}, {1.6f, 1.0f, 2.2f}, {1.0f, 0.5f, 0.2f, 0.5f}, texture);
    use_default_material();
    return read_pixels(&target_).pixels;
  };
  flush_drawing();
  reset_draw_stats();
  const auto shared = picture(nullptr);
  EXPECT_EQ(draw_stats().vertices, 8u);
  EXPECT_EQ(shared, picture(&white));
  destroy_material(*blended);
  destroy_texture(white);
}

TEST_F(PlatformDraw, SpheresSmallOnScreenTakeFewerTrianglesAndKeepTheirSize) {
  // Each sphere alone on the target, counted pixel by pixel.
  const Camera3D camera = front_camera();
  struct Case {
    float radius;
    float pixels;  // its radius on screen
  };
  std::uint64_t larger_vertices = 0;
  for (const Case c : {Case{1.5f, 24.0f}, Case{0.4f, 6.4f}, Case{0.2f, 3.2f}, Case{0.08f, 1.28f}}) {
    set_camera(camera, &target_);
    clear({0.0f, 0.0f, 0.0f, 1.0f});
    flush_drawing();
    reset_draw_stats();
    draw_sphere({0.0f, 0.0f, 0.0f}, c.radius, RED);
    const RgbaImage image = read_pixels(&target_);
    const std::uint64_t vertices = draw_stats().vertices;
    int covered = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) covered += pixel(image, x, y)[0] > 128 ? 1 : 0;
    const float circle = 3.14159265f * c.pixels * c.pixels;
    EXPECT_NEAR(static_cast<float>(covered), circle, 0.1f * circle + 2.0f) << "radius " << c.radius;
    if (larger_vertices != 0) {
      EXPECT_LT(vertices, larger_vertices) << "radius " << c.radius;
    }
    larger_vertices = vertices;
  }
  EXPECT_EQ(larger_vertices, 49u);  // the smallest: six steps around and from pole to pole
}

TEST_F(PlatformDraw, RenderTargetIsDrawnUprightAtIntegerScale) {
  RenderTarget small = create_render_target(8, 8);
  set_camera(Camera2D{ScreenRect{0.0f, 0.0f, 8.0f, 8.0f}}, &small);
  clear({0.0f, 0.0f, 0.0f, 1.0f});
  draw_rect(0.0f, 0.0f, 8.0f, 2.0f, RED);  // the top two rows
  set_camera(Camera2D{ScreenRect{0.0f, 0.0f, 64.0f, 64.0f}}, &target_);
  draw_render_target(small, 0.0f, 0.0f, 4);
  RgbaImage image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 20, 7, {255, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 20, 8, {0, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 20, 31, {0, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 40, 4, {0, 0, 0, 255}));  // outside the 32 x 32 picture
  destroy_render_target(small);
}

// A grid of 250 x 200 vertices (50000, more than a batch holds) over the target;
// vertices left of x = 32 are green, the others blue.
struct Grid {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

Grid make_grid() {
  constexpr int columns = 250, rows = 200;
  Grid grid;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      MeshVertex v;
      v.position = {64.0f * static_cast<float>(x) / (columns - 1), 64.0f * static_cast<float>(y) / (rows - 1), 0.0f};
      set_vertex_color(v, v.position.x < 32.0f ? Color{0.0f, 1.0f, 0.0f, 1.0f} : Color{0.0f, 0.0f, 1.0f, 1.0f});
      grid.vertices.push_back(v);
    }
  }
  for (int y = 0; y + 1 < rows; ++y) {
    for (int x = 0; x + 1 < columns; ++x) {
      auto a = static_cast<std::uint16_t>(y * columns + x);
      auto b = static_cast<std::uint16_t>(a + columns);
      for (std::uint16_t i : {a, static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(a + 1),
                              static_cast<std::uint16_t>(b + 1), b})
        grid.indices.push_back(i);
    }
  }
  return grid;
}

TEST_F(PlatformDraw, MeshLargerThanOneBatch) {
  Grid grid = make_grid();
  ASSERT_GT(grid.vertices.size(), 40000u);
  draw_rect(0.0f, 0.0f, 4.0f, 4.0f, RED);  // queued before the mesh, must stay below it
  draw_mesh(grid.vertices, grid.indices);
  draw_rect(60.0f, 60.0f, 4.0f, 4.0f, RED);  // queued after, on top
  RgbaImage image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 2, 2, {0, 255, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 20, 40, {0, 255, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 45, 20, {0, 0, 255, 255}));
  EXPECT_TRUE(pixel_is(image, 62, 62, {255, 0, 0, 255}));
}

TEST_F(PlatformDraw, MeshKeptOnTheCardDrawsWithAModelMatrix) {
  Grid grid = make_grid();
  Mesh mesh = create_mesh(grid.vertices, grid.indices);
  // Half size, moved to the bottom right quarter.
  glm::mat4 model(1.0f);
  model[0][0] = model[1][1] = 0.5f;
  model[3] = glm::vec4(32.0f, 32.0f, 0.0f, 1.0f);
  draw_mesh(mesh, nullptr, model);
  RgbaImage image = read_pixels(&target_);
  EXPECT_TRUE(pixel_is(image, 10, 10, {0, 0, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 36, 50, {0, 255, 0, 255}));
  EXPECT_TRUE(pixel_is(image, 60, 50, {0, 0, 255, 255}));
  destroy_mesh(mesh);
}

TEST_F(PlatformDraw, StatsCountWhatReachesTheDriver) {
  reset_draw_stats();
  // Two rectangles share one batch: one call of 8 vertices and 12 indices.
  draw_rect(0.0f, 0.0f, 4.0f, 4.0f, RED);
  draw_rect(8.0f, 8.0f, 4.0f, 4.0f, RED);
  flush_drawing();
  DrawStats s = draw_stats();
  EXPECT_EQ(s.draw_calls, 1u);
  EXPECT_EQ(s.vertices, 8u);
  EXPECT_EQ(s.indices, 12u);
  // A texture between untextured shapes splits the batch and changes the bound
  // texture there and back.
  const std::uint8_t rgba[4] = {255, 255, 255, 255};
  Texture texture = create_texture(1, 1, rgba);
  const std::uint64_t binds = s.texture_binds;
  draw_texture(texture, ScreenRect{16.0f, 16.0f, 4.0f, 4.0f});
  draw_rect(24.0f, 24.0f, 4.0f, 4.0f, RED);
  flush_drawing();
  s = draw_stats();
  EXPECT_EQ(s.draw_calls, 3u);
  EXPECT_EQ(s.texture_binds - binds, 2u);
  // A mesh kept on the card is one call with its own counts.
  Grid grid = make_grid();
  Mesh mesh = create_mesh(grid.vertices, grid.indices);
  draw_mesh(mesh);
  s = draw_stats();
  EXPECT_EQ(s.draw_calls, 4u);
  EXPECT_EQ(s.vertices, 16u + grid.vertices.size());
  EXPECT_EQ(s.indices, 24u + grid.indices.size());
  destroy_mesh(mesh);
  destroy_texture(texture);
  reset_draw_stats();
  EXPECT_EQ(draw_stats().draw_calls, 0u);
}

}  // namespace
}  // namespace vt
