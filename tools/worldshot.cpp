// worldshot SEED WIDTH HEIGHT OUT.png [YAW PITCH ZOOM]: generates a WIDTH x HEIGHT
// world from SEED (every map generator step, then the game on it), lets it run
// three seconds, renders one 1280 x 800 frame of the 3D view and its labels with the
// opening camera (or the given one) in a hidden window and writes it as a PNG.
// worldshot --showcase OUT.png [YAW PITCH ZOOM]: the same of the showcase scene
// (every unit kind and side, markers, a dig drag, particles; see
// render3d/showcase.h), drawn as it stands, without running it.
// With --rooms the showcase camera looks at its furnished dungeon instead, from
// between the Lair and the Aerie.
// With --look towers|traps|cores the showcase camera looks at that part of its
// yard of structures; with --weather rain|fog|storm the weather is forced at full
// strength with a lightning flash on show.
// With --native anywhere among the arguments the world is drawn in the pixel look
// (360 rows) and written at its own resolution, one image pixel per world pixel. Needs a display (run it under xvfb-run on a headless machine).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "mapgen/sample_world.h"
#include "platform/draw.h"
#include "platform/os.h"
#include "platform/png.h"
#include "platform/window.h"
#include "render3d/cam.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/showcase.h"
#include "render3d/texture_set.h"
#include "render3d/unit_smoothing.h"
#include "render3d/world_3d.h"
#include "shot_support.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace {

constexpr int SHOT_W = 1280, SHOT_H = 800;
constexpr double RUN_SECONDS = 3.0;
constexpr float STEP = 1.0f / 60.0f;
constexpr const char* USAGE =
    "usage: worldshot [--native] SEED WIDTH HEIGHT OUT.png [YAW PITCH ZOOM] | worldshot [--native] --showcase "
    "[--rooms | --look towers|traps|cores] [--weather rain|fog|storm] OUT.png [YAW PITCH ZOOM]";

using vt::tools::parse_number;

int fail(const std::string& message) {
  std::fprintf(stderr, "worldshot: %s\n", message.c_str());
  return 1;
}

// Renders one frame of the world off-screen and writes it as a PNG.
int shoot(const vt::Game& game, const vt::Cam& cam, const vt::PointerOverlay& overlay, const std::string& out_path,
          bool native) {
  using namespace vt;
  if (auto opened = tools::open_shot_window("worldshot", SHOT_W, SHOT_H); !opened) return fail(opened.error());

  TextureSet textures = make_texture_set();
  auto cache = make_render_cache();
  if (!cache) return fail(cache.error());
  // The window is too small for the game's own pixel-look rule; --native asks
  // for the look anyway, on an interface screen as tall as the shot.
  PIXEL_ROWS = native ? static_cast<std::uint32_t>(SHOT_H) : pixel_rows_for(ui_window(), cache->pixel_rows, UI_FACTOR);
  // Into the window, as the game draws: the labels over the world go wherever the
  // interface pass draws, and that is the window.
  set_default_camera();
  clear({WORLD_CLEAR_R, WORLD_CLEAR_G, WORLD_CLEAR_B, 1.0f});
  draw_world_3d(*cache, game, textures, cam, RUN_SECONDS, overlay);
  end_ui_pass();
  // In the pixel look the world picture is the world target itself.
  const RgbaImage image = native && cache->world_target ? read_pixels(&*cache->world_target) : read_pixels();

  release_ui_pass();
  release_render_cache(*cache);
  destroy_texture_set(textures);
  close_window();

  const std::vector<std::uint8_t> png = encode_png(image);
  auto written = os::write_file_synced(out_path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (!written) return fail("cannot write " + out_path + ": " + written.error());
  return 0;
}

bool parse_camera(char** args, vt::Cam& cam) {
  return parse_number(args[0], cam.yaw) && parse_number(args[1], cam.pitch) && parse_number(args[2], cam.zoom);
}

// Removes `flag` from the arguments; whether it was there.
bool take_flag(int& argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != flag) continue;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vt;
  const bool native = take_flag(argc, argv, "--native");
  const bool rooms = take_flag(argc, argv, "--rooms");
  // Takes "--NAME VALUE" out of the arguments; empty when absent.
  const auto take_option = [&](std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i) {
      if (std::string_view(argv[i]) != name) continue;
      const std::string value = argv[i + 1];
      for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
      argc -= 2;
      return value;
    }
    return std::string{};
  };
  const std::string look = take_option("--look"), weather = take_option("--weather");
  if (argc >= 2 && std::string_view(argv[1]) == "--showcase") {
    if (argc != 3 && argc != 6) return fail(USAGE);
    Showcase showcase = make_showcase(1);
    if (!weather.empty() && !force_weather(showcase.game, weather)) return fail("--weather is rain, fog or storm");
    if (rooms) {
      showcase.cam.tx = showcase.cam.view_x = static_cast<float>(showcase.dungeon.x) + 0.5f;
      showcase.cam.tz = showcase.cam.view_z = static_cast<float>(showcase.dungeon.y);
    } else if (!look.empty()) {
      const auto spot = std::ranges::find_if(showcase.spots, [&](const ShowcaseSpot& s) { return look == s.name; });
      if (spot == showcase.spots.end()) return fail("--look is towers, traps or cores");
      showcase.cam.tx = showcase.cam.view_x = spot->x;
      showcase.cam.tz = showcase.cam.view_z = spot->z;
    }
    if (argc == 6 && !parse_camera(argv + 3, showcase.cam)) return fail("YAW, PITCH and ZOOM are numbers");
    if (int rc = shoot(showcase.game, showcase.cam, showcase.overlay, argv[2], native); rc != 0) return rc;
    std::printf("worldshot: showcase, camera yaw %g pitch %g zoom %g -> %s\n", static_cast<double>(showcase.cam.yaw),
                static_cast<double>(showcase.cam.pitch), static_cast<double>(showcase.cam.zoom), argv[2]);
    return 0;
  }
  if (argc != 5 && argc != 8) return fail(USAGE);
  std::uint32_t seed = 0, w = 0, h = 0;
  if (!parse_number(argv[1], seed) || !parse_number(argv[2], w) || !parse_number(argv[3], h)) return fail("SEED, WIDTH and HEIGHT are whole numbers");
  if (w < MIN_GEN_SIDE || h < MIN_GEN_SIDE || w > MAX_GEN_SIDE || h > MAX_GEN_SIDE)
    return fail("WIDTH and HEIGHT must lie in 64..256");
  const std::string out_path = argv[4];

  Game game = generate_sample_world(SampleWorldOptions{
      .seed = seed, .width = w, .height = h, .dwarves = true, .wilds = true, .surface = true, .rivers = true});
  Cam cam = opening_cam(game.map);
  if (argc == 8 && !parse_camera(argv + 5, cam)) return fail("YAW, PITCH and ZOOM are numbers");
  for (double t = 0.0; t < RUN_SECONDS; t += STEP) {
    update_game(game, STEP);
    ease_unit_positions(game.ents, STEP);
  }
  if (int rc = shoot(game, cam, PointerOverlay{}, out_path, native); rc != 0) return rc;
  std::printf("worldshot: %u x %u world, seed %u, camera yaw %g pitch %g zoom %g -> %s\n", w, h, seed,
              static_cast<double>(cam.yaw), static_cast<double>(cam.pitch), static_cast<double>(cam.zoom),
              out_path.c_str());
  return 0;
}
