#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "map/map.h"
#include "map/codec.h"
#include "map/path.h"

namespace {

using vt::Tile;
using vt::TileKind;

// A size x size map of floor with scattered rock, earth and water; `blocked` of every
// 24 tiles are not floor. The same every run.
std::vector<Tile> mixed_map(std::uint32_t size, std::uint32_t blocked) {
  vt::set_map_size(size, size);
  std::vector<Tile> tiles(static_cast<std::size_t>(size) * size);
  std::uint32_t x = 2463534242u;
  for (Tile& t : tiles) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const std::uint32_t r = x % 24;
    if (r >= blocked) {
      t.k = TileKind::Floor;
    } else {
      constexpr TileKind WALLS[3] = {TileKind::Rock, TileKind::Earth, TileKind::Water};
      t.k = WALLS[r % 3];
      t.h = 4.0f;
    }
  }
  return tiles;
}

// Worst case for walkers: the goal is walled in, so every reachable tile (nearly
// the whole map) is explored before the search gives up.
void BM_WalkFullMapUnreachable(benchmark::State& state) {
  auto tiles = mixed_map(256, 4);
  const std::size_t start = vt::tile_index(128, 128);
  tiles[start].k = TileKind::Floor;
  const std::size_t goal = vt::tile_index(0, 0);
  tiles[goal].k = TileKind::Floor;
  tiles[vt::tile_index(1, 0)].k = TileKind::Rock;
  tiles[vt::tile_index(0, 1)].k = TileKind::Rock;
  tiles[vt::tile_index(1, 1)].k = TileKind::Rock;
  for (auto _ : state) benchmark::DoNotOptimize(vt::find_walk_path(tiles, start, goal));
}
BENCHMARK(BM_WalkFullMapUnreachable)->Unit(benchmark::kMillisecond);

// Worst case for tunnellers: a digging path corner to corner through the whole map;
// the argument is how many of every 24 tiles are rock, earth or water.
void BM_DigCornerToCorner(benchmark::State& state) {
  auto tiles = mixed_map(256, static_cast<std::uint32_t>(state.range(0)));
  const std::size_t start = vt::tile_index(0, 0);
  const std::size_t goal = vt::tile_index(255, 255);
  tiles[start].k = TileKind::Floor;
  tiles[goal].k = TileKind::Floor;
  for (auto _ : state) benchmark::DoNotOptimize(vt::find_dig_path(std::nullopt, tiles, start, goal));
}
BENCHMARK(BM_DigCornerToCorner)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// A typical unit move: about twenty tiles across a 256 x 256 map.
void BM_WalkShort(benchmark::State& state) {
  auto tiles = mixed_map(256, 4);
  for (std::int32_t y = 100; y < 130; ++y) {
    for (std::int32_t x = 100; x < 130; ++x) tiles[vt::tile_index(x, y)].k = TileKind::Floor;
  }
  const std::size_t start = vt::tile_index(105, 110);
  const std::size_t goal = vt::tile_index(125, 118);
  for (auto _ : state) benchmark::DoNotOptimize(vt::find_walk_path(tiles, start, goal));
}
BENCHMARK(BM_WalkShort)->Unit(benchmark::kMicrosecond);

// A worker looking for the nearest free room tile a few steps away.
void BM_NearestShort(benchmark::State& state) {
  auto tiles = mixed_map(256, 4);
  for (std::int32_t y = 100; y < 130; ++y) {
    for (std::int32_t x = 100; x < 130; ++x) tiles[vt::tile_index(x, y)].k = TileKind::Floor;
  }
  tiles[vt::tile_index(118, 112)] = Tile{.k = TileKind::Lair, .o = vt::Side::Player};
  const std::size_t start = vt::tile_index(105, 110);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vt::find_nearest(tiles, start, false, TileKind::Lair, vt::Side::Player));
  }
}
BENCHMARK(BM_NearestShort)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Saving and loading a world packs and unpacks its whole tile list.
void BM_PackTiles(benchmark::State& state) {
  const auto tiles = mixed_map(256, 8);
  for (auto _ : state) benchmark::DoNotOptimize(vt::pack_tiles(tiles));
}
BENCHMARK(BM_PackTiles)->Unit(benchmark::kMillisecond);

void BM_UnpackTiles(benchmark::State& state) {
  const std::string text = vt::pack_tiles(mixed_map(256, 8));
  for (auto _ : state) benchmark::DoNotOptimize(vt::unpack_packed_tiles(text));
}
BENCHMARK(BM_UnpackTiles)->Unit(benchmark::kMillisecond);

}  // namespace
