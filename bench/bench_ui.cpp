// One draw_hud of a 128 x 128 world with the rooms panel open and a tooltip up,
// as the frame loop runs it. The layout variant records into a draw log and
// touches no graphics state (the HUD's own work: formatting, wrapping, placing);
// the GL variant also queues every glyph and rectangle for the driver. Both must
// stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "mapgen/sample_world.h"
#include "menu/text_page.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "render3d/texture_set.h"
#include "script/objective_tiles.h"
#include "script/scripts_file.h"
#include "ui/draw_log.h"
#include "ui/hud.h"
#include "ui/text.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace {

using namespace vt;

Game hud_world() {
  Game game = generate_sample_world(SampleWorldOptions{
      .seed = 3, .width = 128, .height = 128, .dwarves = true, .wilds = true, .surface = true, .rivers = true});
  for (int i = 0; i < 180; ++i) update_game(game, 1.0f / 60.0f);
  return game;
}

HudLayout rooms_open() {
  HudLayout layout;
  layout.panel_open = true;
  layout.open_category = 2;
  return layout;
}

// 1280 x 800 at scale 1 with the pointer on the treasury button of the rooms panel.
HudScreen bench_screen() { return HudScreen{1280.0f, 800.0f, 1, UiPoint{40.0f, 620.0f}, false}; }

// Frames of draw_hud_on recorded into a draw log, `before` run ahead of each.
void record_hud_frames(benchmark::State& state, Game& game, const std::function<void()>& before) {
  BitmapFont glyphs;
  glyphs.unicode_present.assign(UNICODE_CELLS, 1);
  glyphs.cp437_present.fill(1);
  const HudAssets assets{UiFont{&glyphs, {}}, {}};
  const Settings settings;
  const Cam cam;
  HudLayout layout = rooms_open();
  DrawLog log = record_only_log();
  const ScopedDrawLog recording(log);
  for (auto _ : state) {
    before();
    log = record_only_log();
    draw_hud_on(bench_screen(), layout, game, assets, cam, settings, {}, 10.0);
    benchmark::DoNotOptimize(log.glyphs.data());
  }
  state.counters["glyphs"] = static_cast<double>(log.glyphs.size());
}

void BM_DrawHudLayout(benchmark::State& state) {
  Game game = hud_world();
  record_hud_frames(state, game, [] {});
}
BENCHMARK(BM_DrawHudLayout)->Unit(benchmark::kMicrosecond);

// Words of a story or an objective as a save or a document may hold them, `bytes` long.
std::string long_text(std::int64_t bytes) {
  std::string text;
  for (int i = 0; std::ssize(text) < bytes; ++i) text += (i % 97 == 96 ? "\n" : "word ") + std::to_string(i) + " ";
  return text;
}

// draw_hud_on of the HUD world in a mission whose objective is `state.range(0)` bytes
// long (0: no objective), as BM_DrawHudLayout draws it; with `state.range(1)` a byte of
// it changes every frame, so that it is wrapped every frame, as it was before the
// panel kept it. The goal: within a millisecond of the mission without an objective.
void BM_DrawHudLongObjective(benchmark::State& state) {
  Game game = hud_world();
  game.mission = MissionState{};
  game.mission->goals = {{GoalKind::Survive, 5}, {GoalKind::Rivals, 0}};
  if (state.range(0) > 0) game.objective = long_text(state.range(0));
  const bool changing = state.range(1) != 0 && game.objective;
  record_hud_frames(state, game, [&] {
    if (changing) (*game.objective)[0] ^= 1;
  });
}
BENCHMARK(BM_DrawHudLongObjective)
    ->Args({0, 0})
    ->Args({512, 0})
    ->Args({1 << 20, 0})
    ->Args({1 << 20, 1})
    ->Unit(benchmark::kMicrosecond);

// The text page of a document mission's story of `state.range(0)` bytes, one frame of
// it recorded; with `state.range(1)` a byte of it changes every frame (wrapped every
// frame, as before the page kept it). The goal: within a millisecond of a story of a
// few lines.
void BM_DrawTextPageStory(benchmark::State& state) {
  BitmapFont glyphs;
  glyphs.unicode_present.assign(UNICODE_CELLS, 1);
  glyphs.cp437_present.fill(1);
  const UiFont font{&glyphs, {}};
  MenuState menu;
  menu.page = page_of(PageKind::TextPage);
  menu.text_title = "The Raid";
  menu.text_body = long_text(state.range(0));
  menu.list_scroll = 40;
  DrawLog log = record_only_log();
  const ScopedDrawLog recording(log);
  const bool changing = state.range(1) != 0;
  for (auto _ : state) {
    if (changing) menu.text_body[0] ^= 1;
    log = record_only_log();
    menu.click_rects.clear();
    draw_text_page(menu, font, MenuScreen{1280.0f, 800.0f, 1.0f, NO_TOUCH, 0.0});
    benchmark::DoNotOptimize(log.glyphs.data());
  }
}
BENCHMARK(BM_DrawTextPageStory)->Args({300, 0})->Args({4 << 20, 0})->Args({4 << 20, 1})->Unit(benchmark::kMicrosecond);

// pixel_rows 0 draws straight into the window; 800 (the window's height) draws
// into the interface target that end_ui_pass blits once.
void BM_DrawHudGl(benchmark::State& state) {
  const auto pixel_rows = static_cast<std::uint32_t>(state.range(0));
  WindowConfig config;
  config.title = "bench_ui";
  config.high_dpi = false;
  config.hidden = true;
  if (auto opened = open_window(config); !opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  poll_frame();
  const Game game = hud_world();
  TextureSet textures = make_texture_set();
  const HudAssets assets{UiFont{&textures.glyphs, textures.font}, textures.terrain_atlas};
  const Settings settings;
  const Cam cam;
  HudLayout layout = rooms_open();
  PIXEL_ROWS = pixel_rows;
  for (auto _ : state) {
    begin_ui_pass();
    draw_hud_on(bench_screen(), layout, game, assets, cam, settings, {}, 10.0);
    end_ui_pass();
    flush_drawing();
  }
  PIXEL_ROWS = 0;
  release_ui_pass();
  destroy_texture_set(textures);
  close_window();
}
BENCHMARK(BM_DrawHudGl)->Arg(0)->Arg(800)->Unit(benchmark::kMicrosecond);

// A 120 KB paragraph of "(a " at 60 columns: every word opens a group that never
// closes, the shape a script message can take. The goal is under a millisecond.
void BM_WordWrapOpenBrackets(benchmark::State& state) {
  std::string text;
  while (text.size() < 120'000) text += "(a ";
  for (auto _ : state) benchmark::DoNotOptimize(word_wrap(text, 60));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WordWrapOpenBrackets)->Unit(benchmark::kMicrosecond);

// What a frame does to mark the objective's tiles (finding them and handing them to the
// overlay) on a generated 256 x 256 world whose mission has `triggers` waiting triggers
// that set an objective when a map-wide zone is dug; with `switching`, one of them is
// switched off and on between two frames, so that the zones are listed again each time.
// The goal: within a millisecond of the world without such triggers.
void BM_FrameObjectiveTiles(benchmark::State& state) {
  const auto triggers = static_cast<int>(state.range(0));
  const bool switching = state.range(1) != 0;
  Game game = new_game(generate_map(1, 256, 256, {}), 1);
  std::string doc = R"({"zones":[{"name":"everywhere","shape":"rect","from":[0,0],"to":[255,255]}],"scripts":{"triggers":[)";
  for (int i = 0; i < triggers; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"t)" + std::to_string(i) +
           R"(","kind":["ZoneDug","everywhere"],"once":true,"script":[["Objective","Dig!"]]})";
  doc += "]}}";
  const auto file = read_mission_scripts_file(doc);
  if (!file) {
    state.SkipWithError(file.error().c_str());
    return;
  }
  start_mission_scripts(game, *file, 1);
  game.objective = "Dig!";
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
  Game game = new_game(generate_map(1, 256, 256, {}), 1);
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
  const auto file = read_mission_scripts_file(doc);
  if (!file) return game;
  start_mission_scripts(game, *file, 1);
  game.objective = "Dig!";
  return game;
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
  for (; settle < 100'000 && !game.script->objective_tiles.settled(); ++settle) objective_tiles(game);
  std::vector<std::uint64_t> overlay;
  std::int64_t frame = 0;
  std::uint64_t most_work = 0;
  for (auto _ : state) {
    if (period < 0) game.script->objective_tiles = ObjectiveCache{};
    if (period > 0 && ++frame % period == 0) game.script->enabled[0] = !game.script->enabled[0];
    overlay = objective_tiles(game);
    most_work = std::max(most_work, game.script->objective_tiles.frame_work);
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
