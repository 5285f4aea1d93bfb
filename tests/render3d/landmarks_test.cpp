// Landmarks, core spirits and portal vortices through the shape seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "render3d/core_spirit.h"
#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/landmarks.h"
#include "record_fixture.h"
#include "units_fixture.h"

namespace vt {
namespace landmarks_test {  // named: its helpers stay apart from other test files' in a batch

using testing::cam_at;
using testing::filled_map;
using testing::game_on;
using testing::record;
using testing::view_of;

constexpr float EPS = 1e-4f;

// Gives each caller its own 24 x 24 floor map with the core and gate inside it, so a test can
// change fog, gate or rivals freely.
Game floor_game() {
  Game g = game_on(filled_map(24, 24, TileKind::Floor));
  g.map.core = {2, 2};
  g.map.gate = {16, 16};
  return g;
}

void expect_colour(Color c, float r, float g, float b) {
  EXPECT_NEAR(c.r, r, EPS);
  EXPECT_NEAR(c.g, g, EPS);
  EXPECT_NEAR(c.b, b, EPS);
}

// Name 13 is tried at levels 8 and 30 and must look the same, so its height and plaque do not
// follow the level. Name 0 gets a lower stone, 0.46 instead of 0.58, set further off the tile's
// centre.
TEST(Render3dLandmarks, MemorialStoneSitsAndStandsByName) {
  struct Case {
    std::uint32_t name, level;
    float x_offset, height;
    Color plaque;
  };
  for (const Case& c : std::array<Case, 3>{{
           {0, 7, -0.08f, 0.46f, {150 / 255.0f, 120 / 255.0f, 1.0f, 1.0f}},
           {13, 8, -0.04f, 0.58f, {1.0f, 210 / 255.0f, 90 / 255.0f, 1.0f}},
           {13, 30, -0.04f, 0.58f, {1.0f, 210 / 255.0f, 90 / 255.0f, 1.0f}},
       }}) {
    Game g = floor_game();
    g.memorials.push_back({.tile = tile_index(10, 4), .name = c.name, .level = c.level});
    g.gate_hp = 3000.0f;
    g.map.gate = {30, 30};  // off the map: hidden
    // Everything is fogged first, then the stone's own tile is marked explored: that one tile must
    // be enough for the memorial to be drawn.
    g.map.explored.assign(g.map.t.size(), 0);
    g.map.explored[tile_index(10, 4)] = 1;
    const ShapeRecorder rec = record([&] { draw_landmarks(g, view_of(cam_at(8, 8))); });
    const auto boxes = rec.of_kind(ShapeKind::Box);
    // The pedestal (4 tiers + 4 posts) comes first, then plinth, stone, cap, plaque.
    ASSERT_GE(boxes.size(), 12u) << c.name;
    // Draw order fixes the indices: 0 to 7 are the pedestal, 8 the plinth, 9 the stone, 10 the
    // cap, 11 the plaque. A box added earlier shifts them.
    const RecordedShape& stone = boxes[9];
    EXPECT_NEAR(stone.a.x, 10.5f + c.x_offset, EPS) << c.name;
    EXPECT_NEAR(stone.b.y, c.height, EPS) << c.name;
    expect_colour(boxes[11].colour, c.plaque.r, c.plaque.g, c.plaque.b);
  }
}

TEST(Render3dLandmarks, PortalFrameTakesItsOwnersHue) {
  for (const bool claimed : {true, false}) {
    Game g = floor_game();
    g.map.portals.push_back({6, 6});
    // The entry {6, 6} is the low corner of a 3 x 3 block, so tiles 6 to 8 on both axes are
    // claimed. Otherwise they stay plain floor, and the frame must still come from the portals
    // list.
    if (claimed) {
      for (int y = 6; y < 9; ++y) {
        for (int x = 6; x < 9; ++x) testing::tile(g.map, x, y) = Tile{.k = TileKind::Portal, .o = Side::Player};
      }
    }
    g.gate_hp = 0.0f;
    const ShapeRecorder rec = record([&] { draw_landmarks(g, view_of(cam_at(8, 8))); });
    const auto boxes = rec.of_kind(ShapeKind::Box);
    // The slab is found by its width of 2.9 and height of 0.1, because pedestal and gate boxes
    // share the recording.
    const auto slab = std::ranges::find_if(boxes, [](const RecordedShape& s) { return std::abs(s.b.x - 2.9f) < EPS && std::abs(s.b.y - 0.1f) < EPS; });
    ASSERT_NE(slab, boxes.end());
    if (claimed) {
      expect_colour(slab->colour, 58 / 255.0f, 35.6f / 255.0f, 35.6f / 255.0f);
    } else {
      expect_colour(slab->colour, 56 / 255.0f, 54 / 255.0f, 60 / 255.0f);
    }
    const ShapeRecorder glow = record([&] { draw_portal_vortices(g, view_of(cam_at(8, 8))); });
    const auto meshes = glow.of_kind(ShapeKind::Mesh);
    ASSERT_EQ(meshes.size(), 1u);
    const MeshVertex& v = glow.vertices_of(meshes[0])[0];
    const std::array<int, 4> oval = claimed ? std::array<int, 4>{66, 17, 17, 234} : std::array<int, 4>{20, 20, 25, 216};
    for (std::size_t ch = 0; ch < 4; ++ch) EXPECT_EQ(v.color[ch], oval[ch]) << claimed;
    EXPECT_EQ(glow.vertices_of(meshes[0]).size(), 29u);
    EXPECT_EQ(glow.count(ShapeKind::Disc), claimed ? 1u : 0u);  // floor glow only when claimed
    EXPECT_EQ(glow.count(ShapeKind::Sphere), claimed ? 1u : 0u);
  }
}

TEST(Render3dLandmarks, GateStandsUnderLightAndFallsToRubbleEvenUnderFog) {
  struct Case {
    float hp;
    bool fogged;
    std::size_t boxes;  // after the player's 8 pedestal boxes
  };
  // A standing gate is 28 boxes and vanishes under fog; a fallen one leaves 10 boxes of rubble
  // even there. NAN must count as fallen: it fails every ordered comparison, so hp > 0 sorts it
  // correctly where hp <= 0 would leave the gate standing.
  for (const Case& c : std::array<Case, 4>{{{3000, false, 16 + 4 + 8}, {3000, true, 0}, {0, true, 10}, {NAN, false, 10}}}) {
    Game g = floor_game();
    g.gate_hp = c.hp;
    if (c.fogged) g.map.explored.assign(g.map.t.size(), 0);
    const ShapeRecorder rec = record([&] { draw_landmarks(g, view_of(cam_at(8, 8))); });
    // The 8 pedestal boxes are expected under fog too, so a fogged standing gate totals 8 and a
    // lit one 36.
    EXPECT_EQ(rec.count(ShapeKind::Box), 8 + c.boxes) << c.hp << c.fogged;
    const ShapeRecorder glow = record([&] { draw_gate_glow(g, view_of(cam_at(8, 8))); });
    EXPECT_EQ(glow.count(ShapeKind::Sphere), c.boxes == 28 ? 2u : 0u);
  }
}

TEST(Render3dLandmarks, TorchBodiesAndFlamesStandWhereTheyBurn) {
  Game g = floor_game();
  // Both torches name the same tile, which isolates the placement rule: the wall torch with dir 1
  // sits at x 11.08, just past the tile's edge at 11, and the stand at the centre, 10.5.
  g.torches.push_back({.wall = tile_index(10, 4), .dir = 1, .stand = false});
  g.torches.push_back({.wall = tile_index(10, 4), .dir = 0, .stand = true});
  const FrameView view = view_of(cam_at(8, 8));
  const auto bodies = record([&] { draw_landmarks(g, view); });
  const auto boxes = bodies.of_kind(ShapeKind::Box);
  EXPECT_NEAR(boxes[0].a.x, 11.08f, EPS);
  EXPECT_NEAR(boxes[0].a.y, 0.55f, EPS);
  EXPECT_NEAR(boxes[0].a.z, 4.5f, EPS);
  for (const RecordedShape& leg : bodies.of_kind(ShapeKind::Line)) {
    if (leg.b.y == 0.5f) {
      EXPECT_NEAR(leg.b.x, 10.5f, EPS);
    }
  }
  const auto flames = record([&] { draw_torch_flames(g, view); }).of_kind(ShapeKind::Box);
  // Six boxes make one flame, so index 6 opens the second torch's.
  ASSERT_EQ(flames.size(), 12u);
  EXPECT_NEAR(flames[0].a.x, 11.08f, EPS);
  EXPECT_NEAR(flames[0].a.y, 0.72f, EPS);
  EXPECT_NEAR(flames[6].a.x, 10.5f, EPS);
  EXPECT_NEAR(flames[6].a.y, 0.62f, EPS);
}

TEST(Render3dCoreSpirit, BeatCracksAndTint) {
  struct Case {
    float health, rate;
    int cracks;
  };
  for (const Case& c : std::array<Case, 6>{{{1, 0.9f, 0}, {0, 2.5f, 6}, {6.0f / 7.0f - 0.001f, 1.1302f, 1},
                                            {1.0f / 7.0f - 0.001f, 2.2730f, 6}, {-1, 4.1f, 6}, {2, -0.7f, 0}}}) {
    EXPECT_NEAR(core_beat_rate(c.health), c.rate, 1e-3f) << c.health;
    EXPECT_EQ(core_crack_count(c.health), c.cracks) << c.health;
  }
  // Between beats the heart body (0.38 + 0.38 h, 0.02, 0.07) under pure blue.
  const Color blue = tint_colour({0.38f + 0.38f * 0.5f, 0.02f, 0.07f, 1.0f}, Color{0, 0, 1, 1});
  // The strongest channel, 0.38 + 0.19 = 0.57, ends up in blue, while the weakest, 0.02, fills red
  // and green.
  expect_colour(blue, 0.02f, 0.02f, 0.57f);
  // A spirit at time 0.5 (between beats at full health) with cracks counted as lines.
  const ShapeRecorder rec = record([] { draw_core_spirit({5, 0, 5}, 0.0f, 0.5f, {0, 0}, Color{0, 0, 1, 1}); });
  EXPECT_EQ(rec.count(ShapeKind::Line), 6u + 48u);  // cracks, then eight veins of six
  const auto spheres = rec.of_kind(ShapeKind::Sphere);
  EXPECT_NEAR(spheres[0].a.x, 5.0f, EPS);  // no right direction: lobes on the axis
  EXPECT_NEAR(spheres[1].a.x, 5.0f, EPS);
  EXPECT_EQ(rec.count(ShapeKind::Box), 7u + 10u);  // glints and motes
}

TEST(Render3dCoreSpirit, RivalsGetSpiritsWhileAlive) {
  Game g = floor_game();
  Rival living;
  living.side = 2;
  living.core = {12, 12};
  living.hp = 3000.0f;
  // The dead rival is a copy that keeps its 3000 hit points, so the alive flag has to decide, not
  // hp.
  Rival dead = living;
  dead.side = 3;
  dead.core = {12, 2};
  dead.alive = false;
  g.rivals = {living, dead};
  const ShapeRecorder rec = record([&] { draw_core_spirits(g, view_of(cam_at(8, 8))); });
  EXPECT_EQ(rec.count(ShapeKind::Sphere), 2u * 9u);  // the player's and the living rival's
}

}  // namespace
}  // namespace vt
