// The menu's commands on the main routine's state: new games, leaving to the
// title with its autosave, saving to a file and continuing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "savegame/save_doc.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

using K = AppCommandKind;

class AppCommands : public ::testing::Test {
 protected:
  AppCommands() {
    choose_language("en");
    app.demo_seed = 5;
    replace_world(app, new_free_game(app.settings, app.demo_seed));
  }
  testing::TempDataDir dir;
  AppState app;
};

TEST_F(AppCommands, NewFreeGameStepsTheSeedAndTakesTheSettings) {
  app.settings.map_w = 96;
  app.settings.map_h = 64;
  run_app_command(app, AppCommand{.kind = K::RunNewFreeGame});
  EXPECT_EQ(app.demo_seed, next_demo_seed(5));
  EXPECT_EQ(app.game.map.w, 96u);
  EXPECT_EQ(app.game.map.h, 64u);
  EXPECT_FALSE(app.menu.page) << "the game starts at once";
  EXPECT_TRUE(app.hud.hidden) << "with the help overlay";
}

TEST_F(AppCommands, LeavingARunningGameAutosavesAndOffersContinue) {
  app.menu.page = page_of(PageKind::Pause);
  const std::string running = save_game_text(app.game);
  run_app_command(app, AppCommand{.kind = K::RunLeaveToTitle});
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  EXPECT_TRUE(app.continue_available);
  EXPECT_EQ(store_get("vt.autosave"), running);
  EXPECT_EQ(app.demo_seed, next_demo_seed(5));

  run_app_command(app, AppCommand{.kind = K::RunContinue});
  EXPECT_FALSE(app.menu.page);
  EXPECT_EQ(save_game_text(app.game), running) << "Continue restores the left game";
  ASSERT_EQ(app.hud.feed.size(), 1u);
  EXPECT_EQ(app.hud.feed.front().key, "save.loaded");
}

TEST_F(AppCommands, LeavingAFinishedGameWritesNoAutosave) {
  store_set("vt.autosave", "older");
  app.game.state = STATE_WON;
  run_app_command(app, AppCommand{.kind = K::RunLeaveToTitle});
  EXPECT_EQ(store_get("vt.autosave"), "older");
  EXPECT_FALSE(app.continue_available);
}

TEST_F(AppCommands, SaveToFileWritesAndReportsFailure) {
  run_app_command(app, AppCommand{.kind = K::RunSaveToFile});
  const std::string path = save_file_path(save_file_name());
  EXPECT_EQ(*app.status_text, tr_args("save.saved", {path}));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(path.ends_with(".vtsave"));

  std::filesystem::remove_all(dir.file("saves"));
  std::ofstream(dir.file("saves")) << "a file where the folder should be";
  run_app_command(app, AppCommand{.kind = K::RunSave});
  EXPECT_TRUE(app.status_text->starts_with(tr_args("save.err_write", {""}))) << *app.status_text;
}

TEST_F(AppCommands, SettingsChangedAndSendGold) {
  run_app_command(app, AppCommand{.kind = K::RunSettingsChanged});
  EXPECT_TRUE(app.settings_changed);
  const std::size_t queued = app.game.pending.size();
  run_app_command(app, AppCommand{.kind = K::RunSendGold, .side = 2, .amount = -1});
  ASSERT_EQ(app.game.pending.size(), queued + 1);
}

}  // namespace
}  // namespace vt
