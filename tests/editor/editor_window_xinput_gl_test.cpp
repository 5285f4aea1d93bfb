// The campaign editor in the real game window with real X input: opened from the
// main menu, a card clicked open, the Map tab's button into the map page, a
// rectangle painted on the map by a mouse drag, and Ctrl+Z taking it away again; and
// the demo campaign's start script given a new block in the block editor, its typing
// undone and redone, then test-played and left back to the editor.
//
// Clicks go where the pages lay their controls out, at the window's UI scale, each
// once the window shows the page the control belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include "../app/game_window.h"
#include "base/utf8.h"
#include "campaign/templates.h"
#include "editor/blocks_ui_state.h"
#include "editor/map.h"
#include "i18n/i18n.h"
#include "menu/menu_state.h"
#include "ui/draw_log.h"
#include "ui/ui_values.h"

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

  static float s() { return static_cast<float>(ui_scale()); }
  float screen_w() const { return static_cast<float>(app.editor->ui.screen.w); }
  // Frames until `done` holds (a loaded machine may take a while to show a page).
  template <class Done>
  bool wait_until(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) frames(1);
    return done();
  }
  template <class Page>
  bool wait_for_page() {
    return wait_until([&] { return app.editor && std::holds_alternative<Page>(app.editor->page); });
  }
  void press_keys(const std::string& keys) {
    xdo("windowfocus --sync " + window);
    xdo("key " + keys);
  }
  void ctrl_key(const std::string& key) {
    xdo("windowfocus --sync " + window);
    xdo("keydown ctrl");  // held across frames, as a hand holds it
    xdo("key " + key);
    xdo("keyup ctrl");
  }

  void open_editor() {
    ASSERT_TRUE(click_menu_action(menu_action::OpenCampaignEditor));
    ASSERT_TRUE(wait_for_page<editor_page::Campaign>()) << "the editor opens from the main menu";
    frames(2);
  }
  // The card of mission i on the campaign page's graph (not panned).
  void open_mission(std::size_t i) {
    const ZonePoint pos = app.editor->doc.missions[i].pos;
    click_rect({pos.first * 1.5f * s() + 12 * s() + 40 * s(), pos.second * 1.5f * s() + 96 * s() + 40 * s(), 160 * s(),
                40 * s()});
    ASSERT_TRUE(wait_for_page<editor_page::Mission>()) << "a click on a card opens its mission";
  }
  // Tab k of the mission page: the tabs before it are as wide as their labels.
  void open_tab(std::uint64_t k) {
    constexpr std::array<const char*, 4> TABS = {"ed.tab_general", "ed.tab_goals", "ed.tab_map", "ed.tab_scripts"};
    float x = 12 * s();
    for (std::uint64_t i = 0; i < k; ++i) x += 12 * s() * static_cast<float>(utf8_length(tr(TABS[i]))) + 30 * s();
    click_rect({x, 48 * s(), 24 * s(), 28.8f * s()});
    ASSERT_TRUE(wait_until([&] { return app.editor->mission_tab == k; }));
  }
  // One frame drawn and logged: whether a line of it holds `text`.
  bool window_shows(std::string_view text) {
    DrawLog log;
    {
      const ScopedDrawLog recording(log);
      frames(1);
    }
    return std::ranges::any_of(logged_lines(log), [&](const LoggedLine& l) { return l.text.contains(text); });
  }
};

TEST_F(EditorWindow, OpenPaintARectangleAndUndoIt) {
  open_editor();
  // The first card opens its mission; the Map tab leads on to the map page.
  EditorState& state = *app.editor;
  const float s = EditorWindow::s();
  open_mission(0);
  open_tab(2);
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

  ctrl_key("z");
  frames(2);
  EXPECT_TRUE(app.editor->map->game.map.t == before) << "Ctrl+Z gives the map back";
  EXPECT_EQ(app.editor->map->redo.size(), 1u);
}

TEST_F(EditorWindow, ABlockTypedUndoneRedoneAndTestPlayed) {
  open_editor();
  const float s = EditorWindow::s();
  // The chooser from the top bar's Open (right to left: Close, Save online, Save to a
  // file, Open), then its demo campaign.
  float right = screen_w() - 12 * s;
  for (const char* key : {"ed.close", "ed.save_server", "ed.save_file"})
    right -= 24 * s + 12 * s * static_cast<float>(utf8_length(tr(key))) + 6 * s;
  const float open_w = 24 * s + 12 * s * static_cast<float>(utf8_length(tr("ed.open")));
  click_rect({right - open_w, 8 * s, open_w, 27.2f * s});
  ASSERT_TRUE(wait_until([&] { return app.editor->chooser_open; }));
  const auto sh = static_cast<float>(app.editor->ui.screen.h);
  const float cw = std::min(screen_w() - 24 * s, 840 * s), ch = std::min(sh - 32 * s, 544 * s);
  const float cx = std::floor((screen_w() - cw) / 2 / (12 * s)) * 12 * s, cy = std::floor((sh - ch) / 2 / (16 * s)) * 16 * s;
  const float bw = (cw - 48 * s) / 2;
  click_rect({cx + 18 * s + bw + 12 * s, cy + 32 * s, bw, 27.2f * s});
  ASSERT_TRUE(wait_until([&] { return !app.editor->chooser_open; }));
  ASSERT_EQ(app.editor->doc.missions.size(), demo_campaign().missions.size()) << "the demo campaign is open";

  // Mission 1, Scripts tab, the start script's Edit.
  open_mission(0);
  open_tab(3);
  click_rect({672 * s, 96 * s + 28.8f * s, 168 * s, 25.6f * s});
  ASSERT_TRUE(wait_for_page<editor_page::Script>());
  EditorState& state = *app.editor;
  BlockList& start = state.doc.missions[0].scripts.start;
  const BlockList opening = start;

  // A Message from the Speak tab's first row onto the top of the script.
  const float top = 51.2f * s, line = 16 * s, script_x = 360 * s, script_y = top + 16 * s;
  click_rect({6 * s, top + 9.6f * s, 159 * s, 25.6f * s});
  ASSERT_TRUE(wait_until([&] { return state.blocks.category == 0; }));
  move_to({(6 * s + 40 * s) / ui_pixel_factor(), (top + 105.6f * s + 14 * s) / ui_pixel_factor()});
  xdo("mousedown 1");
  ASSERT_TRUE(wait_until([&] { return state.blocks.drag.has_value(); }));
  move_to({(script_x + 200 * s) / ui_pixel_factor(), (script_y + 2 * s) / ui_pixel_factor()});
  xdo("mouseup 1");
  ASSERT_TRUE(wait_until([&] { return !state.blocks.drag; }));
  ASSERT_EQ(start.size(), opening.size() + 1);
  ASSERT_EQ(start[0], Block{blk::Message{}});

  // Its text field follows the label in the block's row. The typing comes more than a
  // second after the drop, so it is a step of its own.
  const float field_x = script_x + 21.6f * s + 12 * s * static_cast<float>(utf8_length(tr("blk.message"))) + 7.2f * s;
  click_rect({field_x, script_y + 0.35f * line, 96 * s, 1.5f * line});
  ASSERT_TRUE(wait_until([&] { return state.ui.focus.has_value(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  const std::string typed = "Welcome to the deep";
  xdo("windowfocus --sync " + window);
  xdo("type --delay 20 '" + typed + "'");
  ASSERT_TRUE(wait_until([&] { return start[0] == Block{blk::Message{typed}}; }));
  press_keys("Return");  // lets go of the field: the editor's keys work again
  ASSERT_TRUE(wait_until([&] { return !state.ui.focus; }));

  ctrl_key("z");
  ASSERT_TRUE(wait_until([&] { return start[0] == Block{blk::Message{}}; })) << "one Ctrl+Z takes all the typing";
  EXPECT_EQ(start.size(), opening.size() + 1) << "and leaves the dropped block";
  ctrl_key("y");
  ASSERT_TRUE(wait_until([&] { return start[0] == Block{blk::Message{typed}}; })) << "Ctrl+Y brings it back";
  const BlockList edited = start;

  // Back on the mission page, Test play at the right of its top bar.
  click_rect({12 * s, 11.2f * s, 144 * s, 27.2f * s});
  ASSERT_TRUE(wait_for_page<editor_page::Mission>());
  EXPECT_EQ(state.mission_tab, 3u) << "back on the Scripts tab";
  const float test_w = 12 * s * static_cast<float>(utf8_length(tr("ed.test"))) + 36 * s;
  click_rect({screen_w() - test_w - 12 * s, 9.6f * s, test_w, 27.2f * s});
  ASSERT_TRUE(wait_until([&] { return app.test_play; }));

  // Past the mission's story the start script speaks, first of all with the new block.
  const auto on = [&](PageKind kind) { return app.menu.page && app.menu.page->kind == kind; };
  ASSERT_TRUE(wait_until([&] { return on(PageKind::TextPage); }));
  ASSERT_TRUE(click_menu_action(menu_action::ResumeGame));
  ASSERT_TRUE(wait_until([&] {
    return std::ranges::any_of(app.hud.feed, [&](const FeedEntry& e) { return e.args == std::vector{typed}; });
  }));
  const auto said = std::ranges::find(app.hud.feed, "msg.script", &FeedEntry::key);
  ASSERT_NE(said, app.hud.feed.end());
  EXPECT_EQ(said->args, std::vector{typed}) << "the script's first message";
  EXPECT_TRUE(window_shows(typed));

  // The pause menu's "Back to the editor" shows the Scripts tab with the edited script.
  press_keys("Escape");
  ASSERT_TRUE(wait_until([&] { return on(PageKind::Pause); }));
  ASSERT_TRUE(click_menu_action(menu_action::BackToEditor));
  ASSERT_TRUE(wait_until([&] { return !app.test_play; }));
  frames(2);
  ASSERT_TRUE(app.editor);
  const auto* page = std::get_if<editor_page::Mission>(&app.editor->page);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->mission, 0u);
  EXPECT_EQ(app.editor->mission_tab, 3u);
  EXPECT_EQ(app.editor->doc.missions[0].scripts.start, edited);
  EXPECT_TRUE(window_shows(tr("ed.special_scripts")));
}

}  // namespace
}  // namespace vt
