// The menu's commands on the main routine's state: new games, leaving to the
// title with its autosave, saving to a file and continuing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../game/game_fixture.h"
#include "../ui/ui_test_font.h"
#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "app/online_frame.h"
#include "app/save_files.h"
#include "game/sides.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "map/map_fixture.h"
#include "menu/menu_frame.h"
#include "platform/input.h"
#include "platform/window.h"
#include "savegame/save_doc.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"
#include "ui/draw_log.h"
#include "ui/ui_values.h"

namespace vt {
namespace {

using K = AppCommandKind;

// Each test gets its own temporary data folder and a fresh state. `dir` is declared before `app`,
// so the folder exists before the state is built and is removed only after the state is gone.
class AppCommands : public ::testing::Test {
 protected:
  // English is chosen because a test below compares displayed wording directly. The seed is fixed
  // at 5 so that tests can tell one step of it, next_demo_seed(5), from none or two.
  AppCommands() {
    choose_language("en");
    app.demo_seed = 5;
    replace_world(app, new_free_game(app.settings, app.demo_seed));
  }
  testing::TempDataDir dir;
  AppState app;
};

// A width and height that differ from each other also catch the two being swapped on the way from
// the settings to the map.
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

// The save text is taken before the command runs, because leaving moves on to the next seed and
// the world on screen can no longer serve as the reference. The same text is then checked twice:
// as the stored autosave, and as what the state saves again after Continue.
TEST_F(AppCommands, LeavingARunningGameAutosavesAndOffersContinue) {
  app.menu.page = page_of(PageKind::Pause);
  const std::string running = app_save_text(app);  // the world and its kind of game
  run_app_command(app, AppCommand{.kind = K::RunLeaveToTitle});
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  EXPECT_TRUE(app.continue_available);
  EXPECT_EQ(store_get("vt.autosave"), running);
  EXPECT_EQ(app.demo_seed, next_demo_seed(5));

  run_app_command(app, AppCommand{.kind = K::RunContinue});
  EXPECT_FALSE(app.menu.page);
  EXPECT_EQ(app_save_text(app), running) << "Continue restores the left game";
  ASSERT_EQ(app.hud.feed.size(), 1u);
  EXPECT_EQ(app.hud.feed.front().key, "save.loaded");
}

// The store is filled with "older" first, so an autosave written by mistake would show as changed
// text. Continue must stay off even though the store holds an entry.
TEST_F(AppCommands, LeavingAFinishedGameWritesNoAutosave) {
  store_set("vt.autosave", "older");
  app.game.state = STATE_WON;
  run_app_command(app, AppCommand{.kind = K::RunLeaveToTitle});
  EXPECT_EQ(store_get("vt.autosave"), "older");
  EXPECT_FALSE(app.continue_available);
}

// The first half expects the reported path to exist on disk; the second makes writing impossible
// and expects the error in the status text instead.
TEST_F(AppCommands, SaveToFileWritesAndReportsFailure) {
  run_app_command(app, AppCommand{.kind = K::RunSaveToFile});
  const std::string path = save_file_path(save_file_name());
  EXPECT_EQ(*app.status_text, tr_args("save.saved", {path}));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(path.ends_with(".vtsave"));

  // The folder is replaced by a plain file of the same name, so no save can be created beneath it.
  // This fails regardless of the user's file permissions, which merely making the folder read-only
  // would not ensure.
  std::filesystem::remove_all(dir.file("saves"));
  std::ofstream(dir.file("saves")) << "a file where the folder should be";
  run_app_command(app, AppCommand{.kind = K::RunSave});
  // Only the beginning of the message is compared, so the details that follow it are left open.
  EXPECT_TRUE(app.status_text->starts_with(tr_args("save.err_write", {""}))) << *app.status_text;
}

TEST_F(AppCommands, LoadAndSaveGameOpenTheSavesPageOnlyOnAnAnsweringCloud) {
  // Checks the page kind together with both values that tell its uses apart: mode is 1 after Save
  // Game and 0 after Load Game, while opener is 1 when it came from the title and 0 from the pause
  // page.
  const auto on_saves = [&](std::uint8_t mode, std::uint8_t opener) {
    return app.menu.page && app.menu.page->kind == PageKind::Saves && app.menu.page->mode == mode &&
           app.menu.page->opener == opener;
  };
  // A session whose server does not answer: Save Game writes a file, as without one.
  app.cloud.session = Session{"t", "ann", false};
  // Being signed in is not enough: with the server unavailable the pause page stays, a file is
  // written and no request is queued.
  app.cloud.server = ServerState::Unavailable;
  app.cloud.pending.reset();  // the start-up health check has been answered
  app.menu.page = page_of(PageKind::Pause);
  run_app_command(app, AppCommand{.kind = K::RunSave});
  EXPECT_EQ(app.menu.page->kind, PageKind::Pause);
  EXPECT_EQ(*app.status_text, tr_args("save.saved", {save_file_path(save_file_name())}));
  EXPECT_FALSE(app.cloud.pending);

  // From here the same command takes the cloud route. The suggested name counts waves from one, so
  // a wave value of 3 reads "Wave 4".
  app.cloud.server = ServerState::Available;
  app.game.wave = 3;
  run_app_command(app, AppCommand{.kind = K::RunSave});
  EXPECT_TRUE(on_saves(1, 0));
  EXPECT_TRUE(app.menu.save_name.starts_with("Wave 4 - ")) << app.menu.save_name;
  EXPECT_EQ(app.cloud.pending, CloudRequest::ListSaves) << "the list is asked for";

  // Load Game from the title returns there; a request in flight is not replaced.
  app.menu.page = page_of(PageKind::Main);
  // A leftover scroll of 4, like the save name left by the step above, makes the reset visible
  // when the page opens for loading.
  app.menu.list_scroll = 4;
  app.cloud.pending = CloudRequest::Health;
  run_app_command(app, AppCommand{.kind = K::RunLoad});
  EXPECT_TRUE(on_saves(0, 1));
  EXPECT_EQ(app.menu.save_name, "");
  EXPECT_EQ(app.menu.list_scroll, 0u);
  EXPECT_EQ(app.cloud.pending, CloudRequest::Health);
  app.menu.page = page_of(PageKind::Pause);
  run_app_command(app, AppCommand{.kind = K::RunLoad});
  EXPECT_TRUE(on_saves(0, 0));
}

// The queue is measured before the command, so the check asks for exactly one added action
// whatever was already waiting.
TEST_F(AppCommands, SettingsChangedAndSendGold) {
  run_app_command(app, AppCommand{.kind = K::RunSettingsChanged});
  EXPECT_TRUE(app.settings_changed);
  const std::size_t queued = app.game.pending.size();
  run_app_command(app, AppCommand{.kind = K::RunSendGold, .side = 2, .amount = -1});
  ASSERT_EQ(app.game.pending.size(), queued + 1);
}

TEST_F(AppCommands, TheSavesPagesRowsAskTheCloudAndTheNoServerAnswerIsShown) {
  // One command with the request it must leave pending and whether the player sees a waiting text
  // meanwhile.
  struct Case {
    AppCommand command;
    CloudRequest request;
    bool wait;  // "saves.wait" while the request is out
  };
  // An upload with an id and one without must both end in the same kind of request. Deleting is
  // the one case that shows no waiting text.
  const Case cases[] = {
      {AppCommand{.kind = K::RunCloudUpload, .text = "cellar"}, CloudRequest::UploadSave, true},
      {AppCommand{.kind = K::RunCloudUpload, .text = "cellar", .id = "s7"}, CloudRequest::UploadSave, true},
      {AppCommand{.kind = K::RunCloudLoad, .id = "s7"}, CloudRequest::LoadSave, true},
      {AppCommand{.kind = K::RunCloudDelete, .id = "s7"}, CloudRequest::DeleteSave, false},
  };
  app.menu.page = Page{.kind = PageKind::Saves, .mode = 1};
  for (const Case& c : cases) {
    // Both values are cleared on each pass; otherwise the pending request and status of the
    // previous case could block this one or make it pass by accident.
    app.cloud.pending.reset();
    app.status_text.reset();
    run_app_command(app, c.command);
    EXPECT_EQ(app.cloud.pending, c.request) << static_cast<int>(c.command.kind);
    EXPECT_EQ(app.status_text == tr("saves.wait"), c.wait) << static_cast<int>(c.command.kind);
    // The waiting text has to be checked before this call, since polling replaces it with the
    // network error.
    cloud_frame(app);
    EXPECT_EQ(app.status_text, tr("cloud.err_net")) << "the next poll: no server on this build";

    // With another request out nothing is asked and nothing waits.
    app.cloud.pending = CloudRequest::ListSaves;
    app.status_text.reset();
    run_app_command(app, c.command);
    EXPECT_EQ(app.cloud.pending, CloudRequest::ListSaves);
    EXPECT_FALSE(app.status_text);
  }
  // The name given by the uploads is still there after the load and delete commands that followed
  // them.
  EXPECT_EQ(app.cloud.upload_name, "cellar");
}

// Follows the whole path of a gift: input handling finds the ally, drawing creates the clickable
// areas, and a click on one of them queues the action. The order matters, as each stage uses what
// the one before left in the menu.
TEST_F(AppCommands, ThePausePagesGoldRowSendsToAnAllyOfARelayedMatch) {
  const testing::MapSizeGuard size(64, 64);
  app.game = new_game(testing::pocket_map(), 3);
  add_side(app.game, 2, 50, 12);
  app.game.all_allied = true;
  app.game.lockstep = 0;  // the relay drives the world
  app.menu.page = page_of(PageKind::Pause);
  // These are globals, so they are set explicitly rather than inherited from whichever test ran
  // earlier.
  TOUCH_MODE = false;
  PIXEL_ROWS = 0;
  // A pass without any input is enough to refresh the match flag and the list of allies, which
  // must be filled before the page is drawn.
  menu_input(app, Input{}, false);
  EXPECT_TRUE(app.menu.in_network_match);
  ASSERT_EQ(app.menu.gold_targets, std::vector<std::uint8_t>{2});

  BitmapFont glyphs = testing::full_font();
  DrawLog log = record_only_log();
  {
    // Recording lasts only for this block; the log is there to take the drawing, while the test
    // itself reads the click areas.
    const ScopedDrawLog recording(log);
    MenuFrameInput frame;
    frame.settings = &app.settings;
    draw_menu(app.menu, UiFont{&glyphs, {}}, MenuScreen{1280.0f, 800.0f, 1.0f, NO_TOUCH, 0.0}, frame);
  }
  // The button is found by its action and amount, not by screen position, so the test survives a
  // change of layout.
  const auto gift = std::ranges::find_if(app.menu.click_rects, [](const ClickRect& r) {
    return r.action.id == menu_action::SendGold && r.action.a == 500;
  });
  ASSERT_NE(gift, app.menu.click_rects.end()) << "the row is drawn";
  // The pointer is placed apart from the Input value, at the middle of the button. It outlasts
  // that value, which is why it is moved back to the corner after the click.
  place_pointer(gift->x + gift->w / 2.0f, gift->y + gift->h / 2.0f);
  Input press;
  press.mouse_pressed[static_cast<int>(MouseButton::Left)] = true;
  const std::size_t queued = app.game.pending.size();
  menu_input(app, press, false);
  place_pointer(0.0f, 0.0f);
  ASSERT_EQ(app.game.pending.size(), queued + 1);
  const auto* sent = std::get_if<act::SendGold>(&app.game.pending.back().act);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->to, 2);
  EXPECT_EQ(sent->amount, 500u);

  // Leaving the relayed mode must clear the earlier results: one further pass empties the list
  // instead of keeping side 2 in it.
  app.game.lockstep = LOCKSTEP_LOCAL;  // back to play by the clock: no row
  menu_input(app, Input{}, false);
  EXPECT_FALSE(app.menu.in_network_match);
  EXPECT_TRUE(app.menu.gold_targets.empty());
}

}  // namespace
}  // namespace vt
