#include "app/app.h"

#include "app/window_icon.h"
#include "game/step.h"
#include "game/world.h"
#include "mapgen/sample_world.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/os.h"
#include "platform/window.h"
#include "render3d/cam.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "render3d/unit_smoothing.h"
#include "render3d/world_3d.h"
#include "storage/settings.h"
#include "ui/hud.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

WindowConfig window_config() {
  WindowConfig config;
  config.title = "Vellorinthas";
  config.width = 1280;
  config.height = 800;
  config.high_dpi = true;
  config.resizable = true;
  config.samples = 1;
  for (int size : {16, 32, 64}) config.icons.push_back(paint_window_icon(size));
  config.batch_vertices = 40000;
  config.batch_indices = 60000;
  return config;
}

// What the frame loop keeps until the real main routine takes over: the painted
// textures, the renderer's cache and a small world that runs by itself.
struct AppState {
  TextureSet textures;
  RenderCache cache;
  Game game;
  Cam cam;
  Settings settings;
  HudLayout hud;
};

void app_frame(AppState& app, const Input& in) {
  PIXEL_ROWS = pixel_rows_for(ui_window(), app.cache.pixel_rows, UI_FACTOR);
  const auto dt = static_cast<float>(in.frame_time);
  update_game(app.game, dt);
  ease_cam_view(app.cam, dt);
  ease_unit_positions(app.game.ents, dt);
  clear({WORLD_CLEAR_R, WORLD_CLEAR_G, WORLD_CLEAR_B, 1.0f});
  draw_world_3d(app.cache, app.game, app.textures, app.cam, in.time, PointerOverlay{});
  const HudAssets assets{UiFont{&app.textures.glyphs, app.textures.font}, app.textures.terrain_atlas};
  draw_hud(app.hud, app.game, assets, app.cam, app.settings, {}, in.time);
  end_ui_pass();
}

}  // namespace

int run_app() {
  auto opened = open_window(window_config());
  if (!opened) {
    os::stderr_line("Vellorinthas: " + opened.error());
    return 1;
  }
  AppState app;
  app.textures = make_texture_set();
  auto cache = make_render_cache();
  if (!cache) {
    os::stderr_line("Vellorinthas: " + cache.error());
    close_window();
    return 1;
  }
  app.cache = std::move(*cache);
  app.game = generate_sample_world(SampleWorldOptions{
      .seed = 1, .width = 64, .height = 64, .dwarves = true, .wilds = true, .surface = true, .rivers = true});
  app.cam = opening_cam(app.game.map);
  while (poll_frame()) {
    app_frame(app, input());
    present_frame();
  }
  release_ui_pass();
  release_render_cache(app.cache);
  destroy_texture_set(app.textures);
  close_window();
  return 0;
}

}  // namespace vt
