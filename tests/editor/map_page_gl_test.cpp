// The map page drawn under a real OpenGL context: the side panel's fill and the
// zones' outlines in their colour.
#include <gtest/gtest.h>

#include "../render3d/gl_world_fixture.h"
#include "editor/map.h"
#include "i18n/i18n.h"
#include "mapgen/sample_world.h"
#include "platform/draw.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {
namespace {

using testing::pixel;

class EditorMapPageGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = testing::open_gl_world(world_, "editor map test", 1280, 800);
    ASSERT_TRUE(opened) << opened.error();
    choose_language("en");
  }
  static void TearDownTestSuite() { testing::close_gl_world(world_); }

  // One frame of the map page with the pointer over the panel, read back.
  RgbaImage draw(EditorState& state) {
    Input in;
    in.width = 1280;
    in.height = 800;
    in.mouse_x = 100;
    in.mouse_y = 400;
    editor_ui(state, in, UiFont{&world_.textures.glyphs, world_.textures.font}, world_.cache, world_.textures, 0.016f, 1.0);
    end_ui_pass();
    flush_drawing();
    return read_pixels();
  }
  static int zone_blue_pixels(const RgbaImage& image) {
    int n = 0;
    for (int y = 60; y < static_cast<int>(image.height) - 40; ++y)
      for (int x = 380; x < static_cast<int>(image.width); ++x) {
        const auto [r, g, b, a] = pixel(image, x, y);
        if (b > 150 && g > 110 && r < 130 && b > r + 60) ++n;
      }
    return n;
  }

  static testing::GlWorld world_;
};
testing::GlWorld EditorMapPageGl::world_;

TEST_F(EditorMapPageGl, PanelFillAndZoneOutline) {
  CampaignDoc doc;
  EditorState state = new_editor_state(doc, "en");
  state.map = open_map_edit(generate_sample_world(SampleWorldOptions{.seed = 4, .width = 64, .height = 64}));
  show_map_page(state, 0);
  ASSERT_EQ(ui_scale(), 1u);

  const int before = zone_blue_pixels(draw(state));
  const TilePos core = state.map->game.map.core;
  ZoneDoc zone;
  zone.name = "keep";
  zone.shape = "rect";
  zone.from = ZonePoint{static_cast<float>(core.x - 3), static_cast<float>(core.y - 3)};
  zone.to = ZonePoint{static_cast<float>(core.x + 5), static_cast<float>(core.y + 5)};
  state.doc.missions[0].zones.push_back(zone);
  const RgbaImage image = draw(state);

  // The panel's fill (0.07, 0.05, 0.06) at alpha 0.96 over the dark screen clear.
  const auto [r, g, b, a] = pixel(image, 340, 770);
  EXPECT_NEAR(r, 17, 3);
  EXPECT_NEAR(g, 12, 3);
  EXPECT_NEAR(b, 15, 3);
  // The unselected zone's outline in (0.4, 0.85, 1.0).
  EXPECT_GT(zone_blue_pixels(image) - before, 200) << before;
}

}  // namespace
}  // namespace vt
