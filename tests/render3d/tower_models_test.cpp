// Tower bodies, tower tops, traps, doors, effects, scorch marks and weather through
// the shape seam.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/particles.h"
#include "render3d/effects_draw.h"
#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/tower_top.h"
#include "render3d/traps_draw.h"
#include "record_fixture.h"
#include "units_fixture.h"

namespace vt {
namespace tower_models_test {  // named: its helpers stay apart from other test files' in a batch

using testing::cam_at;
using testing::filled_map;
using testing::game_on;
using testing::record;
using testing::view_of;

// Slack for values the drawing code computes in float; shape counts are compared exactly.
constexpr float EPS = 1e-4f;

// Puts a single tower on tile (4, 4) of an open floor. Its centre is therefore at 4.5 on both
// axes, which is where the 4.5 in the expected positions below comes from.
Game game_with_tower(TowerKind kind, std::uint32_t level, bool hero = false, float flash = 0.0f) {
  Game g = game_on(filled_map(16, 16, TileKind::Floor));
  g.towers.push_back({.kind = kind, .tile = tile_index(4, 4), .level = level, .flash = flash, .hero = hero});
  return g;
}

TEST(Render3dTowerTops, CannonMuzzleAndBandsAtRestAndFiring) {
  for (const float flash : {0.0f, 1.0f}) {
    const Game g = game_with_tower(TowerKind::Cannon, 1, false, flash);
    const ShapeRecorder rec = record([&] { draw_tower_tops(g, view_of(cam_at(8, 8), 0.0)); });
    const auto spheres = rec.of_kind(ShapeKind::Sphere);
    const auto bands = rec.of_kind(ShapeKind::Box);
    ASSERT_EQ(spheres.size(), 2u);
    ASSERT_EQ(bands.size(), 2u);
    // The muzzle spheres swell with the flash: the factor is 1 at rest and 4 at full flash, so the
    // radii go from 0.1 and 0.2 to 0.4 and 0.8.
    const float m = 3.0f * flash + 1.0f;
    EXPECT_NEAR(spheres[0].radius, 0.1f * m, EPS);
    EXPECT_NEAR(spheres[1].radius, 0.2f * m, EPS);
    EXPECT_NEAR(spheres[0].a.y, 0.84f, EPS);
    EXPECT_NEAR(spheres[0].a.x, 4.5f + 0.7f, EPS);  // aim 0 points along +x
    EXPECT_NEAR(bands[0].a.y, 0.29333f, EPS);
    EXPECT_NEAR(bands[1].a.y, 0.44667f, EPS);
    // The bands are see-through at rest and opaque while the tower fires.
    EXPECT_NEAR(bands[0].colour.a, flash > 0.0f ? 1.0f : 0.55f, EPS);
  }
}

TEST(Render3dTowerTops, MotesByKindAndNoGlowForKnightsArrows) {
  struct Case {
    TowerKind kind;
    bool hero;
    std::size_t boxes, spheres;
  };
  // Each tower has level 3. The totals come to 16 boxes and 2 spheres for the plain magic tower,
  // 21 and 7 for both rune towers, and 12 and 2 for the knights' magic tower, where the four mote
  // boxes drop out.
  for (const Case& c : std::array<Case, 5>{{
           {TowerKind::Magic, false, 4 + 12, 2},         // four motes, three rings of four bars
           {TowerKind::Rune, false, 16 + 5, 2 + 5},      // the cage, five motes with their glows
           {TowerKind::Rune, true, 16 + 5, 2 + 5},       // a knights' rune tower looks the same
           {TowerKind::Magic, true, 12, 2},              // the knights' magic tower has no motes
           {TowerKind::Arrow, true, 0, 0},
       }}) {
    const Game g = game_with_tower(c.kind, 3, c.hero);
    const ShapeRecorder rec = record([&] { draw_tower_tops(g, view_of(cam_at(8, 8))); });
    EXPECT_EQ(rec.count(ShapeKind::Box), c.boxes) << static_cast<int>(c.kind) << c.hero;
    EXPECT_EQ(rec.count(ShapeKind::Sphere), c.spheres) << static_cast<int>(c.kind) << c.hero;
  }
}

TEST(Render3dTowerModels, GrowWithLevelBrightenWhenFiringAndHideUnderFog) {
  const FrameView view = view_of(cam_at(8, 8));
  struct Case {
    std::uint32_t level;
    std::size_t lines;  // posts' lines, spikes, crossbow, arms
  };
  // The sums give 12, 14 and 20 lines. Spikes grow by two per level, and the last 4 at level 3 are
  // the crossbow arms that the lower levels lack.
  for (const Case& c : std::array<Case, 3>{{{1, 4 + 6 + 2}, {2, 4 + 8 + 2}, {3, 4 + 10 + 2 + 4}}}) {
    const Game g = game_with_tower(TowerKind::Arrow, c.level);
    const ShapeRecorder rec = record([&] { draw_tower_models(g, view); });
    EXPECT_EQ(rec.count(ShapeKind::Line), c.lines) << c.level;
  }
  // Takes the first box recorded as the tower's base, so this depends on the base being drawn
  // before any other box.
  const auto base_colour = [&](float flash) {
    const Game g = game_with_tower(TowerKind::Arrow, 1, false, flash);
    return record([&] { draw_tower_models(g, view); }).of_kind(ShapeKind::Box)[0].colour;
  };
  // Dividing by the colour at rest cancels the base tint and leaves the brightness factors: 1.1
  // over 0.8, or 1.375.
  EXPECT_NEAR(base_colour(0.2f).r / base_colour(0.0f).r, (0.8f + 0.3f) / 0.8f, EPS);
  // Knights' Cannon at level 4: T = 1.05, four gold pips from -0.2 to 0.4.
  EXPECT_NEAR(tower_top(TowerKind::Cannon, 4), 1.05f, EPS);
  const Game knights = game_with_tower(TowerKind::Cannon, 4, true);
  const auto boxes = record([&] { draw_tower_models(knights, view); }).of_kind(ShapeKind::Box);
  // Stops the test here if there are fewer than four boxes, since size() - 4 below is unsigned and
  // would wrap to a huge index.
  ASSERT_GE(boxes.size(), 4u);
  // The pips are the last four boxes recorded, at x = 4.3, 4.5, 4.7 and 4.9, which is -0.2 to 0.4
  // around the tower's centre.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(boxes[boxes.size() - 4 + i].a.x, 4.3f + 0.2f * static_cast<float>(i), EPS);
  Game fogged = game_with_tower(TowerKind::Magic, 1);
  // One zero byte per tile marks the whole map unexplored. Bodies and tops are drawn by separate
  // passes, so both are checked for hiding the tower.
  fogged.map.explored.assign(fogged.map.t.size(), 0);
  EXPECT_TRUE(record([&] { draw_tower_models(fogged, view); }).shapes.empty());
  EXPECT_TRUE(record([&] { draw_tower_tops(fogged, view); }).shapes.empty());
}

TEST(Render3dTraps, DoorOrientationFollowsTheWalls) {
  struct Case {
    TileKind west, east;
    std::int32_t x;
    bool spans_z;
  };
  // The door spans z only in the case with floor on both its west and east sides. One earth
  // neighbour, or the edge of the map in place of a neighbour, is enough to turn it the other way.
  for (const Case& c : std::array<Case, 4>{{
           {TileKind::Rock, TileKind::Rock, 4, false},
           {TileKind::Floor, TileKind::Floor, 4, true},
           {TileKind::Floor, TileKind::Earth, 4, false},
           {TileKind::Floor, TileKind::Floor, 0, false},  // the map's west edge
       }}) {
    Map map = filled_map(8, 8, TileKind::Floor);
    // A door at x = 0 has no west tile to write, so the west kind of that case goes unused.
    if (c.x > 0) testing::tile(map, c.x - 1, 3).k = c.west;
    testing::tile(map, c.x + 1, 3).k = c.east;
    EXPECT_EQ(door_spans_z(map, tile_index(c.x, 3)), c.spans_z) << c.x << static_cast<int>(c.west);
  }
}

TEST(Render3dTraps, StagesLocksAndOtherSidesTraps) {
  Game g = game_on(filled_map(16, 16, TileKind::Floor));
  g.team = static_cast<std::uint8_t>(Side::Player);
  // The mine's tile belongs to a rival while the viewer plays for Side::Player, which makes the
  // mine an enemy's. Its ring has to stay hidden until it is sprung.
  testing::tile(g.map, 9, 9).o = Side::Rival1;
  g.traps.push_back({.id = 3, .kind = TrapKind::Spikes, .tile = tile_index(2, 2), .stage = TrapStage::Ordered, .progress = 20.0f});
  g.traps.push_back({.id = 4, .kind = TrapKind::Spikes, .tile = tile_index(2, 3), .stage = TrapStage::Crated, .crate_tile = tile_index(6, 6)});
  g.traps.push_back({.id = 5, .kind = TrapKind::IronDoor, .tile = tile_index(8, 2), .stage = TrapStage::Armed, .locked = true, .fired = 5.0f});
  g.traps.push_back({.id = 6, .kind = TrapKind::Mine, .tile = tile_index(9, 9), .stage = TrapStage::Armed, .fired = 5.0f});
  const FrameView view = view_of(cam_at(8, 8));
  // The ordered spikes add no box in this pass, so the first box recorded belongs to the crated
  // trap.
  const ShapeRecorder first = record([&] { draw_traps_and_doors(g, view); });
  // crate 4, door 6 + lock 2, mine plate 1
  EXPECT_EQ(first.count(ShapeKind::Box), 4u + 8u + 1u);
  const auto boxes = first.of_kind(ShapeKind::Box);
  // The crate is drawn at its crate_tile (6, 6), not at tile (2, 3) where the trap is to stand.
  EXPECT_NEAR(boxes[0].a.x, 6.5f - 0.2f + 0.2f, EPS);  // id 4: offset 0 on the diagonal
  const ShapeRecorder second = record([&] { draw_trap_glows(g, view); });
  const auto lines = second.of_kind(ShapeKind::Line);
  // Each of the two unfinished traps gives five lines, the fifth being its progress bar, hence
  // indices 4 and 9 below.
  ASSERT_EQ(lines.size(), 10u);  // two sites, no ring for the enemy's unsprung mine
  // The bar is 0.7 wide and starts 0.35 left of the tile's centre. Progress 20 of 40 fills half of
  // it, so it ends at x = 2.5.
  EXPECT_NEAR(lines[4].b.x, 2.5f + 0.7f * (20.0f / 40.0f) - 0.35f, EPS);
  // A crated trap shows a full bar, ending at x = 2.85.
  EXPECT_NEAR(lines[9].b.x, 2.5f + 0.35f, EPS);
  // back() is the mine, so it has to remain the last trap added. Springing it reveals it to the
  // other side and adds 34 lines to the ten above.
  g.traps.back().sprung = true;
  EXPECT_EQ(record([&] { draw_trap_glows(g, view); }).count(ShapeKind::Line), 10u + 32u + 2u);
}

TEST(Render3dTraps, BouldersRollWithATurningKnob) {
  Game g = game_on(filled_map(16, 16, TileKind::Floor));
  // Sets just the five fields this test uses and leaves the rest of the Roller at its defaults.
  const auto roller = [](float x, float y, float dx, float dy, float t) {
    Roller r;
    r.x = x;
    r.y = y;
    r.dx = dx;
    r.dy = dy;
    r.t = t;
    return r;
  };
  g.rollers.push_back(roller(5.0f, 6.0f, 1.0f, 0.0f, 0.1f));   // rolling east
  g.rollers.push_back(roller(2.0f, 3.0f, 0.0f, -1.0f, 0.5f));  // rolling north
  const ShapeRecorder rec = record([&] { draw_boulders(g, view_of(cam_at(8, 8))); });
  const auto balls = rec.of_kind(ShapeKind::Sphere);
  const auto knobs = rec.of_kind(ShapeKind::Box);
  ASSERT_EQ(balls.size(), 2u);
  ASSERT_EQ(knobs.size(), 2u);
  // Map y becomes world z, and the height equals the radius, so the ball rests on the floor.
  EXPECT_EQ(balls[0].a, (glm::vec3{5.0f, 0.3f, 6.0f}));
  EXPECT_FLOAT_EQ(balls[0].radius, 0.3f);
  EXPECT_NEAR(balls[0].colour.r, 0.471f, EPS);
  // The knob turns about the axle across the way of rolling.
  const float a = 0.9f, b = 4.5f;
  // The turning angles are nine times each roller's t: 0.1 gives 0.9 and 0.5 gives 4.5.
  EXPECT_NEAR(knobs[0].a.x, 5.0f, EPS);
  // The knob's centre circles 0.22 from the ball's centre; with sin 0.9 = 0.783 it is 0.472 high
  // here.
  EXPECT_NEAR(knobs[0].a.y, 0.3f + 0.22f * std::sin(a), EPS);
  EXPECT_NEAR(knobs[0].a.z, 6.0f + 0.22f * std::cos(a), EPS);
  EXPECT_NEAR(knobs[1].a.x, 2.0f + 0.22f * std::cos(b), EPS);
  EXPECT_NEAR(knobs[1].a.y, 0.3f + 0.22f * std::sin(b), EPS);
  EXPECT_NEAR(knobs[1].a.z, 3.0f, EPS);
  EXPECT_EQ(knobs[0].b, glm::vec3{0.1f});
  EXPECT_NEAR(knobs[0].colour.g, 0.29f, EPS);
}

TEST(Render3dEffects, SpentBoltsShrinkInTheirLastTenSeconds) {
  Game g = game_on(filled_map(16, 16, TileKind::Floor));
  const FrameView view = view_of(cam_at(8, 8));
  struct Case {
    float age, f;
  };
  // f is the remaining life over ten seconds, capped at 1. With a life of 30, age 20 leaves 10 and
  // gives 1, age 25 gives 0.5 and age 29 gives 0.1.
  for (const Case c : {Case{0.0f, 1.0f}, Case{20.0f, 1.0f}, Case{25.0f, 0.5f}, Case{29.0f, 0.1f}}) {
    // A bolt of 30 s that came in from the west and sticks at (4, 0.2, 5).
    g.debris.assign(1, Particle{.x = 4.0f, .y = 5.0f, .z = 0.2f, .vx = 3.0f, .age = c.age, .life = 30.0f, .kind = 6});
    // Sits in the same list to prove the filter by kind: drawing it as a bolt would break the
    // counts of one shaft and one fletching.
    g.debris.push_back(Particle{.x = 1.0f, .y = 1.0f, .life = 30.0f, .kind = 7});  // a scorch mark is not a bolt
    const ShapeRecorder rec = record([&] { draw_fading_marks(g, view); });
    const auto shaft = rec.of_kind(ShapeKind::Line);
    const auto fletching = rec.of_kind(ShapeKind::Box);
    ASSERT_EQ(shaft.size(), 1u) << c.age;
    ASSERT_EQ(fletching.size(), 1u) << c.age;
    // Shrinking pulls the tail end towards the tip. At age 25 the tail has moved from 3.68 to 3.84
    // while the tip is still at 4.03.
    EXPECT_NEAR(shaft[0].a.x, 4.0f - 0.32f * c.f, EPS) << c.age;
    EXPECT_NEAR(shaft[0].b.x, 4.03f, EPS) << c.age << ": the tip stays in place";
    // The particle's z is its height, so it lands in world y, and its y lands in world z.
    EXPECT_NEAR(shaft[0].a.y, 0.2f, EPS);
    EXPECT_NEAR(shaft[0].a.z, 5.0f, EPS);
    EXPECT_NEAR(shaft[0].radius, 0.03f, EPS);
    // The fletching rides on the tail end and shrinks by the same factor as the shaft.
    EXPECT_NEAR(fletching[0].a.x, 4.0f - 0.32f * c.f, EPS) << c.age;
    EXPECT_NEAR(fletching[0].b.x, 0.05f * c.f, EPS) << c.age;
    EXPECT_NEAR(fletching[0].colour.r, 0.886f, EPS);
  }
}

TEST(Render3dEffects, ArcsScorchFadeAndShapes) {
  for (const auto& [style, arc] : std::array<std::pair<std::uint8_t, float>, 6>{{{1, 0.04f}, {2, 0.22f}, {3, 0.12f}, {5, 0.0f}, {10, 0.04f}, {11, 0.0f}}}) {
    EXPECT_EQ(missile_arc(style), arc) << int{style};
  }
  // With 2 of 20 seconds left the mark is down to a quarter; at 5 seconds it has not begun to
  // fade.
  EXPECT_NEAR(scorch_fade(18.0f, 20.0f), 0.25f, EPS);
  EXPECT_EQ(scorch_fade(5.0f, 20.0f), 1.0f);
  // An arrow over 10 tiles peaks 0.4 above the line at half way.
  Game g = game_on(filled_map(16, 16, TileKind::Floor));
  g.effects.push_back({.from_x = 1, .from_y = 1, .to_x = 11, .to_y = 1, .age = 0.5f, .life = 1.0f, .h0 = 0.45f, .h1 = 0.45f, .kind = 0, .shot = 1});
  const FrameView view = view_of(cam_at(8, 8));
  const auto arrow = record([&] { draw_effects(g, view); }).of_kind(ShapeKind::Box);
  ASSERT_EQ(arrow.size(), 2u);
  // Shot style 1 has an arc of 0.04 per tile, so 10 tiles give 0.4 at mid flight, on top of the
  // 0.45 at which both ends lie.
  EXPECT_NEAR(arrow[0].a.y, 0.85f, 1e-3f);
  struct Case {
    std::uint8_t kind;
    float scale;
    std::size_t shapes;
  };
  // Kinds 0 and 2 appear twice because a scale of 2 adds shapes: 2 become 3, and 6 become 11. Kind
  // 9 draws nothing at all.
  for (const Case& c : std::array<Case, 10>{{{0, 1.0f, 2}, {0, 2.0f, 3}, {1, 1.0f, 10}, {2, 1.0f, 6}, {2, 2.0f, 11},
                                             {3, 1.0f, 1}, {4, 1.0f, 6}, {5, 1.0f, 4}, {7, 1.0f, 32}, {9, 1.0f, 0}}}) {
    // assign replaces the whole list, so neither the arrow above nor the previous case adds to the
    // count.
    g.effects.assign(1, Effect{.from_x = 3, .from_y = 3, .to_x = 6, .to_y = 3, .age = 0.2f, .life = 1.0f, .scale = c.scale, .kind = c.kind});
    EXPECT_EQ(record([&] { draw_effects(g, view); }).shapes.size(), c.shapes) << int{c.kind} << c.scale;
  }
  // Scorch marks all land in one triangle list; a young one glows.
  g.debris.push_back({.x = 3, .y = 3, .age = 1.0f, .life = 20.0f, .size = 1.0f, .kind = 7});
  g.debris.push_back({.x = 5, .y = 3, .age = 10.0f, .life = 20.0f, .size = 1.0f, .kind = 7});
  const ShapeRecorder scorch = record([&] { draw_scorch_marks(g, view); });
  ASSERT_EQ(scorch.count(ShapeKind::Mesh), 1u);
  // Each mark has 120 vertices, so the two give 240. The other 13 are the glow of the mark aged 1
  // second; the one aged 10 has none.
  EXPECT_EQ(scorch.vertices_of(scorch.shapes[0]).size(), 2u * (11 + 9 + 5 * (11 + 9)) + 13u);
}

TEST(Render3dWeather, DropsBanksAndFlashOnlyUnderSky) {
  struct Case {
    std::uint8_t shown;
    float level;
    bool sky;
    std::size_t planes, lines;
  };
  Game g = game_on(filled_map(96, 96, TileKind::Floor));
  const FrameView view = view_of(cam_at(48, 48));
  // The number of rows follows the zoom and the screen size, so it is asked for here instead of
  // being written down as a constant.
  const std::int32_t R = weather_reach(view.cam.zoom, view.screen_w, view.screen_h);
  // R rows on either side of the middle one.
  const std::size_t rows = static_cast<std::size_t>(2 * R + 1);
  // The line count scales with the level: 1100 at full strength and 22 at 0.02. The planes of
  // weather 2 do not scale; both sets of rows are there even at 0.02.
  for (const Case& c : std::array<Case, 5>{{
           {3, 0.02f, true, 0, 22},
           {2, 0.02f, true, 2 * rows, 0},
           {1, 1.0f, true, 0, 1100},
           {1, 1.0f, false, 0, 0},
           {0, 0.5f, true, 0, 0},
       }}) {
    g.weather = Weather{.shown = c.shown, .level = c.level};
    // One byte per tile, set alike for the whole map, so a case is either fully under the sky or
    // fully under a roof.
    g.map.sky.assign(g.map.t.size(), c.sky ? 1 : 0);
    const ShapeRecorder rec = record([&] { draw_weather(g, view); });
    EXPECT_EQ(rec.count(ShapeKind::Plane), c.planes) << int{c.shown} << c.level;
    EXPECT_EQ(rec.count(ShapeKind::Line), c.lines) << int{c.shown} << c.level;
  }
  // A strike a tenth of a second ago flashes only where there is sky.
  g.time = 10.1f;
  // flash holds the time of the strike, not a brightness. Weather 0 under open sky drew no planes
  // in the table above, so the planes found here come from the flash alone.
  g.weather = Weather{.shown = 0, .level = 0.5f, .flash = 10.0f};
  g.map.sky.assign(g.map.t.size(), 1);
  EXPECT_GT(record([&] { draw_weather(g, view); }).count(ShapeKind::Plane), 0u);
  g.map.sky.assign(g.map.t.size(), 0);
  EXPECT_EQ(record([&] { draw_weather(g, view); }).count(ShapeKind::Plane), 0u);
}

}  // namespace
}  // namespace vt
