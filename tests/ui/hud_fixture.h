#pragma once
// A world, a font and a screen for laying the HUD out without a window: the draw
// log records what would be drawn.
#include <algorithm>
#include <string>

#include "../game/game_fixture.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/hud.h"
#include "ui_test_font.h"

namespace vt::testing {

class HudFixture : public ::testing::Test {
 protected:
  HudFixture() { choose_language("en"); }

  Game game = new_game(pocket_map(), 3);
  BitmapFont glyphs = full_font();
  HudAssets assets{UiFont{&glyphs, {}}, {}};
  Settings settings;
  HudLayout layout;
  Cam cam;
  DrawLog log = record_only_log();

  // A screen of `cols` text cells across at scale s (600 pixels high at scale 1).
  static HudScreen screen_of(std::int32_t cols, std::uint32_t s = 1, float h = 600.0f) {
    return HudScreen{static_cast<float>(cols) * 12.0f * static_cast<float>(s), h * static_cast<float>(s), s,
                     UiPoint{-100000.0f, -100000.0f}, false};
  }

  void draw(const HudScreen& screen, double now = 10.0) {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_hud_on(screen, layout, game, assets, cam, settings, {}, now);
  }

  std::vector<HudButton> buttons_of(HudButtonKind kind) const {
    std::vector<HudButton> out;
    std::ranges::copy_if(layout.buttons, std::back_inserter(out), [&](const HudButton& b) { return b.kind == kind; });
    return out;
  }

  const LoggedFrame* frame_titled(const std::string& title) const {
    const auto it = std::ranges::find_if(log.frames, [&](const LoggedFrame& f) { return f.title == title; });
    return it == log.frames.end() ? nullptr : &*it;
  }

  // The logged text lines that lie inside a rectangle, top to bottom.
  std::vector<std::string> texts_in(const ScreenRect& r) const {
    std::vector<std::string> out;
    for (const LoggedLine& line : logged_lines(log))
      if (line.x > r.x && line.x < r.x + r.w && line.y > r.y && line.y < r.y + r.h) out.push_back(line.text);
    return out;
  }
};

}  // namespace vt::testing
