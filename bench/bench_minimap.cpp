// The minimap refresh of a 256 x 256 map: recolouring every tile, and recolouring
// plus the texture upload. It runs at most four times a second. The upload needs a
// display (xvfb-run on a headless machine). And the goal marks of a frame: the places
// of the heroes a Survive and a KillAll goal wait for and their rings, from 128 to
// 2,048 heroes, each on a tile of its own; the time per hero should stay flat.
#include <benchmark/benchmark.h>

#include "game/goal_places.h"
#include "game/units.h"
#include "game/world.h"
#include "map/map.h"
#include "platform/window.h"
#include "ui/draw_log.h"
#include "ui/hud_layout.h"
#include "ui/hud_goal_marks.h"
#include "ui/hud_minimap.h"

namespace {

vt::Map big_map() {
  vt::set_map_size(256, 256);
  vt::Map map;
  map.w = map.h = 256;
  map.t.resize(256 * 256);
  for (std::size_t i = 0; i < map.t.size(); ++i) map.t[i].k = static_cast<vt::TileKind>(i % vt::TILE_KIND_COUNT);
  map.explored.assign(map.t.size(), 1);
  map.visible.assign(map.t.size(), 0);
  return map;
}

void BM_MinimapRecolour256(benchmark::State& state) {
  const vt::Map map = big_map();
  vt::HudLayout layout;
  vt::DrawLog log = vt::record_only_log();
  const vt::ScopedDrawLog recording(log);
  double now = 0.0;
  for (auto _ : state) {
    now += 1.0;
    vt::refresh_minimap(layout, map, now);
    benchmark::DoNotOptimize(layout.minimap_pixels.data());
  }
}
BENCHMARK(BM_MinimapRecolour256)->Unit(benchmark::kMicrosecond);

void BM_MinimapRecolourUpload256(benchmark::State& state) {
  vt::WindowConfig config;
  config.title = "bench_minimap";
  config.high_dpi = false;
  config.hidden = true;
  if (auto opened = vt::open_window(config); !opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  const vt::Map map = big_map();
  vt::HudLayout layout;
  double now = 0.0;
  for (auto _ : state) {
    now += 1.0;
    vt::refresh_minimap(layout, map, now);
  }
  if (layout.minimap_texture) vt::destroy_texture(*layout.minimap_texture);
  vt::close_window();
}
BENCHMARK(BM_MinimapRecolourUpload256)->Unit(benchmark::kMicrosecond);

void BM_GoalMarksOfHeroes(benchmark::State& state) {
  vt::Map map = big_map();
  map.core = {128, 128};
  vt::Game game = vt::new_game(std::move(map), 7);
  const auto heroes = static_cast<std::int32_t>(state.range(0));
  for (std::int32_t i = 0; i < heroes; ++i)
    vt::spawn_unit(game, vt::CreatureKind::Knight, true, static_cast<float>(i % 256) + 0.5f,
                   static_cast<float>(i / 256 * 7 % 256) + 0.5f, 1);
  vt::MissionState mission;
  mission.goals = {{vt::GoalKind::Survive, 1}, {vt::GoalKind::KillAll, 0}};
  game.mission = mission;
  game.wave = 1;
  for (auto _ : state) {
    const std::vector<vt::GoalMark> marks = vt::goal_marks(vt::open_goal_things(game), 1.0f, 0.0f, 0.0f, 1.0f);
    benchmark::DoNotOptimize(vt::goal_places(game).data());
    benchmark::DoNotOptimize(marks.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GoalMarksOfHeroes)->RangeMultiplier(4)->Range(128, 2048)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
