// Every way into a match hands the player the Hand, through the events a player
// makes: the tool chosen in the match before (Attack, from the Orders panel) does not
// answer the first click on the new map, whether the match comes from the end screen
// of a won mission, a save dropped on the window, the multiplayer page, the title's
// tutorial or the new-game page.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/frame_loop.h"
#include "app/mission_start.h"
#include "app/save_files.h"
#include "economy/research.h"
#include "game/world.h"
#include "menu/menu_state.h"
#include "sdl_frame_app.h"
#include "ui/hud_layout.h"
#include "ui/hud_tools.h"
#include "ui/ui_values.h"

namespace vt {
namespace match_start_hand_gl_test {  // named: its fixture stays inside it in a batch

namespace ma = menu_action;
using testing::key;

constexpr std::size_t ATTACK_TOOL = 45;
constexpr std::uint64_t ORDERS_CATEGORY = 6;

struct AppMatchStartHand : testing::SdlFrameApp {
  bool click_end(EndButtonKind kind) {
    const auto b = std::ranges::find_if(app.hud.end_buttons, [&](const EndButton& x) { return x.kind == kind; });
    if (b == app.hud.end_buttons.end()) return false;
    click(centre(b->rect));
    return true;
  }
  bool run_until(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    return done();
  }
  bool playing() const { return !app.menu.page && app.game.state == STATE_PLAYING; }
  // Into the started match as a player goes: a mission's story, when it comes up
  // first, is read and started. True once the match has run three frames in a row.
  bool into_play() {
    int running = 0;
    for (int i = 0; i < 40 && running < 3; ++i) {
      frame();
      if (app.menu.page && app.menu.page->kind == PageKind::TextPage) {
        if (!click_menu(ma::ResumeGame)) return false;
      }
      running = playing() ? running + 1 : 0;
    }
    return running >= 3;
  }
  // Orders, then Attack, as the tool bar and its panel show them.
  void choose_attack() {
    ASSERT_TRUE(playing());
    ASSERT_TRUE(click_hud(HudButtonKind::Category, ORDERS_CATEGORY));
    ASSERT_TRUE(click_hud(HudButtonKind::Tool, ATTACK_TOOL));
    ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[ATTACK_TOOL]);
  }
  void escape_to_pause() {
    frame({key(true, SDLK_ESCAPE), key(false, SDLK_ESCAPE)});
    ASSERT_TRUE(app.menu.page && app.menu.page->kind == PageKind::Pause);
  }
  void to_title() {
    escape_to_pause();
    ASSERT_TRUE(click_menu(ma::ToMainMenu));
    frames(2);
    ASSERT_TRUE(app.menu.page && app.menu.page->kind == PageKind::Main);
  }
  // The new match holds the Hand, and a click on the open map is no order of Attack.
  void expect_the_hand() {
    ASSERT_TRUE(into_play()) << "the new match runs";
    EXPECT_EQ(app.hud.selected_tool, TOOL_LIST[HAND_TOOL]);
    EXPECT_FALSE(app.input.press_tile);
    app.game.messages.clear();
    click({static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f});
    frames(3);
    EXPECT_TRUE(app.game.attack_marks.empty());
    for (const Message& m : app.game.messages)
      for (const char* order : {"msg.mark_attack", "msg.order_attack", "hint.order_attack", "hint.order_nobody"})
        EXPECT_NE(m.key, order) << "the first click gave an Attack order";
  }
  void free_game() {
    replace_world(app, new_free_game(app.settings, 7));
    app.menu.page.reset();
    frames(2);
  }
  void win() {
    app.game.state = STATE_WON;
    ASSERT_TRUE(run_until(10, [&] { return !app.hud.end_buttons.empty(); })) << "the end screen shows";
  }
};

TEST_F(AppMatchStartHand, TheNextLeagueMissionAfterAWin) {
  ASSERT_TRUE(click_menu(ma::OpenLobby));
  frames(1);
  ASSERT_TRUE(click_menu(ma::CoopSource));  // the league
  ASSERT_TRUE(click_menu(ma::CoopStart));
  ASSERT_TRUE(into_play());
  choose_attack();
  win();
  ASSERT_TRUE(click_end(EndButtonKind::Retry));  // "next mission" on a won league mission
  expect_the_hand();
  ASSERT_TRUE(app.game.mission);
  EXPECT_EQ(app.game.mission->index, 1u) << "the league's second mission";
}

TEST_F(AppMatchStartHand, TheNextStoryMissionFromItsBriefingAfterAWin) {
  start_briefed_mission(app, 0);
  app.menu.page.reset();
  frames(2);
  choose_attack();
  win();
  ASSERT_TRUE(click_end(EndButtonKind::Retry));
  ASSERT_TRUE(run_until(5, [&] { return app.menu.page && app.menu.page->kind == PageKind::Briefing; }));
  ASSERT_TRUE(click_menu(ma::StartMission));
  expect_the_hand();
  ASSERT_TRUE(app.game.mission);
  EXPECT_EQ(app.game.mission->index, 1u);
}

TEST_F(AppMatchStartHand, ASaveDroppedOnTheWindow) {
  free_game();
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vt_hand_drop_" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << app_save_text(app);
  choose_attack();
  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  drop.drop.file = SDL_strdup(file.c_str());  // the frame's input frees it
  frame({drop});
  std::filesystem::remove(file);
  expect_the_hand();
}

TEST_F(AppMatchStartHand, TheAiPartnerFromThePausePage) {
  free_game();
  choose_attack();
  escape_to_pause();
  ASSERT_TRUE(click_menu(ma::OpenLobby));
  frames(1);
  ASSERT_TRUE(click_menu(ma::CoopStart));
  expect_the_hand();
  EXPECT_TRUE(app.league_match);
}

TEST_F(AppMatchStartHand, TheTutorialAndAFreeGameFromTheTitle) {
  free_game();
  choose_attack();
  to_title();
  ASSERT_TRUE(click_menu(ma::StartTutorial));
  expect_the_hand();

  choose_attack();
  to_title();
  ASSERT_TRUE(click_menu(ma::OpenNewGame));
  frames(1);
  ASSERT_TRUE(click_menu(ma::StartGame));
  expect_the_hand();
}

}  // namespace match_start_hand_gl_test
}  // namespace vt
