// The game's keys and the frame loop's answers to HUD clicks, on the main routine's
// state without a window: the chat bar that Enter opens over a shared match, the
// goals panel's briefing, and gold sent from the HUD.
#include <gtest/gtest.h>

#include <limits>

#include "app/frame_loop.h"
#include "app/game_input.h"
#include "game/command.h"
#include "i18n/i18n.h"
#include "platform/input.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace game_input_test {  // named: its using-declarations stay inside it in a batch

using namespace hud_click_result;

// Each test gets a freshly built fixture, so changes to app never carry from one test to the next.
// The tests call the input handlers directly and then read the HUD fields, the menu page or the
// commands in app.game.pending.
class AppGameInput : public ::testing::Test {
 protected:
  // The language is fixed before the world is made. The page is closed last, because an open one
  // changes what keys do: the chat test expects Enter to open nothing under the pause page.
  AppGameInput() {
    choose_language("en");
    replace_world(app, new_free_game(app.settings, 5));
    app.menu.page.reset();
  }
  // One frame's input with a single key newly down. The enum value is the index into keys_pressed,
  // and text carries what the same keystroke typed.
  static Input pressing(Key key, std::string text = {}) {
    Input in;
    in.keys_pressed[static_cast<std::size_t>(key)] = true;
    in.text = std::move(text);
    return in;
  }
  // Passes a finished click result to its handler, so no button has to be drawn or hit first.
  void click(const HudClick& c) { act_on_hud_click(app, c, PointerView{app.camera, {1280.0f, 800.0f}}, {0.0f, 0.0f}, false); }
  // Members are built in order and destroyed in reverse, so the folder exists before app and
  // outlasts it; keep it first.
  testing::TempDataDir dir;
  AppState app;
};

TEST_F(AppGameInput, EnterOpensTheChatOnlyOverARunningSharedMatch) {
  struct Case {
    const char* what;
    bool online_match;
    std::uint8_t lockstep;
    std::uint8_t state;
    bool page;
    bool opens;
  };
  // The first and third rows differ only in lockstep, so that field alone must be enough to open
  // the chat without online_match.
  const Case cases[] = {
      {"a game of one's own", false, LOCKSTEP_LOCAL, STATE_PLAYING, false, false},
      {"the league beside the computer partner", true, LOCKSTEP_LOCAL, STATE_PLAYING, false, true},
      {"a world the relay drives", false, 0, STATE_PLAYING, false, true},
      {"a shared match that has ended", true, LOCKSTEP_LOCAL, STATE_WON, false, false},
      {"a shared match under the pause page", true, LOCKSTEP_LOCAL, STATE_PLAYING, true, false},
  };
  for (const Case& c : cases) {
    app.online_match = c.online_match;
    app.game.lockstep = c.lockstep;
    app.game.state = c.state;
    if (c.page) app.menu.page = page_of(PageKind::Pause);
    else app.menu.page.reset();
    app.hud.chat_open = false;
    // Stale text gives the check for an empty bar something to catch.
    app.hud.chat_input = "left over";
    for (Key enter : {Key::Enter, Key::KpEnter}) {
      // Closed again for the second key, which would otherwise meet the bar the first one opened.
      app.hud.chat_open = false;
      game_keys(app, pressing(enter));
      EXPECT_EQ(app.hud.chat_open, c.opens) << c.what;
    }
    if (c.opens) {
      EXPECT_EQ(app.hud.chat_input, "") << c.what << ": the bar opens empty";
    }
  }
}

TEST_F(AppGameInput, TheChatBarTakesTheKeysAndEnterSendsWithoutReopening) {
  app.online_match = true;
  game_keys(app, pressing(Key::Digit2));
  ASSERT_NE(app.hud.selected_tool, Tool{}) << "with the bar closed the key picks its tool";
  // Back to the default tool, so that a later Digit2 reaching the tool keys would show as a
  // change.
  app.hud.selected_tool = Tool{};
  game_keys(app, pressing(Key::Enter));
  ASSERT_TRUE(app.hud.chat_open);
  const Tool selected = app.hud.selected_tool;
  // The key and its text arrive in one frame, as in real typing; only the text may have an effect.
  game_keys(app, pressing(Key::Digit2, "2 goblins"));
  EXPECT_EQ(app.hud.chat_input, "2 goblins");
  EXPECT_EQ(app.hud.selected_tool, selected) << "a tool key typed into the chat picks no tool";
  game_keys(app, pressing(Key::Enter));
  EXPECT_FALSE(app.hud.chat_open) << "the Enter that sends the line closes the bar";
  EXPECT_EQ(app.hud.chat_input, "");
  game_keys(app, pressing(Key::Escape));
  EXPECT_EQ(app.menu.page->kind, PageKind::Pause) << "with the bar closed Escape pauses";
}

TEST_F(AppGameInput, TheGoalsPanelOpensTheRunningMissionsBriefing) {
  click(Goals{});
  EXPECT_FALSE(app.menu.page) << "a free game has no briefing";
  app.menu.running_mission = 4;
  // A scroll other than zero, so the reset checked below can be seen.
  app.menu.list_scroll = 7;
  click(Goals{});
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Briefing);
  EXPECT_EQ(app.menu.page->index, 4u);
  EXPECT_EQ(app.menu.page->opener, 1) << "Back returns to the pause page";
  EXPECT_EQ(app.menu.list_scroll, 0u);
}

TEST_F(AppGameInput, GoldFromTheHudAndAllOfIt) {
  // An amount of -1 asks for all the gold and must leave as the largest 32-bit value, 4294967295,
  // while 500 stays 500. Both pairs need the same type for the braced list to compile, hence 500u.
  for (const auto& [amount, sent] : {std::pair{500, 500u}, std::pair{-1, std::numeric_limits<std::uint32_t>::max()}}) {
    // Commands stay queued between rounds, and the size check expects exactly one.
    app.game.pending.clear();
    click(SendGold{2, amount});
    ASSERT_EQ(app.game.pending.size(), 1u);
    // get_if gives null when the command is of another kind, so the assertion must come before the
    // fields are read.
    const auto* gift = std::get_if<act::SendGold>(&app.game.pending[0].act);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->to, 2);
    EXPECT_EQ(gift->amount, sent) << amount;
  }
}

// A right click that did not drag: Drop, or Unmark with the flag or an order; the
// held creature drops whatever the tool; a touch stroke waiting for its second tap
// is cancelled instead.
TEST_F(AppGameInput, RightClickDropsOrUnmarksByTool) {
  enum class Sent { Drop, Unmark, Nothing };
  struct Case {
    ToolTag tool;
    bool holding;
    bool stroke;
    Sent sent;
  };
  // The two Flag rows differ only in holding, which turns Unmark into Drop.
  const Case cases[] = {
      {ToolTag::Flag, false, false, Sent::Unmark},  {ToolTag::Order, false, false, Sent::Unmark},
      {ToolTag::Dig, false, false, Sent::Drop},     {ToolTag::Hand, false, false, Sent::Drop},
      {ToolTag::Room, false, false, Sent::Drop},    {ToolTag::Spell, false, false, Sent::Drop},
      {ToolTag::Flag, true, false, Sent::Drop},     {ToolTag::Dig, false, true, Sent::Nothing},
  };
  for (const Case& c : cases) {
    app.game.pending.clear();
    app.hud.selected_tool.tag = c.tool;
    // Emptied for each row, or the creature held in the seventh would still be in hand in the
    // eighth.
    app.game.hand.clear();
    if (c.holding) app.game.hand.push_back(app.game.ents.front().id);
    if (c.stroke) app.input.press_tile = TileXYi{3, 4};
    // Both coordinates are exact in binary floating point, so the checks below can compare with
    // plain equality.
    right_click(app, {7.5f, 9.25f});
    const auto tool = static_cast<int>(c.tool);
    EXPECT_FALSE(app.input.press_tile) << tool;
    if (c.sent == Sent::Nothing) {
      EXPECT_TRUE(app.game.pending.empty()) << tool;
      // Nothing was queued, so the checks that read pending[0] must be skipped.
      continue;
    }
    ASSERT_EQ(app.game.pending.size(), 1u) << tool;
    if (c.sent == Sent::Drop) {
      const auto* drop = std::get_if<act::Drop>(&app.game.pending[0].act);
      ASSERT_NE(drop, nullptr) << tool;
      EXPECT_EQ(drop->x, 7.5f);
      EXPECT_EQ(drop->y, 9.25f);
    } else {
      const auto* unmark = std::get_if<act::Unmark>(&app.game.pending[0].act);
      ASSERT_NE(unmark, nullptr) << tool;
      EXPECT_EQ(unmark->x, 7.5f);
      EXPECT_EQ(unmark->y, 9.25f);
    }
  }
}

}  // namespace game_input_test
}  // namespace vt
