// The campaign editor in the real game window with real X input: opened from the
// main menu, a rectangle painted on the map by a mouse drag, and Ctrl+Z taking it
// away again.
#include <gtest/gtest.h>

#include <algorithm>

#include "../app/game_window.h"
#include "editor/map.h"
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

  // The map page of the first mission (its mission page lands with a later change).
  EditorState& state = *app.editor;
  state.map = open_map_edit(mission_map_world(state.doc.missions[0], 0));
  show_map_page(state, 0);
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
