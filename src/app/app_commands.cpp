#include "app/app_commands.h"

#include <utility>

#include "app/frame_loop.h"
#include "app/game_input.h"
#include "app/mission_start.h"
#include "app/online_frame.h"
#include "app/save_files.h"
#include "app/tool_clicks.h"
#include "game/commands.h"
#include "i18n/i18n.h"
#include "render3d/cam.h"
#include "savegame/save_doc.h"
#include "storage/file_dialog.h"
#include "storage/store.h"

namespace vt {

namespace {

using K = AppCommandKind;

// Starting a game: the new world replaces the old and play begins.
void start_game(AppState& app, NewWorld world) {
  replace_world(app, std::move(world));
  app.menu.page.reset();
}

void save_to_file(AppState& app) { set_status(app, export_save(app_save_text(app))); }

void choose_file_to_load(AppState& app) {
  start_file_dialog();
  set_status(app, tr("save.choose"));
}

// Load Game: the cloud's saves page while the cloud offers it, else a local file.
void load_game(AppState& app) {
  if (!cloud_saves_offered(app.cloud)) return choose_file_to_load(app);
  const bool from_title = app.menu.page && app.menu.page->kind == PageKind::Main;
  open_saves_page(app.menu, 0, from_title ? 1 : 0, {});
  cloud_list_saves(app.cloud);
}

// Save Game (only on the pause page): the cloud's saves page with a proposed name
// while the cloud offers it, else a file in the saves folder.
void save_game(AppState& app) {
  if (!cloud_saves_offered(app.cloud)) return save_to_file(app);
  open_saves_page(app.menu, 1, 0, default_save_name(app.game.wave));
  cloud_list_saves(app.cloud);
}

// The running game goes up as a new cloud save, or over the one with this id. The
// client's answer (on this build "cloud.err_net") comes with the next poll.
void upload_save(AppState& app, const AppCommand& command) {
  (void)save_game_text(app.game);  // the body of the request; this build has no transport to carry it
  if (cloud_upload_save(app.cloud, command.id, command.text)) set_status(app, tr("saves.wait"));
}

void leave_to_title(AppState& app) {
  if (app.test_play) {
    leave_test_play(app);
    return;
  }
  if (app.online_match) {
    leave_network_match(app);
  } else if (app.game.state == STATE_PLAYING) {
    write_autosave(app);
  }
  app.demo_seed = next_demo_seed(app.demo_seed);
  replace_world(app, title_world(app.demo_seed));
  app.menu.page = page_of(PageKind::Main);
}

}  // namespace

void set_status(AppState& app, std::string text) {
  app.status_text = std::move(text);
  app.status_time = app.time;
}

void write_autosave(AppState& app) {
  // A test play is a throwaway: the autosave keeps the player's own game to continue.
  if (app.test_play) return;
  store_set("vt.autosave", app_save_text(app));
  app.continue_available = true;
  app.menu.autosave_exists = true;
}

void run_app_command(AppState& app, AppCommand command) {
  if (is_net_command(command.kind)) {
    run_net_command(app, std::move(command));
    return;
  }
  switch (command.kind) {
    case K::RunContinue:
      if (const auto text = store_get("vt.autosave")) load_save(app, *text);
      break;
    case K::RunNewFreeGame:
      app.demo_seed = next_demo_seed(app.demo_seed);
      start_game(app, new_free_game(app.settings, app.demo_seed));
      app.hud.hidden = true;  // the help overlay greets a new game
      app.hud.help_opener = HelpOpener::NewGame;
      break;
    case K::RunLoad: load_game(app); break;
    case K::RunSave: save_game(app); break;
    case K::RunHelp:
      app.hud.hidden = true;
      app.hud.help_opener = HelpOpener::Menu;
      break;
    case K::RunLeaveToTitle: leave_to_title(app); break;
    case K::RunSettingsChanged: app.settings_changed = true; break;
    case K::RunSaveToFile: save_to_file(app); break;
    case K::RunLoadFromFile: choose_file_to_load(app); break;
    case K::RunStartBuiltinMission:
      start_briefed_mission(app, command.number);
      break;
    case K::RunStartTutorial: start_tutorial(app); break;
    case K::RunBackToEditor: leave_test_play(app); break;
    case K::RunSendGold: queue_gold_gift(app.game, command.side, command.amount); break;
    case K::RunCloudUpload: upload_save(app, command); break;
    case K::RunCloudLoad:
      if (command.id && cloud_load_save(app.cloud, *command.id)) set_status(app, tr("saves.wait"));
      break;
    case K::RunCloudDelete:
      if (command.id) cloud_delete_save(app.cloud, *command.id);
      break;
    default:
      // Resume, the credit and project links and the rename prompt do nothing more.
      break;
  }
}

}  // namespace vt
