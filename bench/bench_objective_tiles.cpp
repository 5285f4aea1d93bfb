// What a frame spends on the objective's tiles (script/objective_tiles.h) on a generated
// 256 x 256 world whose mission holds as many markers as a document may, by shape: each
// benchmark iteration is one frame. The goal: every frame within a millisecond of the
// world without such triggers (shape 0 markers), and a switched marker shown within a
// second (60 frames).
//
// Shapes: 0 none (a trigger that sets no objective), 1 map-wide rectangles each from its own corner, 2 near-vertical
// lines, 3 one-column rectangles, 4 tile lists of 64 scattered tiles, 5 circles whose
// rim crosses every row, 6 long scripts (4 triggers, each 250,000 statements before
// its Objective), 7 30 tile lists of the most entries (one tile again and again).
// Modes: 0 after a load (the cache forgotten whenever it has settled), 1 a trigger
// switched every 6 frames (0.1 s), the last one and another far from it in turn.
// Counters: the median, 99th percentile and worst frame (CPU us), and "show_frames", the most frames from a
// load or a switch until nothing was left to do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "game/world.h"
#include "mapgen/mapgen.h"
#include "script/objective_tiles.h"
#include "script/scripts_file.h"
#include "script/state.h"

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
    default: {
      std::string tiles = "[7,7]";
      for (std::size_t k = 1; k < ZONE_TILES_MAX; ++k) tiles += ",[7,7]";
      return R"("shape":"tiles","tiles":[)" + tiles + "]";
    }
  }
}

Game shape_world(int shape) {
  Game game = new_game(generate_map(1, 256, 256, {}), 1);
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
  const auto file = read_mission_scripts_file(doc);
  if (!file) return game;
  start_mission_scripts(game, *file, 1);
  game.objective = "Dig!";
  return game;
}

// The CPU time of this thread: what a frame spent, however loaded the machine.
double thread_cpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_FrameObjectiveTilesShapes(benchmark::State& state) {
  const auto shape = static_cast<int>(state.range(0));
  const bool switching = state.range(1) != 0;
  Game game = shape_world(shape);
  if (!game.script) {
    state.SkipWithError("the mission did not read");
    return;
  }
  const ObjectiveCache& c = game.script->objective_tiles;
  if (switching)
    for (int settle = 0; settle < 100'000 && !c.settled(); ++settle) objective_tiles(game);
  const std::size_t triggers = game.script->enabled.size();
  std::vector<double> frames_us;
  std::int64_t frame = 0, since = 0, show_frames = 0;
  std::size_t tiles = 0;
  for (auto _ : state) {
    if (!switching && c.settled()) {
      game.script->objective_tiles = ObjectiveCache{};
      since = 0;
    }
    if (switching && triggers > 0 && ++frame % 6 == 0) {
      const std::size_t t = frame % 12 == 0 ? triggers - 1 : triggers / 3;
      game.script->enabled[t] = !game.script->enabled[t];
      since = 0;
    }
    const double start = thread_cpu_us();
    tiles = objective_tiles(game).size();
    frames_us.push_back(thread_cpu_us() - start);
    ++since;
    if (c.settled()) show_frames = std::max(show_frames, since), since = -1'000'000'000;
  }
  std::ranges::sort(frames_us);
  state.counters["median_us"] = frames_us[frames_us.size() / 2];
  state.counters["p99_us"] = frames_us[frames_us.size() * 99 / 100];
  state.counters["worst_us"] = frames_us.back();
  state.counters["show_frames"] = static_cast<double>(show_frames);
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_FrameObjectiveTilesShapes)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
