// Props in a real frame, probed pixel by pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "../platform/gl_test_window.h"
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
namespace props_gl_test {  // named: its helpers stay apart from other test files' in a batch

constexpr int SIZE = 128;
constexpr glm::vec2 WINDOW{static_cast<float>(SIZE), static_cast<float>(SIZE)};

TEST(Render3dPropsFrame, PlayersChestShowsItsWoodAtTheOwnerShade) {
  auto opened = testing::open_test_window("props frame test", SIZE, SIZE);
  ASSERT_TRUE(opened) << opened.error();
  TextureSet textures = make_texture_set();
  auto cache = make_render_cache();
  ASSERT_TRUE(cache) << cache.error();
  PIXEL_ROWS = 0;

  Game game = testing::game_on(testing::filled_map(16, 16, TileKind::Floor));
  for (Tile& t : game.map.t) t.o = Side::Player;
  game.gate_hp = 0.0f;
  game.map.core = {40, 40};
  testing::tile(game.map, 9, 9) = Tile{.k = TileKind::Treasury, .o = Side::Player};  // empty: a closed chest
  const Cam cam = testing::cam_at(9.5f, 9.5f, 0.785f, 1.2f, 6.0f);

  RenderTarget target = create_render_target(SIZE, SIZE);
  set_camera(Camera2D{ScreenRect{0.0f, 0.0f, WINDOW.x, WINDOW.y}}, &target);
  clear({0.0f, 0.0f, 0.0f, 1.0f});
  draw_world_3d(*cache, game, textures, cam, 2.0, PointerOverlay{}, &target);
  end_ui_pass();
  const RgbaImage image = read_pixels(&target);
  destroy_render_target(target);

  // The top of the closed lid, at the chest's projected centre.
  const glm::vec2 p = project_to_window(cam, {9.5f, 0.40f, 9.5f}, WINDOW);
  const std::size_t i = (static_cast<std::size_t>(p.y) * image.width + static_cast<std::size_t>(p.x)) * 4;
  const std::array<int, 3> wood{93, 59, 30};  // (0.431, 0.275, 0.141) x 0.85
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(image.pixels[i + c], wood[c], 3) << "channel " << c;

  release_ui_pass();
  release_render_cache(*cache);
  destroy_texture_set(textures);
  close_window();
}

}  // namespace
}  // namespace vt
