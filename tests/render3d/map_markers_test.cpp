// Markers on the map and the pointer overlay, recorded through the shape seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/map_markers.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/tile_overlay.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::cam_at;
using testing::filled_map;
using testing::tile;
using testing::view_of;

// Draws the markers once into a fresh recorder and cache, so nothing carries over between calls.
// The recorder is declared before the RecordShapes that refers to it and so outlives it.
ShapeRecorder markers(const Game& game, const PointerOverlay& overlay = {}, double time = 0.0) {
  ShapeRecorder rec;
  RenderCache cache;
  RecordShapes recording(rec);
  draw_map_markers(cache, game, overlay, view_of(cam_at(8.0f, 8.0f), time));
  return rec;
}

// Vertices of one patch over a rock tile closed on all sides.
std::size_t patch_vertices(const Map& map, std::int32_t x, std::int32_t y) {
  MeshBatch one;
  // Counts what push_tile_overlay itself emits, so tests can expect multiples of a patch without
  // fixing its vertex count.
  push_tile_overlay(one, map.t, x, y, 3, {}, {}, 0.6f, 0.05f);
  return one.vertices.size();
}

TEST(Render3dMapMarkers, PopupOpacity) {
  struct Case {
    std::uint64_t ticks_left;
    bool steady;
    float opacity;
  };
  // Opacity is ticks_left / 100, held between 0.18 and 1: 25 gives 0.25 and 5 is raised to 0.18.
  // Steady popups show at full strength until no ticks are left, then drop to 0.
  for (const Case& c : std::array<Case, 6>{{{25, false, 0.25f},
                                           {25, true, 1.0f},
                                           {0, true, 0.0f},
                                           {5, false, 0.18f},
                                           {100, false, 1.0f},
                                           {500, false, 1.0f}}})
    EXPECT_FLOAT_EQ(popup_opacity(c.ticks_left, c.steady), c.opacity) << c.ticks_left;

  Game game = testing::game_on(filled_map(16, 16, TileKind::Floor));
  game.tick = 100;
  game.popups.push_back(Popup{.until = 125, .x = 3.0f, .y = 4.0f, .code = 2, .side = 3});
  // until equals the current tick, so zero ticks left already counts as expired.
  game.popups.push_back(Popup{.until = 100, .x = 5.0f, .y = 4.0f, .code = 40, .side = 9});  // expired
  EXPECT_TRUE(markers(game).shapes.empty());  // popups off
  game.popups_on = true;
  const ShapeRecorder rec = markers(game);
  ASSERT_EQ(rec.shapes.size(), 2u);
  EXPECT_EQ(rec.shapes[0].kind, ShapeKind::Box);
  EXPECT_FLOAT_EQ(rec.shapes[0].colour.b, 1.0f);  // pole of side code 3
  EXPECT_FLOAT_EQ(rec.shapes[0].colour.a, 0.25f);
  const auto pennant = rec.vertices_of(rec.shapes[1]);
  ASSERT_EQ(pennant.size(), 3u);
  EXPECT_EQ(pennant[0].color[0], 242);
  // 0.25 * 255 is 63.75, and the byte is truncated, not rounded.
  EXPECT_EQ(pennant[0].color[3], 63);
  EXPECT_EQ(pennant_colour(40), (ColorBytes{224, 45, 45, 255}));
}

TEST(Render3dMapMarkers, FlagShieldsAndSwords) {
  Game game = testing::game_on(filled_map(16, 16, TileKind::Floor));
  game.flag = tile_index(3, 4);
  game.guard_marks = {tile_index(6, 6)};
  game.attack_marks = {tile_index(9, 9)};
  const ShapeRecorder rec = markers(game, {}, 0.0);
  // Flag: pole and pennant; guard: pole and two faces of four fans; sword: four boxes.
  ASSERT_EQ(rec.shapes.size(), 2u + 1u + 8u + 4u);
  EXPECT_EQ(rec.shapes[0].a, (glm::vec3{3.4f, 0.7f, 4.5f}));
  EXPECT_EQ(rec.count(ShapeKind::Fan), 8u);
  // Shapes 0 and 1 are the flag, 2 the guard's pole, 3 to 6 the front fans, 7 to 10 the back fans,
  // and 11 the first sword box.
  const RecordedShape front = rec.shapes[3], back = rec.shapes[7];
  EXPECT_EQ(front.segments, 7u);
  EXPECT_FLOAT_EQ(front.b.x, 0.7071f);
  EXPECT_FLOAT_EQ(back.b.x, -0.7071f);
  // The faces look in opposite directions and stand slightly apart, 0.01 * 0.7071 in x, so they do
  // not share one plane.
  EXPECT_NEAR(back.a.x - front.a.x, 0.007071f, 1e-6f);
  // At time 0 the bobbing leaves just the tile index as its phase, which keeps neighbouring
  // shields out of step.
  const float i = static_cast<float>(tile_index(6, 6));
  EXPECT_FLOAT_EQ(front.a.y, 0.95f + 0.03f * std::sin(i));
  const RecordedShape blade = rec.shapes[11];
  EXPECT_EQ(blade.b, (glm::vec3{0.07f, 0.8f, 0.02f}));
  // The blade's grey varies by tile, up to 40 either side of 200. The cast drops the fraction
  // before the sum, so the order matters for an exact match.
  const int o = static_cast<int>(40.0f * std::sin(static_cast<float>(tile_index(9, 9))));
  EXPECT_FLOAT_EQ(blade.colour.r, static_cast<float>(std::clamp(200 + o, 0, 255)) / 255.0f);
}

TEST(Render3dMapMarkers, DigDragPatchesAreBounded) {
  Map map = filled_map(40, 40, TileKind::Earth);
  const std::size_t per_patch = patch_vertices(map, 10, 10);
  Game game = testing::game_on(std::move(map));
  PointerOverlay overlay;
  overlay.drag = std::array<std::int32_t, 4>{24, 24, 5, 5};  // 20 x 20, corners swapped
  overlay.dig_look = true;
  ShapeRecorder rec = markers(game, overlay);
  const auto meshes = rec.of_kind(ShapeKind::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  // The rectangle covers 400 tiles, but patches stop at 150, which bounds the mesh however far the
  // drag goes.
  EXPECT_EQ(meshes[0].vertex_count, 150 * per_patch);
  const auto patch = rec.vertices_of(meshes[0]);
  const float deepest = std::max_element(patch.begin(), patch.end(), [](const MeshVertex& a, const MeshVertex& b) {
                          return a.position.z < b.position.z;
                        })->position.z;
  // Row 12 ends at z 13, and the extra 0.2 leaves room for the patch's uneven edge. A thirteenth
  // row would reach about 14.
  EXPECT_LT(deepest, 13.2f);  // rows 5 to 12: seven full rows and ten tiles of the eighth
  const auto lines = rec.of_kind(ShapeKind::Line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].a, (glm::vec3{5.0f, 1.13f, 5.0f}));
  // Both corners are inclusive, so the outline's far edge is 24 + 1 = 25, although the drag was
  // given backwards.
  EXPECT_EQ(lines[1].a, (glm::vec3{25.0f, 1.13f, 5.0f}));
  EXPECT_EQ(lines[2].a, (glm::vec3{25.0f, 1.13f, 25.0f}));

  // A rectangle reaching far off the map patches the tiles on it.
  overlay.drag = std::array<std::int32_t, 4>{INT32_MIN, INT32_MIN, 2, 2};
  // The corners have to be clamped to the map before any width is computed or any loop starts,
  // since 2 - INT32_MIN overflows. What remains is columns and rows 0 to 2, nine tiles.
  rec = markers(game, overlay);
  EXPECT_EQ(rec.of_kind(ShapeKind::Mesh).at(0).vertex_count, 9 * per_patch);

  // Without the dig look: only the outline, on the floor.
  overlay.dig_look = false;
  rec = markers(game, overlay);
  EXPECT_EQ(rec.shapes.size(), 4u);
  EXPECT_FLOAT_EQ(rec.shapes[0].a.y, 0.04f);
}

TEST(Render3dMapMarkers, HoverPatchesRockAndOutlinesFloor) {
  Map map = filled_map(16, 16, TileKind::Floor);
  tile(map, 4, 4).k = TileKind::Rock;
  Game game = testing::game_on(std::move(map));
  PointerOverlay overlay;
  overlay.hover = std::array<std::int32_t, 2>{4, 4};
  overlay.area = std::array<float, 3>{8.0f, 8.0f, 2.5f};
  ShapeRecorder rec = markers(game, overlay);
  EXPECT_EQ(rec.count(ShapeKind::Mesh), 1u);
  // Rock under the pointer gets a patch and no outline; a tile outline would add four lines to the
  // circle's 32.
  EXPECT_EQ(rec.count(ShapeKind::Line), 32u);  // the area circle only
  overlay.hover = std::array<std::int32_t, 2>{5, 4};
  // With the area gone, the four lines counted next can come from nothing but the hovered tile.
  overlay.area.reset();
  rec = markers(game, overlay);
  EXPECT_EQ(rec.count(ShapeKind::Mesh), 0u);
  ASSERT_EQ(rec.count(ShapeKind::Line), 4u);
  EXPECT_EQ(rec.shapes[0].a, (glm::vec3{5.0f, 0.04f, 4.0f}));
}

TEST(Render3dMapMarkers, PlannedEntriesWarnOnTheRockTheWaveDigs) {
  Map map = filled_map(16, 16, TileKind::Floor);
  // Hero ownership matters here: the warning patches earth that borders hero floor.
  for (Tile& t : map.t) t.o = Side::Hero;
  Game game = testing::game_on(std::move(map));
  game.planned_entries = {{8, 8}};
  ShapeRecorder rec = markers(game);
  ASSERT_EQ(rec.count(ShapeKind::Mesh), 1u);
  EXPECT_EQ(rec.vertices.size(), 4u);  // open floor: just the pulsing quad

  // Earth two steps east, beside hero floor on its west: patched. Earth two steps
  // north, whose open neighbours belong to the player: not.
  tile(game.map, 10, 8).k = TileKind::Earth;
  tile(game.map, 8, 6).k = TileKind::Earth;
  for (const Dir& d : DIRS4) tile(game.map, 8 + d.dx, 6 + d.dy).o = Side::Player;
  // Measured after the map edits and at the same tile, because the patch is built from the whole
  // tile array, neighbours included.
  const std::size_t per_patch = [&] {
    MeshBatch one;
    push_tile_overlay(one, game.map.t, 10, 8, 3, {}, {}, 1.0f, 0.04f);
    return one.vertices.size();
  }();
  rec = markers(game);
  // The total spans all meshes: the quad plus a single patch. If the northern earth were patched
  // as well, it would exceed this.
  EXPECT_EQ(rec.vertices.size(), 4u + per_patch);
}

}  // namespace
}  // namespace vt
