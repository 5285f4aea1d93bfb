// Shadows, rings and halos under and over units, and the fog rule of units.
#include <gtest/gtest.h>

#include <array>

#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/unit_marks.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::add_unit;
using testing::cam_at;
using testing::filled_map;
using testing::view_of;

// Records the ground pass on its own, so the tests can count shadows and rings without any halo
// among them.
ShapeRecorder marks(const Game& game, double time = 0.0) {
  ShapeRecorder rec;
  RecordShapes recording(rec);
  draw_unit_shadows_and_rings(game, view_of(cam_at(8.0f, 8.0f), time));
  return rec;
}

// The same set-up for the halo pass. The recorder must be in place before the draw call.
ShapeRecorder halos(const Game& game, double time = 0.0) {
  ShapeRecorder rec;
  RecordShapes recording(rec);
  draw_unit_auras(game, view_of(cam_at(8.0f, 8.0f), time));
  return rec;
}

TEST(Render3dUnitMarks, UnitShownByFog) {
  struct Case {
    const char* what;
    std::uint8_t explored, visible;
    std::uint8_t side;
    bool hero;
    bool shown;
  };
  // An own unit needs its tile explored. Any other unit needs the visible byte to be exactly 1:
  // being explored does not help it, a missing explored mark does not hurt it, and a byte of 2
  // does not count.
  for (const Case& c : std::array<Case, 7>{{
           {"own unit, explored", 1, 0, 0, false, true},
           {"own unit, unexplored", 0, 0, 0, false, false},
           {"rival, explored", 1, 0, 2, false, false},
           {"hero, explored", 1, 0, 1, true, false},
           {"hero, seen", 1, 1, 1, true, true},
           {"rival, seen without being explored", 0, 1, 3, false, true},
           {"hero, visible byte 2", 1, 2, 1, true, false},
       }}) {
    Map map = filled_map(8, 8, TileKind::Floor);
    map.explored.assign(64, c.explored);
    map.visible.assign(64, c.visible);
    Game game = testing::game_on(std::move(map));
    const Ent& u = add_unit(game, CreatureKind::Knight, 3.5f, 3.5f, c.side, c.hero);
    EXPECT_EQ(unit_shown(game.map, u), c.shown) << c.what;
  }
  // No explored list: everything shows; lists shorter than the map leave the tail shown.
  Game open = testing::game_on(filled_map(8, 8, TileKind::Floor));
  EXPECT_TRUE(unit_shown(open.map, add_unit(open, CreatureKind::Knight, 3.5f, 3.5f, 1, true)));
  // Four bytes reach neither unit's tile. Past the end of the list a tile counts as explored,
  // which is enough for the player's own worker but not for the hero, who must be seen.
  open.map.explored.assign(4, 0);
  EXPECT_FALSE(unit_shown(open.map, open.ents[0]));  // explored list present, tile not seen
  const Ent& own = add_unit(open, CreatureKind::Worker, 6.5f, 6.5f);
  EXPECT_TRUE(unit_shown(open.map, own));
}

TEST(Render3dUnitMarks, ShadowAndRingLieOnTheFloorOrTheBridgeDeck) {
  Map map = filled_map(8, 8, TileKind::Floor);
  testing::tile(map, 5, 5).k = TileKind::Bridge;
  Game game = testing::game_on(std::move(map));
  add_unit(game, CreatureKind::Kobold, 2.5f, 2.5f);
  add_unit(game, CreatureKind::Ogre, 5.5f, 5.5f);
  // The held and the dead kobold must leave neither a shadow nor a ring, which the counts below
  // confirm.
  add_unit(game, CreatureKind::Kobold, 3.5f, 3.5f).held = true;
  add_unit(game, CreatureKind::Kobold, 4.5f, 3.5f).alive = false;
  const ShapeRecorder rec = marks(game);
  const auto discs = rec.of_kind(ShapeKind::Disc);
  ASSERT_EQ(discs.size(), 2u);
  // Each of the two units has a ring of 32 segments.
  EXPECT_EQ(rec.count(ShapeKind::Line), 64u);
  EXPECT_FLOAT_EQ(discs[0].a.y, 0.012f);
  EXPECT_FLOAT_EQ(discs[0].radius, 0.24f);
  EXPECT_EQ(discs[0].segments, 12u);
  EXPECT_FLOAT_EQ(discs[0].colour.a, 0.4f);
  // On the bridge the shadow lies 0.03 higher than on the floor, so that the deck does not cover
  // it.
  EXPECT_FLOAT_EQ(discs[1].a.y, 0.042f);
  EXPECT_FLOAT_EQ(discs[1].radius, 0.32f);
  // Each unit records its disc and then its 32 ring lines, 33 shapes in all. The ogre's disc is
  // therefore shape 33 and its ring starts at shape 34.
  const RecordedShape ring = rec.shapes[1 + 33];  // the ogre's first ring segment
  ASSERT_EQ(ring.kind, ShapeKind::Line);
  EXPECT_FLOAT_EQ(ring.a.y, 0.05f);
  // The ring starts on the +x side, 0.35 from the ogre's centre; the radius checked below is the
  // thickness of the line.
  EXPECT_FLOAT_EQ(ring.a.x, 5.5f + 0.35f);
  EXPECT_FLOAT_EQ(ring.radius, 0.035f);
}

TEST(Render3dUnitMarks, RingColoursBySideAndState) {
  struct Case {
    const char* what;
    std::uint8_t side;
    bool hero, guard;
    std::uint8_t captive;
    Color colour;
  };
  // The cases also fix which state wins. Captivity hides the side's colour, and guarding turns a
  // hero or an own unit gold, but it leaves rival 2 in its usual green.
  for (const Case& c : std::array<Case, 8>{{
           {"captive", 2, false, false, 1, {0.6f, 0.6f, 0.6f, 0.6f}},
           {"guarding hero", 1, true, true, 0, {1.0f, 0.85f, 0.3f, 0.9f}},
           {"hero", 1, true, false, 0, {0.5f, 0.8f, 1.0f, 0.8f}},
           {"side 6", 6, false, false, 0, {0.85f, 0.55f, 0.25f, 0.85f}},
           {"rival 2", 2, false, true, 0, {0.3f, 0.95f, 0.4f, 0.85f}},
           {"rival 4", 4, false, false, 0, {1.0f, 0.85f, 0.25f, 0.85f}},
           {"own guard", 0, false, true, 0, {1.0f, 0.85f, 0.3f, 0.9f}},
           {"own", 0, false, false, 0, {0.95f, 0.3f, 0.35f, 0.7f}},
       }}) {
    // The colour depends on the unit alone, so a bare Ent without a game is enough.
    Ent u;
    u.side = c.side;
    u.hero = c.hero;
    u.guard = c.guard;
    u.captive = c.captive;
    const Color got = ring_colour(u);
    EXPECT_FLOAT_EQ(got.r, c.colour.r) << c.what;
    EXPECT_FLOAT_EQ(got.g, c.colour.g) << c.what;
    EXPECT_FLOAT_EQ(got.b, c.colour.b) << c.what;
    EXPECT_FLOAT_EQ(got.a, c.colour.a) << c.what;
  }
}

TEST(Render3dUnitMarks, VeteransWearHalos) {
  Game game = testing::game_on(filled_map(8, 8, TileKind::Floor));
  Ent& sleeper = add_unit(game, CreatureKind::Kobold, 2.5f, 2.5f);
  sleeper.level = 9;
  sleeper.job = Job::of(JobKind::Sleep);
  EXPECT_EQ(halos(game).shapes.size(), 0u);  // asleep and still
  // The job is still Sleep, but moving is enough to bring the halo back.
  game.ents[0].moving = true;
  EXPECT_EQ(halos(game).count(ShapeKind::Line), 8u);

  Ent& bat = add_unit(game, CreatureKind::Bat, 4.5f, 4.5f);
  bat.level = 10;
  // Removes the bob from the bat's hover, leaving exactly the 0.45 used below.
  bat.anim = 0.0f;
  add_unit(game, CreatureKind::Kobold, 6.5f, 6.5f).level = 8;
  Ent& held = add_unit(game, CreatureKind::Kobold, 6.5f, 2.5f);
  held.level = 10;
  held.held = true;
  const ShapeRecorder rec = halos(game);
  // Eight lines each for the moving sleeper and the bat. Level 8 is one short of a halo, and the
  // held unit gets none despite its level 10.
  ASSERT_EQ(rec.count(ShapeKind::Line), 16u);
  const glm::vec3 dir = view_of(cam_at(8.0f, 8.0f)).dir;
  // The bat's halo hovers 0.45 higher than a walker's, 0.12 out from its centre.
  const RecordedShape first = rec.shapes[8];
  // The first unit's lines fill shapes 0 to 7, so shape 8 is the bat's first. The whole halo is
  // shifted by half of the view direction.
  EXPECT_NEAR(first.a.y, dir.y / 2 + 0.45f + 0.6944f, 1e-5f);
  EXPECT_NEAR(first.a.x, 4.5f + dir.x / 2 + 0.12f, 1e-5f);
  EXPECT_NEAR(first.a.z, 4.5f + dir.z / 2, 1e-5f);
  EXPECT_FLOAT_EQ(first.colour.b, 0.3f);  // gold for a creature
  const auto glow = rec.of_kind(ShapeKind::Disc);
  // The level 9 unit has a halo without this ground glow, and the held level 10 unit has neither.
  ASSERT_EQ(glow.size(), 1u);  // level 10 only
  EXPECT_FLOAT_EQ(glow[0].a.y, 0.015f);
  EXPECT_FLOAT_EQ(glow[0].radius, 0.42f);
  EXPECT_FLOAT_EQ(glow[0].colour.a, 0.18f);
}

}  // namespace
}  // namespace vt
