#pragma once
// The game in a hidden window, driven by the events a player makes: each event is
// pushed onto SDL's queue and taken by the frame loop as the window's own (poll_frame,
// then app_frame), so the test decides where the frame boundaries fall. Every pass
// counts as a frame of 0.1 s, so no test waits on a clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "../storage/temp_data_dir.h"
#include "app/frame_loop.h"
#include "platform/input.h"
#include "platform/window.h"
#include "storage/store.h"
#include "ui/hud_layout.h"
#include "ui/ui_values.h"

namespace vt::testing {

inline SDL_Event motion(glm::vec2 at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Sint32>(std::lround(at.x));
  e.motion.y = static_cast<Sint32>(std::lround(at.y));
  return e;
}
inline SDL_Event button(bool down, Uint8 which, glm::vec2 at) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = which;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(at.x));
  e.button.y = static_cast<Sint32>(std::lround(at.y));
  return e;
}
inline SDL_Event key(bool down, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  return e;
}

// One pass of the frame loop on these events, pushed before it; the pass counts as
// a frame of `seconds`, and so does the clock the frame reads (a message's age, a
// double click), whatever the machine's load. False when the window closed.
inline bool frame_pass(AppState& app, std::span<const SDL_Event> events, double seconds) {
  for (SDL_Event e : events) SDL_PushEvent(&e);
  if (!poll_fixed_frame(seconds)) return false;
  app_frame(app, input());
  present_frame();
  return true;
}

struct SdlFrameApp : ::testing::Test {
  static constexpr double FRAME_SECONDS = 0.1;
  TempDataDir data;  // a newcomer's: nothing stored
  AppState app;
  bool opened = false;
  int width = 800, height = 480;  // the window, in logical units; a fixture may set its own

  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    store_forget_cached();
    store_set("vt.lang", "en");
    auto ready = set_up_app(app, AppOptions{.seed = 7, .hidden = true, .width = width, .height = height});
    ASSERT_TRUE(ready) << ready.error();
    opened = true;
    frames(2);
  }
  void TearDown() override {
    if (opened) close_app(app);
  }

  void frame(const std::vector<SDL_Event>& events = {}) { ASSERT_TRUE(frame_pass(app, events, FRAME_SECONDS)); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void click(glm::vec2 at) {
    frame({motion(at)});
    frame({button(true, SDL_BUTTON_LEFT, at), button(false, SDL_BUTTON_LEFT, at)});
  }
  // The middle of a rectangle of UI pixels, in the window's logical units.
  static glm::vec2 centre(const ScreenRect& r) {
    const float f = ui_pixel_factor();
    return {(r.x + r.w / 2.0f) / f, (r.y + r.h / 2.0f) / f};
  }
  // Clicks the menu element that carries this action where the last frame drew it;
  // false when the page shows none.
  bool click_menu(std::uint32_t id) {
    const auto r = std::ranges::find_if(app.menu.click_rects, [&](const ClickRect& x) { return x.action.id == id; });
    if (r == app.menu.click_rects.end()) return false;
    click(centre({r->x, r->y, r->w, r->h}));
    return true;
  }
  // Clicks the HUD button of this kind and argument where the last frame drew it.
  bool click_hud(HudButtonKind kind, std::uint64_t id) {
    const auto b = std::ranges::find_if(app.hud.buttons, [&](const HudButton& x) { return x.kind == kind && x.id_arg == id; });
    if (b == app.hud.buttons.end()) return false;
    click(centre(b->rect));
    return true;
  }
};

}  // namespace vt::testing
