// The campaign editor in the real game window with real X input: opened from the
// main menu, a card clicked open, the Map tab's button into the map page, a
// rectangle painted on the map by a mouse drag, and Ctrl+Z taking it away again.
#include <gtest/gtest.h>

#include <algorithm>

#include "../app/game_window.h"
#include "base/utf8.h"
#include "editor/map.h"
#include "i18n/i18n.h"
#include "ui/ui_values.h"
#include "menu/menu_state.h"

namespace vt {
namespace {

struct EditorWindow : testing::GameWindow {
  // Where a tile's centre shows in the window, through the map page's camera.
  glm::vec2 tile_on_screen(std::int32_t x, std::int32_t y) const {
    return project_to_window(app.editor->map->camera, {static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(y) + 0.5f},
                             window_size());
  }
  std::size_t water() const {
    const auto& tiles = app.editor->map->game.map.t;
    return static_cast<std::size_t>(std::ranges::count_if(tiles, [](const Tile& t) { return t.k == TileKind::Water; }));
  }
};

TEST_F(EditorWindow, OpenPaintARectangleAndUndoIt) {
  ASSERT_TRUE(click_menu_action(menu_action::OpenCampaignEditor));
  frames(3);
  ASSERT_TRUE(app.editor) << "the editor opens from the main menu";
  EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(app.editor->page));

  // The first card opens its mission; the Map tab leads on to the map page.
  EditorState& state = *app.editor;
  const auto s = static_cast<float>(ui_scale());
  const ZonePoint pos = state.doc.missions[0].pos;
  click_rect({pos.first * 1.5f * s + 12 * s + 40 * s, pos.second * 1.5f * s + 96 * s + 40 * s, 160 * s, 40 * s});
  ASSERT_TRUE(std::holds_alternative<editor_page::Mission>(state.page)) << "a click on a card opens its mission";
  float tab_x = 12 * s;
  for (const char* key : {"ed.tab_general", "ed.tab_goals"}) tab_x += 12 * s * static_cast<float>(utf8_length(tr(key))) + 30 * s;
  click_rect({tab_x, 48 * s, 24 * s, 28.8f * s});
  ASSERT_EQ(state.mission_tab, 2u);
  const bool random = state.doc.missions[0].map.kind == MapDoc::Kind::Random;
  click_rect({24 * s, (random ? 489.6f : 169.6f) * s, 360 * s, 28.8f * s});
  ASSERT_TRUE(std::holds_alternative<editor_page::Map>(state.page));
  ASSERT_TRUE(state.map);
  state.map->category = MapToolCategory::Terrain;
  state.map->item = 4;  // water
  state.map->rect = true;
  frames(3);

  // Two corners around the view's centre, both right of the panel.
  const auto cx = static_cast<std::int32_t>(state.map->camera.tx), cy = static_cast<std::int32_t>(state.map->camera.tz);
  const glm::vec2 a = tile_on_screen(cx + 2, cy + 2), b = tile_on_screen(cx + 5, cy + 4);
  ASSERT_GT(std::min(a.x, b.x), 400.0f);
  const std::vector<Tile> before = app.editor->map->game.map.t;
  const std::size_t water_before = water();

  move_to(a);
  xdo("mousedown 1");
  move_to({(a.x + b.x) / 2, (a.y + b.y) / 2});
  move_to(b);
  xdo("mouseup 1");
  frames(2);
  EXPECT_GE(water(), water_before + 4) << "the rectangle is painted";
  EXPECT_EQ(app.editor->map->undo.size(), 1u);

  xdo("windowfocus --sync " + window);
  xdo("keydown ctrl");  // held across frames, as a hand holds it
  xdo("key z");
  xdo("keyup ctrl");
  frames(2);
  EXPECT_TRUE(app.editor->map->game.map.t == before) << "Ctrl+Z gives the map back";
  EXPECT_EQ(app.editor->map->redo.size(), 1u);
}

}  // namespace
}  // namespace vt
