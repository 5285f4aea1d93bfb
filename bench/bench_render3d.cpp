// One frame's 3D pass over a 128 x 128 world, as the frame loop runs it: the
// chunk update, the lights, every pass and the interface blit, handed to the
// driver and waited for, as the game's buffer swap waits each frame. Needs a
// display (xvfb-run on a headless machine). Under Mesa's software rasteriser the
// frame's pixels are drawn on the driver's own threads: the wall time is the whole
// frame, the CPU time the calling thread's share (the game's passes, the driver's
// vertex work and the wait's bookkeeping). Without the wait a timed loop would
// record frames faster than they are drawn and leave most of a cheap frame's
// pixels outside the loop. The frame must leave room for the HUD and the
// simulation inside 16 ms on a graphics card; the busy scene (300 units of mixed
// kinds and sides in view, 30 torches and more lights, 900 particles) must stay
// under 4 ms of CPU time on the calling thread. The furnished scene adds rooms of
// every kind filling the view at the widest zoom (45), where the props pass walks
// its largest rectangle. Each frame benchmark reports what one frame hands the
// driver: draw calls, vertices, indices and texture changes, and the processor
// time of all the process's threads per frame (all_cpu_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "game/step.h"
#include "game/world.h"
#include "mapgen/sample_world.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/pointer_overlay.h"
#include "render3d/props.h"
#include "render3d/render_cache.h"
#include "render3d/screen_labels.h"
#include "render3d/showcase.h"
#include "render3d/texture_set.h"
#include "render3d/world_3d.h"
#include "ui/draw_log.h"
#include "ui/text.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace {

// The hidden window the frame benchmarks draw in; false (the benchmark skipped) without a display.
bool open_bench_window(benchmark::State& state, vt::WindowConfig& config) {
  config.title = "bench_render3d";
  config.high_dpi = false;
  config.hidden = true;
  if (auto opened = vt::open_window(config); !opened) {
    state.SkipWithError(opened.error().c_str());
    return false;
  }
  vt::poll_frame();
  return true;
}

vt::Game bench_world() {
  using namespace vt;
  return generate_sample_world(SampleWorldOptions{
      .seed = 3, .width = 128, .height = 128, .dwarves = true, .wilds = true, .surface = true, .rivers = true});
}

// Rooms of every kind around the core, filling the view at the widest zoom.
void furnish(vt::Game& game, vt::Cam& cam) {
  vt::populate_furnished_rooms(game, {game.map.core.x + 1, game.map.core.y + 1}, 52);
  cam.zoom = 45.0f;
}

void run_frames(benchmark::State& state, std::uint32_t pixel_rows, bool busy, bool furnished = false) {
  using namespace vt;
  WindowConfig config;
  if (!open_bench_window(state, config)) return;
  Game game = bench_world();
  for (int i = 0; i < 180; ++i) update_game(game, 1.0f / 60.0f);
  Cam cam = opening_cam(game.map);
  if (furnished) furnish(game, cam);
  if (busy) populate_busy_scene(game, {game.map.core.x + 1, game.map.core.y + 1}, 8, 300, 30);
  TextureSet textures = make_texture_set();
  auto cache = make_render_cache();
  if (!cache) {
    state.SkipWithError(cache.error().c_str());
    close_window();
    return;
  }
  RenderTarget screen = create_render_target(config.width, config.height);
  double time = 3.0;
  auto frame = [&] {
    PIXEL_ROWS = pixel_rows;
    set_camera(Camera2D{ScreenRect{0.0f, 0.0f, 1280.0f, 800.0f}}, &screen);
    clear({WORLD_CLEAR_R, WORLD_CLEAR_G, WORLD_CLEAR_B, 1.0f});
    draw_world_3d(*cache, game, textures, cam, time, PointerOverlay{}, &screen);
    end_ui_pass();
    finish_drawing();
    time += 1.0 / 60.0;
  };
  frame();  // builds the chunk meshes once, as the first frame of a game does
  // The process's processor time covers Mesa's rasteriser threads too: the
  // driver's share of a frame is this less the calling thread's time.
  const std::clock_t cpu_before = std::clock();
  for (auto _ : state) frame();
  const double all_cpu = static_cast<double>(std::clock() - cpu_before) / CLOCKS_PER_SEC;
  const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["all_cpu_ms"] = 1000.0 * all_cpu / frames;
  // What one frame hands the driver, beside its time.
  reset_draw_stats();
  frame();
  const DrawStats drawn = draw_stats();
  state.counters["calls"] = static_cast<double>(drawn.draw_calls);
  state.counters["vertices"] = static_cast<double>(drawn.vertices);
  state.counters["indices"] = static_cast<double>(drawn.indices);
  state.counters["binds"] = static_cast<double>(drawn.texture_binds);
  PIXEL_ROWS = 0;
  destroy_render_target(screen);
  release_ui_pass();
  release_render_cache(*cache);
  destroy_texture_set(textures);
  close_window();
}

void BM_World3dFrame(benchmark::State& state) { run_frames(state, 0, false); }
// The pixel look at 720 interface rows: the world drawn at 360 rows and enlarged.
void BM_World3dFramePixelLook(benchmark::State& state) { run_frames(state, 720, false); }
void BM_World3dBusyFrame(benchmark::State& state) { run_frames(state, 0, true); }
void BM_World3dBusyFramePixelLook(benchmark::State& state) { run_frames(state, 720, true); }
void BM_World3dBusyFurnishedFrame(benchmark::State& state) { run_frames(state, 0, true, true); }

// The props pass alone over the furnished view, recorded through the shape seam.
void BM_FurnishedPropsRecorded(benchmark::State& state) {
  using namespace vt;
  Game game = bench_world();
  Cam cam = opening_cam(game.map);
  furnish(game, cam);
  populate_busy_scene(game, {game.map.core.x + 1, game.map.core.y + 1}, 8, 300, 30);
  ShapeRecorder recorder;
  float time = 3.0f;
  for (auto _ : state) {
    recorder.clear();
    RecordShapes recording(recorder);
    draw_props(game, cam, time, {1280.0f, 800.0f});
    time += 1.0f / 60.0f;
  }
  state.counters["shapes"] = static_cast<double>(recorder.shapes.size());
}

// The processor side alone of the unit, marker, light and particle passes over
// the busy scene, recorded through the shape seam instead of drawn: what the
// game itself spends before the driver sees anything.
void BM_BusyScenePassesRecorded(benchmark::State& state) {
  using namespace vt;
  Game game = bench_world();
  populate_busy_scene(game, {game.map.core.x + 1, game.map.core.y + 1}, 8, 300, 30);
  const Cam cam = opening_cam(game.map);
  RenderCache cache;
  TextureSet textures;
  PointerOverlay overlay;
  overlay.hover = std::array<std::int32_t, 2>{game.map.core.x, game.map.core.y + 4};
  ShapeRecorder recorder;
  double time = 3.0;
  for (auto _ : state) {
    recorder.clear();
    RecordShapes recording(recorder);
    const FrameView view = make_frame_view(cam, time, 1280.0f, 800.0f);
    benchmark::DoNotOptimize(gather_point_lights(game, view));
    draw_unit_billboards(cache, game, textures, view);
    draw_particles_early(game, view);
    draw_unit_shadows_and_rings(game, view);
    draw_map_markers(cache, game, overlay, view);
    draw_unit_auras(game, view);
    draw_particles_late(game, view);
    time += 1.0 / 60.0;
  }
  state.counters["shapes"] = static_cast<double>(recorder.shapes.size());
}

// The processor side of the structure, effect, weather and room-activity passes
// and the labels over the busy scene with rooms of every kind around it: towers,
// traps and doors, 400 effects, scorch marks and a storm, recorded through the
// shape seam and a record-only draw log instead of drawn.
void BM_BusySceneStructuresRecorded(benchmark::State& state) {
  using namespace vt;
  Game game = bench_world();
  const TilePos centre{game.map.core.x + 1, game.map.core.y + 1};
  populate_furnished_rooms(game, centre, 20);
  populate_busy_scene(game, centre, 8, 300, 30);
  const Cam cam = opening_cam(game.map);
  BitmapFont glyphs;
  const UiFont font{&glyphs, Texture{}};
  ShapeRecorder recorder;
  DrawLog log = record_only_log();
  double time = 3.0;
  for (auto _ : state) {
    recorder.clear();
    log = record_only_log();
    RecordShapes recording(recorder);
    ScopedDrawLog logging(log);
    const FrameView view = make_frame_view(cam, time, 1280.0f, 800.0f);
    draw_landmarks(game, view);
    draw_tower_models(game, view);
    draw_fading_marks(game, view);
    draw_traps_and_doors(game, view);
    draw_boulders(game, view);
    draw_torch_flames(game, view);
    draw_scorch_marks(game, view);
    draw_core_spirits(game, view);
    draw_portal_vortices(game, view);
    draw_gate_glow(game, view);
    draw_tower_tops(game, view);
    draw_room_activity(game, view);
    draw_effects(game, view);
    draw_trap_glows(game, view);
    draw_weather(game, view);
    draw_screen_labels(game, font, view, LabelScreen{.s = 2.0f, .k = 1.0f, .w = 1280.0f, .h = 800.0f});
    time += 1.0 / 60.0;
  }
  state.counters["shapes"] = static_cast<double>(recorder.shapes.size());
  state.counters["glyphs"] = static_cast<double>(log.glyphs.size());
}

// The props pass over the furnished view drawn for real: the cubes and line
// quads queued into the drawing layer's batch, handed to the driver and drawn.
void BM_FurnishedPropsDrawn(benchmark::State& state) {
  using namespace vt;
  WindowConfig config;
  if (!open_bench_window(state, config)) return;
  Game game = bench_world();
  Cam cam = opening_cam(game.map);
  furnish(game, cam);
  populate_busy_scene(game, {game.map.core.x + 1, game.map.core.y + 1}, 8, 300, 30);
  RenderTarget screen = create_render_target(config.width, config.height);
  const glm::vec2 window{static_cast<float>(config.width), static_cast<float>(config.height)};
  CAMERA_DIR = camera_dir(cam);
  float time = 3.0f;
  for (auto _ : state) {
    set_camera(orbit_camera(cam, window.x, window.y), &screen);
    clear({WORLD_CLEAR_R, WORLD_CLEAR_G, WORLD_CLEAR_B, 1.0f});
    draw_props(game, cam, time, window);
    finish_drawing();
    time += 1.0f / 60.0f;
  }
  destroy_render_target(screen);
  close_window();
}

}  // namespace

BENCHMARK(BM_BusyScenePassesRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySceneStructuresRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_World3dFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_World3dFramePixelLook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_World3dBusyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_World3dBusyFramePixelLook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_World3dBusyFurnishedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FurnishedPropsRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FurnishedPropsDrawn)->Unit(benchmark::kMillisecond);
