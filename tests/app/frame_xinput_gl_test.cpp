// The real game window under the test's X display, driven with real X input
// (xdotool): the set-up and frame loop of the game, a free game of a fixed seed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/frame_loop.h"
#include "app/save_files.h"
#include "game_window.h"
#include "audio/output.h"
#include "audio/state.h"
#include "game/step.h"
#include "game/units.h"
#include "map/map.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/png.h"
#include "platform/window.h"
#include "render3d/picking.h"
#include "savegame/save_doc.h"
#include "i18n/i18n.h"
#include "storage/settings.h"
#include "ui/hud_button.h"
#include "storage/store.h"
#include "ui/draw_log.h"
#include "ui/ui_values.h"

namespace vt {
namespace {

using testing::GameWindow;

// Plays the game as a person would, with pointer and keys sent to a real window, and checks the
// outcome in the app's state, the store and the save folder. Buttons are found by the rectangles
// the interface recorded while drawing, so a frame must have been drawn before a click, and a
// rectangle has to be looked up again after the screen changes. Long waits such as digging or a
// creature's arrival skip the drawing and call update_game directly with steps of 1/60 s. Some
// states, such as the fallen core and the claimed portal, are set by hand.
TEST_F(GameWindow, DigFromTheToolBarThenPause) {
  play_free_game();
  // The Dig button, where the HUD recorded it in the last frame.
  const auto dig = std::ranges::find_if(app.hud.buttons, [](const HudButton& b) {
    return b.kind == HudButtonKind::Category && b.id_arg == 0;
  });
  ASSERT_NE(dig, app.hud.buttons.end());
  const float f = ui_pixel_factor();
  // Another tool is selected first, so that the change to Dig can only come from the click.
  app.hud.selected_tool = TOOL_LIST[1];
  // Recorded rectangles are in interface units and the pointer in window pixels, hence the
  // division: with factor 2, a button at x 100 and 40 wide is hit at 60.
  move_to({(dig->rect.x + dig->rect.w / 2) / f, (dig->rect.y + dig->rect.h / 2) / f});
  xdo("click 1");
  EXPECT_EQ(app.hud.selected_tool, TOOL_LIST[0]);
  EXPECT_GE(app.sound_last_played[27], 0.0) << "the selection sound played";

  // Two rock tiles beside the dug floor around the core, in view.
  const Map& map = app.game.map;
  std::optional<TileXYi> rock;
  const auto earth = [&](std::int32_t x, std::int32_t y) {
    // The bounds check comes first, so no index is formed for a tile outside the map.
    return in_map(x, y) && map.t[tile_index(x, y)].k == TileKind::Earth;
  };
  for (std::int32_t dy = -4; dy <= 6 && !rock; ++dy)
    for (std::int32_t dx = 2; dx < 12 && !rock; ++dx) {
      const std::int32_t x = map.core.x + 1 + dx, y = map.core.y + 1 + dy;
      // Wants two earth tiles in a row with something other than earth to their left: the second
      // gives the drag a target, and the open side lets workers reach the first.
      if (earth(x, y) && earth(x + 1, y) && !earth(x - 1, y)) rock = TileXYi{x, y};
    }
  ASSERT_TRUE(rock) << "the start has rock beside its floor";
  // Height 0.9 aims near the top of the rock block; the floor tiles in the rooms test are aimed at
  // with height 0.
  move_to(on_screen(static_cast<float>(rock->x) + 0.5f, 0.9f, static_cast<float>(rock->y) + 0.5f));
  shot("01_dig_selected");
  xdo("mousedown 1");
  // The press must be remembered as a tile before the pointer moves, since the drag starts from
  // it.
  EXPECT_TRUE(app.input.press_tile);
  move_to(on_screen(static_cast<float>(rock->x) + 1.5f, 0.9f, static_cast<float>(rock->y) + 0.5f));
  shot("02_dig_drag");
  xdo("mouseup 1");
  shot("03_marked");
  const std::size_t first = tile_index(rock->x, rock->y);
  EXPECT_TRUE(app.game.map.t[first].m) << "the dragged rock is marked";
  // At most 5400 steps, 90 s of game time, ending as soon as the tile is no longer earth.
  for (int i = 0; i < 60 * 90 && app.game.map.t[first].k == TileKind::Earth; ++i) update_game(app.game, 1.0f / 60.0f);
  EXPECT_NE(app.game.map.t[first].k, TileKind::Earth) << "the workers dug it";
  shot("04_dug");

  const auto paused = [&] { return app.menu.page && app.menu.page->kind == PageKind::Pause; };
  ASSERT_TRUE(press_until("Escape", paused));
  // Read only once the pause page is up, as the world may tick until then.
  const std::uint64_t tick = app.game.tick;
  shot("05_paused");
  frames(10);
  EXPECT_EQ(app.game.tick, tick) << "the pause page stops the world";

  // The dummy device drains the queue as it plays, so what shows the feeding is
  // the mixer's last batch for it.
  ASSERT_TRUE(audio_out());
  ASSERT_TRUE(audio_state().mixer);
  EXPECT_FALSE(audio_state().mixer->out.empty()) << "the output queue is fed";
}

TEST_F(GameWindow, TitleNewGamePauseSaveAndContinue) {
  // The title over the running demo world.
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  const std::uint64_t demo_tick = app.game.tick;
  frames(5);
  EXPECT_GT(app.game.tick, demo_tick) << "the demo world runs behind the title";
  shot("10_title");

  ASSERT_TRUE(click_menu_action(menu_action::OpenNewGame));
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::NewGame);
  ASSERT_TRUE(click_menu_action(menu_action::MapWidth, 1));
  EXPECT_EQ(app.settings.map_w, 96u);
  // Reads the settings back from storage instead of from app, which proves they were written.
  EXPECT_EQ(load_startup_settings().settings.map_w, 96u) << "stored for the next start";
  shot("11_new_game");

  ASSERT_TRUE(click_menu_action(menu_action::StartGame));
  EXPECT_FALSE(app.menu.page) << "the free game runs";
  EXPECT_EQ(app.game.map.w, 96u);
  app.hud.hidden = false;  // past the help overlay

  const auto on = [&](PageKind kind) { return app.menu.page && app.menu.page->kind == kind; };
  ASSERT_TRUE(press_until("Escape", [&] { return on(PageKind::Pause); }));
  shot("12_pause");

  ASSERT_TRUE(click_menu_action(menu_action::SaveGame));
  std::size_t saves = 0;
  for (const auto& e : std::filesystem::directory_iterator(data / "saves")) saves += e.path().extension() == ".vtsave";
  EXPECT_EQ(saves, 1u);

  // The pause page holds the world still, so this text is exactly what leaving should store as the
  // autosave.
  const std::string left = app_save_text(app);
  ASSERT_TRUE(click_menu_action(menu_action::ToMainMenu));
  ASSERT_TRUE(on(PageKind::Main));
  EXPECT_TRUE(store_get("vt.autosave"));
  ASSERT_FALSE(app.menu.click_rects.empty());
  EXPECT_EQ(app.menu.click_rects.front().action.id, menu_action::ContinueGame) << "Continue is offered";
  EXPECT_NE(app_save_text(app), left) << "a new world runs behind the title";
  shot("13_continue");

  ASSERT_TRUE(click_menu_action(menu_action::ContinueGame));
  EXPECT_FALSE(app.menu.page);
  EXPECT_EQ(app.game.map.w, 96u) << "the left game is restored";
  // Still the same text after the demo ran behind the title: the demo did not overwrite the
  // player's save.
  EXPECT_EQ(*store_get("vt.autosave"), left);
}

// The flag is set in the constructor because GoogleTest builds the fixture before it calls SetUp,
// where it would be too late to choose it.
struct FirstStart : GameWindow {
  FirstStart() { first_start = true; }
};

TEST_F(FirstStart, PickerChoosesAndStoresTheLanguage) {
  EXPECT_TRUE(app.lang_pick);
  // The picker's buttons are recorded as text entries whose text is the language code.
  const auto german = std::ranges::find(app.hud.text_entries, std::string("de"), &TextEntry::text);
  ASSERT_NE(german, app.hud.text_entries.end()) << "the picker recorded its buttons";
  shot("10_language_picker");
  click_rect(german->rect);
  // Allows up to 30 frames for the click to take effect and stops at the first one without the
  // picker.
  for (int i = 0; i < 30 && app.lang_pick; ++i) frames(1);
  EXPECT_FALSE(app.lang_pick);
  EXPECT_EQ(current_language(), "de");
  EXPECT_EQ(tr("end.defeat"), "NIEDERLAGE");
  EXPECT_EQ(load_startup_settings().settings.language, "de") << "kept for the next start";
}

// The click that closes the language picker or the help overlay is theirs alone: the
// title button under the pointer stays unpressed.
TEST_F(FirstStart, ClosingThePickerOrTheHelpPressesNoTitleButtonBeneath) {
  // Tests the middle of the entry, the point a click on it hits; the button's edges count as
  // inside.
  const auto centre_in = [](const ScreenRect& e, const ClickRect& r) {
    const float x = e.x + e.w / 2, y = e.y + e.h / 2;
    return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h;
  };
  std::optional<ScreenRect> over_button;
  // Keeps the first language button whose middle lies over a title button. Without such an overlap
  // the click below would prove nothing, so the test stops there.
  for (const TextEntry& e : app.hud.text_entries)
    if (std::ranges::any_of(app.menu.click_rects, [&](const ClickRect& r) { return centre_in(e.rect, r); }))
      over_button = over_button.value_or(e.rect);
  ASSERT_TRUE(over_button) << "a language button lies over a title button";
  click_rect(*over_button);
  for (int i = 0; i < 30 && app.lang_pick; ++i) frames(1);
  ASSERT_FALSE(app.lang_pick);
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  // Starting a game would have replaced the demo world, so this catches a press that leaked
  // through.
  EXPECT_TRUE(app.game.demo.has_value()) << "the title's world still runs";

  ASSERT_TRUE(click_menu_action(menu_action::OpenHelp));
  // While hud.hidden is set the help overlay covers the title, though its buttons are still
  // recorded beneath.
  ASSERT_TRUE(app.hud.hidden);
  const auto new_game = std::ranges::find(app.menu.click_rects, std::uint32_t{menu_action::OpenNewGame},
                                          [](const ClickRect& r) { return r.action.id; });
  ASSERT_NE(new_game, app.menu.click_rects.end());
  // Aims at New Game through the open help, the place where a leaked click would open a page.
  click_rect({new_game->x, new_game->y, new_game->w, new_game->h});
  EXPECT_FALSE(app.hud.hidden) << "the click closed the help";
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main) << "and opened no page";
}

TEST_F(GameWindow, FallenCoreEndsTheGameAndNewGameStartsAnother) {
  play_free_game();
  app.game.core_hp = 0.0f;
  app.game.state = STATE_LOST;  // as the end-of-match rule decides it
  DrawLog log;  // records while the frame is drawn
  {
    // Text is logged only while this object lives, so the log holds just the one frame drawn in
    // the block.
    const ScopedDrawLog recording(log);
    frames(1);
  }
  const std::vector<LoggedLine> lines = logged_lines(log);
  EXPECT_TRUE(std::ranges::any_of(lines, [](const LoggedLine& l) { return l.text == "DEFEAT"; }));
  ASSERT_EQ(app.hud.end_buttons.size(), 1u);
  EXPECT_EQ(app.hud.end_buttons.front().kind, EndButtonKind::NewGame);
  shot("11_defeat");
  // Kept to tell a new game from the old one merely set back to playing.
  const std::uint32_t seed = app.demo_seed;
  click_rect(app.hud.end_buttons.front().rect);
  for (int i = 0; i < 30 && app.game.state != STATE_PLAYING; ++i) frames(1);
  EXPECT_EQ(app.game.state, STATE_PLAYING);
  EXPECT_NE(app.demo_seed, seed) << "a new free game";
}

TEST_F(GameWindow, RoomsDrawCreaturesThenMinimapAndOverview) {
  play_free_game();
  // Runs of the player's own floor beside the core, one row each: a treasury of two
  // tiles, a lair of three, a farm of two.
  const Map& map = app.game.map;
  // Takes the player's side from a tile of the core, so the floor search accepts only tiles of the
  // same owner.
  const Side own = map.t[tile_index(map.core.x + 1, map.core.y + 1)].o;
  const auto free_floor = [&](std::int32_t x, std::int32_t y) {
    return in_map(x, y) && map.t[tile_index(x, y)].k == TileKind::Floor && map.t[tile_index(x, y)].o == own;
  };
  constexpr std::int32_t LENGTHS[] = {2, 3, 2};
  std::vector<TileXYi> runs;
  for (std::int32_t y = map.core.y - 4; y <= map.core.y + 6 && runs.size() < 3; ++y)
    for (std::int32_t x = map.core.x - 4; x <= map.core.x + 6 && runs.size() < 3; ++x) {
      // The index is the number of runs found so far; the loop conditions stop at three, which
      // keeps it within the array.
      const std::int32_t len = LENGTHS[runs.size()];
      // One run per row, so two rooms can neither overlap nor join end to end.
      bool fits = std::ranges::none_of(runs, [&](const TileXYi& r) { return r.y == y; });
      for (std::int32_t i = 0; i < len; ++i) fits = fits && free_floor(x + i, y);
      if (fits) runs.push_back({x, y});
    }
  ASSERT_EQ(runs.size(), 3u) << "the start has floor beside its core";

  // A failed ASSERT in here leaves only this lambda, not the test; the tile checks after the three
  // calls then report the missing room.
  const auto paint = [&](std::uint64_t tool, TileXYi at, std::int32_t len) {
    ASSERT_TRUE(button(HudButtonKind::Category, 2));
    // The button is looked up again for each click, as drawing a frame records the buttons anew.
    click_rect(button(HudButtonKind::Category, 2)->rect);
    ASSERT_TRUE(app.hud.panel_open) << "the rooms panel opens";
    ASSERT_TRUE(button(HudButtonKind::Tool, tool));
    click_rect(button(HudButtonKind::Tool, tool)->rect);
    ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[tool]);
    const auto floor_point = [&](std::int32_t x) {
      return on_screen(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(at.y) + 0.5f);
    };
    move_to(floor_point(at.x));
    xdo("mousedown 1");
    // The drag ends on the last tile, not past it: a run of three from x 28 ends at 30.
    move_to(floor_point(at.x + len - 1));
    xdo("mouseup 1");
  };
  paint(2, runs[0], 2);
  shot("06_treasury");
  paint(3, runs[1], 3);
  paint(4, runs[2], 2);
  shot("07_lair_and_farm");
  // The checks look at the last tile of each run, which is marked only if the drag reached its
  // end.
  EXPECT_EQ(map.t[tile_index(runs[0].x + 1, runs[0].y)].k, TileKind::Treasury);
  EXPECT_EQ(map.t[tile_index(runs[1].x + 2, runs[1].y)].k, TileKind::Lair);
  EXPECT_EQ(map.t[tile_index(runs[2].x + 1, runs[2].y)].k, TileKind::Farm);

  // The workers would tunnel to the nearest portal and claim it; that takes minutes
  // of play, so the test hands it over.
  ASSERT_FALSE(map.portals.empty());
  const TilePos portal = map.portals.front();
  // The portal's position is the low corner of its three by three tiles, and all of them change
  // owner.
  for (std::int32_t y = portal.y; y < portal.y + 3; ++y)
    for (std::int32_t x = portal.x; x < portal.x + 3; ++x)
      if (in_map(x, y)) app.game.map.t[tile_index(x, y)].o = own;
  // Points into the entity list, which update_game may change, so it is asked afresh each step and
  // never kept.
  const auto creature = [&]() -> const Ent* {
    const auto u = std::ranges::find_if(app.game.ents, [](const Ent& e) { return e.alive && is_own_creature(e); });
    return u == app.game.ents.end() ? nullptr : &*u;
  };
  // Up to 7200 steps, two minutes of game time, without drawing.
  for (int i = 0; i < 60 * 120 && !creature(); ++i) update_game(app.game, 1.0f / 60.0f);
  ASSERT_TRUE(creature()) << "a creature came through the portal";
  frames(2);

  // A click on the minimap moves the camera to the map point under it.
  const ScreenRect mm = app.hud.minimap_rect;
  ASSERT_GT(mm.w, 0.0f);
  // The expected tile is worked out before the click, from the same recorded minimap, for its
  // middle point.
  const auto [mx, my] = minimap_tile_at(app.hud, mm.x + mm.w / 2, mm.y + mm.h / 2);
  click_rect(mm);
  EXPECT_NEAR(app.camera.tx, mx, 1.5f);
  EXPECT_NEAR(app.camera.tz, my, 1.5f);

  // The overview opens; a click on the creature's row brings the camera to it.
  app.camera.tx = app.camera.tz = 1.0f;
  ASSERT_TRUE(button(HudButtonKind::Overview));
  click_rect(button(HudButtonKind::Overview)->rect);
  ASSERT_TRUE(app.hud.overview_open);
  frames(2);
  const auto row = std::ranges::find_if(app.hud.buttons, [](const HudButton& b) { return b.kind == HudButtonKind::UnitRow; });
  ASSERT_NE(row, app.hud.buttons.end());
  // The id is copied before the click, because the frames it draws refill the button list that row
  // points into.
  const auto id = static_cast<std::uint32_t>(row->int_arg);
  shot("08_overview");
  click_rect(row->rect);
  const auto unit = std::ranges::find(app.game.ents, id, &Ent::id);
  ASSERT_NE(unit, app.game.ents.end());
  EXPECT_NEAR(app.camera.tx, unit->spawn_pos.first, 1.5f);
  EXPECT_NEAR(app.camera.tz, unit->spawn_pos.second, 1.5f);
  EXPECT_TRUE(app.hud.overview_open) << "the panel stays open";
}

}  // namespace
}  // namespace vt
