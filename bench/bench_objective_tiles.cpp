// What a frame spends on the objective's tiles (script/objective_tiles.h) on a generated
// 256 x 256 world whose mission holds as many markers as a document may, by shape: each
// benchmark iteration is one frame. The goal: every frame within a millisecond of the
// world without such triggers (shape 0 markers), and a switched marker shown within a
// second (60 frames).
//
// Shapes: 0 none (a trigger that sets no objective: the plain frame), 1 map-wide
// rectangles each from its own corner, 2 near-vertical lines, 3 one-column rectangles,
// 4 tile lists of 64 scattered tiles, 5 circles whose rim crosses every row, 6 long
// scripts (4 triggers, each 250,000 statements before its Objective), 7 30 tile lists
// of the most entries (one tile again and again), 8 every zone the same one tile.
// Modes: 0 after a load (the cache forgotten whenever it has settled), 1 a trigger
// switched every 6 frames (0.1 s), the last one and another far from it in turn, 2
// every trigger switched at once whenever the last switch has shown, 3 one trigger
// switched every frame.
// Counters: the median, 99th percentile and worst frame (CPU us), and "show_frames",
// the most frames from a load or a switch until nothing was left to do (in mode 3, from
// the first switch after the last showed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "game/world.h"
#include "mapgen/mapgen.h"
#include "script/objective_tiles.h"
#include "script/objective_work.h"
#include "script/scripts_file.h"
#include "script/state.h"
#include "script/zones.h"

namespace {

using namespace vt;

constexpr int MARKERS = 32767;

std::string pt(double x, double y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; }

// Zone i of a shape, as JSON without its name.
std::string zone_of(int shape, int i, std::mt19937& rng) {
  switch (shape) {
    case 1: return R"("shape":"rect","from":)" + pt(i % 64, i / 64 % 64) + R"(,"to":)" + pt(255 + i / 4096, 255);
    case 2: {
      const double x = i % 256 + (i / 256) / 256.0;
      return R"("shape":"line","from":)" + pt(x, -0.3) + R"(,"to":)" + pt(x + (i % 17) - 8 + 0.37, 255.6);
    }
    case 3: return R"("shape":"rect","from":)" + pt(i % 256, i / 256) + R"(,"to":)" + pt(i % 256, 255);
    case 4: {
      std::string tiles;
      std::uniform_int_distribution<int> coord(0, 255);
      for (int k = 0; k < 64; ++k) tiles += (k ? ",[" : "[") + std::to_string(coord(rng)) + "," + std::to_string(coord(rng)) + "]";
      return R"("shape":"tiles","tiles":[)" + tiles + "]";
    }
    case 5:
      return R"("shape":"circle","at":)" + pt(-150 - i % 61, 128 + i % 7) + R"(,"radius":)" + std::to_string(260 + i % 89 + (i / 89) / 512.0);
    case 8: return R"("shape":"tiles","tiles":[[7,9]])";
    default: {
      std::string tiles = "[7,7]";
      for (std::size_t k = 1; k < ZONE_TILES_MAX; ++k) tiles += ",[7,7]";
      return R"("shape":"tiles","tiles":[)" + tiles + "]";
    }
  }
}

// A 256 x 256 world running the mission scripts file `doc`, its objective set.
Game world_of(const std::string& doc) {
  Game game = new_game(generate_map(1, 256, 256, {}), 1);
  const auto file = read_mission_scripts_file(doc);
  if (!file) return game;
  start_mission_scripts(game, *file, 1);
  game.objective = "Dig!";
  return game;
}

Game shape_world(int shape) {
  std::mt19937 rng(7);
  const int markers = shape == 0 ? 1 : shape == 6 ? 4 : shape == 7 ? 30 : MARKERS;
  std::string doc = R"({"zones":[)";
  for (int i = 0; i < markers; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"z)" + std::to_string(i) + R"(",)" +
           zone_of(shape == 6 ? 1 : shape, i, rng) + "}";
  doc += R"(],"scripts":{"triggers":[)";
  std::string long_script;
  if (shape == 6)
    for (int k = 0; k < 250000; ++k) long_script += R"(["Win"],)";
  for (int i = 0; i < markers; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"t)" + std::to_string(i) + R"(","kind":["ZoneDug","z)" +
           std::to_string(i) + R"("],"once":true,"script":[)" + long_script +
           (shape == 0 ? R"(["Message","A secret"]]})" : R"(["Objective","Dig!"]]})");
  doc += "]}}";
  return world_of(doc);
}

// The CPU time of this thread: what a frame spent, however loaded the machine.
double thread_cpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_FrameObjectiveTilesShapes(benchmark::State& state) {
  const auto shape = static_cast<int>(state.range(0));
  const auto mode = state.range(1);
  const bool switching = mode != 0;
  Game game = shape_world(shape);
  if (!game.script) {
    state.SkipWithError("the mission did not read");
    return;
  }
  if (switching)
    for (int settle = 0; settle < 100'000 && !objective_tiles_settled(game); ++settle) objective_tiles(game);
  const std::size_t triggers = game.script->enabled.size();
  std::vector<double> frames_us;
  std::int64_t frame = 0, since = 0, show_frames = 0;
  std::size_t tiles = 0;
  for (auto _ : state) {
    if (!switching && objective_tiles_settled(game)) {
      game.script->objective_tiles.work.reset();
      since = 0;
    }
    ++frame;
    if (mode == 1 && triggers > 0 && frame % 6 == 0) {
      const std::size_t t = frame % 12 == 0 ? triggers - 1 : triggers / 3;
      game.script->enabled[t] = !game.script->enabled[t];
      since = 0;
    }
    if (mode == 2 && since < 0) {
      for (std::size_t t = 0; t < triggers; ++t) game.script->enabled[t] = !game.script->enabled[t];
      since = 0;
    }
    if (mode == 3 && triggers > 0) {
      game.script->enabled[triggers / 2] = !game.script->enabled[triggers / 2];
      if (since < 0) since = 0;
    }
    const double start = thread_cpu_us();
    tiles = objective_tiles(game).size();
    frames_us.push_back(thread_cpu_us() - start);
    ++since;
    if (objective_tiles_settled(game)) show_frames = std::max(show_frames, since), since = -1'000'000'000;
  }
  std::ranges::sort(frames_us);
  state.counters["median_us"] = frames_us[frames_us.size() / 2];
  state.counters["p99_us"] = frames_us[frames_us.size() * 99 / 100];
  state.counters["worst_us"] = frames_us.back();
  state.counters["show_frames"] = static_cast<double>(show_frames);
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_FrameObjectiveTilesShapes)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3}})
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

// Listing one zone's edges, zone after zone of a shape of BM_FrameObjectiveTilesShapes: "looks" is what the listings looked at, on average.
void BM_ZoneEdgesShapes(benchmark::State& state) {
  const auto shape = static_cast<int>(state.range(0));
  const Game game = shape_world(shape);
  if (!game.script) {
    state.SkipWithError("the mission did not read");
    return;
  }
  const std::vector<ZoneDoc>& zones = game.script->zones;
  std::vector<ZoneRun> runs;
  std::vector<ZoneBlock> blocks;
  std::vector<ZoneEdge> edges;
  std::vector<std::uint32_t> samples;
  std::uint64_t looks = 0, listed = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const ZoneDoc& z = zones[i++ % zones.size()];
    if (const auto l = list_zone_edges(z, runs, blocks, edges)) looks += *l;
    else looks += list_line_samples(z, samples);
    ++listed;
    benchmark::DoNotOptimize(edges.data());
  }
  state.counters["looks"] = static_cast<double>(looks) / static_cast<double>(std::max<std::uint64_t>(listed, 1));
}
BENCHMARK(BM_ZoneEdgesShapes)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// What a frame does to mark the objective's tiles (finding them and handing them to the
// overlay) on a generated 256 x 256 world whose mission has `triggers` waiting triggers
// that set an objective when a map-wide zone is dug; with `switching`, one of them is
// switched off and on between two frames, so that the zones are listed again each time.
// The goal: within a millisecond of the world without such triggers.
void BM_FrameObjectiveTiles(benchmark::State& state) {
  const auto triggers = static_cast<int>(state.range(0));
  const bool switching = state.range(1) != 0;
  std::string doc = R"({"zones":[{"name":"everywhere","shape":"rect","from":[0,0],"to":[255,255]}],"scripts":{"triggers":[)";
  for (int i = 0; i < triggers; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"t)" + std::to_string(i) +
           R"(","kind":["ZoneDug","everywhere"],"once":true,"script":[["Objective","Dig!"]]})";
  doc += "]}}";
  Game game = world_of(doc);
  if (!game.script) {
    state.SkipWithError("the mission did not read");
    return;
  }
  std::vector<std::uint64_t> overlay;
  for (auto _ : state) {
    if (switching && triggers > 0) game.script->enabled[0] = !game.script->enabled[0];
    overlay = objective_tiles(game);
    benchmark::DoNotOptimize(overlay.data());
  }
  state.counters["tiles"] = static_cast<double>(overlay.size());
}
BENCHMARK(BM_FrameObjectiveTiles)->Args({0, 0})->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMicrosecond);

// A world whose mission has `markers` waiting triggers that set an objective when their
// own map-wide zone is dug: no two zones alike (each a rectangle from its own corner
// near the top left to the far side of the map), so that nothing is shared by name.
Game own_zones_world(int markers) {
  std::string doc = R"({"zones":[)";
  for (int i = 0; i < markers; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"z)" + std::to_string(i) + R"(","shape":"rect","from":[)" +
           std::to_string(i % 64) + "," + std::to_string(i / 64 % 64) + R"(],"to":[)" + std::to_string(255 + i / 4096) +
           R"(,255]})";
  doc += R"(],"scripts":{"triggers":[)";
  for (int i = 0; i < markers; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"t)" + std::to_string(i) + R"(","kind":["ZoneDug","z)" +
           std::to_string(i) + R"("],"once":true,"script":[["Objective","Dig!"]]})";
  doc += "]}}";
  return world_of(doc);
}

// A frame of the objective's tiles with `markers` distinct map-wide zones, one trigger
// switched off or on every `period` frames (0: never), from a settled listing; with
// `period` -1 every frame is the first after a load (the state's cache forgotten). The
// goal: within a millisecond of the world without such triggers, and under a tenth of a
// CPU second a game second (60 frames) with a switch every 0.1 s (period 6).
// "settle_frames": how many frames a load's listing took to be whole.
void BM_FrameObjectiveTilesOwnZones(benchmark::State& state) {
  const auto markers = static_cast<int>(state.range(0));
  const auto period = state.range(1);
  Game game = own_zones_world(markers);
  if (!game.script) {
    state.SkipWithError("the mission did not read");
    return;
  }
  std::int64_t settle = 0;
  for (; settle < 100'000 && !objective_tiles_settled(game); ++settle) objective_tiles(game);
  std::vector<std::uint64_t> overlay;
  std::int64_t frame = 0;
  std::uint64_t most_work = 0;
  for (auto _ : state) {
    if (period < 0) game.script->objective_tiles.work.reset();
    if (period > 0 && ++frame % period == 0) game.script->enabled[0] = !game.script->enabled[0];
    overlay = objective_tiles(game);
    most_work = std::max(most_work, game.script->objective_tiles.work->frame_work);
    benchmark::DoNotOptimize(overlay.data());
  }
  state.counters["tiles"] = static_cast<double>(overlay.size());
  state.counters["settle_frames"] = static_cast<double>(settle);
  state.counters["most_work"] = static_cast<double>(most_work);
}
BENCHMARK(BM_FrameObjectiveTilesOwnZones)
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->Args({4000, 6})
    ->Args({32767, 1})
    ->Args({32767, 6})
    ->Args({32767, -1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
