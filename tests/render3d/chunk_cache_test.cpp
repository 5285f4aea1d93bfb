#include "render3d/chunk_cache.h"

#include <functional>

#include <gtest/gtest.h>

#include "game/world.h"
#include "render3d/view_keys.h"
#include "world_mesh_fixture.h"

namespace vt {
namespace {

using testing::filled_map;
using testing::tile;

// A view-projection that puts the map's tile rectangle [x0, x1] x [z0, z1] exactly
// on a 100 x 100 screen, looking straight down.
ChunkViewport view_of(float x0, float z0, float x1, float z1) {
  glm::mat4 m(0.0f);
  m[0][0] = 2.0f / (x1 - x0);
  m[3][0] = -1.0f - 2.0f * x0 / (x1 - x0);
  m[2][1] = -2.0f / (z1 - z0);
  m[3][1] = 1.0f + 2.0f * z0 / (z1 - z0);
  m[3][3] = 1.0f;
  return {m, 100.0f, 100.0f};
}

Game game_on(Map map) {
  Game g;
  g.map = std::move(map);
  return g;
}

// Keeps the per-thread keys of one test from leaking into the next.
struct KeyGuard {
  std::uint32_t weather = WEATHER_LIGHT_KEY;
  std::uint8_t team = TEAM_VIEW_KEY;
  ~KeyGuard() {
    WEATHER_LIGHT_KEY = weather;
    TEAM_VIEW_KEY = team;
  }
};

TEST(Render3dChunkCache, GridFitsTheMapSize) {
  ChunkCache cache;
  set_map_size(70, 40);
  EXPECT_TRUE(fit_chunk_grid(cache));
  EXPECT_EQ(cache.chunks_w, 5);
  EXPECT_EQ(cache.chunks_h, 3);
  EXPECT_EQ(cache.chunks.size(), 15u);
  cache.chunks[0].hash = 42;
  set_map_size(72, 33);  // same chunk count: the chunks stay
  EXPECT_FALSE(fit_chunk_grid(cache));
  EXPECT_EQ(cache.chunks[0].hash, 42u);
  set_map_size(90, 33);
  EXPECT_TRUE(fit_chunk_grid(cache));
  EXPECT_EQ(cache.chunks[0].hash, 0u);
}

TEST(Render3dChunkCache, ContentHashesChangeWithWhatTheChunkShows) {
  // A 64 x 64 map of rock with a dug hall; chunk (1, 1) covers tiles 16..31.
  struct Case {
    const char* what;
    std::function<void(Map&)> change;
    bool chunk_1_1;  // does chunk (1, 1) see it?
    bool chunk_3_3;
  };
  const Case cases[] = {
      {"nothing", [](Map&) {}, false, false},
      {"dig inside", [](Map& m) { tile(m, 20, 20).k = TileKind::Floor; }, true, false},
      {"dig 3 tiles outside", [](Map& m) { tile(m, 34, 20).k = TileKind::Floor; }, true, false},
      {"dig 4 tiles outside, rock to floor changes the band", [](Map& m) { tile(m, 35, 20).k = TileKind::Floor; },
       true, false},
      {"floor to floor owner change 4 tiles outside", [](Map& m) { tile(m, 12, 40).o = Side::Player; }, false,
       false},
      {"lava 10 tiles away", [](Map& m) { tile(m, 41, 20).k = TileKind::Lava; }, true, false},
      {"lava 11 tiles away", [](Map& m) { tile(m, 43, 20).k = TileKind::Lava; }, false, false},
      {"dig mark", [](Map& m) { tile(m, 16, 16).m = true; }, true, false},
      {"mark side", [](Map& m) { tile(m, 16, 16).mb = 3; }, true, false},
      {"explored", [](Map& m) { m.explored[tile_index(31, 31)] = 1; }, true, false},
      {"room upgrade", [](Map& m) { m.upgrades.push_back({0, 1, 2}); }, true, true},
      {"treasury gold in steps of 50",
       [](Map& m) {
         tile(m, 20, 20) = Tile{.k = TileKind::Treasury, .g = 49};
       },
       true, false},
      {"variant", [](Map& m) { tile(m, 20, 20).v = 3; }, false, false},
  };
  for (const Case& c : cases) {
    Map map = filled_map(64, 64, TileKind::Rock);
    map.explored.assign(64 * 64, 0);
    for (std::int32_t y = 36; y < 46; ++y)
      for (std::int32_t x = 0; x < 16; ++x) tile(map, x, y).k = TileKind::Floor;
    const std::uint64_t a11 = chunk_content_hash(map, 1, 1), a33 = chunk_content_hash(map, 3, 3);
    c.change(map);
    EXPECT_EQ(chunk_content_hash(map, 1, 1) != a11, c.chunk_1_1) << c.what;
    EXPECT_EQ(chunk_content_hash(map, 3, 3) != a33, c.chunk_3_3) << c.what;
  }
}

TEST(Render3dChunkCache, TilesBeyondTheMapHashAsAbsent) {
  Map map = filled_map(70, 40, TileKind::Floor);
  const std::uint64_t h = chunk_content_hash(map, 4, 2);
  map = filled_map(70, 40, TileKind::Floor);
  tile(map, 69, 39).k = TileKind::Rock;
  EXPECT_NE(chunk_content_hash(map, 4, 2), h);
  // A chunk wholly beyond the map still hashes (all 255).
  EXPECT_NE(chunk_content_hash(map, 9, 9), 0u);
}

TEST(Render3dChunkCache, WeatherAndTeamKeys) {
  Weather w;
  EXPECT_EQ(weather_light_key(w), 16u);
  w.shown = 1, w.level = 1.0f;
  EXPECT_EQ(weather_light_key(w), 11u);  // 16 x 0.7 = 11.2
  w.shown = 3;
  EXPECT_EQ(weather_light_key(w), 7u);   // 16 x 0.45 = 7.2
  w.shown = 2, w.level = 0.5f;
  EXPECT_EQ(weather_light_key(w), 14u);  // 16 x 0.9 = 14.4
  w.shown = 9;
  EXPECT_EQ(weather_light_key(w), 16u);
  EXPECT_EQ(team_view_code(0), 7);
  EXPECT_EQ(team_view_code(1), 0);
  EXPECT_EQ(team_view_code(5), 4);
}

TEST(Render3dChunkCache, AFrameWithNothingChangedRebuildsNothing) {
  KeyGuard keys;
  ChunkCache cache;
  Game game = game_on(filled_map(64, 48, TileKind::Rock));
  const ChunkViewport all = view_of(0, 0, 64, 48);
  EXPECT_EQ(update_chunk_cache(cache, game, all), 12u);
  EXPECT_EQ(cache.lava_field.size(), 64u * 48u);
  EXPECT_EQ(update_chunk_cache(cache, game, all), 0u);

  // Digging one tile at a chunk corner rebuilds the four chunks around it.
  tile(game.map, 16, 16).k = TileKind::Floor;
  EXPECT_EQ(update_chunk_cache(cache, game, all), 4u);
  EXPECT_EQ(update_chunk_cache(cache, game, all), 0u);

  // Rain dims open ground: every chunk in view is rebuilt once.
  game.weather.shown = 1;
  game.weather.level = 1.0f;
  EXPECT_EQ(update_chunk_cache(cache, game, all), 12u);
  EXPECT_EQ(WEATHER_LIGHT_KEY, 11u);
  EXPECT_EQ(update_chunk_cache(cache, game, all), 0u);

  // Another side swapped in.
  game.team = 4;
  EXPECT_EQ(update_chunk_cache(cache, game, all), 12u);
  EXPECT_EQ(TEAM_VIEW_KEY, 3);

  // A new wall detail.
  set_wall_detail(cache, 1);
  EXPECT_EQ(cache.subdivision, 2u);
  EXPECT_EQ(update_chunk_cache(cache, game, all), 12u);
  set_wall_detail(cache, 7);  // any other value is the middle detail
  EXPECT_EQ(cache.subdivision, 3u);
  set_wall_detail(cache, 2);
  EXPECT_EQ(update_chunk_cache(cache, game, all), 12u);

  invalidate_chunks(cache);  // leaving a game
  EXPECT_EQ(update_chunk_cache(cache, game, all), 12u);
}

TEST(Render3dChunkCache, OnlyChunksOnScreenAreRebuilt) {
  KeyGuard keys;
  ChunkCache cache;
  Game game = game_on(filled_map(64, 64, TileKind::Rock));
  const ChunkViewport corner = view_of(2, 2, 14, 14);  // inside chunk (0, 0)
  EXPECT_TRUE(chunk_in_view(corner, 0, 0));
  EXPECT_FALSE(chunk_in_view(corner, 2, 0));
  EXPECT_FALSE(chunk_in_view(corner, 0, 2));
  const std::size_t first = update_chunk_cache(cache, game, corner);
  EXPECT_GE(first, 1u);
  EXPECT_LE(first, 4u);  // the raised box of a neighbour may reach in
  EXPECT_EQ(cache.chunks[3 + 3 * 4].hash, 0u);
  // Off-screen chunks keep their stale meshes until they come into view.
  tile(game.map, 60, 60).k = TileKind::Floor;
  EXPECT_EQ(update_chunk_cache(cache, game, corner), 0u);
  EXPECT_EQ(update_chunk_cache(cache, game, view_of(0, 0, 64, 64)), 16u - first);
}

}  // namespace
}  // namespace vt
