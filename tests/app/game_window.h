#pragma once
// The real game window under the test's X display, driven with real X input
// (xdotool): the set-up and frame loop of the game with a free game of a fixed
// seed, its own data folder, and helpers to click what the last frame recorded.
// Each test file derives its own fixture from GameWindow (a suite keeps one type).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/frame_loop.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/png.h"
#include "platform/window.h"
#include "x_window.h"
#include "render3d/picking.h"
#include "storage/store.h"
#include "ui/hud_button.h"
#include "ui/ui_values.h"

namespace vt::testing {

inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

struct GameWindow : ::testing::Test {
  AppState app;
  std::string window;
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("vt_frame_" + std::to_string(getpid()));
  bool first_start = false;  // an empty data folder: no language stored

  void SetUp() override {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    std::filesystem::create_directories(data);
    setenv("VELLORINTHAS_DATA", data.c_str(), 1);
    store_forget_cached();  // the values an earlier test stored in its own folder
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!first_start) store_set("vt.lang", "en");
    auto ready = set_up_app(app, AppOptions{.seed = 7});
    ASSERT_TRUE(ready) << ready.error();
    frames(5);
    // The window's own X id, from SDL: a search by name or process can meet a
    // window of another test that is going away.
    window = own_x_window();
    ASSERT_FALSE(window.empty());
  }
  void TearDown() override {
    if (!window.empty()) close_app(app);
    std::filesystem::remove_all(data);
  }

  // Leaves the title (whose world is the demo battle) for a fresh free game, as the
  // new-game page's Start does.
  void play_free_game() {
    replace_world(app, new_free_game(app.settings, 7));
    app.menu.page.reset();
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(poll_frame());
      app_frame(app, input());
      if (!shot_name.empty()) save_shot();
      present_frame();
    }
  }
  // With VT_SHOT_DIR set, the next frame is kept there as <name>.png (pictures of
  // the game for its documentation).
  std::string shot_name;
  void shot(const std::string& name) {
    if (!std::getenv("VT_SHOT_DIR")) return;
    shot_name = name;
    frames(1);
  }
  void save_shot() {
    const std::vector<std::uint8_t> png = encode_png(read_pixels());
    std::ofstream(std::filesystem::path(std::getenv("VT_SHOT_DIR")) / (shot_name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    shot_name.clear();
  }
  static std::string own_x_window() {
    const std::uint64_t id = current_gl_x_window();
    return id ? std::to_string(id) : std::string();
  }
  // Presses the key until `done` holds. Keys go to the focused window, and another
  // test's window on the same X server may take the focus between our focusing and
  // the key; a key is sent again only while its effect has not shown.
  bool press_until(const std::string& key, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
      run("xdotool windowraise " + window);
      xdo("windowfocus --sync " + window);
      xdo("key " + key);
      // A loaded machine may hand the key over a few frames late.
      for (int i = 0; i < 150 && !done(); ++i) frames(1);
    }
    return done();
  }
  void xdo(const std::string& args) {
    run("xdotool " + args);
    frames(4);
  }
  void click_rect(const ScreenRect& r) {
    const float f = ui_pixel_factor();
    move_to({(r.x + r.w / 2) / f, (r.y + r.h / 2) / f});
    xdo("click 1");
  }
  void move_to(glm::vec2 p) {
    // Other tests' windows may lie over this one: the pointer's clicks go to the top.
    run("xdotool windowraise " + window);
    xdo("mousemove --window " + window + " " + std::to_string(static_cast<int>(p.x)) + " " +
        std::to_string(static_cast<int>(p.y)));
  }
  // Clicks the menu element that carries this action, where the last frame drew it.
  // MapWidth's rectangles are told apart by `a`; any action's by `b` when it is given.
  bool click_menu_action(std::uint32_t id, std::int32_t a = 0, std::optional<std::uint64_t> b = std::nullopt) {
    const auto it = std::ranges::find_if(app.menu.click_rects, [&](const ClickRect& r) {
      return r.action.id == id && (id != menu_action::MapWidth || r.action.a == a) && (!b || r.action.b == *b);
    });
    if (it == app.menu.click_rects.end()) return false;
    const float f = ui_pixel_factor();
    move_to({(it->x + it->w / 2) / f, (it->y + it->h / 2) / f});
    xdo("click 1");
    return true;
  }
  std::optional<HudButton> button(HudButtonKind kind, std::uint64_t id = 0) const {
    const auto b = std::ranges::find_if(app.hud.buttons, [&](const HudButton& x) { return x.kind == kind && x.id_arg == id; });
    if (b == app.hud.buttons.end()) return std::nullopt;
    return *b;
  }
  glm::vec2 window_size() const { return {input().width, input().height}; }
  glm::vec2 on_screen(float x, float h, float z) const {
    return project_to_window(app.camera, {x, h, z}, window_size());
  }
};

}  // namespace vt::testing
