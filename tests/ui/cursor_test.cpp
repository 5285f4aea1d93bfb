// Where the hand cursor stands and which cell it shows, at scale 1 with the
// pointer at (100, 100).
#include <gtest/gtest.h>

#include "economy/research.h"
#include "ui/cursor.h"

namespace vt {
namespace {

TEST(Cursor, KindAndPlace) {
  struct Case {
    const char* what;
    Tool tool;
    bool holding;
    std::optional<std::pair<std::uint8_t, double>> gesture;
    double now;
    bool plain;
    CursorKind kind;
    float x, y;
    bool badge;
  };
  const Tool dig = TOOL_LIST[0], hand = TOOL_LIST[1];
  const Case cases[] = {
      {"dig, odd half second", dig, false, {}, 0.5, false, CursorKind::Pointing, 96.0f, 98.0f, true},
      {"dig, even half second", dig, false, {}, 1.0, false, CursorKind::Pointing, 96.0f, 100.0f, true},
      {"empty hand sways", hand, false, {}, 0.0, false, CursorKind::Open, 88.0f, 86.0f, false},
      {"empty hand back", hand, false, {}, 0.7, false, CursorKind::Open, 86.0f, 86.0f, false},
      {"full hand", hand, true, {}, 0.0, false, CursorKind::Fist, 86.0f, 86.0f, false},
      {"menu: no badge", dig, false, {}, 0.5, true, CursorKind::Pointing, 96.0f, 98.0f, false},
      {"hero slapped", hand, false, std::pair<std::uint8_t, double>{2, 1.0}, 1.05, false, CursorKind::FistSparks,
       82.0f, 82.0f, false},
      {"creature slapped", hand, false, std::pair<std::uint8_t, double>{1, 1.0}, 1.0625, false,
       CursorKind::OpenMirrored, 92.0f, 86.0f, false},
      {"slap over", hand, false, std::pair<std::uint8_t, double>{1, 1.0}, 1.25, false, CursorKind::Open, 86.0f,
       86.0f, false},
  };
  for (const Case& c : cases) {
    HudLayout layout;
    layout.selected_tool = c.tool;
    layout.hand_gesture = c.gesture;
    const CursorLook look = cursor_look(layout, c.holding, c.now, c.plain, 100.0f, 100.0f, 1);
    EXPECT_EQ(look.kind, c.kind) << c.what;
    EXPECT_EQ(look.x, c.x) << c.what;
    EXPECT_EQ(look.y, c.y) << c.what;
    EXPECT_EQ(look.badge, c.badge) << c.what;
  }
}

}  // namespace
}  // namespace vt
