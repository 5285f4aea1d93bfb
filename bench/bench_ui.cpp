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

}  // namespace
