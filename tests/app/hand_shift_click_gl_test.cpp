// Shift+click slaps and a plain click picks up, wherever the frame boundaries fall
// among the player's events: Shift held as the button goes down makes a slap even
// when Shift comes up in the same frame, or before a second click that the frame
// loop holds over to the next frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "economy/research.h"
#include "game/stats.h"
#include "game/world.h"
#include "render3d/picking.h"
#include "sdl_frame_app.h"

namespace vt {
namespace hand_shift_click_gl_test {  // named: its fixture stays inside it in a batch

using testing::button;
using testing::key;

enum class Ev { ShiftDown, ButtonDown, ButtonUp, ShiftUp };

struct AppHandShiftClick : testing::SdlFrameApp {
  std::size_t creature = 0;

  void SetUp() override {
    SdlFrameApp::SetUp();
    replace_world(app, new_free_game(app.settings, 7));
    app.menu.page.reset();
    app.hud.selected_tool = TOOL_LIST[1];  // the Hand
    const auto own = std::ranges::find_if(app.game.ents, [](const Ent& u) {
      return u.alive && !u.hero && u.side == 0;
    });
    ASSERT_NE(own, app.game.ents.end());
    creature = static_cast<std::size_t>(own - app.game.ents.begin());
    frames(2);
  }
  float slaps() const {
    return app.game.stats.c.size() > STAT_SLAPS ? app.game.stats.c[STAT_SLAPS] : 0.0f;
  }
  // The creature, held where it stands (stunned) in the middle of the view.
  glm::vec2 creature_on_screen() {
    Ent& u = app.game.ents[creature];
    u.stun = 30.0f;
    app.camera.tx = u.x;
    app.camera.tz = u.y;
    frame();
    return project_to_window(app.camera, {u.x, 0.3f, u.y}, {input().width, input().height});
  }
  // Plays the events with a frame boundary after event i wherever bit i of `cuts` is
  // set, then lets the commands run until `done` holds (a few frames at most).
  void play(const std::vector<Ev>& events, unsigned cuts, glm::vec2 at, const std::function<bool()>& done) {
    std::vector<SDL_Event> pending;
    for (std::size_t i = 0; i < events.size(); ++i) {
      switch (events[i]) {
        case Ev::ShiftDown: pending.push_back(key(true, SDLK_LSHIFT)); break;
        case Ev::ShiftUp: pending.push_back(key(false, SDLK_LSHIFT)); break;
        case Ev::ButtonDown: pending.push_back(button(true, SDL_BUTTON_LEFT, at)); break;
        case Ev::ButtonUp: pending.push_back(button(false, SDL_BUTTON_LEFT, at)); break;
      }
      if (i + 1 == events.size() || (cuts >> i) & 1u) {
        frame(pending);
        pending.clear();
      }
    }
    for (int i = 0; i < 5 && !done(); ++i) frame();
  }
};

TEST_F(AppHandShiftClick, ShiftClickSlapsHoweverTheFramesFall) {
  using enum Ev;
  const std::vector<std::vector<Ev>> sequences = {
      {ShiftDown, ButtonDown, ButtonUp, ShiftUp},
      {ShiftDown, ButtonDown, ButtonUp, ButtonDown, ButtonUp, ShiftUp},  // two slaps in a row
  };
  for (const std::vector<Ev>& events : sequences) {
    const std::size_t clicks = events.size() / 2 - 1;
    for (unsigned cuts = 0; cuts < 1u << (events.size() - 1); ++cuts) {
      SCOPED_TRACE(std::to_string(clicks) + " clicks, frame boundaries " + std::to_string(cuts));
      const glm::vec2 at = creature_on_screen();
      const float before = slaps();
      play(events, cuts, at, [&] { return !app.game.hand.empty() || slaps() >= before + static_cast<float>(clicks); });
      ASSERT_TRUE(app.game.hand.empty()) << "a Shift+click picked the creature up";
      EXPECT_EQ(slaps(), before + static_cast<float>(clicks));
    }
  }
  // The rule's other half, through the same events: a plain click picks up.
  play({ButtonDown, ButtonUp}, 0, creature_on_screen(), [&] { return !app.game.hand.empty(); });
  EXPECT_EQ(app.game.hand.size(), 1u);
}

}  // namespace hand_shift_click_gl_test
}  // namespace vt
