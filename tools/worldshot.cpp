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
// worldshot --free-game SECONDS [--seed N] OUT.png [YAW PITCH ZOOM]: the game's own
// free game of the seed (1 when not given) with its default settings, and
// worldshot --mission POS SECONDS OUT.png [...]: built-in story mission POS (0..29,
// nothing carried), each run headless for SECONDS of game time with side 0 played
// by the rivals' think step, so the picture shows a match being played. The camera
// is the match's opening camera over the core unless given. With --hud the frame is the game's
// whole frame (render_frame: world, labels, HUD with the minimap and the messages of
// the run); without it the world and its labels alone. Deterministic for a seed.
// With --native anywhere among the arguments the world is drawn in the pixel look
// (360 rows) and written at its own resolution, one image pixel per world pixel. Needs a display (run it under xvfb-run on a headless machine).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/frame_loop.h"
#include "app/mission_start.h"
#include "app/render_frame.h"
#include "campaign/builtin_campaign.h"
#include "economy/soak_match.h"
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
    "[--rooms | --look towers|traps|cores] [--weather rain|fog|storm] OUT.png [YAW PITCH ZOOM] | worldshot [--native] "
    "[--hud] (--free-game SECONDS [--seed N] | --mission POS SECONDS) OUT.png [YAW PITCH ZOOM]";

using vt::tools::parse_number;

int fail(const std::string& message) {
  std::fprintf(stderr, "worldshot: %s\n", message.c_str());
  return 1;
}

// What a shot draws between the cleared window and the end of the interface pass,
// with the art and the render cache made for its window.
using DrawFrame = std::function<void(vt::TextureSet&, vt::RenderCache&)>;

// Renders one frame off-screen and writes it as a PNG.
int shoot(const DrawFrame& draw, const std::string& out_path, bool native) {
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
  draw(textures, *cache);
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

// The world alone, with its labels, as draw_world_3d leaves it.
DrawFrame world_only(const vt::Game& game, const vt::Cam& cam, const vt::PointerOverlay& overlay, double time) {
  return [&game, &cam, &overlay, time](vt::TextureSet& textures, vt::RenderCache& cache) {
    vt::draw_world_3d(cache, game, textures, cam, time, overlay);
  };
}

// Plays the running match of `app` headless for `seconds` of game time, as the
// frame loop would at 50 frames a second: side 0 played by the rivals' think
// step, the units eased towards their places, the world's messages taken into the
// HUD's feed with the clock of their tick and its sounds dropped.
void play_match(vt::AppState& app, std::uint32_t seconds) {
  using namespace vt;
  AiPlayer player(app.game);
  const std::uint64_t end = app.game.tick + std::uint64_t{seconds} * 50;
  std::uint64_t frames = 0;
  while (app.game.tick < end && app.game.state == STATE_PLAYING) {
    player.think(app.game);
    update_game(app.game, TICK);
    ease_unit_positions(app.game.ents, TICK);
    app.time = static_cast<double>(++frames) * static_cast<double>(TICK);
    for (Message& m : app.game.messages) app.hud.feed.push_back(FeedEntry{std::move(m.key), std::move(m.args), app.time});
    app.game.messages.clear();
    app.game.sounds.clear();
  }
}

// A free game of `seed` or built-in mission `mission`, played for `seconds`, then
// drawn whole through the game's frame drawing (with `hud`) or as its world alone;
// `camera` gives the yaw, pitch and zoom in place of the opening camera's.
int shoot_match(std::optional<std::uint32_t> mission, std::uint32_t seed, std::uint32_t seconds, bool hud,
                const std::optional<vt::Cam>& camera, const std::string& out_path, bool native) {
  using namespace vt;
  AppState app;
  replace_world(app, mission ? start_campaign_mission(*mission, Progress{}) : new_free_game(app.settings, seed));
  app.menu.page.reset();
  play_match(app, seconds);
  if (camera) {  // the view turned and zoomed as asked, over the same point
    app.camera.yaw = camera->yaw;
    app.camera.pitch = camera->pitch;
    app.camera.zoom = camera->zoom;
  }
  const DrawFrame draw = [&](TextureSet& textures, RenderCache& cache) {
    if (!hud) return draw_world_3d(cache, app.game, textures, app.camera, app.time, PointerOverlay{});
    app.textures = textures;
    app.render_cache = std::move(cache);
    // No pointer over the window: no hover tile, no hover box, no cursor.
    render_frame(app, {-1.0f, -1.0f}, true, app.time);
    cache = std::move(app.render_cache);
  };
  if (int rc = shoot(draw, out_path, native); rc != 0) return rc;
  const char* state = app.game.state == STATE_WON ? "won" : app.game.state == STATE_LOST ? "lost" : "playing";
  if (mission) std::printf("worldshot: mission %u", *mission);
  else std::printf("worldshot: free game, seed %u", seed);
  std::printf(", %.0f s played (%s), camera yaw %g pitch %g zoom %g%s -> %s\n", static_cast<double>(app.game.time), state,
              static_cast<double>(app.camera.yaw), static_cast<double>(app.camera.pitch),
              static_cast<double>(app.camera.zoom), hud ? ", with the HUD" : "", out_path.c_str());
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
  const bool hud = take_flag(argc, argv, "--hud");
  const std::string look = take_option("--look"), weather = take_option("--weather");
  const std::string free_game = take_option("--free-game"), seed_text = take_option("--seed");
  if (argc >= 4 && std::string_view(argv[1]) == "--mission") {
    std::uint32_t pos = 0, seconds = 0;
    if (!parse_number(argv[2], pos) || pos >= BUILTIN_MISSION_COUNT || !parse_number(argv[3], seconds))
      return fail("--mission takes a mission 0..29 and whole seconds");
    for (int j = 1; j + 3 < argc; ++j) argv[j] = argv[j + 3];
    argc -= 3;
    if (argc != 2 && argc != 5) return fail(USAGE);
    std::optional<Cam> cam;
    if (argc == 5 && !parse_camera(argv + 2, cam.emplace())) return fail("YAW, PITCH and ZOOM are numbers");
    return shoot_match(pos, 0, seconds, hud, cam, argv[1], native);
  }
  if (!free_game.empty()) {
    std::uint32_t seconds = 0, seed = 1;
    if (!parse_number(free_game, seconds)) return fail("--free-game takes whole seconds");
    if (!seed_text.empty() && !parse_number(seed_text, seed)) return fail("--seed takes a whole number");
    if (argc != 2 && argc != 5) return fail(USAGE);
    std::optional<Cam> cam;
    if (argc == 5 && !parse_camera(argv + 2, cam.emplace())) return fail("YAW, PITCH and ZOOM are numbers");
    return shoot_match(std::nullopt, seed, seconds, hud, cam, argv[1], native);
  }
  if (hud || !seed_text.empty()) return fail("--hud and --seed go with --free-game or --mission");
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
    if (int rc = shoot(world_only(showcase.game, showcase.cam, showcase.overlay, RUN_SECONDS), argv[2], native); rc != 0)
      return rc;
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
  const PointerOverlay overlay{};
  if (int rc = shoot(world_only(game, cam, overlay, RUN_SECONDS), out_path, native); rc != 0) return rc;
  std::printf("worldshot: %u x %u world, seed %u, camera yaw %g pitch %g zoom %g -> %s\n", w, h, seed,
              static_cast<double>(cam.yaw), static_cast<double>(cam.pitch), static_cast<double>(cam.zoom),
              out_path.c_str());
  return 0;
}
