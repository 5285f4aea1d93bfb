// The map page's side panel: category and palette choice, the level's limits per
// category, the rectangle and fill switches, the zone list's scrolling and deleting.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/ui_test_font.h"
#include "editor/map.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

// P is handed to map_side_panel as its last argument, and the tests work out where to click from
// both numbers, so a change to the panel's layout has to be followed in those sums.
constexpr float L = 16.0f, P = 360.0f;

// The font points at glyphs, so glyphs has to stay declared before it. The ui state lives on from
// one frame to the next within a test.
struct MapSidePanel : ::testing::Test {
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  UiState ui;
  MapEdit m;
  MissionDoc mission;
  float screen_h = 800.0f;

  MapSidePanel() {
    // UI_FACTOR is a global: it is held at 1 so that the pixel positions below apply, and the
    // destructor sets it to 0 again.
    UI_FACTOR = 1;
    choose_language("en");
    m.game.map.w = m.game.map.h = 64;
  }
  ~MapSidePanel() override { UI_FACTOR = 0; }

  // Draws one frame into a fresh log, so drew() finds only what the latest frame wrote. The
  // default pointer lies off the screen, so a plain frame() touches no control. The result is the
  // panel's own, true when Done was pressed.
  bool frame(float x = -50, float y = -50, bool click = false) {
    Input in;
    in.mouse_pressed[0] = click;
    ui_begin_frame(ui, in, UiPoint{x, y}, UiSize{1280, static_cast<std::uint32_t>(screen_h)});
    log = record_only_log();
    const ScopedDrawLog recording(log);
    return map_side_panel(m, ui, font, mission, P);
  }
  bool drew(std::string_view text) const {
    return std::ranges::any_of(logged_lines(log), [&](const LoggedLine& l) { return l.text == text; });
  }
};

TEST_F(MapSidePanel, CategoryResetsTheItemAndLevelsKeepTheirLimits) {
  m.item = 5;
  frame(20, 2.9f * L + 1.8f * L + 4, true);  // Places, second row left
  EXPECT_EQ(m.category, MapToolCategory::Places);
  EXPECT_EQ(m.item, 0u);

  m.level = 7;
  m.category = MapToolCategory::Towers;
  frame();
  // No click is needed: drawing the panel lowers the stored 7 to 3, and going back to units does
  // not bring the 7 back.
  EXPECT_EQ(m.level, 3u) << "towers show and store at most 3";
  m.category = MapToolCategory::Units;
  frame();
  EXPECT_EQ(m.level, 3u);
  m.level = 7;
  // Units: no palette, the side row then the kind row then the level row.
  const float level_y = 13.1f * L + 3 * (1.2f * L + 2.1f * L) - 2.1f * L;
  // level_y is 209.6 + 3 x 52.8 - 33.6 = 334.4, so the click lands at (340, 338.4) and steps up: 7
  // gives 8, while 10 is the highest level for units and stays.
  frame(P - 20, level_y + 4, true);
  EXPECT_EQ(m.level, 8u);
  m.level = 10;
  frame(P - 20, level_y + 4, true);
  EXPECT_EQ(m.level, 10u);
}

TEST_F(MapSidePanel, RectangleAndFillExcludeEachOther) {
  m.category = MapToolCategory::Terrain;
  m.fill = true;
  const float rect_x = P + 12 + 12 + 5 * 12 + 120;  // after "Brush" and its stepper
  frame(rect_x + 5, 0.6f * L + 0.15f * L + 8, true);
  EXPECT_TRUE(m.rect);
  EXPECT_FALSE(m.fill);
  // From 564, nine letters of 12 pixels and 48 more lead to 720.
  const float fill_x = rect_x + 48 + 12 * 9;  // "Rectangle"
  frame(fill_x + 5, 0.6f * L + 0.15f * L + 8, true);
  EXPECT_TRUE(m.fill);
  EXPECT_FALSE(m.rect);
  // Five is the widest brush, so a step up leaves it alone.
  m.brush = 5;
  frame(P + 12 + 12 + 60 + 108 - 5, 0.6f * L + 8, true);  // the stepper's ">"
  EXPECT_EQ(m.brush, 5u);
}

TEST_F(MapSidePanel, ZoneListScrollsToTheSelectionAndDeletes) {
  m.category = MapToolCategory::Zones;
  for (int i = 0; i < 30; ++i) {
    ZoneDoc z;
    z.name = "z" + std::to_string(i);
    mission.zones.push_back(z);
  }
  screen_h = 670.0f;  // room for ten rows
  m.selected_zone = 24;
  // A scroll far past the end has to come back into range with the selection in view: zone 24 is
  // the last of ten rows when the first is 15. The label counts from one, hence 16-25.
  m.zone_scroll = ~std::uint64_t{0};
  frame();
  EXPECT_EQ(m.zone_scroll, 15u);
  EXPECT_TRUE(drew("16-25 / 30"));
  EXPECT_TRUE(drew("z15 (Circle)"));
  EXPECT_FALSE(drew("z14 (Circle)"));

  mission.zones.resize(1);
  m.selected_zone = 0;
  m.zone_scroll = 0;
  const float r0 = 21.3f * L;
  frame(P - 40, r0 + 8, true);
  EXPECT_TRUE(mission.zones.empty());
  // The selection is 0 for an empty list too, so the index alone does not prove that there is a
  // zone.
  EXPECT_EQ(m.selected_zone, 0u);
}

TEST_F(MapSidePanel, DoneIsReported) {
  EXPECT_TRUE(frame(100, 0.6f * L + 10, true));
  // The pointer resting on the button without a press reports nothing.
  EXPECT_FALSE(frame(100, 0.6f * L + 10, false));
}

}  // namespace
}  // namespace vt
