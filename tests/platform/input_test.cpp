#include "platform/input.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(PlatformInput, KeyNamesRoundTrip) {
  int named = 0;
  for (std::size_t code = 0; code < KEY_CODE_COUNT; ++code) {
    auto key = static_cast<Key>(code);
    std::string_view name = key_name(key);
    if (name.empty()) continue;
    ++named;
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

}  // namespace
}  // namespace vt
