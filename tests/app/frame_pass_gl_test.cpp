// Whole passes of the frame loop in a hidden game window, fed with made-up input:
// the key-capture page that ends its pass after drawing, and the pages without a
// HUD that leave no interface rectangle behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../storage/temp_data_dir.h"
#include "app/frame_loop.h"
#include "app/render_frame.h"
#include "menu/keys.h"
#include "platform/input.h"
#include "platform/window.h"
#include "storage/store.h"

namespace vt {
namespace frame_pass_gl_test {  // named: its fixture stays inside it in a batch

class AppFramePass : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    store_forget_cached();
    store_set("vt.lang", "en");
    auto ready = set_up_app(app, AppOptions{.seed = 7, .hidden = true});
    ASSERT_TRUE(ready) << ready.error();
    opened = true;
  }
  void TearDown() override {
    if (opened) close_app(app);
  }
  // One pass of 50 ms on the window's input, changed by `edit`.
  template <class Edit>
  void frame(Edit edit) {
    ASSERT_TRUE(poll_frame());
    Input in = input();
    in.frame_time = 0.05;
    edit(in);
    app_frame(app, in);
    present_frame();
  }
  void frame() {
    frame([](Input&) {});
  }

  testing::TempDataDir dir;
  AppState app;
  bool opened = false;
};

TEST_F(AppFramePass, KeyCaptureHoldsTheWorldUntilAKeyIsBound) {
  frame();
  const std::uint64_t tick = app.game.tick;
  const float yaw = app.camera.yaw;
  app.menu.page = Page{.kind = PageKind::KeyCapture, .opener = 1, .index = 0};
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(app.game.tick, tick) << "the demo battle waited";
  EXPECT_EQ(app.camera.yaw, yaw) << "the title view did not turn";

  const std::optional<std::string> stored = store_get("vt.settings");
  frame([](Input& in) { in.keys_pressed[static_cast<std::size_t>(Key::K)] = true; });
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Settings);
  EXPECT_EQ(key_binding(app.settings.keys, bindable_actions()[0]), static_cast<std::uint16_t>(Key::K));
  EXPECT_NE(store_get("vt.settings"), stored) << "the binding is stored";
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_GT(app.game.tick, tick) << "behind the settings the demo runs on";
}

TEST_F(AppFramePass, PagesWithoutTheHudLeaveNoInterfaceRectangles) {
  replace_world(app, new_free_game(app.settings, 7));
  app.menu.page.reset();
  frame();
  ASSERT_FALSE(app.hud.panel_rects.empty()) << "the HUD records its panels";

  app.menu.page = Page{.kind = PageKind::Settings, .opener = 0};  // from the pause menu
  frame();
  EXPECT_FALSE(app.hud.panel_rects.empty());

  app.hud.panel_rects.push_back({0.0f, 0.0f, 5000.0f, 5000.0f});  // as a closed picker left it
  app.menu.page = Page{.kind = PageKind::Settings, .opener = 1};  // from the title
  frame();
  EXPECT_TRUE(app.hud.panel_rects.empty());
  app.menu.page.reset();
  EXPECT_FALSE(pointer_over_ui(app, {640.0f, 400.0f})) << "the world is under the pointer until the HUD is drawn";
}

}  // namespace frame_pass_gl_test
}  // namespace vt
