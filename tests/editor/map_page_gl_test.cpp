// The editor's pages drawn under a real OpenGL context: the map page's side panel
// fill and the zones' outlines in their colour; on the campaign page a card's fill,
// the gold next line and the blue branch line between two cards; the mission tabs.
#include <gtest/gtest.h>

#include "../render3d/gl_world_fixture.h"
#include "campaign/campaign_texts.h"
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

  // One frame of the page with the pointer at (x, y), read back.
  RgbaImage draw(EditorState& state, float x = 100, float y = 400) {
    Input in;
    in.width = 1280;
    in.height = 800;
    in.mouse_x = x;
    in.mouse_y = y;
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

  static void expect_colour(const RgbaImage& image, int x, int y, int r, int g, int b, const char* what) {
    const auto [pr, pg, pb, pa] = pixel(image, x, y);
    EXPECT_NEAR(pr, r, 4) << what;
    EXPECT_NEAR(pg, g, 4) << what;
    EXPECT_NEAR(pb, b, 4) << what;
  }

  static testing::GlWorld world_;
};
testing::GlWorld EditorMapPageGl::world_;
using EditorPagesGl = EditorMapPageGl;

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

TEST_F(EditorPagesGl, CardsLinksAndTabs) {
  CampaignDoc doc;
  add_mission(doc);
  add_mission(doc);
  doc.missions[0].next = doc.missions[1].key;
  doc.missions[0].branches = {BranchDoc{"b1", "Heart", "", doc.missions[1].key, 1}};
  EditorState state = new_editor_state(doc, "en");
  ASSERT_EQ(ui_scale(), 1u);
  const RgbaImage graph = draw(state, 1000, 700);
  // Card 0 spans x 72..384, card 1 starts at 402; both links turn down at x 393,
  // the gold one from y 175.2, the blue one over it from y 200.8 to the arrow at 212.
  expect_colour(graph, 300, 250, 25, 17, 15, "card fill");
  expect_colour(graph, 393, 188, 242, 204, 102, "next line");
  expect_colour(graph, 393, 207, 128, 191, 255, "branch line");
  expect_colour(graph, 384, 175, 242, 204, 102, "next dot");

  state.page = editor_page::Mission{0};
  state.mission_tab = 1;
  const RgbaImage tabs = draw(state, 1000, 700);
  expect_colour(tabs, 18, 72, 25, 18, 18, "General, not selected");
  expect_colour(tabs, 130, 72, 89, 56, 25, "Goals, selected");
}

}  // namespace
}  // namespace vt
