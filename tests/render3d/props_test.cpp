// Props through the recording seam: which tiles are visited and carry which
// model, the usage lookups, shades, the grow-in of beds, and the pieces of the
// models whose look depends on the world (gold, use, neighbours, rows, blocks).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "render3d/emit.h"
#include "render3d/picking.h"
#include "render3d/props.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::add_unit;
using testing::cam_at;
using testing::filled_map;

constexpr glm::vec2 WINDOW{1280.0f, 800.0f};

// A 16 x 16 map of `kind` owned by `owner`, every tile shown.
Game room(TileKind kind, Side owner = Side::Player) {
  Game game = testing::game_on(filled_map(16, 16, kind));
  for (Tile& t : game.map.t) t.o = owner;
  return game;
}

// A floor map with one block of `kind` from (x0, y0) to (x1, y1).
Game floor_with(TileKind kind, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                Side owner = Side::Player) {
  Game game = testing::game_on(filled_map(16, 16, TileKind::Floor));
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x) testing::tile(game.map, x, y) = Tile{.k = kind, .o = owner};
  return game;
}

ShapeRecorder props_of(const Game& game, float time = 0.0f, Cam cam = cam_at(8.0f, 8.0f)) {
  ShapeRecorder rec;
  RecordShapes recording(rec);
  draw_props(game, cam, time, WINDOW);
  return rec;
}

bool same_size(glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f))); }

// The boxes of a given full size, in drawing order.
std::vector<RecordedShape> boxes_sized(const ShapeRecorder& rec, glm::vec3 size) {
  std::vector<RecordedShape> out;
  for (const RecordedShape& s : rec.of_kind(ShapeKind::Box))
    if (same_size(s.b, size)) out.push_back(s);
  return out;
}

// The boxes whose centre lies on tile (x, y).
std::vector<RecordedShape> boxes_on(const ShapeRecorder& rec, std::int32_t x, std::int32_t y) {
  std::vector<RecordedShape> out;
  for (const RecordedShape& s : rec.of_kind(ShapeKind::Box))
    if (std::floor(s.a.x) == static_cast<float>(x) && std::floor(s.a.z) == static_cast<float>(y)) out.push_back(s);
  return out;
}

TEST(Render3dProps, TileHashAndOwnerShade) {
  EXPECT_EQ(prop_tile_hash(0, 0), 0x9FB121A5u);
  EXPECT_EQ(prop_tile_hash(1, 0), 0x4249539Fu);
  EXPECT_EQ(prop_tile_hash(0, 1), 0x31802C1Cu);
  EXPECT_FLOAT_EQ(prop_owner_shade(Side::Player), 0.85f);
  for (const Side s : {Side::None, Side::Hero, Side::Rival1, Side::Rival3}) EXPECT_FLOAT_EQ(prop_owner_shade(s), 0.55f);

  // Treasury, Training and Library at both shades: the first cube's colour scales.
  struct Case {
    TileKind kind;
    Color base;  // the first cube of tile (0, 0) before the shade
  };
  for (const Case& c : std::array<Case, 3>{{
           {TileKind::Treasury, {0.431f, 0.275f, 0.141f, 1.0f}},  // chest body
           {TileKind::Training, {0.392f, 0.275f, 0.173f, 1.0f}},  // dummy post
           {TileKind::Library, {0.275f, 0.173f, 0.110f, 1.0f}},   // bookshelf case
       }}) {
    for (const auto& [owner, f] : std::array<std::pair<Side, float>, 3>{
             {{Side::Player, 0.85f}, {Side::Rival2, 0.55f}, {Side::None, 0.55f}}}) {
      const ShapeRecorder rec = props_of(room(c.kind, owner));
      const auto on = boxes_on(rec, 0, 0);
      ASSERT_FALSE(on.empty()) << tile_kind_name(c.kind);
      EXPECT_FLOAT_EQ(on[0].colour.r, c.base.r * f) << tile_kind_name(c.kind);
      EXPECT_FLOAT_EQ(on[0].colour.b, c.base.b * f) << tile_kind_name(c.kind);
      EXPECT_FLOAT_EQ(on[0].colour.a, 1.0f);
    }
  }
}

TEST(Render3dProps, DispatchByKindPositionAndHash) {
  PropUsage usage;
  usage.bed_owners[5] = BedOwner{CreatureKind::Kobold, 1.0f};
  struct Case {
    TileKind kind;
    std::uint32_t x, y;
    std::uint32_t b;  // bed owner key on the tile
    PropModel model;
  };
  // Hashes mod 3 / 4 / 5 of the tiles used: (0,0) 0/1/4, (1,0) 0/3/1, (2,0) 2/0/3, (4,0) 1/2/1,
  // (0,1) 0/0/4, (2,1) 1/1/4, (1,2) 2/1/0, (6,1) 0/3/0.
  for (const Case& c : std::array<Case, 41>{{
           {TileKind::Treasury, 0, 0, 0, PropModel::Chest},
           {TileKind::Treasury, 1, 0, 0, PropModel::None},
           {TileKind::Treasury, 2, 1, 0, PropModel::Chest},
           {TileKind::Lair, 0, 0, 0, PropModel::None},
           {TileKind::Lair, 0, 0, 5, PropModel::Bed},
           {TileKind::Lair, 0, 0, 6, PropModel::None},  // the owner is gone
           {TileKind::Farm, 0, 0, 0, PropModel::None},
           {TileKind::Training, 1, 0, 0, PropModel::None},
           {TileKind::Training, 0, 0, 0, PropModel::Dummy},
           {TileKind::Training, 4, 0, 0, PropModel::Rack},
           {TileKind::Training, 2, 0, 0, PropModel::Target},
           {TileKind::Library, 1, 0, 0, PropModel::Bookshelf},
           {TileKind::Library, 0, 1, 0, PropModel::Lectern},
           {TileKind::Library, 2, 1, 0, PropModel::None},
           {TileKind::Torture, 0, 0, 0, PropModel::None},
           {TileKind::Torture, 0, 1, 0, PropModel::Wheel},
           {TileKind::Torture, 2, 1, 0, PropModel::IronMaiden},
           {TileKind::Torture, 1, 2, 0, PropModel::Brazier},
           {TileKind::Temple, 1, 1, 0, PropModel::TempleAltar},
           {TileKind::Temple, 4, 4, 0, PropModel::TempleAltar},
           {TileKind::Temple, 0, 0, 0, PropModel::CandleStand},
           {TileKind::Temple, 4, 0, 0, PropModel::None},
           {TileKind::Temple, 1, 0, 0, PropModel::None},
           {TileKind::Aerie, 0, 0, 0, PropModel::Perch},
           {TileKind::Aerie, 4, 0, 0, PropModel::None},
           {TileKind::Aerie, 4, 0, 5, PropModel::Bed},
           {TileKind::Aerie, 0, 0, 6, PropModel::None},  // a claimed perch whose owner is gone
           {TileKind::ManaSpring, 3, 5, 0, PropModel::SpringRim},
           {TileKind::RuneChest, 3, 5, 0, PropModel::RuneChest},
           {TileKind::Forge, 0, 0, 0, PropModel::Anvil},
           {TileKind::Forge, 1, 0, 0, PropModel::None},
           {TileKind::Forge, 2, 1, 0, PropModel::Hearth},
           {TileKind::Prison, 3, 5, 0, PropModel::PrisonBars},
           {TileKind::Graveyard, 2, 0, 0, PropModel::Headstone},
           {TileKind::Graveyard, 0, 0, 0, PropModel::None},
           {TileKind::GuardPost, 2, 4, 0, PropModel::WeaponStand},
           {TileKind::GuardPost, 2, 1, 0, PropModel::None},
           {TileKind::Arena, 6, 1, 0, PropModel::ArenaPost},
           {TileKind::Arena, 0, 0, 0, PropModel::None},
           {TileKind::Altar, 1, 1, 0, PropModel::GreatAltar},
           {TileKind::Altar, 1, 0, 0, PropModel::None},
       }}) {
    const Tile tile{.k = c.kind, .b = c.b};
    EXPECT_EQ(prop_model_for(tile, c.x, c.y, prop_tile_hash(c.x, c.y), usage), c.model)
        << tile_kind_name(c.kind) << " (" << c.x << ", " << c.y << ")";
  }
  // Kinds that are not furnished rooms draw nothing, whatever they hold.
  for (const TileKind kind : {TileKind::Floor, TileKind::Core, TileKind::Portal, TileKind::Gate, TileKind::Tower,
                              TileKind::Door, TileKind::Drawbridge, TileKind::Grove, TileKind::Gold})
    EXPECT_TRUE(props_of(room(kind)).shapes.empty()) << tile_kind_name(kind);
}

TEST(Render3dProps, FogDecidesWhichTilesShowProps) {
  struct Case {
    const char* what;
    bool has_lists;
    std::uint8_t explored, visible;
    bool shown;
  };
  for (const Case& c : std::array<Case, 5>{{
           {"no explored list", false, 0, 0, true},
           {"explored, out of sight", true, 1, 0, true},
           {"visible, never explored", true, 0, 1, true},
           {"explored and visible", true, 1, 1, true},
           {"neither", true, 0, 0, false},
       }}) {
    Game game = room(TileKind::RuneChest);
    if (c.has_lists) {
      game.map.explored.assign(256, c.explored);
      game.map.visible.assign(256, c.visible);
    }
    EXPECT_EQ(!boxes_on(props_of(game), 5, 5).empty(), c.shown) << c.what;
  }
}

TEST(Render3dProps, UsageMaps) {
  Game game = testing::game_on(filled_map(16, 16, TileKind::Floor));
  struct Case {
    const char* what;
    JobKind job;
    bool working;
    bool walking;  // a path left to walk
    std::uint8_t captive;
    bool hero, settled, alive;
    float timer;
    bool busy;
    bool has_bed;
    float progress;
  };
  const std::vector<Case> cases = {
      {"training at the dummy", JobKind::Train, false, false, 0, false, true, true, 0.0f, true, true, 1.0f},
      {"studying while walking but working", JobKind::Study, true, true, 0, false, true, true, 0.0f, true, true, 1.0f},
      {"praying on the way", JobKind::Pray, false, true, 0, false, true, true, 0.0f, false, true, 1.0f},
      {"forging", JobKind::Forge, true, false, 0, false, true, true, 0.0f, true, true, 1.0f},
      {"digging is no use of a room", JobKind::Dig, true, false, 0, false, true, true, 0.0f, false, true, 1.0f},
      {"dead", JobKind::Train, true, false, 3, false, true, false, 0.0f, false, false, 0.0f},
      {"captive hero", JobKind::None, false, false, 3, true, true, true, 0.0f, false, false, 0.0f},
      {"settled hero, free", JobKind::None, false, false, 0, true, true, true, 0.0f, false, true, 1.0f},
      {"making the bed, 4 s left", JobKind::MakeBed, false, false, 0, false, false, true, 4.0f, false, true, 0.0f},
      {"making the bed, 2 s left", JobKind::MakeBed, false, false, 0, false, false, true, 2.0f, false, true, 0.5f},
      {"making the bed, past its time", JobKind::MakeBed, false, false, 0, false, false, true, -1.0f, false, true,
       1.0f},
      {"walking to the bed", JobKind::MakeBed, false, true, 0, false, false, true, 2.0f, false, false, 0.0f},
      {"unsettled, no bed job", JobKind::Wander, false, false, 0, false, false, true, 0.0f, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    game.ents.clear();
    Ent& u = add_unit(game, CreatureKind::Ogre, 4.5f, 6.5f, 0, c.hero);
    u.job = Job::of(c.job, tile_index(3, 3));
    u.working = c.working;
    if (c.walking) u.path = {tile_index(4, 4)};
    u.captive = c.captive;
    u.settled = c.settled;
    u.alive = c.alive;
    u.timer = c.timer;
    const PropUsage usage = prop_usage_maps(game.ents);
    EXPECT_EQ(usage.busy_tiles.contains(tile_index(3, 3)), c.busy) << c.what;
    EXPECT_EQ(usage.captive_tiles.contains(tile_index(4, 6)), c.alive && c.captive == 3) << c.what;
    const auto bed = usage.bed_owners.find(u.id + 1);
    ASSERT_EQ(bed != usage.bed_owners.end(), c.has_bed) << c.what;
    if (c.has_bed) {
      EXPECT_EQ(bed->second.kind, CreatureKind::Ogre) << c.what;
      EXPECT_FLOAT_EQ(bed->second.progress, c.progress) << c.what;
    }
  }
}

// A Worker's bed on a Lair tile at (5, 5), its owner making it with `timer` left.
Game lair_with_bed(CreatureKind kind, float timer, bool alive = true) {
  Game game = floor_with(TileKind::Lair, 4, 4, 6, 6);
  Ent& u = add_unit(game, kind, 9.5f, 9.5f);
  u.settled = false;
  u.job = Job::of(JobKind::MakeBed, tile_index(5, 5));
  u.timer = timer;
  u.alive = alive;
  testing::tile(game.map, 5, 5).b = u.id + 1;
  return game;
}

TEST(Render3dProps, BedsGrowInAboutTheirFloorPoint) {
  constexpr glm::vec3 FRAME{0.42f, 0.05f, 0.78f};  // the plain bed's frame
  // Whole: the frame at its size; half made: scaled about the tile centre.
  const ShapeRecorder whole = props_of(lair_with_bed(CreatureKind::Worker, 0.0f));
  ASSERT_EQ(boxes_sized(whole, FRAME).size(), 1u);
  const ShapeRecorder half = props_of(lair_with_bed(CreatureKind::Worker, 2.0f));
  const float k = 0.75f * (1.0f + 0.04f * std::sin(4.5f));
  EXPECT_NEAR(prop_growth_scale(0.5f), k, 1e-6f);
  ASSERT_EQ(half.count(ShapeKind::Box), whole.count(ShapeKind::Box));
  const RecordedShape& frame = half.shapes[0];
  EXPECT_TRUE(same_size(frame.b, FRAME * k));
  EXPECT_NEAR(frame.a.y, 0.14f * k, 1e-6f);  // pivot on the floor
  const glm::vec3 full_frame = whole.shapes[0].a, pivot{5.5f, 0.0f, 5.5f};
  EXPECT_NEAR(glm::distance(frame.a, pivot + (full_frame - pivot) * k), 0.0f, 1e-5f);
  EXPECT_FALSE(init_prop_highlight().present);

  // A spider's web scales its threads' widths too.
  const ShapeRecorder web = props_of(lair_with_bed(CreatureKind::Spider, 2.0f));
  ASSERT_FALSE(web.of_kind(ShapeKind::Line).empty());
  EXPECT_NEAR(web.of_kind(ShapeKind::Line)[0].radius, 0.015f * k, 1e-6f);
  EXPECT_FALSE(init_prop_highlight().present);

  // Nothing at the start of the job, for a dead owner, or for an owner who is neither settled nor making it.
  EXPECT_TRUE(props_of(lair_with_bed(CreatureKind::Worker, 4.0f)).shapes.empty());
  EXPECT_TRUE(props_of(lair_with_bed(CreatureKind::Worker, 0.0f, false)).shapes.empty());
  Game idle = lair_with_bed(CreatureKind::Worker, 0.0f);
  idle.ents[0].job = Job::of(JobKind::Wander);
  EXPECT_TRUE(props_of(idle).shapes.empty());
}

TEST(Render3dProps, BedModelsByKind) {
  // The plain bed for every kind without a model of its own.
  const auto pieces = [](CreatureKind kind, std::uint32_t hash) {
    ShapeRecorder rec;
    RecordShapes recording(rec);
    draw_prop_models(kind, {5.5f, 0.0f, 5.5f}, hash, 0.85f);
    return rec;
  };
  for (const CreatureKind kind : {CreatureKind::Worker, CreatureKind::Knight, CreatureKind::Cogling}) {
    const ShapeRecorder rec = pieces(kind, 0);
    ASSERT_EQ(rec.shapes.size(), 7u);
    EXPECT_TRUE(same_size(rec.shapes[0].b, {0.42f, 0.05f, 0.78f}));
    EXPECT_TRUE(same_size(rec.shapes[6].b, {0.05f, 0.12f, 0.05f}));
  }
  // h mod 4 = 0 and 3 turn the same model by -0.6 and +0.6 radians; cubes stay upright.
  const ShapeRecorder left = pieces(CreatureKind::Worker, 0), right = pieces(CreatureKind::Worker, 3);
  const glm::vec3 pillow_left = left.shapes[2].a, pillow_right = right.shapes[2].a;  // local (0, -0.28)
  EXPECT_NEAR(pillow_left.x, 5.5f + 0.28f * std::sin(-0.6f), 1e-5f);
  EXPECT_NEAR(pillow_left.z, 5.5f - 0.28f * std::cos(-0.6f), 1e-5f);
  EXPECT_NEAR(pillow_right.x, 5.5f + 0.28f * std::sin(0.6f), 1e-5f);
  EXPECT_TRUE(same_size(left.shapes[2].b, right.shapes[2].b));
  // Piece counts of the own models tell them apart.
  struct Case {
    CreatureKind kind;
    std::size_t boxes, lines;
  };
  for (const Case& c : std::array<Case, 11>{{
           {CreatureKind::Kobold, 7, 0},
           {CreatureKind::Spider, 0, 35},
           {CreatureKind::Mage, 7, 0},
           {CreatureKind::Ogre, 6, 0},
           {CreatureKind::Jailer, 11, 0},
           {CreatureKind::Priestess, 2, 0},
           {CreatureKind::Chainbreaker, 10, 0},
           {CreatureKind::Bat, 3, 0},
           {CreatureKind::Gargoyle, 2, 0},
           {CreatureKind::Owl, 7, 0},
           {CreatureKind::Wyrm, 9, 0},
       }}) {
    const ShapeRecorder rec = pieces(c.kind, 0x12345678u);
    EXPECT_EQ(rec.count(ShapeKind::Box), c.boxes) << creature_kind_name(c.kind);
    EXPECT_EQ(rec.count(ShapeKind::Line), c.lines) << creature_kind_name(c.kind);
  }
}

TEST(Render3dProps, TreasuryChestByGold) {
  struct Case {
    std::int32_t gold;
    std::size_t boxes;  // body, band, lock, then a closed lid, or the open lid and heap (+ bar and nuggets)
    float heap_height;
  };
  for (const Case& c : std::array<Case, 7>{{
           {-5, 4, 0.0f},
           {9, 4, 0.0f},
           {10, 5, 0.0652f},
           {350, 5, 0.242f},
           {351, 9, 0.06f + 0.26f * 0.702f},
           {500, 9, 0.32f},
           {5000, 9, 0.32f},
       }}) {
    Game game = floor_with(TileKind::Treasury, 0, 0, 0, 0);
    testing::tile(game.map, 0, 0).g = c.gold;
    const ShapeRecorder rec = props_of(game);
    ASSERT_EQ(rec.count(ShapeKind::Box), c.boxes) << c.gold;
    if (c.boxes == 4) {
      EXPECT_NEAR(rec.shapes[3].a.y, 0.36f, 1e-6f) << "a closed lid at " << c.gold;
      continue;
    }
    const RecordedShape& heap = rec.shapes[4];
    EXPECT_NEAR(heap.b.y, c.heap_height, 1e-5f) << c.gold;
    EXPECT_NEAR(heap.a.y, c.heap_height / 2.0f + 0.02f, 1e-5f) << c.gold;
  }
  // The heap's colour follows the sort of the gold; diamonds are pale blue.
  Game game = floor_with(TileKind::Treasury, 0, 0, 0, 0);
  testing::tile(game.map, 0, 0).g = 100;
  testing::tile(game.map, 0, 0).rs = 3;
  EXPECT_FLOAT_EQ(props_of(game).shapes[4].colour.b, 1.0f);
  // Tile (0, 0) has h mod 4 = 1: a quarter turn swaps the body's x and z sizes and puts the lock on the west.
  const ShapeRecorder rec = props_of(game);
  EXPECT_TRUE(same_size(rec.shapes[0].b, {0.40f, 0.32f, 0.56f}));
  EXPECT_NEAR(rec.shapes[2].a.x, 0.5f - 0.21f, 1e-5f);
  EXPECT_NEAR(rec.shapes[2].a.z, 0.5f, 1e-5f);
}

// The pieces that move, recorded at time 0 and time 1.
std::pair<std::vector<RecordedShape>, std::vector<RecordedShape>> at_two_times(const Game& game) {
  return {props_of(game, 0.0f).shapes, props_of(game, 1.0f).shapes};
}

bool same_shapes(const std::vector<RecordedShape>& a, const std::vector<RecordedShape>& b) {
  return std::ranges::equal(a, b, [](const RecordedShape& p, const RecordedShape& q) {
    return p.kind == q.kind && p.a == q.a && p.b == q.b;
  });
}

TEST(Render3dProps, TrainingAndTortureMoveOnlyInUse) {
  struct Case {
    const char* what;
    TileKind kind;
    std::int32_t x, y;  // the model's tile
    bool unit_is_captive;
    std::int32_t ux, uy;  // where the unit trains or stands captive; -1 none
    bool moves;
  };
  // (0, 0) a dummy, (2, 0) an archery target, (4, 0) a rack; (0, 1) a wheel.
  for (const Case& c : std::array<Case, 9>{{
           {"dummy, nobody", TileKind::Training, 0, 0, false, -1, -1, false},
           {"dummy, training beside it", TileKind::Training, 0, 0, false, 1, 1, true},
           {"dummy, training two tiles off", TileKind::Training, 0, 0, false, 2, 0, false},
           {"target, training on it", TileKind::Training, 2, 0, false, 2, 0, true},
           {"rack, training beside it", TileKind::Training, 4, 0, false, 5, 0, false},
           {"wheel, nobody", TileKind::Torture, 0, 1, true, -1, -1, false},
           {"wheel, captive on it", TileKind::Torture, 0, 1, true, 0, 1, true},
           {"wheel, captive on a corner", TileKind::Torture, 0, 1, true, 1, 2, true},
           {"wheel, captive two tiles off", TileKind::Torture, 0, 1, true, 2, 1, false},
       }}) {
    Game game = floor_with(c.kind, c.x, c.y, c.x, c.y);
    if (c.ux >= 0) {
      Ent& u = add_unit(game, CreatureKind::Knight, static_cast<float>(c.ux) + 0.5f, static_cast<float>(c.uy) + 0.5f);
      if (c.unit_is_captive) {
        u.captive = 3;
      } else {
        u.job = Job::of(JobKind::Train, tile_index(c.ux, c.uy));
      }
    }
    const auto [early, late] = at_two_times(game);
    ASSERT_FALSE(early.empty()) << c.what;
    EXPECT_EQ(!same_shapes(early, late), c.moves) << c.what;
  }
  // At rest the dummy keeps the pose of h mod 7 (tile (0, 0): 0x9FB121A5 mod 7 = 0 radians) and the
  // wheel rests at 0.3 radians: its first spoke points to the rim at that angle.
  const auto dummy = props_of(floor_with(TileKind::Training, 0, 0, 0, 0)).of_kind(ShapeKind::Line);
  ASSERT_EQ(dummy.size(), 1u);
  const float pose = static_cast<float>(0x9FB121A5u % 7u);
  EXPECT_NEAR(dummy[0].b.x, 0.5f + 0.3f * std::cos(pose), 1e-5f);
  const auto wheel = props_of(floor_with(TileKind::Torture, 0, 1, 0, 1)).of_kind(ShapeKind::Line);
  ASSERT_EQ(wheel.size(), 16u);
  EXPECT_NEAR(wheel[0].b.y, 0.5f + 0.36f * std::sin(0.3f), 1e-5f);
}

TEST(Render3dProps, PrisonBarsFaceOpenFloor) {
  constexpr glm::vec3 BAR{0.04f, 0.80f, 0.04f};
  // A lone cell in the middle of the floor: five bars and a rail on every side.
  const ShapeRecorder lone = props_of(floor_with(TileKind::Prison, 5, 5, 5, 5));
  EXPECT_EQ(boxes_sized(lone, BAR).size(), 20u);
  std::vector<glm::vec3> rails;
  for (const RecordedShape& s : lone.of_kind(ShapeKind::Box))
    if (!same_size(s.b, BAR)) rails.push_back(s.b);
  EXPECT_EQ(rails, (std::vector<glm::vec3>{{0.95f, 0.04f, 0.05f},  // north
                                           {0.05f, 0.04f, 1.05f},  // east
                                           {1.05f, 0.04f, 0.05f},  // south
                                           {0.05f, 0.04f, 0.95f}}));  // west

  struct Case {
    const char* what;
    TileKind east;
    std::uint8_t rs;
    std::size_t bars;
  };
  for (const Case& c : std::array<Case, 6>{{
           {"another cell", TileKind::Prison, 0, 15},
           {"a wall", TileKind::Rock, 0, 15},
           {"a raised drawbridge", TileKind::Drawbridge, RS_RAISED_OR_LOCKED, 15},
           {"a lowered drawbridge", TileKind::Drawbridge, 0, 20},
           {"water", TileKind::Water, 0, 15},
           {"a door", TileKind::Door, 0, 20},
       }}) {
    Game game = floor_with(TileKind::Prison, 5, 5, 5, 5);
    testing::tile(game.map, 6, 5) = Tile{.k = c.east, .rs = c.rs};
    EXPECT_EQ(boxes_on(props_of(game), 5, 5).size(), c.bars / 5 * 6) << c.what;  // five bars and a rail a side
  }
  // At the map's corner the edges count as walls.
  EXPECT_EQ(boxes_sized(props_of(floor_with(TileKind::Prison, 0, 0, 0, 0)), BAR).size(), 10u);
}

TEST(Render3dProps, LibraryRows) {
  const ShapeRecorder rec = props_of(room(TileKind::Library));
  constexpr glm::vec3 CASE{0.86f, 0.90f, 0.30f}, LECTERN_TOP{0.42f, 0.04f, 0.30f};
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) {
      const auto on = boxes_on(rec, x, y);
      const std::uint32_t h = prop_tile_hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (y % 2 == 0) {
        // A full case: three shelves of books from the left side to the right.
        ASSERT_GE(on.size(), 7u) << x << ", " << y;
        EXPECT_TRUE(same_size(on[0].b, CASE));
        float right = 0.0f;
        for (const RecordedShape& s : on)
          if (same_size(s.b, {s.b.x, s.b.y, 0.24f})) right = std::max(right, s.a.x + s.b.x / 0.9f / 2.0f);
        EXPECT_GE(right - static_cast<float>(x) - 0.5f, 0.34f) << x << ", " << y;
      } else {
        EXPECT_EQ(!on.empty(), h % 3 == 0) << x << ", " << y;
        if (!on.empty()) {
          EXPECT_TRUE(same_size(on[1].b, LECTERN_TOP));
        }
      }
    }
  }
  // Every lectern lies on its shadow.
  EXPECT_GT(rec.count(ShapeKind::Disc), 0u);
}

TEST(Render3dProps, OneAltarPerThreeByThreeBlock) {
  constexpr glm::vec3 TEMPLE_BASE{0.90f, 0.44f, 0.42f}, GREAT_BASE{1.60f, 0.16f, 1.20f};
  struct Case {
    TileKind kind;
    glm::vec3 base;
    std::int32_t x0, y0, side;
    std::size_t altars;
  };
  for (const Case& c : std::array<Case, 6>{{
           {TileKind::Temple, TEMPLE_BASE, 5, 8, 3, 1},
           {TileKind::Temple, TEMPLE_BASE, 2, 2, 3, 1},
           {TileKind::Temple, TEMPLE_BASE, 2, 2, 2, 0},
           {TileKind::Temple, TEMPLE_BASE, 2, 2, 6, 4},
           {TileKind::Altar, GREAT_BASE, 6, 3, 3, 1},
           {TileKind::Altar, GREAT_BASE, 2, 2, 2, 0},
       }}) {
    const ShapeRecorder rec = props_of(floor_with(c.kind, c.x0, c.y0, c.x0 + c.side - 1, c.y0 + c.side - 1));
    const auto altars = boxes_sized(rec, c.base);
    EXPECT_EQ(altars.size(), c.altars) << tile_kind_name(c.kind) << " at " << c.x0 << ", " << c.y0;
    for (const RecordedShape& a : altars) {
      EXPECT_EQ(static_cast<std::int32_t>(a.a.x) % 3, 1);
      EXPECT_EQ(static_cast<std::int32_t>(a.a.z) % 3, 1);
    }
  }
}

TEST(Render3dProps, GravesAndChainsIgnoreFogButNotTheRectangle) {
  Game game = testing::game_on(filled_map(128, 128, TileKind::Floor));
  game.map.explored.assign(128 * 128, 0);  // all under fog
  game.map.visible.assign(128 * 128, 0);
  game.graves = {Grave{.tile = tile_index(60, 60)}, Grave{.tile = tile_index(120, 60)}};
  const Cam cam = cam_at(60.5f, 60.5f, 0.785f, 1.45f, 18.0f);  // looking down: the square decides
  const TileRect rect = visible_tile_rect(cam, WINDOW);
  ASSERT_TRUE(rect.contains(60, 60));
  ASSERT_FALSE(rect.contains(120, 60));

  Ent& inside = add_unit(game, CreatureKind::Giant, 61.3f, 62.7f);
  inside.chained = true;
  Ent& dead = add_unit(game, CreatureKind::Giant, 62.3f, 62.7f);
  dead.chained = true;
  dead.alive = false;
  // Standing in view, but anchored outside the rectangle.
  Ent& far = add_unit(game, CreatureKind::Giant, 61.0f, 61.0f);
  far.chained = true;
  far.spawn_pos = {120.4f, 61.2f};

  const ShapeRecorder rec = props_of(game, 0.0f, cam);
  ASSERT_EQ(rec.shapes.size(), 4u + 7u);  // one grave, one post with six links
  EXPECT_NEAR(rec.shapes[0].a.x, 60.5f, 1e-5f);  // the mound
  EXPECT_FLOAT_EQ(rec.shapes[0].colour.r, 0.192f);  // no shade
  const RecordedShape& post = rec.shapes[4];
  EXPECT_NEAR(post.a.x, 61.5f, 1e-5f);
  EXPECT_NEAR(post.a.z, 62.15f, 1e-5f);
  // The first link hangs at the post at height 0.3; the last (t = 5/6) near the anchor.
  EXPECT_NEAR(rec.shapes[5].a.y, 0.3f, 1e-5f);
  EXPECT_NEAR(rec.shapes[10].a.z, 62.15f + (62.7f - 62.15f) * 5.0f / 6.0f, 1e-4f);
}

TEST(Render3dProps, RectangleSquareClampsAtTheMapEdges) {
  set_map_size(64, 48);
  struct Case {
    float tx, tz, zoom;
    TileRect rect;
  };
  for (const Case& c : std::array<Case, 4>{{
           {30.7f, 20.2f, 18.0f, {9, 0, 51, 41}},
           {0.0f, 0.0f, 18.0f, {0, 0, 21, 21}},
           {63.9f, 47.9f, 45.0f, {12, 0, 63, 47}},
           {10.0f, 10.0f, std::numeric_limits<float>::quiet_NaN(), {8, 8, 12, 12}},
       }}) {
    Cam cam = cam_at(c.tx, c.tz, 0.785f, 0.6155f, c.zoom);
    const TileRect r = visible_tile_rect(cam);
    EXPECT_EQ((std::array{r.x0, r.y0, r.x1, r.y1}), (std::array{c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1}))
        << c.tx << ", " << c.tz;
  }
  set_map_size(64, 64);
}

TEST(Render3dProps, MendedRectangleReachesTheWindowEdges) {
  set_map_size(128, 128);
  for (const float yaw : {0.0f, 0.785f, 1.5708f}) {
    const Cam cam = cam_at(64.0f, 64.0f, yaw, 0.35f, 18.0f);
    const TileRect square = visible_tile_rect(cam), rect = visible_tile_rect(cam, WINDOW);
    // Never smaller than the square.
    EXPECT_LE(rect.x0, square.x0);
    EXPECT_LE(rect.y0, square.y0);
    EXPECT_GE(rect.x1, square.x1);
    EXPECT_GE(rect.y1, square.y1);
    // Every window edge point lands on the floor inside it.
    for (int k = 0; k <= 8; ++k) {
      const float s = static_cast<float>(k) / 8.0f;
      for (const glm::vec2 p : {glm::vec2{s * WINDOW.x, 0.0f}, glm::vec2{s * WINDOW.x, WINDOW.y},
                                glm::vec2{0.0f, s * WINDOW.y}, glm::vec2{WINDOW.x, s * WINDOW.y}}) {
        const Ray ray = screen_ray(cam, p, WINDOW);
        const glm::vec3 q = ray.origin + ray.dir * (ray.origin.y / -ray.dir.y);
        EXPECT_TRUE(rect.contains(static_cast<std::int64_t>(std::floor(q.x)), static_cast<std::int64_t>(std::floor(q.z))))
            << "yaw " << yaw << " point " << p.x << ", " << p.y;
      }
    }
  }
  // Along the view direction the square fell short: at yaw 0 the top of the window sees 26 tiles north.
  const Cam low = cam_at(64.0f, 64.0f, 0.0f, 0.35f, 18.0f);
  EXPECT_LT(visible_tile_rect(low, WINDOW).y0, visible_tile_rect(low).y0);
  // A corner of the map clips it, and a rectangle over a map is never empty.
  const TileRect corner = visible_tile_rect(cam_at(0.0f, 0.0f, 0.0f, 0.35f, 45.0f), WINDOW);
  EXPECT_EQ(corner.x0, 0);
  EXPECT_EQ(corner.y0, 0);
  EXPECT_LE(corner.x1, 127);
  EXPECT_LE(corner.y1, 127);
  EXPECT_FALSE(corner.empty());
  set_map_size(64, 64);
}

TEST(Render3dProps, FurnitureReachesTheTopOfALowView) {
  // With the mend, a chest near the top edge of a low view is drawn.
  Game game = testing::game_on(filled_map(128, 128, TileKind::Floor));
  const Cam cam = cam_at(64.0f, 64.0f, 0.0f, 0.35f, 18.0f);
  const Ray top = screen_ray(cam, {WINDOW.x / 2.0f, 20.0f}, WINDOW);
  const glm::vec3 q = top.origin + top.dir * (top.origin.y / -top.dir.y);
  auto x = static_cast<std::int32_t>(q.x), y = static_cast<std::int32_t>(q.z);
  while ((7 * x + 13 * y) % 3 != 0) ++x;
  testing::tile(game.map, x, y) = Tile{.k = TileKind::Treasury, .o = Side::Player};
  ASSERT_FALSE(visible_tile_rect(cam).contains(x, y));
  EXPECT_FALSE(boxes_on(props_of(game, 0.0f, cam), x, y).empty());
}

TEST(Render3dProps, TileViewKeepsEveryTileTheWindowShows) {
  // Checked against the picking projection: a tile any corner of whose column
  // (floor to a prop's height) lands in the window is never dropped, and a turned
  // view at the widest zoom drops the corners of its axis-aligned rectangle.
  set_map_size(128, 128);
  for (const float yaw : {0.0f, 0.785f, 2.2f})
    for (const float pitch : {0.35f, 0.6155f, 1.45f}) {
      const Cam cam = cam_at(64.0f, 64.0f, yaw, pitch, 45.0f);
      const TileView view = make_tile_view(cam, WINDOW);
      const TileRect rect = visible_tile_rect(cam, WINDOW);
      std::size_t dropped = 0;
      for (std::int32_t y = rect.y0; y <= rect.y1; ++y)
        for (std::int32_t x = rect.x0; x <= rect.x1; ++x) {
          bool shown = false;
          for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner{static_cast<float>(x + (k & 1)), (k & 2) ? 1.0f : 0.0f,
                                   static_cast<float>(y + ((k & 4) ? 1 : 0))};
            const glm::vec2 at = project_to_window(cam, corner, WINDOW);
            shown = shown || (at.x >= 0.0f && at.x <= WINDOW.x && at.y >= 0.0f && at.y <= WINDOW.y);
          }
          const bool kept = tile_in_view(view, x, y);
          EXPECT_TRUE(kept || !shown) << "yaw " << yaw << " pitch " << pitch << " tile " << x << ", " << y;
          if (!kept) ++dropped;
        }
      EXPECT_TRUE(yaw != 0.785f || dropped > 0) << "pitch " << pitch;
    }
  set_map_size(64, 64);
}

}  // namespace
}  // namespace vt
