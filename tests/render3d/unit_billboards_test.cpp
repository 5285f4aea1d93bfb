// Unit billboards, recorded through the shape seam: one textured batch, a quad per
// shown unit, the sheet cell by facing, tier and flash, and the vertex colours.
#include <gtest/gtest.h>

#include <array>
#include <numbers>

#include "base/angles.h"
#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "render3d/unit_billboards.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::add_unit;
using testing::cam_at;
using testing::filled_map;
using testing::view_of;

// Reads the recorded vertex list as runs of four, one run per unit in drawing order. This holds as
// long as nothing but the billboard batch has been recorded.
struct Drawn {
  ShapeRecorder rec;
  std::size_t quads() const { return rec.vertices.size() / 4; }
  const MeshVertex& corner(std::size_t quad, int k) const { return rec.vertices[quad * 4 + k]; }
  // Top pixel row of the quad's cell in the sheet.
  int row(std::size_t quad) const { return static_cast<int>(std::lround(corner(quad, 0).uv.y * UNIT_SHEET_H)); }
  // Corner 0 stands for the whole quad. The channels are widened to int to match the expected
  // arrays.
  std::array<int, 4> colour(std::size_t quad) const {
    const auto& c = corner(quad, 0).color;
    return {c[0], c[1], c[2], c[3]};
  }
};

// Draws one frame of billboards into a fresh recorder. The recording object has to exist before
// the draw call and last through it, since it is what directs the shapes into d.rec.
Drawn draw(const Game& game, const RenderCache& cache = {}, const Cam& cam = cam_at(8.0f, 8.0f, 0.0f)) {
  Drawn d;
  TextureSet textures;
  // An arbitrary id that lets a test recognise the sheet on the recorded batch.
  textures.unit_sheet.id = 77;
  RecordShapes recording(d.rec);
  draw_unit_billboards(cache, game, textures, view_of(cam));
  return d;
}

TEST(Render3dUnitBillboards, FacingFollowsTheHeadingSeenFromTheCamera) {
  // Facing runs from 0, walking towards the camera, through 2, seen from the side, to 4, walking
  // away. A mirror of -1 flips the picture for the other half of the circle.
  struct Case {
    float dir;
    int facing;
    float mirror;
  };
  // Yaw 0 puts the camera on the +z side: heading +y walks towards it.
  for (const Case& c : std::array<Case, 6>{{{PI / 2 - 0.01f, 0, 1.0f},
                                           {PI / 4, 1, 1.0f},
                                           {0.0f, 2, 1.0f},
                                           {PI, 2, -1.0f},
                                           {-PI / 4, 3, 1.0f},
                                           {-PI / 2 + 0.01f, 4, 1.0f}}}) {
    const UnitFacing f = unit_facing(0.0f, c.dir);
    EXPECT_EQ(f.facing, c.facing) << c.dir;
    EXPECT_EQ(f.mirror, c.mirror) << c.dir;
  }
  // Just 0.02 rad past the last case of the table the mirror turns over, so the seam lies at the
  // heading straight away from the camera. The 0.01 offsets keep the cases clear of it.
  EXPECT_EQ(unit_facing(0.0f, -PI / 2 - 0.01f).mirror, -1.0f);
  // Raising the yaw by 1 and lowering the heading by 1 cancel out, so the unit still shows its
  // front.
  EXPECT_EQ(unit_facing(1.0f, PI / 2 - 1.0f).facing, 0);  // the camera's yaw turns with it

  // In the batch: the side row, mirrored by swapping u.
  Game game = testing::game_on(filled_map(16, 16, TileKind::Floor));
  // The two spiders differ in heading alone, so any difference between their quads comes from
  // mirroring.
  add_unit(game, CreatureKind::Spider, 8.5f, 8.5f).dir = 0.0f;
  add_unit(game, CreatureKind::Spider, 8.5f, 8.5f).dir = PI;
  const Drawn d = draw(game);
  ASSERT_EQ(d.quads(), 2u);
  // Cells are 12 pixels high. Five tiers with a plain and a flash row each make 10 rows, or 120
  // pixels, per facing, so facing 2 starts at row 240.
  EXPECT_EQ(d.row(0), 12 * 2 * 10);
  EXPECT_EQ(d.row(1), 12 * 2 * 10);
  // The spider's cells are in the third column, from pixel 24 to 36.
  const float left = 12.0f * 2 / UNIT_SHEET_W, right = 12.0f * 3 / UNIT_SHEET_W;
  EXPECT_FLOAT_EQ(d.corner(0, 0).uv.x, left);
  EXPECT_FLOAT_EQ(d.corner(0, 1).uv.x, right);
  EXPECT_FLOAT_EQ(d.corner(1, 0).uv.x, right);
  EXPECT_FLOAT_EQ(d.corner(1, 1).uv.x, left);
  EXPECT_EQ(d.rec.shapes.size(), 1u);  // one batch for all units
  EXPECT_EQ(d.rec.shapes[0].texture, 77u);
}

TEST(Render3dUnitBillboards, RowsShowTierAndFlash) {
  struct Case {
    std::uint32_t level;
    float flash;
    std::uint8_t captive;
    int row;
  };
  // Front facing (facing 0) unless captive: a captive always shows the front row.
  for (const Case& c : std::array<Case, 8>{{{0, 0.0f, 0, 0},
                                           {1, 0.0f, 0, 0},
                                           {2, 0.0f, 0, 0},
                                           {3, 0.0f, 0, 24},
                                           {8, 0.0f, 0, 72},
                                           {9, 0.0f, 0, 96},
                                           {10, 0.08f, 0, 108},
                                           {1, 0.07f, 3, 0}}}) {
    Game game = testing::game_on(filled_map(16, 16, TileKind::Floor));
    Ent& u = add_unit(game, CreatureKind::Worker, 8.5f, 8.5f);
    u.level = c.level;
    u.flash = c.flash;
    u.captive = c.captive;
    u.dir = c.captive ? 0.0f : PI / 2;  // a captive seen from the side still shows facing 0
    const Drawn d = draw(game);
    ASSERT_EQ(d.quads(), 1u);
    EXPECT_EQ(d.row(0), c.row) << c.level << " " << c.flash;
  }
}

TEST(Render3dUnitBillboards, ColoursCarryGroundWeatherSleepAndStatus) {
  struct Case {
    const char* what;
    Side owner;
    bool sky;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*set)(Ent&);
    std::array<int, 4> colour;
  };
  const auto none = [](Ent&) {};
  // Channels are cut off, not rounded: 0.75 of 255 is 191.25 and gives 191, while half of it is
  // 127.5 and gives 127. Status effects multiply the ground shade, so sleep turns 0.75 into 0.45,
  // or 114. Invisibility changes the alpha alone, and a flash overrides ground and storm with
  // plain white.
  const std::array<Case, 9> cases = {{
      {"player's ground", Side::Player, false, none, {191, 191, 191, 255}},
      {"rival's ground", Side::Rival2, false, none, {191, 191, 191, 255}},
      {"heroes' ground", Side::Hero, false, none, {127, 127, 127, 255}},
      {"storm sky", Side::Player, true, none, {162, 162, 162, 255}},
      {"asleep", Side::Player, false, [](Ent& u) { u.job = Job::of(JobKind::Sleep); }, {114, 114, 114, 255}},
      {"invisible", Side::Player, false, [](Ent& u) { u.invis = 1.0f; }, {191, 191, 191, 89}},
      {"shielded", Side::Player, false, [](Ent& u) { u.shield = 1.0f; }, {162, 162, 153, 255}},
      {"locked up", Side::Player, false, [](Ent& u) { u.captive = 3; }, {229, 105, 105, 255}},
      {"flashing", Side::Hero, true, [](Ent& u) { u.flash = 0.5f; }, {255, 255, 255, 255}},
  }};
  for (const Case& c : cases) {
    Map map = filled_map(16, 16, TileKind::Floor);
    // The shade comes from the owner of the tile under the unit, so every tile gets the owner of
    // the case.
    for (Tile& t : map.t) t.o = c.owner;
    if (c.sky) map.sky.assign(16 * 16, 1);
    Game game = testing::game_on(std::move(map));
    // The storm is at full strength in all cases, but it darkens just the ones that have a sky
    // list.
    game.weather.shown = 3;
    game.weather.level = 1.0f;
    c.set(add_unit(game, CreatureKind::Kobold, 8.5f, 8.5f));
    const Drawn d = draw(game);
    ASSERT_EQ(d.quads(), 1u) << c.what;
    EXPECT_EQ(d.colour(0), c.colour) << c.what;
  }
}

TEST(Render3dUnitBillboards, LavaGlowWarmsEveryUnitButAFlashingOne) {
  Map map = filled_map(16, 16, TileKind::Floor);
  Game game = testing::game_on(std::move(map));
  add_unit(game, CreatureKind::Kobold, 8.5f, 8.5f).job = Job::of(JobKind::Sleep);  // b = 0.3: 76
  add_unit(game, CreatureKind::Kobold, 8.5f, 8.5f).flash = 1.0f;
  RenderCache cache;
  // One glow strength per tile, here the full 1.0 everywhere.
  cache.chunks.lava_field.assign(16 * 16, 1.0f);
  const Drawn d = draw(game, cache);
  ASSERT_EQ(d.quads(), 2u);
  // The base is cut to 76 before the glow is added: 76 + 142.8 gives 218, where 76.5 would have
  // given 219. Red passes 255 and is clamped.
  EXPECT_EQ(d.colour(0), (std::array<int, 4>{255, 218, 101, 255}));  // + (331.5, 142.8, 25.5)
  EXPECT_EQ(d.colour(1), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST(Render3dUnitBillboards, OnlyShownLivingUnitsOutOfTheHandAreDrawn) {
  Map map = filled_map(16, 16, TileKind::Floor);
  map.explored.assign(16 * 16, 1);
  map.visible.assign(16 * 16, 0);  // all explored, nothing seen right now
  Game game = testing::game_on(std::move(map));
  add_unit(game, CreatureKind::Worker, 4.5f, 4.5f);                  // the player's own: drawn
  add_unit(game, CreatureKind::Kobold, 5.5f, 4.5f, 2);               // a rival's: hidden
  add_unit(game, CreatureKind::Knight, 6.5f, 4.5f, 1, true);         // a hero: hidden
  add_unit(game, CreatureKind::Worker, 7.5f, 4.5f).held = true;      // in the hand
  add_unit(game, CreatureKind::Worker, 8.5f, 4.5f).alive = false;    // dead
  Drawn d = draw(game);
  ASSERT_EQ(d.quads(), 1u);
  // The two corners lie evenly around the unit, so their sum is twice its x. This identifies the
  // one quad as the player's own worker.
  EXPECT_NEAR(d.corner(0, 0).position.x + d.corner(0, 1).position.x, 2 * 4.5f, 1e-3f);

  // Tiles (5, 4) and (6, 4) are under the rival and the hero. Seeing them brings both back, while
  // the held and the dead worker stay out of the count.
  game.map.visible[tile_index(5, 4)] = 1;
  game.map.visible[tile_index(6, 4)] = 1;
  EXPECT_EQ(draw(game).quads(), 3u);

  game.ents.clear();
  // With no units not even an empty batch may be submitted.
  EXPECT_TRUE(draw(game).rec.shapes.empty());  // nothing drawn for no units
}

TEST(Render3dUnitBillboards, PosesOfSleepCaptivityAndFlight) {
  Ent sleeper;
  sleeper.job = Job::of(JobKind::Sleep);
  UnitPose p = unit_pose(sleeper, -1.0f, 3.0f);
  // 1.41372 is 0.45 times pi, almost flat. The sign follows the second argument, so a mirrored
  // sleeper falls the other way.
  EXPECT_FLOAT_EQ(p.tilt, -1.41372f);
  EXPECT_FLOAT_EQ(p.hop, 0.04f);

  Ent bat;
  bat.kind = CreatureKind::Bat;
  p = unit_pose(bat, 1.0f, 0.0f);
  // A bat hovers at 0.45 and bobs by up to 0.06 as anim advances.
  EXPECT_NEAR(p.hop, 0.45f + 0.06f * std::sin(3.0f * bat.anim), 1e-6f);
  bat.job = Job::of(JobKind::Sleep);
  p = unit_pose(bat, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(p.tilt, 1.41372f);
  // Sleep beats flight: the bat lies at the same 0.04 as a walker.
  EXPECT_FLOAT_EQ(p.hop, 0.04f);

  Ent carried;
  carried.captive = 2;
  p = unit_pose(carried, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(p.tilt, PI / 2);
  EXPECT_FLOAT_EQ(p.hop, 0.4f);

  Ent walker;
  walker.moving = true;
  walker.anim = 0.1f;
  walker.carry = 5;
  p = unit_pose(walker, -1.0f, 0.0f);
  // The step angle is twelve times anim, so 0.1 gives 1.2. The tilt comes to about -0.073 and the
  // hop to about 0.034.
  EXPECT_NEAR(p.tilt, 0.05f * std::sin(1.2f) - 0.12f, 1e-6f);
  EXPECT_NEAR(p.hop, 0.6f * 0.06f * std::sin(1.2f), 1e-6f);

  Ent digger;
  digger.working = true;
  digger.job = Job::of(JobKind::Dig, 3);
  digger.id = 0;
  p = unit_pose(digger, 1.0f, 0.1f);  // e = 1, w = sin 1.3
  // The strike swings up to 0.35 one way, while the max limits the backswing to 0.12. With sin 1.3
  // = 0.964 the tilt here is about -0.337.
  EXPECT_NEAR(p.tilt, -std::max(0.35f * std::sin(1.3f), -0.12f), 1e-6f);
  EXPECT_NEAR(p.lean, 0.07f * std::sin(1.3f), 1e-6f);
}

}  // namespace
}  // namespace vt
