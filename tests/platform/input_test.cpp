/*
 * Checks the key name table and the per-frame input state, without opening a window. Events are
 * built by hand and passed to apply_sdl_event, which records them in an Input; the query functions
 * then read that state back. begin_input_frame marks the step between frames: it clears what
 * happened once and keeps what is still held. The order of calls therefore decides each result,
 * and event_waits_for_next_frame is asked before an event is applied.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/input_sdl.h"

namespace vt {
namespace {

TEST(PlatformInput, KeyNamesRoundTrip) {
  // Counts the codes that have a name, since the loop skips nameless ones and would pass even if
  // every name were empty.
  int named = 0;
  for (std::size_t code = 0; code < KEY_CODE_COUNT; ++code) {
    auto key = static_cast<Key>(code);
    std::string_view name = key_name(key);
    if (name.empty()) continue;
    ++named;
    // Two codes sharing a name would fail here for at least one of them, because the lookup gives
    // back a single key.
    EXPECT_EQ(key_from_name(name), key) << name;
  }
  EXPECT_GT(named, 100);
}

TEST(PlatformInput, KeyNamesOfCommonKeys) {
  const std::pair<Key, std::string_view> cases[] = {
      {Key::A, "A"},          {Key::Z, "Z"},         {Key::Digit0, "0"},   {Key::Digit9, "9"},
      {Key::Space, "Space"},  {Key::Minus, "-"},     {Key::Equal, "="},    {Key::Backslash, "\\"},
      {Key::Enter, "Enter"},  {Key::PageUp, "PageUp"}, {Key::F10, "F10"},  {Key::Kp0, "Num0"},
      {Key::KpAdd, "Num+"},   {Key::KpSubtract, "Num-"}, {Key::LeftShift, "Shift"}, {Key::LeftControl, "Ctrl"},
      {Key::LeftAlt, "Alt"},  {Key::Escape, "Escape"}, {Key::Unknown, ""},
  };
  for (auto [key, name] : cases) EXPECT_EQ(key_name(key), name);
  EXPECT_EQ(key_from_name("a"), Key::Unknown);  // names match exactly
  EXPECT_EQ(key_from_name(""), Key::Unknown);
  EXPECT_EQ(static_cast<int>(Key::Unknown), 511);
}

TEST(PlatformInput, NewFrameKeepsHeldStateAndDropsEvents) {
  Input in;
  in.keys_down.set(static_cast<std::size_t>(Key::W));
  in.keys_pressed.set(static_cast<std::size_t>(Key::W));
  in.keys_released.set(static_cast<std::size_t>(Key::Q));
  in.mouse_down[0] = in.mouse_pressed[0] = true;
  in.text = "w";
  in.wheel_y = 2.0f;
  in.mouse_x = 10.0f;
  in.dropped.push_back({"a.vtsave", {1, 2}, ""});
  // One touch for each outcome: the started one must survive as stationary, the ended one must be
  // gone.
  in.touches = {{1, TouchPhase::Started, 5.0f, 5.0f}, {2, TouchPhase::Ended, 9.0f, 9.0f}};

  begin_input_frame(in);
  EXPECT_TRUE(key_down(in, Key::W));
  EXPECT_FALSE(key_pressed(in, Key::W));
  EXPECT_FALSE(key_released(in, Key::Q));
  EXPECT_TRUE(mouse_down(in, MouseButton::Left));
  EXPECT_FALSE(mouse_pressed(in, MouseButton::Left));
  EXPECT_TRUE(in.text.empty());
  EXPECT_EQ(in.wheel_y, 0.0f);
  EXPECT_EQ(in.mouse_x, 10.0f);
  EXPECT_TRUE(in.dropped.empty());
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].id, 1u);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Stationary);
}

SDL_Event button_event(bool down, Uint8 button, Sint32 x, Sint32 y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  // Stamped with the current tick count, so the press counts as moments old and its time lands
  // just under in.time, between 4.0 and 5.0 below.
  e.button.timestamp = SDL_GetTicks();
  return e;
}

SDL_Event motion_event(Sint32 x, Sint32 y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// A slow frame holds a whole click: it keeps where the button went down, and a
// second click of the same button is left for the next frame instead of merging.
TEST(PlatformInput, ClicksInsideOneFrameKeepTheirPressPoint) {
  Input in;
  in.time = 5.0;
  apply_sdl_event(in, motion_event(10, 10));
  apply_sdl_event(in, button_event(true, SDL_BUTTON_LEFT, 40, 30));
  apply_sdl_event(in, motion_event(90, 70));
  apply_sdl_event(in, button_event(false, SDL_BUTTON_LEFT, 95, 75));
  apply_sdl_event(in, motion_event(120, 90));
  // Pressed and released both hold while down is already false, so code that looks only at the
  // held state would miss this click.
  EXPECT_TRUE(mouse_pressed(in, MouseButton::Left));
  EXPECT_TRUE(mouse_released(in, MouseButton::Left));
  EXPECT_FALSE(mouse_down(in, MouseButton::Left));
  const ButtonPress p = press_point(in, MouseButton::Left);
  EXPECT_EQ(p.x, 40.0f);
  EXPECT_EQ(p.y, 30.0f);
  EXPECT_LE(p.time, 5.0);
  EXPECT_GT(p.time, 4.0);
  EXPECT_EQ(release_point(in, MouseButton::Left).x, 95.0f);

  // Left has already gone down and up in this frame, so another left press must wait; a right
  // press or a left release has nothing to merge with.
  EXPECT_TRUE(event_waits_for_next_frame(in, button_event(true, SDL_BUTTON_LEFT, 100, 100)));
  EXPECT_FALSE(event_waits_for_next_frame(in, button_event(true, SDL_BUTTON_RIGHT, 100, 100)));
  EXPECT_FALSE(event_waits_for_next_frame(in, button_event(false, SDL_BUTTON_LEFT, 100, 100)));

  begin_input_frame(in);
  EXPECT_FALSE(in.mouse_press[0].has_value());
  // An input made by hand, without a recorded press, clicks at the pointer.
  in.mouse_pressed[0] = true;
  // 120 is the x of the last motion event, which the new frame keeps.
  EXPECT_EQ(press_point(in, MouseButton::Left).x, 120.0f);
  // A press still held does not hold back anything.
  Input held;
  apply_sdl_event(held, button_event(true, SDL_BUTTON_LEFT, 1, 1));
  EXPECT_FALSE(event_waits_for_next_frame(held, button_event(true, SDL_BUTTON_LEFT, 2, 2)));
}

}  // namespace
}  // namespace vt
