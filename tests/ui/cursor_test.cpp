// Where the hand cursor stands and which cell it shows, at scale 1 with the
// pointer at (100, 100).
#include <gtest/gtest.h>

#include <cmath>

#include "../game/game_fixture.h"
#include "economy/research.h"
#include "platform/shapes.h"
#include "ui/cursor.h"
#include "ui/draw_log.h"
#include "ui/tool_info.h"
#include "ui_test_font.h"

namespace vt {
namespace {

// The expected places are offsets from the pointer: the pointing hand sits 4 px to the left and
// rises 2 px in odd half seconds, while the resting open hand and the fist sit 14 px left and up.
TEST(Cursor, KindAndPlace) {
  struct Case {
    const char* what;
    Tool tool;
    bool holding;
    // The kind of slap, 1 for a creature and 2 for a hero, then its time on the same clock as now.
    // A time of 1.0 still shows at 1.0625 and is over by 1.25.
    std::optional<std::pair<std::uint8_t, double>> gesture;
    double now;
    // Set while a menu is open: the hand keeps its place and shape but loses the tool badge.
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

// Draws the cursor into a log instead of a window, so tests can check the recorded images, glyphs
// and rectangles. The font is needed for the digits of the held count.
class CursorDrawing : public ::testing::Test {
 protected:
  Game game = new_game(testing::pocket_map(), 3);
  TextureSet textures = with_font();

  static TextureSet with_font() {
    TextureSet set;
    set.glyphs = testing::full_font();
    return set;
  }
  HudLayout layout;
  DrawLog log = record_only_log();

  void draw(const CursorFrame& frame) {
    // A fresh log per call, so the counts in a test cover the latest draw only. The recording
    // guard below has to stay alive during draw_cursor_at.
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_cursor_at(layout, textures, game, frame);
  }
};

// Three units in the fist at scale 2, pointer (100, 100): the fist's corner lands at
// (72, 72); the last picked unit hangs below it turned by 0.3 rad, the count beside it.
TEST_F(CursorDrawing, HeldUnitTurnedWithItsCount) {
  layout.selected_tool = TOOL_LIST[1];
  // The ogre goes in last, so the sprite column tells the last picked unit from the kobolds before
  // it.
  for (int i = 0; i < 3; ++i)
    game.hand.push_back(game.ents[testing::place_unit(game, i == 2 ? CreatureKind::Ogre : CreatureKind::Kobold, false,
                                                      20.5f, 20.5f)].id);
  draw({.now = 0.0, .plain = false, .pointer = {100.0f, 100.0f}, .scale = 2});

  // The log keeps drawing order: the unit comes first, so the fist covers it.
  ASSERT_EQ(log.images.size(), 2u) << "held unit, then the fist";
  const LoggedImage& unit = log.images[0];
  const float k = static_cast<float>(CreatureKind::Ogre);
  // Sprite columns are 12 wide with a margin of 1 on each side, leaving the 10 checked below.
  EXPECT_EQ(unit.source.x, k * 12.0f + 1.0f);
  EXPECT_EQ(unit.source.w, 10.0f);
  EXPECT_EQ(unit.rotation, 0.3f);
  // The 40 x 40 sprite at (84, 120) turns about its centre (104, 140).
  const auto c = turned_corners(unit.dest, unit.rotation);
  // Each corner's offset from the centre is turned by x cos - y sin and x sin + y cos. For (-20,
  // -20) that gives 104 - 19.11 + 5.91 = 90.80 and 140 - 5.91 - 19.11 = 114.98, the literal values
  // checked after the loop.
  const float cs = std::cos(0.3f), sn = std::sin(0.3f);
  const float want[4][2] = {{-20.0f, -20.0f}, {20.0f, -20.0f}, {20.0f, 20.0f}, {-20.0f, 20.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].x, 104.0f + want[i][0] * cs - want[i][1] * sn, 1e-3f) << i;
    EXPECT_NEAR(c[i].y, 140.0f + want[i][0] * sn + want[i][1] * cs, 1e-3f) << i;
  }
  EXPECT_NEAR(c[0].x, 90.80f, 0.01f);
  EXPECT_NEAR(c[0].y, 114.98f, 0.01f);

  const LoggedImage& fist = log.images[1];
  EXPECT_EQ(fist.source.x, 32.0f);
  // 14 px left of the pointer at scale 2: 100 - 28 = 72. The cell of 32 doubles to 64.
  EXPECT_EQ(fist.dest.x, 72.0f);
  EXPECT_EQ(fist.dest.w, 64.0f);
  EXPECT_EQ(fist.rotation, 0.0f);

  ASSERT_EQ(log.glyphs.size(), 2u) << "shadow, then the digit";
  EXPECT_EQ(log.glyphs[0].code, U'3');
  // The shadow lies 4 px right of and below the digit and is drawn first, so the digit stays on
  // top.
  EXPECT_EQ(log.glyphs[0].rect.x, 136.0f);
  EXPECT_EQ(log.glyphs[0].rect.y, 116.0f);
  EXPECT_EQ(log.glyphs[0].colour.r, 0.0f);
  EXPECT_EQ(log.glyphs[1].rect.x, 132.0f);
  EXPECT_EQ(log.glyphs[1].rect.y, 112.0f);
  EXPECT_EQ(log.glyphs[1].colour.r, 0.95f);
  EXPECT_TRUE(log.rects.empty()) << "no badge on the fist";
}

TEST_F(CursorDrawing, UnturnedCornersStayExact) {
  const auto c = turned_corners({3.0f, 4.0f, 10.0f, 6.0f}, 0.0f);
  EXPECT_EQ(c[0], glm::vec2(3.0f, 4.0f));
  EXPECT_EQ(c[2], glm::vec2(13.0f, 10.0f));
  // A quarter turn of a wide rectangle stands it upright about the same centre.
  const auto q = turned_corners({0.0f, 0.0f, 10.0f, 6.0f}, 1.5707964f);
  // The centre is (5, 3), so the corner offset (-5, -3) turns into (3, -5) and lands at (8, -2).
  EXPECT_NEAR(q[0].x, 8.0f, 1e-4f);
  EXPECT_NEAR(q[0].y, -2.0f, 1e-4f);
  EXPECT_NEAR(q[2].x, 2.0f, 1e-4f);
  EXPECT_NEAR(q[2].y, 8.0f, 1e-4f);
}

TEST_F(CursorDrawing, ToolBadgeOnlyInPlay) {
  layout.selected_tool = TOOL_LIST[0];
  // Time 1.0 falls in an even half second, so the hand rests at (96, 100) and the badge lies 21 px
  // right of and below that.
  draw({.now = 1.0, .plain = false, .pointer = {100.0f, 100.0f}, .scale = 1});
  ASSERT_EQ(log.rects.size(), 2u) << "the badge's box and outline";
  EXPECT_EQ(log.rects[0].rect.x, 117.0f);
  EXPECT_EQ(log.rects[0].rect.y, 121.0f);
  EXPECT_EQ(log.rects[0].rect.w, 18.0f);
  EXPECT_EQ(log.rects[1].thickness, 1.0f);
  ASSERT_EQ(log.images.size(), 2u) << "the pointing hand, then the tool's icon";
  const std::uint32_t icon = tool_info(TOOL_LIST[0]).icon;
  // Icons sit 16 to a row in cells of 16: icon 18, for example, would start at x = 32.
  EXPECT_EQ(log.images[1].source.x, static_cast<float>(icon % 16 * 16));
  // One pixel inside the box, whose width of 18 is the 16 px icon plus a 1 px outline on both
  // sides.
  EXPECT_EQ(log.images[1].dest.x, 118.0f);
  EXPECT_EQ(log.images[1].dest.y, 122.0f);
  EXPECT_TRUE(log.glyphs.empty());

  draw({.now = 1.0, .plain = true, .pointer = {100.0f, 100.0f}, .scale = 1});
  EXPECT_TRUE(log.rects.empty()) << "a menu shows the plain pointer";
  EXPECT_EQ(log.images.size(), 1u);
}

}  // namespace
}  // namespace vt
