// Loading and saving in the real game window with real X input: Load Game and the
// saves page's "Load from file" open the file dialog (a stand-in zenity that picks
// a save), the picked save replaces the running game; without a dialog program the
// status says so. And a key bound on the settings page moves the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/frame_loop.h"
#include "game_window.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "menu/keys.h"
#include "savegame/save_doc.h"
#include "storage/settings.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using testing::run;

struct SaveLoadWindow : testing::GameWindow {
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";

  void TearDown() override {
    ::setenv("PATH", old_path.c_str(), 1);
    GameWindow::TearDown();
  }
  // PATH becomes a folder of its own holding xdotool (the test's hands) and,
  // when given, a zenity script with this body.
  void use_path_with(const std::string& zenity_body) {
    const fs::path bin = data / "bin";
    fs::create_directories(bin);
    fs::create_symlink(run("command -v xdotool"), bin / "xdotool");
    if (!zenity_body.empty()) {
      std::ofstream(bin / "zenity") << "#!/bin/sh\n" << zenity_body << "\n";
      fs::permissions(bin / "zenity", fs::perms::owner_all);
    }
    ::setenv("PATH", bin.c_str(), 1);
  }
  // A save of a free game of this size, as a file the dialog will pick.
  std::string save_file(std::uint64_t w, std::uint64_t h) {
    Settings settings = app.settings;
    settings.map_w = w;
    settings.map_h = h;
    const fs::path path = data / ("picked_" + std::to_string(w) + "x" + std::to_string(h) + ".vtsave");
    std::ofstream(path) << save_game_text(new_free_game(settings, 99).game);
    apply_map_size(app.game.map);  // making a world sets the map size: back to the running one
    return path.string();
  }
  bool on(PageKind kind) const { return app.menu.page && app.menu.page->kind == kind; }
  void open_pause() { ASSERT_TRUE(press_until("Escape", [&] { return on(PageKind::Pause); })); }
  // Frames until the picked save replaced the game (the menu closes).
  void wait_for_load() {
    for (int i = 0; i < 300 && app.menu.page && app.status_text != tr("save.no_dialog"); ++i) frames(1);
    EXPECT_FALSE(app.menu.page) << "the loaded game runs";
  }
  bool loaded_message() const {
    return std::ranges::any_of(app.hud.feed, [](const FeedEntry& e) { return e.key == "save.loaded"; });
  }
};

TEST_F(SaveLoadWindow, LoadGameAndLoadFromFilePickTheSaveInTheDialog) {
  play_free_game();
  const fs::path pick = data / "pick";
  use_path_with("read -r chosen < '" + pick.string() + "'\necho \"$chosen\"");  // builtins: PATH has no cat
  std::ofstream(pick) << save_file(96, 64) << "\n";
  ASSERT_NE(app.game.map.w, 96u);

  open_pause();
  ASSERT_TRUE(click_menu_action(menu_action::LoadGame));
  wait_for_load();
  EXPECT_EQ(app.game.map.w, 96u);
  EXPECT_EQ(app.game.map.h, 64u);
  EXPECT_TRUE(loaded_message());
  shot("20_loaded_from_dialog");

  // With a cloud session on an answering server Load Game shows the saves page;
  // its file button opens the same dialog.
  app.cloud.session = Session{"token", "ann", false};
  app.cloud.server = ServerState::Available;
  app.cloud.saves = {CloudSave{"c1", "On the server", 1767604980, 128, 96, 4, 725.0}};
  app.cloud.saves_listed = true;
  std::ofstream(pick) << save_file(160, 128) << "\n";
  open_pause();
  ASSERT_TRUE(click_menu_action(menu_action::LoadGame));
  ASSERT_TRUE(on(PageKind::Saves));
  EXPECT_EQ(app.menu.page->mode, 0);
  frames(2);
  shot("21_saves_page");
  ASSERT_TRUE(click_menu_action(menu_action::LoadFile));
  wait_for_load();
  EXPECT_EQ(app.game.map.w, 160u);
  EXPECT_EQ(app.game.map.h, 128u);
}

TEST_F(SaveLoadWindow, WithoutADialogProgramTheStatusSaysSo) {
  play_free_game();
  use_path_with("");  // no zenity anywhere on PATH
  const std::uint64_t w = app.game.map.w;
  open_pause();
  ASSERT_TRUE(click_menu_action(menu_action::LoadGame));
  const std::string no_dialog = tr("save.no_dialog");
  for (int i = 0; i < 300 && app.status_text != no_dialog; ++i) frames(1);
  EXPECT_EQ(app.status_text, no_dialog);
  EXPECT_TRUE(on(PageKind::Pause)) << "the game and its page stay";
  EXPECT_EQ(app.game.map.w, w);
  shot("22_no_dialog");
}

TEST_F(SaveLoadWindow, CamForwardReboundByAKeyPressMovesTheCamera) {
  play_free_game();
  open_pause();
  ASSERT_TRUE(click_menu_action(menu_action::OpenSettings));
  ASSERT_TRUE(click_menu_action(menu_action::SettingsTab, 0, 5));
  // Tool slots 0 to 51 come first, then "Camera forward".
  ASSERT_TRUE(click_menu_action(menu_action::CaptureKey, 0, 52));
  ASSERT_TRUE(on(PageKind::KeyCapture));
  shot("23_key_capture");
  ASSERT_TRUE(press_until("i", [&] { return !on(PageKind::KeyCapture); }));
  ASSERT_TRUE(on(PageKind::Settings));
  EXPECT_EQ(app.menu.page->index, 5u) << "back on the keys tab";
  EXPECT_EQ(key_binding(app.settings.keys, BindAction::action(NamedAction::CamForward)),
            static_cast<std::uint16_t>(Key::I));
  EXPECT_EQ(load_startup_settings().settings.keys.at("cam_forward"), "I") << "stored at once";

  ASSERT_TRUE(press_until("Escape", [&] { return !on(PageKind::Settings); }));
  ASSERT_TRUE(press_until("Escape", [&] { return !app.menu.page; }));
  const auto held = [&](const std::string& key) {
    const float x = app.camera.tx, z = app.camera.tz;
    xdo("windowfocus --sync " + window);
    run("xdotool keydown " + key);
    frames(30);
    run("xdotool keyup " + key);
    frames(2);
    return std::hypot(app.camera.tx - x, app.camera.tz - z);
  };
  EXPECT_GT(held("i"), 0.5f) << "the new key moves the camera";
  EXPECT_LT(held("w"), 0.01f) << "the old key no longer does";
}

}  // namespace
}  // namespace vt
