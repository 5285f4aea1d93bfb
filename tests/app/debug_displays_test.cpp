// The debug displays without a window: the world drawings through the renderer's
// shape recorder, the read-outs and the script window through the draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ui/ui_test_font.h"
#include "app/app_state.h"
#include "app/debug_displays.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "render3d/emit.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

// Exact equality suits colours that come out of the same computation or are written as the same
// literals; a colour derived from bytes divided by 255 is compared with close_colour instead.
bool same_colour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The tolerance absorbs float rounding but is far below one 8-bit level (1/255 is about 0.0039),
// so a channel that is off by a single level still fails.
bool close_colour(Color a, Color b) {
  constexpr float E = 1e-5f;
  return std::abs(a.r - b.r) < E && std::abs(a.g - b.g) < E && std::abs(a.b - b.b) < E && std::abs(a.a - b.a) < E;
}

// Leaving out `at` or `radius` keeps that field empty in the document, which is how the tests
// reach the drawing's fallback position and size.
ZoneDoc circle(std::string name, std::optional<ZonePoint> at = std::nullopt, std::optional<float> radius = std::nullopt) {
  ZoneDoc z;
  z.name = std::move(name);
  z.at = at;
  z.radius = radius;
  return z;
}

// Both ends are optional so that a test can build a zone lacking one of them.
ZoneDoc span(std::string shape, std::optional<ZonePoint> from, std::optional<ZonePoint> to,
             std::optional<float> width = std::nullopt) {
  ZoneDoc z;
  // The name is copied before the next line moves `shape` away; swapped, the zone would get a
  // moved-from name.
  z.name = shape;
  z.shape = std::move(shape);
  z.from = from;
  z.to = to;
  z.width = width;
  return z;
}

// Fixture that draws into recorders instead of a window. World drawings land in `shapes`, screen
// drawings in `log`; both are emptied before each draw, so after a helper returns they hold that
// one draw and a test can still inspect them.
class DebugDisplays : public ::testing::Test {
 protected:
  // The expected values lean on this set-up: English for the literal texts, the core at (10, 20)
  // for a circle without a place, and `test_play` on so that zones draw without the debug setting.
  DebugDisplays() {
    choose_language("en");
    set_map_size(64, 64);
    app.game.map.core = {10, 20};
    app.test_play = true;
  }

  AppState app;
  BitmapFont glyphs = testing::full_font();
  // The font keeps a pointer to `glyphs`, so `glyphs` has to stay declared above it: members are
  // built in declaration order and destroyed in reverse.
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  ShapeRecorder shapes;
  HudScreen screen{1280.0f, 800.0f, 1, NO_TOUCH, false};

  // A test play of mission 0 of a document holding these zones.
  void play_zones(std::vector<ZoneDoc> zones) {
    PlayedDoc played;
    played.doc.missions.resize(1);
    played.doc.missions[0].zones = std::move(zones);
    // Not finished at first, so the zones are drawn at full strength; the fading test flips this
    // flag.
    played.run.done = {false};
    played.mission = 0;
    app.played_doc = std::move(played);
  }

  // At the default time of 0 the pulse adds nothing, so a zone's alpha is its plain base value.
  // The recorder guard needs a name: an unnamed temporary would end before the drawing starts.
  void draw_world(double time = 0.0) {
    shapes.clear();
    const RecordShapes recording(shapes);
    draw_world_debug(app.game, app, time);
  }

  std::vector<LoggedLine> readouts() {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_debug_readouts_on(screen, app, font);
    return logged_lines(log);
  }

  std::vector<LoggedLine> script_window() {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_script_debug_on(screen, app.game, font);
    return logged_lines(log);
  }

  // The path runs east along row 7 from tile (5, 7). Callers that need a flag set it on the
  // returned reference in the same statement, so no reference is kept across a later push_back.
  Ent& add_walker(std::uint8_t side, std::size_t path_tiles) {
    Ent e;
    e.side = side;
    e.spawn_pos = {3.25f, 4.75f};
    for (std::size_t i = 0; i < path_tiles; ++i) e.path.push_back(tile_index(static_cast<std::int32_t>(5 + i), 7));
    app.game.ents.push_back(std::move(e));
    return app.game.ents.back();
  }
};

TEST(DebugZoneColour, FollowsTheNameAndStaysLight) {
  // The 64-bit hash of "a" gives (204, 95, 215).
  EXPECT_TRUE(close_colour(zone_debug_colour("a"), {204.0f / 255.0f, 95.0f / 255.0f, 215.0f / 255.0f, 1.0f}));
  EXPECT_TRUE(same_colour(zone_debug_colour("gate"), zone_debug_colour("gate")));
  EXPECT_FALSE(same_colour(zone_debug_colour("gate"), zone_debug_colour("gate2")));
  // The channels have floors of 80, 90 and 120 out of 255, which many different names must
  // respect; the 1e-3 allows for the rounding of dividing by 255 and multiplying back.
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "zone " + std::to_string(i * 7919);
    const Color c = zone_debug_colour(name);
    ASSERT_GE(c.r * 255.0f, 80.0f - 1e-3f) << name;
    ASSERT_GE(c.g * 255.0f, 90.0f - 1e-3f) << name;
    ASSERT_GE(c.b * 255.0f, 120.0f - 1e-3f) << name;
    ASSERT_LE(std::max({c.r, c.g, c.b}), 1.0f) << name;
  }
}

TEST_F(DebugDisplays, ZonesOfOneNameShareTheirColourAndPulse) {
  play_zones({circle("camp", ZonePoint{1.0f, 1.0f}), circle("camp", ZonePoint{9.0f, 9.0f}), circle("ford")});
  draw_world(0.0);
  const std::vector<RecordedShape> discs = shapes.of_kind(ShapeKind::Disc);
  ASSERT_EQ(discs.size(), 3u);
  EXPECT_TRUE(same_colour(discs[0].colour, discs[1].colour));
  EXPECT_FALSE(same_colour(discs[0].colour, discs[2].colour));
  EXPECT_NEAR(discs[0].colour.a, 0.35f, 1e-6f);

  // The pulse runs at 2.5 radians a second: 0.2 s gives sin(0.5), about 0.479, so the alpha rises
  // from 0.35 to about 0.408.
  draw_world(0.2);  // sin(0.5) lifts the alpha
  EXPECT_NEAR(shapes.of_kind(ShapeKind::Disc)[0].colour.a, 0.35f + 0.12f * std::sin(0.5f), 1e-5f);

  // Back at time 0 the pulse is out of the sum, which leaves only the fading factor: 0.35 x 0.45 =
  // 0.1575.
  app.played_doc->run.done = {true};  // a finished mission's zones fade
  draw_world(0.0);
  EXPECT_NEAR(shapes.of_kind(ShapeKind::Disc)[0].colour.a, 0.35f * 0.45f, 1e-6f);
}

TEST_F(DebugDisplays, EachShapeIsDrawnWhereItLies) {
  ZoneDoc tiles;
  tiles.shape = "tiles";
  tiles.tiles = std::vector<ZoneTile>{{3, 4}, {5, 6}};
  play_zones({circle("no tile"), circle("placed", ZonePoint{5.0f, 6.0f}, 3.0f), span("rect", ZonePoint{1, 2}, ZonePoint{4, 6}),
              span("line", ZonePoint{0, 0}, ZonePoint{3, 0}, 3.0f), span("path", ZonePoint{0, 0}, ZonePoint{0, 3}, 0.1f),
              tiles});
  draw_world();

  const std::vector<RecordedShape> discs = shapes.of_kind(ShapeKind::Disc);
  ASSERT_EQ(discs.size(), 4u);
  // Without `at` the circle stands by the core at (10, 20).
  EXPECT_EQ(discs[0].a, glm::vec3(12.0f, 0.04f, 22.0f));
  EXPECT_EQ(discs[0].radius, 2.0f);
  EXPECT_EQ(discs[0].segments, 48u);
  // A given place is a tile, and the disc sits on its middle, hence the added 0.5; the fallback
  // beside the core is the core plus (2, 2) without that half.
  EXPECT_EQ(discs[1].a, glm::vec3(5.5f, 0.04f, 6.5f));
  EXPECT_EQ(discs[1].radius, 3.0f);
  EXPECT_EQ(discs[2].a, glm::vec3(3.5f, 0.045f, 4.5f));
  EXPECT_EQ(discs[2].radius, 0.45f);
  EXPECT_EQ(discs[2].segments, 12u);

  const std::vector<RecordedShape> lines = shapes.of_kind(ShapeKind::Line);
  ASSERT_EQ(lines.size(), 6u);  // four edges, then the two lines
  // The outline joins the middles of the corner tiles, not their outer edges: (1, 2) to (4, 6)
  // becomes 1.5 to 4.5 by 2.5 to 6.5. The modulo below makes the fourth edge return to the first
  // corner.
  const std::vector<glm::vec3> corners = {{1.5f, 0.05f, 2.5f}, {4.5f, 0.05f, 2.5f}, {4.5f, 0.05f, 6.5f}, {1.5f, 0.05f, 6.5f}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].a, corners[i]);
    EXPECT_EQ(lines[i].b, corners[(i + 1) % 4]);
    EXPECT_EQ(lines[i].radius, 0.05f);
  }
  EXPECT_FLOAT_EQ(lines[4].radius, 0.15f);  // 0.05 x the zone's width
  // The width has a floor of 0.2: the path's 0.1 would give 0.005, but 0.05 x 0.2 gives 0.01.
  EXPECT_FLOAT_EQ(lines[5].radius, 0.01f);  // a thin zone is drawn at 0.2 of its width
}

TEST_F(DebugDisplays, ZonesNeedAnAgreeingTestPlay) {
  ZoneDoc bare_tiles;
  bare_tiles.shape = "tiles";
  play_zones({span("rect", ZonePoint{1, 2}, std::nullopt), span("line", std::nullopt, ZonePoint{1, 1}), bare_tiles});
  draw_world();
  EXPECT_TRUE(shapes.shapes.empty()) << "a zone without its ends or tiles draws nothing";

  play_zones({circle("camp")});
  // The document has one mission, so index 1 must draw nothing rather than read beyond the list.
  app.played_doc->mission = 1;  // past the document's missions
  draw_world();
  EXPECT_TRUE(shapes.shapes.empty());

  app.played_doc->mission = 0;
  app.test_play = false;  // neither a test play nor the setting
  draw_world();
  EXPECT_TRUE(shapes.shapes.empty());
  // The setting alone is enough: the zones come back although `test_play` is still off.
  app.settings.debug_trigger_zones = true;
  draw_world();
  EXPECT_EQ(shapes.count(ShapeKind::Disc), 1u);
}

TEST_F(DebugDisplays, PathsOfTheLocalSidesWalkers) {
  app.settings.debug_path_lines = true;
  app.game.local_side = 3;
  add_walker(3, 20);
  // This walker and the four after it each miss a single condition: not a hero, not held, alive,
  // of the local side, with a path. A line too many therefore points to the check that was lost.
  add_walker(3, 2).hero = true;
  add_walker(3, 2).held = true;
  add_walker(3, 2).alive = false;
  add_walker(2, 2);
  add_walker(3, 0);
  draw_world();
  const std::vector<RecordedShape> lines = shapes.of_kind(ShapeKind::Line);
  ASSERT_EQ(lines.size(), 12u);  // only the first walker, its first 12 tiles
  // The first segment starts at the walker itself and slopes from 0.075 down to 0.055; later ones
  // start where the one before ended. The twelfth ends on tile 5 + 11 = 16, so at x 16.5.
  EXPECT_EQ(lines[0].a, glm::vec3(3.25f, 0.075f, 4.75f));
  EXPECT_EQ(lines[0].b, glm::vec3(5.5f, 0.055f, 7.5f));
  EXPECT_EQ(lines[11].b, glm::vec3(16.5f, 0.055f, 7.5f));
  EXPECT_EQ(lines[1].a, lines[0].b);
  EXPECT_EQ(lines[0].radius, 0.04f);
  EXPECT_TRUE(close_colour(lines[0].colour, {0.4f, 0.6f, 1.0f, 0.55f}));
}

TEST_F(DebugDisplays, CapsHoldForLargeMissionsAndArmies) {
  std::vector<ZoneDoc> zones(100, circle("many"));
  ZoneDoc tiles;
  tiles.shape = "tiles";
  tiles.tiles.emplace();
  for (std::int32_t i = 0; i < 300; ++i) tiles.tiles->push_back({i % 64, i / 64});
  // The tiles zone goes in front so that it surely falls within the cap of 80 zones; it uses one
  // place and leaves 79 for the 100 circles.
  zones.insert(zones.begin(), tiles);
  play_zones(zones);
  app.settings.debug_path_lines = true;
  for (int i = 0; i < 500; ++i) add_walker(0, 30);
  draw_world();
  EXPECT_EQ(shapes.count(ShapeKind::Disc), 200u + 79u);  // 200 tiles of the first zone, then 79 circles
  // Of the 500 walkers 120 are drawn, and each path of 30 tiles is cut to 12 segments.
  EXPECT_EQ(shapes.count(ShapeKind::Line), 120u * 12u);
}

// ---- Read-outs ----

TEST_F(DebugDisplays, FrameRateNamesTheBackEnd) {
  app.settings.debug_fps = true;
  app.fps_avg = 59.6f;
  // A name of blanks counts as none and falls back to OpenGL; the padded name further down is
  // trimmed, and a negative rate shows as 0.
  app.graphics_backend = "  ";
  std::vector<LoggedLine> lines = readouts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "60 FPS  OpenGL");
  EXPECT_EQ(lines[0].y, 2.0f);
  EXPECT_EQ(lines[0].x, 1280.0f - 14.0f * 6.0f - 2.0f);  // flush with the right edge

  app.graphics_backend = " Vulkan ";
  app.fps_avg = -3.0f;
  lines = readouts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "0 FPS  Vulkan");
}

TEST_F(DebugDisplays, FrameTimeGraphColoursEachFrame) {
  app.settings.debug_frame_time = true;
  app.ms_avg = 20.04f;
  // A slot at zero counts as not yet written and gets no bar, so only the four filled below
  // appear.
  app.frame_ms.fill(0.0f);
  // The graph reads from the oldest slot onwards, so slots 4 to 7 become bars 0 to 3 at the left.
  app.frame_ms_index = 4;  // the oldest entry is slot 4
  app.frame_ms[4] = 16.7f;
  app.frame_ms[5] = 33.3f;
  app.frame_ms[6] = 33.4f;
  app.frame_ms[7] = 8.0f;
  const std::vector<LoggedLine> lines = readouts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "20.0 ms");

  // Rects: the read-out's background, the graph's background, one bar per written
  // slot, the base line.
  ASSERT_EQ(log.rects.size(), 2u + 4u + 1u);
  // Here 0.42 x 1280 = 537.6 is clamped to 260, so the graph starts at x 1018 and its bars are 260
  // / 64 = 4.0625 apart.
  const float gw = std::min(1276.0f, std::clamp(0.42f * 1280.0f, 80.0f, 260.0f));
  const float gx = 1280.0f - gw - 2.0f;
  // Both limits are inclusive: 16.7 ms is still green and 33.3 ms still yellow, while 33.4 ms
  // turns red.
  const std::vector<Color> expected = {{90 / 255.0f, 220 / 255.0f, 120 / 255.0f, 235 / 255.0f},
                                       {240 / 255.0f, 210 / 255.0f, 100 / 255.0f, 235 / 255.0f},
                                       {235 / 255.0f, 90 / 255.0f, 90 / 255.0f, 235 / 255.0f},
                                       {90 / 255.0f, 220 / 255.0f, 120 / 255.0f, 235 / 255.0f}};
  for (std::size_t i = 0; i < 4; ++i) {
    const LoggedRect& bar = log.rects[2 + i];
    EXPECT_TRUE(close_colour(bar.colour, expected[i])) << i;
    EXPECT_FLOAT_EQ(bar.rect.x, gx + static_cast<float>(i) * gw / 64.0f) << i;
  }
  // The scale tops out at the longest frame; a short one keeps a sliver.
  const LoggedRect& base = log.rects.back();
  EXPECT_FLOAT_EQ(log.rects[4].rect.h, 30.0f);
  EXPECT_FLOAT_EQ(log.rects[4].rect.y + log.rects[4].rect.h, base.rect.y);
  EXPECT_FLOAT_EQ(log.rects[5].rect.h, 30.0f * 8.0f / 33.4f);
  EXPECT_EQ(base.rect.h, 1.0f);
  EXPECT_EQ(base.rect.w, gw);
}

TEST_F(DebugDisplays, PingShowsNoMatchWithoutALobby) {
  app.settings.debug_ping = true;
  struct Case {
    bool connected;
    std::uint32_t ms;
    std::string text;
    Color colour;
  };
  // The first case carries 40 ms to show that the number is ignored while unconnected; 300 and 301
  // lie on either side of the step from yellow to red.
  const Case cases[] = {
      {false, 40, "ping no match", {0.6f, 0.56f, 0.5f, 1.0f}},
      {true, 120, "ping 120 ms", {0.45f, 0.9f, 0.45f, 1.0f}},
      {true, 300, "ping 300 ms", {0.94f, 0.82f, 0.39f, 1.0f}},
      {true, 301, "ping 301 ms", {0.95f, 0.3f, 0.3f, 1.0f}},
  };
  for (const Case& c : cases) {
    app.lobby.connected = c.connected;
    app.lobby.ping_ms = c.ms;
    const std::vector<LoggedLine> lines = readouts();
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0].text, c.text);
    EXPECT_TRUE(same_colour(lines[0].colour, c.colour)) << c.text;
    EXPECT_EQ(lines[0].x, 2.0f);
    EXPECT_EQ(lines[0].y, 800.0f - 14.0f);
  }
}

TEST_F(DebugDisplays, ReadoutsOnlyAsTheSettingsAsk) {
  EXPECT_TRUE(readouts().empty());
  EXPECT_TRUE(log.rects.empty());
  app.settings.debug_fps = app.settings.debug_frame_time = app.settings.debug_ping = true;
  // A factor of 2 on a smaller screen doubles the 6-pixel character cell to 12, the tightest
  // layout tried here for all three read-outs together.
  screen = {1024.0f, 600.0f, 2, NO_TOUCH, false};
  const std::vector<LoggedLine> lines = readouts();
  ASSERT_EQ(lines.size(), 3u);
  for (const LoggedLine& l : lines) EXPECT_EQ(l.cell_w, 12.0f) << l.text;
  const std::vector<TextFault> faults = check_logged_text(log, screen.w, screen.h);
  EXPECT_TRUE(faults.empty());
}

// ---- Script window ----

TEST_F(DebugDisplays, ScriptWindowListsVariablesAndTheNewestLog) {
  app.game.script.emplace();
  ScriptState& script = *app.game.script;
  // Variables are listed by name, not in the order written here, and a whole number loses its
  // decimals: 3.0 shows as 3.
  script.vars = {{"waves", 3.0}, {"gold", 2.5}, {"a_very_long_variable_name_that_runs_on", 1.0}};
  // With the entry added below the log holds 15 entries; the window shows the newest 10, newest
  // first, so entries 0 to 4 drop out.
  for (int i = 0; i < 14; ++i) script.log.push_back({static_cast<float>(i) * 10.0f, "entry " + std::to_string(i)});
  script.log.push_back({1234.4f, "!gate breached"});
  const std::vector<LoggedLine> lines = script_window();

  std::vector<std::string> texts;
  for (const LoggedLine& l : lines) texts.push_back(l.text);
  const std::vector<std::string> expected = {
      "Script variables and log",
      "a_very_long_variable_name_tha",  // every line is cut to 29 characters
      "gold = 2.5",
      "waves = 3",
      " 1234s !gate breached",
      "  130s entry 13",
      "  120s entry 12",
      "  110s entry 11",
      "  100s entry 10",
      "   90s entry 9",
      "   80s entry 8",
      "   70s entry 7",
      "   60s entry 6",
      "   50s entry 5",
  };
  ASSERT_EQ(tr("ed.debug_title"), expected[0]);
  // Leading spaces are advanced, not drawn: compare the lines' texts trimmed.
  ASSERT_EQ(texts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::size_t first = expected[i].find_first_not_of(' ');
    EXPECT_EQ(texts[i], expected[i].substr(first)) << i;
  }
  // One line of each kind is sampled: title, variable, a log entry starting with an exclamation
  // mark, and a plain log entry.
  EXPECT_TRUE(same_colour(lines[0].colour, {0.95f, 0.8f, 0.4f, 1.0f}));
  EXPECT_TRUE(same_colour(lines[2].colour, {1.0f, 0.84f, 0.25f, 1.0f}));
  EXPECT_TRUE(same_colour(lines[4].colour, {0.95f, 0.3f, 0.3f, 1.0f}));
  EXPECT_TRUE(same_colour(lines[5].colour, {0.9f, 0.86f, 0.78f, 1.0f}));

  // The panel: right-aligned, one row per line and one spare; line j at 16 (j + 0.5) + 208.
  ASSERT_EQ(log.rects.size(), 1u);
  EXPECT_EQ(log.rects[0].rect.x, 1280.0f - 372.0f);
  // Title, 3 variables and 10 log entries make 14 lines; with the spare row that is 15 x 16 = 240.
  EXPECT_EQ(log.rects[0].rect.h, 15.0f * 16.0f);
  EXPECT_EQ(lines[0].y, 216.0f);
  EXPECT_EQ(lines[13].y, 424.0f);
  EXPECT_EQ(lines[1].x, 1280.0f - 372.0f + 6.0f);
}

TEST_F(DebugDisplays, NoScriptNoWindow) {
  EXPECT_TRUE(script_window().empty());
  EXPECT_TRUE(log.rects.empty());
}

}  // namespace
}  // namespace vt
