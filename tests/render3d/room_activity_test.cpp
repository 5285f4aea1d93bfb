// Room activity through the recording seam: which tiles of which rooms come alive,
// and how use, beds and fog decide it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "record_fixture.h"
#include "render3d/frame_passes.h"
#include "render3d/props.h"
#include "units_fixture.h"

namespace vt {
namespace room_activity_test {  // named: its helpers stay apart from other test files' in a batch

using testing::add_unit;
using testing::cam_at;
using testing::filled_map;
using testing::record;
using testing::view_of;

constexpr float EPS = 1e-4f;

Game floor_game() { return testing::game_on(filled_map(16, 16, TileKind::Floor)); }

void put(Game& game, TileKind kind, std::int32_t x, std::int32_t y, std::uint32_t bed_owner = 0) {
  testing::tile(game.map, x, y) = Tile{.k = kind, .o = Side::Player, .b = bed_owner};
}

ShapeRecorder activity(const Game& game, double time = 0.0, Cam cam = cam_at(8.0f, 8.0f)) {
  return record([&] { draw_room_activity(game, view_of(cam, time)); });
}

std::vector<RecordedShape> on_tile(const ShapeRecorder& rec, std::int32_t x, std::int32_t y) {
  std::vector<RecordedShape> out;
  for (const RecordedShape& s : rec.shapes)
    if (std::floor(s.a.x) == static_cast<float>(x) && std::floor(s.a.z) == static_cast<float>(y)) out.push_back(s);
  return out;
}

// A unit at work on tile (x, y): it stands at its target with an empty path.
void worker_at(Game& game, JobKind job, std::int32_t x, std::int32_t y) {
  Ent& u = add_unit(game, CreatureKind::Mage, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  u.job.kind = job;
  u.job.arg = tile_index(x, y);
}

TEST(Render3dRoomActivity, BedEmbersOnlyOverFinishedBedsOfTheirKind) {
  struct Case {
    TileKind room;
    CreatureKind owner;
    bool settled;
    float timer;  // seconds left on the MakeBed job when not settled
    std::size_t embers;
  };
  for (const Case& c : std::array<Case, 6>{{
           {TileKind::Lair, CreatureKind::Priestess, true, 0.0f, 3},
           {TileKind::Lair, CreatureKind::Priestess, false, 2.0f, 0},  // still being made
           {TileKind::Lair, CreatureKind::Priestess, false, 0.0f, 3},  // timer run out: whole
           {TileKind::Lair, CreatureKind::Ogre, true, 0.0f, 0},
           {TileKind::Aerie, CreatureKind::Wyrm, true, 0.0f, 5},
           {TileKind::Aerie, CreatureKind::Priestess, true, 0.0f, 0},
       }}) {
    Game game = floor_game();
    Ent& owner = add_unit(game, c.owner, 2.0f, 2.0f);
    owner.settled = c.settled;
    if (!c.settled) {
      owner.job.kind = JobKind::MakeBed;
      owner.timer = c.timer;
    }
    put(game, c.room, 5, 5, owner.id + 1);
    const ShapeRecorder rec = activity(game, 1.0);
    ASSERT_EQ(rec.count(ShapeKind::Sphere), c.embers) << tile_kind_name(c.room) << " " << static_cast<int>(c.owner);
    if (c.embers == 0) continue;
    const RecordedShape& first = rec.shapes[0];
    const float a = 13.0f * 5.0f + 7.0f * 5.0f;  // the tile's phase; ember 0 sits at it
    const float reach = c.room == TileKind::Lair ? 0.22f : 0.2f;
    EXPECT_NEAR(first.a.x, 5.5f + reach * std::cos(a), EPS);
    EXPECT_NEAR(first.a.y, 0.06f, EPS);
    EXPECT_NEAR(first.a.z, 5.5f + reach * std::sin(a), EPS);
  }
}

TEST(Render3dRoomActivity, LibraryBooksCircleDesksInUse) {
  // Desks stand on odd rows where the tile hash is a multiple of 3, as at (0, 1) and (6, 1).
  struct Case {
    std::int32_t busy_x, busy_y;
    std::size_t books, glows;
    float reach;  // of book 0 from the desk's centre
  };
  for (const Case& c : std::array<Case, 3>{{
           {1, 2, 3, 3, 0.32f},  // one row and one column away
           {0, 1, 3, 3, 0.32f},  // at the desk itself
           {2, 1, 1, 0, 0.0f},   // two columns away: one still book
       }}) {
    Game game = floor_game();
    put(game, TileKind::Library, 0, 1);
    put(game, TileKind::Library, 6, 1);
    worker_at(game, JobKind::Study, c.busy_x, c.busy_y);
    const ShapeRecorder rec = activity(game, 0.0);
    const auto desk = on_tile(rec, 0, 1);
    std::size_t books = 0, glows = 0;
    for (const RecordedShape& s : desk) (s.kind == ShapeKind::Box ? books : glows) += 1;
    EXPECT_EQ(books, c.books) << c.busy_x << "," << c.busy_y;
    EXPECT_EQ(glows, c.glows);
    ASSERT_FALSE(desk.empty());
    const float a = 7.0f;  // 2.1 k + 0.9 t + phase at k = 0, t = 0, tile (0, 1)
    EXPECT_NEAR(desk[0].a.x, 0.5f + c.reach * std::cos(a), EPS);
    EXPECT_NEAR(desk[0].a.y, 0.85f, EPS);
    // Only the two desks carry books; the far one lies still.
    EXPECT_EQ(on_tile(rec, 6, 1).size(), 1u);
    EXPECT_EQ(rec.shapes.size(), desk.size() + 1u);
  }
}

TEST(Render3dRoomActivity, ForgeSparksOnBusyEvenTilesAndMouthsOnOddHashedOnes) {
  Game game = floor_game();
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t y = 0; y < 2; ++y) put(game, TileKind::Forge, x, y);
  // Tile hashes mod 4: (0, 0) 1, (1, 0) 3, (2, 1) 1.
  worker_at(game, JobKind::Forge, 0, 0);
  worker_at(game, JobKind::Forge, 1, 0);  // odd: no anvil, so no sparks
  const ShapeRecorder rec = activity(game, 0.4);
  const auto anvil = on_tile(rec, 0, 0);
  ASSERT_EQ(anvil.size(), 5u);
  for (const RecordedShape& s : anvil) {
    EXPECT_EQ(s.kind, ShapeKind::Box);
    EXPECT_NEAR(s.b.x, 0.03f, EPS);
  }
  EXPECT_TRUE(on_tile(rec, 1, 0).empty());
  const auto mouth = on_tile(rec, 2, 1);
  ASSERT_EQ(mouth.size(), 2u);
  EXPECT_EQ(mouth[0].kind, ShapeKind::Box);
  EXPECT_NEAR(mouth[0].a.z, 1.81f, EPS);
  EXPECT_EQ(rec.shapes.size(), anvil.size() + mouth.size());
}

TEST(Render3dRoomActivity, RoomsByTheirPatterns) {
  struct Case {
    TileKind kind;
    std::int32_t x, y;
    std::size_t spheres, boxes;
  };
  // Hashes mod 3 used: (0, 0) 0, (2, 0) 2, (1, 2) 2, (4, 0) 1.
  for (const Case& c : std::array<Case, 12>{{
           {TileKind::Temple, 1, 1, 6, 0},     // two candles and the offering flame
           {TileKind::Temple, 0, 0, 2, 0},     // one candle stand
           {TileKind::Temple, 2, 0, 0, 0},     // hash 2: bare
           {TileKind::Torture, 1, 2, 5, 0},    // the brazier's four flames and glow
           {TileKind::Torture, 2, 0, 0, 0},    // even
           {TileKind::ManaSpring, 3, 3, 6, 1},  // five bubbles, glow, pool
           {TileKind::RuneChest, 3, 3, 1, 1},
           {TileKind::GuardPost, 4, 2, 2, 0},
           {TileKind::GuardPost, 3, 2, 0, 0},
           {TileKind::Altar, 4, 4, 8, 1},  // four candles and the slab
           {TileKind::Altar, 4, 3, 0, 0},
           {TileKind::Treasury, 0, 0, 0, 0},
       }}) {
    Game game = floor_game();
    put(game, c.kind, c.x, c.y);
    const ShapeRecorder rec = activity(game, 0.7);
    EXPECT_EQ(rec.count(ShapeKind::Sphere), c.spheres) << tile_kind_name(c.kind) << " " << c.x << "," << c.y;
    EXPECT_EQ(rec.count(ShapeKind::Box), c.boxes) << tile_kind_name(c.kind) << " " << c.x << "," << c.y;
  }
  // The temple's candle stand sits where the hash puts it: (h >> 4) % 5 and (h >> 8) % 5 tenths.
  Game game = floor_game();
  put(game, TileKind::Temple, 0, 0);
  const std::uint32_t h = prop_tile_hash(0, 0);
  const RecordedShape flame = activity(game).shapes.at(0);
  EXPECT_NEAR(flame.a.x, 0.5f + 0.1f * static_cast<float>((h >> 4) % 5) - 0.2f, EPS);
  EXPECT_NEAR(flame.a.z, 0.5f + 0.1f * static_cast<float>((h >> 8) % 5) - 0.2f, EPS);
  EXPECT_NEAR(flame.a.y, 0.52f, EPS);
}

TEST(Render3dRoomActivity, NothingOutsideTheViewOrUnderFog) {
  Game game = testing::game_on(filled_map(128, 128, TileKind::ManaSpring));
  // Close in on one corner: the far corner lies outside the visible rectangle.
  const Cam cam = cam_at(4.0f, 4.0f, 0.785f, 0.9f, 6.0f);
  const ShapeRecorder near_rec = activity(game, 0.0, cam);
  EXPECT_FALSE(on_tile(near_rec, 4, 4).empty());
  EXPECT_TRUE(on_tile(near_rec, 120, 120).empty());

  game.map.explored.assign(game.map.t.size(), 0);
  game.map.visible.assign(game.map.t.size(), 0);
  game.map.explored[tile_index(4, 4)] = 1;  // explored, out of sight: still shown
  const ShapeRecorder fogged = activity(game, 0.0, cam);
  EXPECT_EQ(fogged.count(ShapeKind::Sphere), 6u);
  EXPECT_FALSE(on_tile(fogged, 4, 4).empty());
}

}  // namespace
}  // namespace vt
