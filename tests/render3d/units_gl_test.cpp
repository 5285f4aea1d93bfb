// Units, their rings and the point lights in a real frame, probed pixel by pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "gl_world_fixture.h"
#include "platform/draw.h"
#include "render3d/picking.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "render3d/world_3d.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"
#include "units_fixture.h"

namespace vt {
namespace units_gl_test {  // named: its helpers stay apart from other test files' in a batch

constexpr int SIZE = 128;
constexpr glm::vec2 WINDOW{static_cast<float>(SIZE), static_cast<float>(SIZE)};

using Pixel = std::array<int, 4>;

Pixel pixel(const RgbaImage& image, glm::vec2 p) {
  const auto x = static_cast<std::size_t>(p.x), y = static_cast<std::size_t>(p.y);
  const std::size_t i = (y * image.width + x) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

int difference(Pixel a, Pixel b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

class Render3dUnitsFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_gl_world(world_, "units frame test", SIZE, SIZE);
    ASSERT_TRUE(opened) << opened.error();
  }
  static void TearDownTestSuite() { testing::close_gl_world(world_); }
  void SetUp() override {
    PIXEL_ROWS = 0;
    cache_.max_lights = 24;
    game_ = testing::game_on(testing::filled_map(16, 16, TileKind::Floor));
    for (Tile& t : game_.map.t) t.o = Side::Player;
    game_.gate_hp = 0.0f;
    game_.map.core = {40, 40};  // far away: its light does not reach the probes
    invalidate_chunks(cache_.chunks);
  }

  RgbaImage frame(const Cam& cam) {
    RenderTarget target = create_render_target(SIZE, SIZE);
    set_camera(Camera2D{ScreenRect{0.0f, 0.0f, WINDOW.x, WINDOW.y}}, &target);
    clear({0.0f, 0.0f, 0.0f, 1.0f});
    draw_world_3d(cache_, game_, textures_, cam, 2.0, PointerOverlay{}, &target);
    end_ui_pass();
    RgbaImage image = read_pixels(&target);
    destroy_render_target(target);
    return image;
  }

  // Where the middle of a standing sprite at (x, z) lands in the window.
  static glm::vec2 sprite_middle(const Cam& cam, float x, float z, float size) {
    const glm::vec3 d = camera_dir(cam);
    return project_to_window(cam, glm::vec3{x, 0.5f * size, z} + 0.45f * d, WINDOW);
  }

  static inline testing::GlWorld world_;
  static inline TextureSet& textures_ = world_.textures;
  static inline RenderCache& cache_ = world_.cache;
  Game game_;
};

// Yaw 0 looks north; a close camera makes a tile about 85 pixels wide.
const Cam CLOSE = testing::cam_at(8.0f, 8.0f, 0.0f, 0.9f, 1.5f);

TEST_F(Render3dUnitsFrame, ASpriteStandsAtItsProjectedPixel) {
  const RgbaImage empty = frame(CLOSE);
  Ent& worker = testing::add_unit(game_, CreatureKind::Worker, 8.0f, 8.0f);
  worker.dir = 1.5f;  // towards the camera
  const RgbaImage drawn = frame(CLOSE);
  const glm::vec2 middle = sprite_middle(CLOSE, 8.0f, 8.0f, 0.62f);
  EXPECT_GT(difference(pixel(drawn, middle), pixel(empty, middle)), 30);
  // Beyond the sprite's half width (0.37 tiles, about 32 pixels) nothing changed.
  for (glm::vec2 off : {glm::vec2{40.0f, 0.0f}, glm::vec2{-40.0f, 0.0f}})
    EXPECT_LE(difference(pixel(drawn, middle + off), pixel(empty, middle + off)), 3);
}

TEST_F(Render3dUnitsFrame, AnInvisibleUnitIsACheckerboard) {
  const RgbaImage empty = frame(CLOSE);
  // Solid units before and after it: the ghost is drawn in a run of its own.
  testing::add_unit(game_, CreatureKind::Worker, 6.0f, 8.0f);
  testing::add_unit(game_, CreatureKind::Worker, 8.0f, 8.0f).dir = 1.5f;
  testing::add_unit(game_, CreatureKind::Worker, 10.0f, 8.0f);
  const RgbaImage solid = frame(CLOSE);
  game_.ents[1].invis = 5.0f;
  const RgbaImage see_through = frame(CLOSE);
  const glm::vec2 middle = sprite_middle(CLOSE, 8.0f, 8.0f, 0.62f);
  // A covered pixel is the sprite's own; a hole shows what lies behind it.
  auto covered_at = [&](glm::vec2 p) { return difference(pixel(see_through, p), pixel(solid, p)) <= 3; };
  int covered = 0, holes = 0;
  for (int dy = -1; dy <= 2; ++dy) {
    for (int dx = -1; dx <= 2; ++dx) {
      const glm::vec2 p = middle + glm::vec2{static_cast<float>(dx), static_cast<float>(dy)};
      ASSERT_GT(difference(pixel(solid, p), pixel(empty, p)), 30);
      const bool covers = covered_at(p);
      (covers ? covered : holes) += 1;
      EXPECT_NE(covers, covered_at(p + glm::vec2{1.0f, 0.0f}));  // neighbours alternate
      EXPECT_NE(covers, covered_at(p + glm::vec2{0.0f, 1.0f}));
    }
  }
  EXPECT_EQ(holes, 8);
  EXPECT_EQ(covered, 8);
}

TEST_F(Render3dUnitsFrame, RingsTakeTheSidesColours) {
  auto ring_pixel = [&](std::uint8_t side) {
    game_.ents.clear();
    testing::add_unit(game_, CreatureKind::Kobold, 8.0f, 8.0f, side).dir = 1.5f;
    // The near side of the ring shows below the sprite's feet.
    return pixel(frame(CLOSE), project_to_window(CLOSE, {8.0f, 0.02f, 8.0f + 0.27f}, WINDOW));
  };
  const Pixel rival = ring_pixel(2), own = ring_pixel(0);
  EXPECT_GT(rival[1], rival[0] + 40);  // green
  EXPECT_GT(rival[1], rival[2] + 40);
  EXPECT_GT(own[0], own[1] + 40);  // red
}

TEST_F(Render3dUnitsFrame, TorchLightBrightensTheFloorUnlessLightsAreOff) {
  game_.torches.push_back({tile_index(8, 8), 0, true});
  const glm::vec2 probe = project_to_window(CLOSE, {8.5f, 0.0f, 8.9f}, WINDOW);
  const Pixel lit = pixel(frame(CLOSE), probe);
  cache_.max_lights = 0;
  const Pixel dark = pixel(frame(CLOSE), probe);
  EXPECT_GT(lit[0] + lit[1] + lit[2], dark[0] + dark[1] + dark[2] + 60);
}

}  // namespace
}  // namespace vt
