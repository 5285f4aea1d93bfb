// The selected tool acting at a click in the world, the save name, and the frame
// loop's small rules: camera edges, sound throttle and pan, the long frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../game/game_fixture.h"
#include "app/camera_controls.h"
#include "app/frame_loop.h"
#include "app/frame_sounds.h"
#include "app/tool_clicks.h"
#include "campaign/tool_unlock.h"
#include "i18n/i18n.h"
#include "render3d/picking.h"
#include "ui/hud_layout.h"
#include "ui/hud_tools.h"

namespace vt {
namespace {

constexpr glm::vec2 WINDOW{1280.0f, 800.0f};

Cam looking_north(float x, float z) {
  Cam cam;
  cam.tx = cam.view_x = x;
  // Target and current view are set alike, so a projection does not depend on a glide still under
  // way.
  cam.tz = cam.view_z = z;
  cam.yaw = 0.0f;  // the camera stands south of its target and looks north
  cam.pitch = 0.6f;
  cam.zoom = 12.0f;
  cam.view_set = 1;
  return cam;
}

// Clicks the world the way the frame loop would. A world point is projected to a pixel with the
// same camera and window that the tool then uses to pick, so a test names places in tiles and
// still runs through the real picking. Each click carries the time 7.0.
struct ToolClicks : ::testing::Test, testing::PocketWorld {
  ToolClicks() : PocketWorld(5) {}
  HudLayout hud;
  PointerState pointer;
  PointerView view{looking_north(30.5f, 28.0f), WINDOW};

  glm::vec2 screen(glm::vec3 world) const { return project_to_window(view.cam, world, WINDOW); }
  void click(Tool tool, glm::vec2 at, bool slap = false) {
    hud.selected_tool = tool;
    click_tool_at_pointer(game, hud, pointer, view, at, slap, 7.0);
  }
};

TEST_F(ToolClicks, DigStartsAtTheWallFlagLandsOnTheGroundBehind) {
  // Rock tile (30, 24) covers z from 24 to 25, so its south face stands at z = 25, turned to the
  // camera; 0.5 is halfway up.
  const glm::vec2 face = screen({30.5f, 0.5f, 25.0f});  // the south face of rock tile (30, 24)
  click(TOOL_LIST[0], face);
  ASSERT_TRUE(pointer.press_tile);
  EXPECT_EQ(*pointer.press_tile, (TileXYi{30, 24}));
  EXPECT_TRUE(game.pending.empty()) << "a rectangle tool waits for the release";

  // The flag takes the ground plane instead of the wall: the ray through the wall's top goes on
  // northward and meets the ground at a smaller y.
  click(TOOL_LIST[8], screen({30.5f, 0.95f, 24.5f}));  // the wall's top
  ASSERT_EQ(game.pending.size(), 1u);
  const auto* flag = std::get_if<act::Flag>(&game.pending.back().act);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->x, 30);
  EXPECT_LT(flag->y, 24) << "the ground plane lies behind the wall";

  // The release end of the stroke: it starts at (30, 24), and the ground point (33.5, 27.5) falls
  // in tile (33, 27). The flag is still pending, so the dig is read from the back of the list.
  apply_tool_at_pointer(game, TOOL_LIST[0], 30, 24, view, screen({33.5f, 0.0f, 27.5f}));
  const auto* dig = std::get_if<act::Dig>(&game.pending.back().act);
  ASSERT_NE(dig, nullptr);
  EXPECT_EQ(dig->r, (Rect{30, 24, 33, 27})) << "corners in stroke order, not sorted";
}

TEST_F(ToolClicks, GroundToolsActOffTheMap) {
  view.cam = looking_north(2.0f, 2.0f);
  const glm::vec2 off = screen({-3.0f, 0.0f, -3.0f});
  // The order matters below: the first tool's action is read from pending[0] and the last one's
  // from pending[3].
  for (std::size_t t : {9u, 10u, 11u, 32u}) click(TOOL_LIST[t], off);
  ASSERT_EQ(game.pending.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<act::Lightning>(game.pending[0].act));
  const auto* cast = std::get_if<act::Cast>(&game.pending[3].act);
  ASSERT_NE(cast, nullptr);
  // The point has gone to the screen and back in floats, so it is compared with a tolerance.
  EXPECT_NEAR(cast->x, -3.0f, 0.01f);
  EXPECT_NEAR(cast->y, -3.0f, 0.01f);
  click(TOOL_LIST[8], off);
  EXPECT_EQ(game.pending.size(), 4u) << "a flag needs a tile";
}

TEST_F(ToolClicks, HandSkipsWildBeastsAndSlapsHeroes) {
  const std::size_t beast = add(CreatureKind::CaveBear, false, 28.5f, 30.5f, 6);
  const std::size_t hero = add(CreatureKind::Knight, true, 33.5f, 30.5f, 6);
  for (Ent& e : game.ents) e.spawn_pos = {e.x, e.y};
  click(TOOL_LIST[1], screen({at(beast).x, 0.3f, at(beast).y}));
  EXPECT_TRUE(game.pending.empty());
  click(TOOL_LIST[1], screen({at(hero).x, 0.3f, at(hero).y}), true);
  ASSERT_EQ(game.pending.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<act::Slap>(game.pending.back().act));
  ASSERT_TRUE(hud.hand_gesture);
  EXPECT_EQ(hud.hand_gesture->first, 2);
  // The gesture starts at the time passed with the click.
  EXPECT_EQ(hud.hand_gesture->second, 7.0);
}

TEST_F(ToolClicks, NothingAfterTheEnd) {
  game.state = STATE_WON;
  // One tool that acts at the click and one that waits for the release: the first would add an
  // action, the second would set press_tile.
  click(TOOL_LIST[9], screen({30.5f, 0.0f, 30.5f}));
  click(TOOL_LIST[0], screen({30.5f, 0.0f, 30.5f}));
  EXPECT_TRUE(game.pending.empty());
  EXPECT_FALSE(pointer.press_tile);
}

TEST_F(ToolClicks, LockedToolSaysWhetherResearchBringsIt) {
  game.known.assign(TOOL_COUNT, false);
  game.researchable.assign(TOOL_COUNT, false);
  game.known[LIBRARY_TOOL] = true;
  // Tool 2 is marked researchable as well, so its message must come from the tool itself and not
  // from this flag. Tool 13 stays unmarked.
  game.researchable[12] = game.researchable[2] = true;
  EXPECT_EQ(locked_tool_message(game, 12), "msg.tool_research");
  EXPECT_EQ(locked_tool_message(game, 2), "msg.tool_locked") << "a treasury is never researched";
  EXPECT_EQ(locked_tool_message(game, 13), "msg.tool_locked") << "not researchable in this mission";
  game.known[LIBRARY_TOOL] = false;
  EXPECT_EQ(locked_tool_message(game, 12), "msg.tool_locked") << "no Library in this mission to research it";
}

// A greyed tool's reason never sends the player to a room the mission leaves out:
// over the tools each mission allows (the story's and the league's by their place,
// the free game's), research names the Library and a siege engine the Forge only
// where the mission has them.
TEST_F(ToolClicks, AGreyedToolNamesOnlyRoomsTheMissionAllows) {
  const std::pair<std::string_view, std::size_t> named_rooms[] = {{"msg.tool_research", LIBRARY_TOOL},
                                                                   {"msg.tool_forge", FORGE_TOOL}};
  std::size_t research_said = 0;
  // Numbers 0 to 29 are missions; 30 stands for the free game, which unlocks by a different rule.
  for (std::uint64_t mission = 0; mission <= 30; ++mission) {
    const bool free_game = mission == 30;
    SCOPED_TRACE(free_game ? std::string("the free game") : "mission " + std::to_string(mission));
    unlock_tools(game, free_game ? UNLOCK_FREE_GAME : UNLOCK_MISSION, mission);
    game.counts.fill(0);
    for (std::size_t t = 0; t < TOOL_COUNT; ++t) {
      const std::string_view why = tool_greyed_reason(game, t);
      // Counts how often research is named. Without it the loop would also pass if no tool ever
      // gave that reason.
      research_said += why == "msg.tool_research";
      for (const auto& [key, room] : named_rooms)
        EXPECT_TRUE(why != key || tool_available(game, room)) << "tool " << t << " says " << key;
    }
  }
  EXPECT_GT(research_said, 0u) << "research is still named where the Library stands";
}

TEST(DefaultSaveName, WaveAndDate) {
  choose_language("en");
  EXPECT_EQ(default_save_name(0, 0), "Wave 1 - 1970-01-01 00:00");
  // The wave shown is the stored one plus one, so the largest 32-bit count wraps to 0. The second
  // value is 12:34:56 UTC on a leap day; the name drops the seconds.
  EXPECT_EQ(default_save_name(std::numeric_limits<std::uint32_t>::max(), 951827696), "Wave 0 - 2000-02-29 12:34");
}

TEST(CameraControls, MiddleDoubleClickResetsOnce) {
  Cam cam;
  cam.yaw = 2.0f;
  cam.pitch = 1.0f;
  PointerState p;
  middle_press(cam, p, 1.0);
  // 0.34 s after the first press still makes a double click. The reset then clears the remembered
  // time, so the third press, 0.10 s later, starts a new pair.
  middle_press(cam, p, 1.34);
  EXPECT_EQ(cam.yaw, CAM_RESET_YAW);
  EXPECT_EQ(cam.pitch, CAM_RESET_PITCH);
  EXPECT_EQ(p.last_middle_press, -1.0);
  cam.yaw = 2.0f;
  middle_press(cam, p, 1.44);
  EXPECT_EQ(cam.yaw, 2.0f) << "a third click does not reset again";
}

TEST(CameraControls, ZoomStopsAtItsEnds) {
  Cam cam = looking_north(30.0f, 30.0f);
  cam.zoom = 45.0f;
  // Already at the far end, so the zoom cannot change, and the target must not creep towards the
  // pointer either.
  wheel_zoom(cam, -1.0f, 1.0f, {100.0f, 100.0f}, WINDOW);
  EXPECT_EQ(cam.zoom, 45.0f);
  EXPECT_NEAR(cam.tx, 30.0f, 1e-4f);
  EXPECT_NEAR(cam.tz, 30.0f, 1e-4f);
  const glm::vec2 before = ground_point(cam, {100.0f, 100.0f}, WINDOW);
  wheel_zoom(cam, 1.0f, 1.0f, {100.0f, 100.0f}, WINDOW);
  // One wheel step inward multiplies the zoom by 0.88, from 45 to 39.6. The target moves along so
  // that the ground under the pointer stays where it was.
  EXPECT_NEAR(cam.zoom, 45.0f * 0.88f, 1e-4f);
  const glm::vec2 after = ground_point(cam, {100.0f, 100.0f}, WINDOW);
  EXPECT_NEAR(before.x, after.x, 1e-3f);
  EXPECT_NEAR(before.y, after.y, 1e-3f);
}

TEST(CameraControls, BrokenCamerasBecomeSane) {
  Cam fallback = looking_north(5.0f, 5.0f);
  Cam broken;
  broken.zoom = std::numeric_limits<float>::quiet_NaN();
  // A NaN cannot be clamped to a range, so the fallback camera is taken, its target included.
  // Finite values out of range are clamped instead, as below.
  EXPECT_EQ(sane_camera(broken, fallback).tx, 5.0f);
  Cam far;
  far.zoom = 0.0f;
  far.pitch = 3.0f;
  EXPECT_EQ(sane_camera(far, fallback).zoom, CAM_MIN_ZOOM);
  EXPECT_EQ(sane_camera(far, fallback).pitch, CAM_MAX_PITCH);
}

TEST(FrameSounds, ThrottleSkipUnknownAndPan) {
  Cam cam = looking_north(10.0f, 10.0f);
  std::array<double, SOUND_IDS> last{};
  // Last playing time per sound id; -1.0 lies far enough before 3.0 that the throttle holds
  // nothing back at first.
  last.fill(-1.0);
  const std::vector<SoundEvent> events = {
      {0, 0.0f, 0.0f, 0},    // plays
      {0, 0.0f, 0.0f, 0},    // same id within 0.08 s: skipped
      {0, 0.0f, 0.0f, 49},   // no such effect
      {0, 0.0f, 0.0f, 200},  // no such effect
      {1, 14.0f, 10.0f, 5},  // to the east: the camera looks north, so to the right
      {1, 60.0f, 60.0f, 6},  // too far to hear
  };
  const std::vector<SoundPlay> played = due_sounds(events, cam, 3.0, last);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].id, 0);
  EXPECT_EQ(played[1].id, 5);
  EXPECT_GT(played[1].pan, 0.0f);
  EXPECT_LE(played[1].pan, 0.7f);
  EXPECT_EQ(last[0], 3.0);
  // A sound too far away leaves its time untouched, so it does not silence a nearer one with the
  // same id right after it.
  EXPECT_EQ(last[6], -1.0);
  EXPECT_TRUE(due_sounds({{0, 0.0f, 0.0f, 0}}, cam, 3.05, last).empty());
  // The last play was at 3.0: 0.05 s later is inside the 0.08 s throttle, 0.09 s later is past it.
  EXPECT_EQ(due_sounds({{0, 0.0f, 0.0f, 0}}, cam, 3.09, last).size(), 1u);
  cam.zoom = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(hear_sound({1, 10.0f, 10.0f, 5}, cam)) << "a broken camera never reaches the mixer";
}

TEST(FrameLoop, LongFramesCountAsATenthOfASecond) {
  EXPECT_EQ(frame_dt(0.5), 0.1f);
  EXPECT_EQ(frame_dt(0.016), 0.016f);
  // The lowest bit is set, so the seed is odd and cannot be 0.
  EXPECT_EQ(next_demo_seed(1) & 1u, 1u);
}

TEST(FrameLoop, StartsASecondApartGetDifferentSeeds) {
  // Early 1970, the last millisecond a 32-bit count holds, and a date of today's era.
  for (const std::int64_t ms : {std::int64_t{1000}, std::int64_t{4294967295}, std::int64_t{1767604980123}}) {
    // For the second value the added second passes the 32-bit limit, where a seed made by capping
    // the count would give the same world twice.
    EXPECT_NE(clock_seed(ms), clock_seed(ms + 1000)) << ms;
    EXPECT_EQ(clock_seed(ms), clock_seed(ms)) << "the same millisecond, the same world";
    EXPECT_EQ(clock_seed(ms + 1000) & 1u, 1u);
  }
}

}  // namespace
}  // namespace vt
