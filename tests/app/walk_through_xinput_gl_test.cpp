// A newcomer's walk through the real game program: `vellorinthas` runs as a child
// process on the test's X display with a fresh data folder and is driven only by
// synthetic X input (xdotool). The language picker; the title over the running demo
// battle; the game speed on the settings page; a free game where the mouse digs a
// corridor and builds a Treasury and a Lair; Save Game, and Load Game through the file
// dialog (a stand-in zenity first on the child's PATH); back to the title; the campaign
// map, mission 1's briefing and start; the campaign editor with the demo campaign, a
// test play and "Back to the editor"; closing the editor, then the window.
//
// Where to click comes from the game's own layouts, drawn here into a record-only log
// for the child's window size. Before every click the test waits until the window
// shows what that layout says for the pointer where it now stands (button fills,
// hovered or not); the world's own changes between frames tell when the child has
// taken a drag's steps. Each stage is kept as build/walk_shots/NN_stage.png and must
// be neither blank nor the same as the one before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "../ui/ui_test_font.h"
#include "app/camera_controls.h"
#include "app/mission_start.h"
#include "app/overlays.h"
#include "app/pointer_state.h"
#include "app/tool_clicks.h"
#include "base/utf8.h"
#include "campaign/campaign_run.h"
#include "campaign/templates.h"
#include "editor/map.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "editor/widgets.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_frame.h"
#include "platform/png.h"
#include "platform/process.h"
#include "render3d/cam.h"
#include "render3d/picking.h"
#include "savegame/save_doc.h"
#include "storage/settings.h"
#include "ui/draw_log.h"
#include "ui/hud.h"
#include "ui/hud_click.h"
#include "ui/hud_minimap.h"
#include "ui/hud_tools.h"
#include "ui/ui_values.h"
#include "x_window.h"

extern char** environ;

namespace vt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long one step may take on a loaded machine (all cores running other tests,
// the software rasteriser sharing them).
constexpr auto PATIENCE = std::chrono::seconds(90);
// The workers dig a short corridor in some seconds of play; a slow machine draws
// few frames, and a frame counts for a tenth of a second at most.
constexpr auto DIG_PATIENCE = std::chrono::seconds(120);
// How far a shown colour may stray from the drawn one (rounding, blending).
constexpr float COLOUR_SLACK = 6.0f;

// A place the window is checked at: each channel's range there, from whatever dark
// or bright lay beneath the translucent layers the layout drew over it.
struct Probe {
  UiPoint at;
  std::array<float, 3> lo{}, hi{};
};

bool inside(const ScreenRect& r, UiPoint p) { return r.x <= p.x && p.x < r.x + r.w && r.y <= p.y && p.y < r.y + r.h; }

// Within a pixel and a half of the rectangle's edge: rasterising may go either way.
bool near_edge(const ScreenRect& r, UiPoint p) {
  const ScreenRect grown{r.x - 1.5f, r.y - 1.5f, r.w + 3.0f, r.h + 3.0f};
  const ScreenRect shrunk{r.x + 1.5f, r.y + 1.5f, r.w - 3.0f, r.h - 3.0f};
  return inside(grown, p) && !inside(shrunk, p);
}

// What the logged rectangles leave at p; none where a glyph, an image or an unsure
// edge lies there, or where the result would say little.
std::optional<Probe> probe_at(const DrawLog& log, UiPoint p) {
  if (std::ranges::any_of(log.glyphs, [&](const LoggedGlyph& g) { return inside(g.rect, p); })) return std::nullopt;
  if (std::ranges::any_of(log.images, [&](const LoggedImage& i) { return inside(i.dest, p); })) return std::nullopt;
  Probe probe{p, {0.0f, 0.0f, 0.0f}, {255.0f, 255.0f, 255.0f}};
  for (const LoggedRect& r : log.rects) {
    const float t = r.thickness;
    const ScreenRect inner{r.rect.x + t, r.rect.y + t, r.rect.w - 2 * t, r.rect.h - 2 * t};
    if (near_edge(r.rect, p) || (t > 0 && near_edge(inner, p))) return std::nullopt;
    if (!inside(r.rect, p) || (t > 0 && inside(inner, p))) continue;
    const std::array<float, 3> c{r.colour.r * 255.0f, r.colour.g * 255.0f, r.colour.b * 255.0f};
    for (std::size_t k = 0; k < 3; ++k) {
      probe.lo[k] = c[k] * r.colour.a + probe.lo[k] * (1.0f - r.colour.a);
      probe.hi[k] = c[k] * r.colour.a + probe.hi[k] * (1.0f - r.colour.a);
    }
  }
  for (std::size_t k = 0; k < 3; ++k)
    if (probe.hi[k] - probe.lo[k] > 40.0f) return std::nullopt;
  return probe;
}

// The pixels of the window: where a UI point shows and what colour it has there.
struct Shown {
  const RgbaImage& image;
  float pf;  // UI pixels per window pixel
  std::optional<std::array<int, 3>> at(UiPoint p) const {
    const int x = static_cast<int>(std::floor(p.x / pf)), y = static_cast<int>(std::floor(p.y / pf));
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
                   std::size_t{4};
    return std::array<int, 3>{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
  }
};

std::size_t pixels_differing(const RgbaImage& a, const RgbaImage& b) {
  if (a.width != b.width || a.height != b.height) return a.pixels.size() / 4;
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
    n += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2];
  return n;
}

// A picture of one colour, or all but a sliver of it, is a blank window.
bool blank(const RgbaImage& image) {
  std::unordered_map<std::uint32_t, std::size_t> counts;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    ++counts[static_cast<std::uint32_t>(image.pixels[i]) << 16 | static_cast<std::uint32_t>(image.pixels[i + 1]) << 8 |
             image.pixels[i + 2]];
  std::size_t most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  return counts.size() < 4 || most > image.pixels.size() / 4 * 98 / 100;
}

UiPoint centre(const ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

std::optional<ScreenRect> button_labelled(const DrawLog& log, std::string_view label) {
  const auto b = std::ranges::find(log.buttons, label, &LoggedButton::label);
  if (b == log.buttons.end()) return std::nullopt;
  return b->rect;
}

// The editor's pages read the interface scale from the window; here it is the child's.
struct ScopedUiFactor {
  std::uint8_t saved = UI_FACTOR;
  explicit ScopedUiFactor(std::uint32_t s) { UI_FACTOR = static_cast<std::uint8_t>(s); }
  ~ScopedUiFactor() { UI_FACTOR = saved; }
};

// A drag of a tool from one tile to another of the same row or column, and the
// window points (UI pixels) where the game's picking finds those tiles.
struct Stroke {
  TileXYi from, to;
  UiPoint from_at, to_at;
};

class WalkThrough : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("vt_walk_" + std::to_string(getpid()));
  fs::path data = root / "data";
  fs::path shots = VT_WALK_SHOTS;
  pid_t child = -1;
  int exit_status = -1;
  std::uint64_t window = 0;
  std::optional<testing::XWindow> x;
  MapSize saved_map_size = map_size();

  // The child's window and its interface measures, as the game works them out.
  float win_w = 0, win_h = 0, pf = 1, vw = 0, vh = 0;
  std::uint32_t s = 1;

  // What the test knows the child shows: its menu, its HUD, its editor.
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  Settings settings = default_settings();
  MenuState menu = new_menu_state();
  HudLayout hud;
  std::optional<EditorState> editor;
  UiPoint pointer{8, 8};

  RgbaImage last_shot;
  int shot_number = 0;

  void SetUp() override {
    if (!os::run_program({"xdotool", "version"})) GTEST_SKIP() << "xdotool is not installed";
    choose_language("en");
    fs::remove_all(root);
    fs::create_directories(data);
    fs::create_directories(root / "bin");
    choose_in_dialog(std::nullopt);
    fs::create_directories(shots);
    for (const auto& e : fs::directory_iterator(shots))
      if (e.path().extension() == ".png") fs::remove(e.path());
    start_child();
  }

  void TearDown() override {
    x.reset();
    if (child > 0 && waitpid(child, nullptr, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    MAP_SIZE = saved_map_size;
    fs::remove_all(root);
  }

  // The child with its own data folder, a silent sound device, the stand-in dialog
  // first on PATH, and its output kept in files.
  void start_child() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string_view v(*e);
      if (!v.starts_with("VELLORINTHAS_DATA=") && !v.starts_with("PATH=") && !v.starts_with("SDL_AUDIODRIVER="))
        env.emplace_back(v);
    }
    const char* path = std::getenv("PATH");
    env.push_back("VELLORINTHAS_DATA=" + data.string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("PATH=" + (root / "bin").string() + (path ? ":" + std::string(path) : ""));
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (root / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (root / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = VT_GAME_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    const int spawned = posix_spawn(&child, program.c_str(), &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0) << "cannot start " << program;

    const auto until = Clock::now() + PATIENCE;
    while (window == 0 && Clock::now() < until && alive()) {
      window = find_window();
      if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(window, 0u) << "the game's window never appeared; exit status " << exit_status << ", it said: "
                          << child_errors();
    x.emplace(window);
    ASSERT_TRUE(x->connected());
    const auto size = x->size();
    ASSERT_TRUE(size);
    win_w = static_cast<float>(size->first);
    win_h = static_cast<float>(size->second);
    // The interface's measures by the game's rules for this window and the default settings.
    const UiWindow w{win_w, win_h, 1.0f, size->first, size->second};
    const std::uint32_t rows = pixel_rows_for(w, settings.pixel_rows, settings.ui_factor);
    pf = ui_pixel_factor_for(w, rows);
    s = ui_scale_for(w, settings.ui_factor, rows, false);
    const UiSize screen = virtual_screen_for(w, pf);
    vw = static_cast<float>(screen.w);
    vh = static_cast<float>(screen.h);
  }

  bool alive() {
    if (child <= 0 || exit_status >= 0) return false;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child) return true;
    exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }

  std::string child_errors() const {
    std::ifstream in(root / "err.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The stand-in file dialog: prints the chosen path, or cancels when there is none.
  void choose_in_dialog(const std::optional<fs::path>& chosen) {
    const fs::path script = root / "bin" / "zenity", next = root / "bin" / "zenity.next";
    std::ofstream(next) << "#!/bin/sh\n" << (chosen ? "printf '%s\\n' '" + chosen->string() + "'\n" : "exit 1\n");
    fs::permissions(next, fs::perms::owner_all);
    fs::rename(next, script);
  }

  void xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    const auto ran = os::run_program(args);
    ASSERT_TRUE(ran && ran->exit_status == 0) << "xdotool " << args[1] << " failed";
  }

  void move_pointer(UiPoint at) {
    x->raise();
    const int px = static_cast<int>(std::floor(at.x / pf)), py = static_cast<int>(std::floor(at.y / pf));
    pointer = {static_cast<float>(px) * pf, static_cast<float>(py) * pf};  // as the child's frame reads it
    xdo({"mousemove", "--window", std::to_string(window), std::to_string(px), std::to_string(py)});
  }

  void press_key(const std::string& key) {
    x->raise();
    xdo({"windowfocus", "--sync", std::to_string(window)});
    xdo({"key", key});
  }

  // The child's newest window of the game's name, 0 while it has none.
  std::uint64_t find_window() const {
    const auto found = os::run_program({"xdotool", "search", "--pid", std::to_string(child), "--name", "^Vellorinthas$"});
    if (!found) return 0;
    std::uint64_t newest = 0;
    std::istringstream lines(found->out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) newest = std::stoull(line);
    return newest;
  }

  std::optional<RgbaImage> grab() {
    x->raise();
    std::optional<RgbaImage> image = x->pixels();
    if (image) return image;
    // A window met before it was ready (or one the game replaced) gives no pixels
    // for ever: the search is asked again and a newer window is followed.
    if (const std::uint64_t found = find_window(); found != 0 && found != window) {
      window = found;
      x.emplace(window);
    }
    return std::nullopt;
  }

  // Frames until `ready` holds for the window's pixels (false when it never does, the
  // last picture kept as failed_<what>.png).
  bool wait_for(const std::string& what, const std::function<bool(const RgbaImage&)>& ready,
                std::chrono::seconds patience = PATIENCE) {
    const auto until = Clock::now() + patience;
    std::optional<RgbaImage> image;
    while (Clock::now() < until && alive()) {
      image = grab();
      if (image && ready(*image)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (image) write_png(shots / ("failed_" + what + ".png"), *image);
    ADD_FAILURE() << "the window never showed " << what << (alive() ? "" : " (the game has ended)");
    return false;
  }

  // Two changes of the picture after an input: the frame that took it has been drawn.
  bool frames_pass() {
    for (int i = 0; i < 2; ++i) {
      const std::optional<RgbaImage> before = grab();
      if (!before || !wait_for("a new frame", [&](const RgbaImage& now) { return pixels_differing(*before, now) > 0; }))
        return false;
    }
    return true;
  }

  // The probes of a layout: a spot inside every drawn button and frame (and, where the
  // layout does not hang on the world, every filled box big enough), left of its label
  // and clear of the game's pointer (the pointing hand's 32s square and its tool badge).
  std::vector<Probe> probes(const DrawLog& log, bool every_box) const {
    const float sf = static_cast<float>(s);
    const ScreenRect cursor{pointer.x - 4 * sf - 2, pointer.y - 2 * sf - 2, 40 * sf + 4, 46 * sf + 4};
    std::vector<UiPoint> spots;
    for (const LoggedButton& b : log.buttons) spots.push_back({b.rect.x + 2 + 3 * sf, b.rect.y + b.rect.h / 2});
    for (const LoggedFrame& f : log.frames) spots.push_back({f.rect.x + 18 * sf, f.rect.y + f.rect.h / 2});
    if (every_box)
      for (const LoggedRect& r : log.rects)
        if (r.thickness == 0 && r.rect.w >= 16 && r.rect.h >= 16)
          spots.push_back({r.rect.x + 2 + 3 * sf, r.rect.y + r.rect.h / 2});
    std::vector<Probe> out;
    for (UiPoint p : spots) {
      // The centre of the window pixel the spot falls in.
      p = {(std::floor(p.x / pf) + 0.5f) * pf, (std::floor(p.y / pf) + 0.5f) * pf};
      if (inside(cursor, p)) continue;
      if (const auto probe = probe_at(log, p)) out.push_back(*probe);
    }
    return out;
  }

  static std::string mismatch(const Shown& shown, const std::vector<Probe>& list) {
    for (const Probe& p : list) {
      const auto c = shown.at(p.at);
      if (!c) return "a probe off the window";
      for (std::size_t k = 0; k < 3; ++k)
        if (static_cast<float>((*c)[k]) < p.lo[k] - COLOUR_SLACK || static_cast<float>((*c)[k]) > p.hi[k] + COLOUR_SLACK) {
          std::ostringstream why;
          why << "at " << p.at.x << "," << p.at.y << ": " << (*c)[0] << " " << (*c)[1] << " " << (*c)[2] << " not in "
              << p.lo[0] << "-" << p.hi[0] << " " << p.lo[1] << "-" << p.hi[1] << " " << p.lo[2] << "-" << p.hi[2];
          return why.str();
        }
    }
    return "";
  }

  // A layout drawn for a pointer position; `every_box` where it does not hang on the
  // world's state (the menus, the editor), else only its buttons and frames.
  struct View {
    std::function<DrawLog(UiPoint pointer)> draw;
    bool every_box = true;
  };
  // Waits until the window shows the layout as drawn with the pointer where it stands.
  bool shows(const std::string& what, const View& view) {
    const std::vector<Probe> list = probes(view.draw(pointer), view.every_box);
    if (list.empty()) {
      ADD_FAILURE() << what << ": the layout left nothing to look at";
      return false;
    }
    std::string last;
    const bool ok = wait_for(what, [&](const RgbaImage& image) {
      last = mismatch(Shown{image, pf}, list);
      return last.empty();
    });
    if (!ok) ADD_FAILURE() << what << ": " << last;
    return ok;
  }

  // Clicks the middle of `target` on the view. The game takes a click where the
  // pointer stands when its frame reads the input, so the pointer leaves only once the
  // window shows the view (which the last click led to); then it waits there until the
  // view shows the target lit.
  bool click(const std::string& what, const View& view, const ScreenRect& target) {
    if (!shows("the way to " + what, view)) return false;
    move_pointer(centre(target));
    if (!shows(what, view)) return false;
    xdo({"click", "1"});
    return true;
  }

  // The stage's picture: not blank, not the one before, kept under its number.
  // The step that led to the stage may return before the window has drawn it (a busy
  // machine draws few frames), so the picture is awaited rather than grabbed at once.
  void shot(const std::string& stage, std::size_t least_change = 1000) {
    std::optional<RgbaImage> image;
    if (shot_number > 0) {
      std::size_t seen = 0;
      const bool moved_on = wait_for(stage, [&](const RgbaImage& now) {
        seen = pixels_differing(last_shot, now);
        if (seen < least_change) return false;
        image = now;
        return true;
      });
      EXPECT_TRUE(moved_on) << stage << " looks like the stage before: " << seen << " pixels differ, not "
                            << least_change;
    }
    if (!image) image = grab();
    ASSERT_TRUE(image) << stage;
    EXPECT_FALSE(blank(*image)) << stage << " is blank";
    ++shot_number;
    const std::string number = (shot_number < 10 ? "0" : "") + std::to_string(shot_number);
    write_png(shots / (number + "_" + stage + ".png"), *image);
    last_shot = std::move(*image);
  }

  static void write_png(const fs::path& path, const RgbaImage& image) {
    const std::vector<std::uint8_t> png = encode_png(image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  // ---- The menus.

  DrawLog menu_log(UiPoint at) {
    DrawLog log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_menu(menu, font, MenuScreen{vw, vh, static_cast<float>(s), at, 0.0},
              MenuFrameInput{&settings, nullptr, std::nullopt});
    return log;
  }
  View menu_view() {
    return {[this](UiPoint at) { return menu_log(at); }};
  }

  // Clicks the menu element with this action where the page draws it, and lets the
  // game's own dispatch take the test's copy of the menu the same way.
  std::optional<AppCommand> menu_click(const std::string& what, std::uint32_t id, std::optional<std::int32_t> a = {},
                                       std::optional<std::uint64_t> b = {}) {
    menu_log(pointer);
    const auto r = std::ranges::find_if(menu.click_rects, [&](const ClickRect& c) {
      return c.action.id == id && (!a || c.action.a == *a) && (!b || c.action.b == *b);
    });
    if (r == menu.click_rects.end()) {
      ADD_FAILURE() << what << ": the page has no such element";
      return std::nullopt;
    }
    if (!click(what, menu_view(), {r->x, r->y, r->w, r->h})) return std::nullopt;
    return click_menu(menu, settings, MenuLists{}, pointer.x, pointer.y);
  }

  // Escape over a running game opens the pause page.
  bool open_pause_page(const std::string& what) {
    press_key("Escape");
    menu.page = page_of(PageKind::Pause);
    return shows(what, menu_view());
  }

  // ---- The HUD over a running world.

  // The HUD as the child lays it out over `game` (with the help over it, or the
  // language picker over any world), and the log of what it drew.
  struct HudDrawn {
    HudLayout layout;
    DrawLog log = record_only_log();
  };
  HudDrawn hud_drawn(const Game& game, UiPoint at, bool help = false, bool picker = false) {
    HudDrawn out{hud};
    const ScopedDrawLog recording(out.log);
    out.layout.hidden = help;
    out.layout.text_entry_mode = picker;
    const HudScreen screen{vw, vh, s, at, false, win_w, win_h};
    if (!picker) draw_hud_on(screen, out.layout, game, HudAssets{font, {}}, opening_cam(game.map), settings, {}, 0.0);
    draw_overlays_on(screen, game, out.layout, font);
    return out;
  }
  View hud_view(const Game& game, bool help = false) {
    return {[this, &game, help](UiPoint at) { return hud_drawn(game, at, help).log; }, false};
  }

  // Clicks a HUD button and takes the test's copy of the HUD through the game's hit test.
  bool hud_button_click(const std::string& what, const Game& game, HudButtonKind kind, std::uint64_t id) {
    const HudLayout layout = hud_drawn(game, pointer).layout;
    const auto b =
        std::ranges::find_if(layout.buttons, [&](const HudButton& x) { return x.kind == kind && x.id_arg == id; });
    if (b == layout.buttons.end()) {
      ADD_FAILURE() << what << ": the HUD has no such button";
      return false;
    }
    // A tool picked from the panel looks like any other of its category on the bar:
    // frames pass before the pointer moves on.
    if (!click(what, hud_view(game), b->rect) || !frames_pass()) return false;
    hud.buttons = layout.buttons;
    const HudClick result = hud_click(pointer.x, pointer.y, hud, game, 0.0);
    if (const auto* pick = std::get_if<hud_click_result::SelectTool>(&result)) hud.selected_tool = pick->tool;
    return true;
  }

  // A drag of the selected tool over the world, each step taken in a frame of its own.
  bool drag(const Stroke& stroke) {
    move_pointer(stroke.from_at);
    if (!frames_pass()) return false;
    xdo({"mousedown", "1"});
    if (!frames_pass()) return false;
    move_pointer(stroke.to_at);
    if (!frames_pass()) return false;
    xdo({"mouseup", "1"});
    return frames_pass();
  }

  // ---- The campaign editor.

  // One frame of the test's copy of the editor at this pointer; a click presses and
  // releases in it. The open chooser's buttons are drawn by the editor's own widgets
  // where the chooser's layout puts them.
  std::pair<DrawLog, EditorAction> editor_frame(EditorState& state, UiPoint at, bool click_now) {
    const ScopedUiFactor factor(s);
    Input in;
    in.mouse_pressed[static_cast<int>(MouseButton::Left)] = click_now && !state.chooser_open;
    in.mouse_released[static_cast<int>(MouseButton::Left)] = click_now && !state.chooser_open;
    ui_begin_frame(state.ui, in, at, UiSize{static_cast<std::uint32_t>(vw), static_cast<std::uint32_t>(vh)});
    DrawLog log = record_only_log();
    const ScopedDrawLog recording(log);
    EditorAction action = editor_action::None{};
    if (std::holds_alternative<editor_page::Campaign>(state.page)) action = campaign_page(state, font);
    else if (const auto* m = std::get_if<editor_page::Mission>(&state.page)) action = mission_page(state, font, m->mission);
    if (state.chooser_open) {
      log = record_only_log();  // the chooser's buttons lie over the dimmed page
      const ChooserLayout c = chooser_layout(vw, vh, static_cast<float>(s));
      for (const auto& [rect, key] : {std::pair{c.open_file, "ed.open_file"}, {c.open_demo, "ed.open_demo"},
                                      {c.coop, "net.coop_league"}, {c.cancel, "ed.cancel"}})
        widget_button(state.ui, font, rect, tr(key), ED_OUTLINE);
    }
    return {std::move(log), action};
  }
  View editor_view() {
    return {[this](UiPoint at) {
      EditorState copy = *editor;
      return editor_frame(copy, at, false).first;
    }};
  }
  // Clicks the editor's button with this label; the test's copy takes the same click.
  std::optional<EditorAction> editor_click(const std::string& what, const std::string& label) {
    EditorState copy = *editor;
    const std::optional<ScreenRect> b = button_labelled(editor_frame(copy, pointer, false).first, label);
    if (!b) {
      ADD_FAILURE() << what << ": no button " << label;
      return std::nullopt;
    }
    if (!click(what, editor_view(), *b)) return std::nullopt;
    return editor_frame(*editor, pointer, true).second;
  }

  // ---- The free game's map, as the first save shows it.

  static Side own_side(const Game& game) { return game.map.t[tile_index(game.map.core.x + 1, game.map.core.y + 1)].o; }

  // The window point (UI pixels, on a whole window pixel as the child reads the
  // pointer) where the game's own picking for a tool finds tile t, clear of the HUD:
  // the tile's middle, from a rock's top down to the floor.
  std::optional<UiPoint> aim_at(const Game& game, const Cam& cam, ToolTag tag, TileXYi t) {
    const HudLayout layout = hud_drawn(game, NO_TOUCH).layout;
    for (const float height : {0.9f, 0.6f, 0.3f, 0.0f}) {
      const glm::vec2 p = project_to_window(cam, {static_cast<float>(t.x) + 0.5f, height, static_cast<float>(t.y) + 0.5f},
                                            {win_w, win_h});
      const glm::vec2 whole{std::floor(p.x), std::floor(p.y)};
      const ToolTarget target = tool_target(game, tag, PointerView{cam, {win_w, win_h}}, whole);
      if (!target.tile || target.tile->x != t.x || target.tile->y != t.y) continue;
      const UiPoint u{whole.x * pf, whole.y * pf};
      if (u.x < 40 || u.y < 40 || u.x > vw - 40 || u.y > vh - 40) continue;
      const ScreenRect near{u.x - 24, u.y - 24, 48, 48};
      const auto overlaps = [&](const ScreenRect& r) {
        return r.x < near.x + near.w && near.x < r.x + r.w && r.y < near.y + near.h && near.y < r.y + r.h;
      };
      if (std::ranges::none_of(layout.panel_rects, overlaps) &&
          std::ranges::none_of(layout.buttons, [&](const HudButton& b) { return overlaps(b.rect); }))
        return u;
    }
    return std::nullopt;
  }

  std::optional<Stroke> stroke(const Game& game, const Cam& cam, ToolTag tag, TileXYi from, TileXYi to) {
    const std::optional<UiPoint> a = aim_at(game, cam, tag, from), b = aim_at(game, cam, tag, to);
    if (!a || !b) return std::nullopt;
    return Stroke{from, to, *a, *b};
  }

  // Two rock tiles straight out from the player's floor: the corridor to dig.
  std::optional<Stroke> corridor(const Game& game, const Cam& cam) {
    const Map& map = game.map;
    const auto kind = [&](std::int32_t x, std::int32_t y) { return in_map(x, y) ? map.t[tile_index(x, y)].k : TileKind::Rock; };
    for (std::int32_t dy = -6; dy <= 8; ++dy)
      for (std::int32_t dx = -6; dx <= 8; ++dx) {
        const std::int32_t fx = map.core.x + 1 + dx, fy = map.core.y + 1 + dy;
        if (kind(fx, fy) != TileKind::Floor || map.t[tile_index(fx, fy)].o != own_side(game)) continue;
        for (const auto& [ddx, ddy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
          const TileXYi a{fx + ddx, fy + ddy}, b{fx + 2 * ddx, fy + 2 * ddy};
          if (kind(a.x, a.y) != TileKind::Earth || kind(b.x, b.y) != TileKind::Earth) continue;
          if (auto found = stroke(game, cam, ToolTag::Dig, a, b)) return found;
        }
      }
    return std::nullopt;
  }

  // Runs of two of the player's floor tiles on rows of their own, clear of `avoid`.
  std::vector<Stroke> floor_runs(const Game& game, const Cam& cam, std::size_t count, const Stroke& avoid) {
    const Map& map = game.map;
    const auto free_floor = [&](std::int32_t x, std::int32_t y) {
      return in_map(x, y) && map.t[tile_index(x, y)].k == TileKind::Floor && map.t[tile_index(x, y)].o == own_side(game) &&
             y != avoid.from.y && y != avoid.to.y;
    };
    std::vector<Stroke> runs;
    for (std::int32_t y = map.core.y - 4; y <= map.core.y + 6 && runs.size() < count; ++y)
      for (std::int32_t x = map.core.x - 4; x <= map.core.x + 6 && runs.size() < count; ++x)
        if (free_floor(x, y) && free_floor(x + 1, y) &&
            std::ranges::none_of(runs, [&](const Stroke& r) { return r.from.y == y; }))
          if (auto run = stroke(game, cam, ToolTag::Room, {x, y}, {x + 1, y})) runs.push_back(*run);
    return runs;
  }

  // Whether the minimap in the window shows one of these colours in a tile's square
  // (a unit's dot may cover all of it for a while).
  using Colours = std::vector<std::array<std::uint8_t, 3>>;
  bool minimap_shows(const Game& game, const RgbaImage& image, TileXYi t, const Colours& colours,
                     std::string* seen = nullptr) {
    const ScreenRect r = hud_drawn(game, NO_TOUCH).layout.minimap_rect;
    const float k = r.w / static_cast<float>(game.map.w);
    const Shown shown{image, pf};
    for (float dy = 0.5f; dy < k; dy += 1.0f)
      for (float dx = 0.5f; dx < k; dx += 1.0f) {
        const auto c = shown.at({r.x + static_cast<float>(t.x) * k + dx, r.y + static_cast<float>(t.y) * k + dy});
        if (c && seen)
          *seen += std::to_string(t.x) + "," + std::to_string(t.y) + ": " + std::to_string((*c)[0]) + " " +
                   std::to_string((*c)[1]) + " " + std::to_string((*c)[2]) + "; ";
        if (c && std::ranges::any_of(colours, [&](const std::array<std::uint8_t, 3>& want) {
              return std::abs((*c)[0] - want[0]) <= 2 && std::abs((*c)[1] - want[1]) <= 2 && std::abs((*c)[2] - want[2]) <= 2;
            }))
          return true;
      }
    return false;
  }

  // The save documents in the saves folder that read back.
  std::vector<std::pair<fs::path, Game>> saves() const {
    std::vector<std::pair<fs::path, Game>> out;
    if (!fs::exists(data / "saves")) return out;
    for (const auto& e : fs::directory_iterator(data / "saves")) {
      if (e.path().extension() != ".vtsave") continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (auto read = read_save(text)) out.emplace_back(e.path(), std::move(read->game));
    }
    return out;
  }

  static std::optional<Game> read_game_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = read_save(text);
    if (!read) return std::nullopt;
    return std::move(read->game);
  }

  // Polls for a save (the menu's or the autosave) that passes `test`.
  template <class Find>
  auto wait_for_file(const std::string& what, Find find, std::chrono::seconds patience) -> decltype(find()) {
    const auto until = Clock::now() + patience;
    while (Clock::now() < until && alive()) {
      if (auto found = find()) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ADD_FAILURE() << "no " << what << " in the data folder";
    return {};
  }
};

TileKind kind_at(const Game& game, TileXYi t) { return game.map.t[tile_index(t.x, t.y)].k; }

// The kinds of these tiles and whether they are marked for digging (for a failure's message).
std::string tiles_text(const Game& game, std::initializer_list<TileXYi> tiles) {
  std::string text;
  for (const TileXYi& t : tiles) {
    const Tile& tile = game.map.t[tile_index(t.x, t.y)];
    text += std::to_string(t.x) + "," + std::to_string(t.y) + ": " + std::to_string(static_cast<int>(tile.k)) +
            (tile.m ? " marked; " : "; ");
  }
  return text;
}

// Both tiles of the corridor dug, and both rooms in place.
bool built(const Game& game, const Stroke& corridor, const Stroke& treasury, const Stroke& lair) {
  const auto dug = [&](TileXYi t) { return kind_at(game, t) != TileKind::Earth && kind_at(game, t) != TileKind::Rock; };
  return dug(corridor.from) && dug(corridor.to) && kind_at(game, treasury.from) == TileKind::Treasury &&
         kind_at(game, treasury.to) == TileKind::Treasury && kind_at(game, lair.from) == TileKind::Lair &&
         kind_at(game, lair.to) == TileKind::Lair;
}

TEST_F(WalkThrough, FromTheLanguagePickerToClosingTheWindow) {
  namespace ma = menu_action;
  using K = AppCommandKind;
  const Game no_world;  // the picker draws over any world

  // The first start: the language picker over the title.
  const View picker{[&](UiPoint at) { return hud_drawn(no_world, at, false, true).log; }};
  move_pointer(pointer);
  ASSERT_TRUE(shows("the language picker", picker));
  shot("language_picker");
  const HudLayout picked = hud_drawn(no_world, pointer, false, true).layout;
  const auto english = std::ranges::find(picked.text_entries, std::string("en"), &TextEntry::text);
  ASSERT_NE(english, picked.text_entries.end());
  ASSERT_TRUE(click("English in the picker", picker, english->rect));

  // The title over the demo battle, which goes on behind it; the click that chose the
  // language pressed none of its buttons.
  ASSERT_TRUE(shows("the title", menu_view()));
  shot("title");
  const RgbaImage title = last_shot;
  ASSERT_TRUE(wait_for("the demo battle moving", [&](const RgbaImage& now) {
    return pixels_differing(title, now) > title.pixels.size() / 4 / 100;
  }));
  shot("title_battle_moves");

  // Settings: the game tab, twice the game speed, back.
  ASSERT_TRUE(menu_click("Settings", ma::OpenSettings));
  ASSERT_TRUE(menu_click("the game tab", ma::SettingsTab, 0, 3));
  ASSERT_TRUE(menu_click("the game speed", ma::OptionStep, 1, 0));
  ASSERT_EQ(settings.game_speed, 2.0f);
  ASSERT_TRUE(frames_pass());  // only the value's text tells
  ASSERT_TRUE(shows("the game settings", menu_view()));
  shot("settings_game_speed");
  ASSERT_TRUE(menu_click("Back", ma::Back));

  // A new free game; the help greets it and a click puts it away.
  ASSERT_TRUE(menu_click("New game", ma::OpenNewGame));
  ASSERT_TRUE(shows("the new game page", menu_view()));
  shot("new_game");
  ASSERT_EQ(menu_click("Start", ma::StartGame).value_or(AppCommand{}).kind, K::RunNewFreeGame);
  menu.page.reset();
  hud.selected_tool = TOOL_LIST[HAND_TOOL];  // every match starts with the Hand
  // The tool bar lies where it lies in any world: a free game of the test's own stands in.
  const Game any_world = new_free_game(settings, 1).game;
  ASSERT_TRUE(shows("the help over the new game", hud_view(any_world, true)));
  shot("help");
  xdo({"click", "1"});
  ASSERT_TRUE(frames_pass());
  shot("free_game");

  // Pause, Save Game: the save tells the test the map the game runs on.
  ASSERT_TRUE(open_pause_page("the pause page"));
  shot("pause");
  ASSERT_EQ(menu_click("Save Game", ma::SaveGame).value_or(AppCommand{}).kind, K::RunSave);
  const auto first_save = wait_for_file("save", [&]() -> std::optional<Game> {
    auto all = saves();
    if (all.empty()) return std::nullopt;
    return std::move(all.front().second);
  }, PATIENCE);
  ASSERT_TRUE(first_save);
  const Game& game = *first_save;
  const Cam cam = sane_camera(opening_cam(game.map), opening_cam(game.map));
  ASSERT_TRUE(menu_click("Resume", ma::ResumeGame));
  menu.page.reset();
  ASSERT_TRUE(shows("the game again", hud_view(game)));

  // Dig a corridor of two rock tiles out of the player's floor; the minimap shows them
  // marked (no longer earth) once the drag is taken.
  const std::optional<Stroke> dig = corridor(game, cam);
  ASSERT_TRUE(dig) << "rock beside the player's floor in view";
  const Side own = own_side(game);
  const Colours earth{minimap_tile_colour(Tile{.k = TileKind::Earth})};
  ASSERT_TRUE(hud_button_click("the Dig button", game, HudButtonKind::Category, 0));
  ASSERT_EQ(hud.selected_tool, TOOL_LIST[0]);
  ASSERT_TRUE(shows("Dig selected", hud_view(game)));
  ASSERT_TRUE(drag(*dig));
  ASSERT_TRUE(wait_for("the corridor marked on the minimap", [&](const RgbaImage& image) {
    return !minimap_shows(game, image, dig->from, earth) && !minimap_shows(game, image, dig->to, earth);
  }));

  // A Treasury and a Lair, two tiles each, from the rooms panel.
  const std::vector<Stroke> runs = floor_runs(game, cam, 2, *dig);
  ASSERT_EQ(runs.size(), 2u) << "the player's floor has room for two rooms in view";
  for (const auto& [tool, kind, run] : {std::tuple{std::uint64_t{2}, TileKind::Treasury, runs[0]},
                                        {std::uint64_t{3}, TileKind::Lair, runs[1]}}) {
    ASSERT_TRUE(hud_button_click("the Rooms button", game, HudButtonKind::Category, 2));
    ASSERT_TRUE(hud.panel_open);
    ASSERT_TRUE(hud_button_click("a room in the panel", game, HudButtonKind::Tool, tool));
    ASSERT_EQ(hud.selected_tool, TOOL_LIST[tool]);
    ASSERT_TRUE(shows("the room tool selected", hud_view(game)));
    ASSERT_TRUE(drag(run));
    const Colours room{minimap_tile_colour(Tile{.k = kind, .o = own})};
    std::string seen;
    ASSERT_TRUE(wait_for("the room on the minimap", [&](const RgbaImage& image) {
      seen.clear();
      return minimap_shows(game, image, run.from, room, &seen) && minimap_shows(game, image, run.to, room, &seen);
    })) << seen;
  }
  shot("corridor_marked_and_rooms_built");

  // The workers dig while the game runs, until the minimap shows floor there.
  const Colours floor{minimap_tile_colour(Tile{.k = TileKind::Floor}), minimap_tile_colour(Tile{.k = TileKind::Floor, .o = own})};
  ASSERT_TRUE(wait_for("the corridor dug on the minimap", [&](const RgbaImage& image) {
    return minimap_shows(game, image, dig->from, floor) && minimap_shows(game, image, dig->to, floor);
  }, DIG_PATIENCE));
  shot("corridor_dug");

  // Save Game again: the file holds the corridor and both rooms.
  ASSERT_TRUE(open_pause_page("the pause page"));
  ASSERT_TRUE(menu_click("Save Game", ma::SaveGame));
  std::string last_seen = "no save";
  const auto saved = wait_for_file("save with the rooms", [&]() -> std::optional<fs::path> {
    for (const auto& [path, g] : saves()) {
      last_seen = tiles_text(g, {dig->from, dig->to, runs[0].from, runs[0].to, runs[1].from, runs[1].to});
      if (built(g, *dig, runs[0], runs[1])) return path;
    }
    return std::nullopt;
  }, PATIENCE);
  ASSERT_TRUE(saved) << "the corridor's and the rooms' tiles: " << last_seen;
  shot("saved", 100);

  // Load Game picks that file in the file dialog; the loaded game runs.
  choose_in_dialog(*saved);
  ASSERT_EQ(menu_click("Load Game", ma::LoadGame).value_or(AppCommand{}).kind, K::RunLoad);
  menu.page.reset();
  hud.selected_tool = TOOL_LIST[HAND_TOOL];  // not the Lair tool chosen before the load
  ASSERT_TRUE(shows("the loaded game", hud_view(game)));
  shot("loaded");

  // Back to the title, which now offers Continue.
  ASSERT_TRUE(open_pause_page("the pause page"));
  ASSERT_EQ(menu_click("Main menu", ma::ToMainMenu).value_or(AppCommand{}).kind, K::RunLeaveToTitle);
  menu.page = page_of(PageKind::Main);
  menu.autosave_exists = true;
  ASSERT_TRUE(shows("the title with Continue", menu_view()));
  shot("title_with_continue");

  // The campaign map, mission 1's briefing, and the mission.
  ASSERT_TRUE(menu_click("Campaign", ma::OpenCampaignMap));
  ASSERT_TRUE(shows("the campaign map", menu_view()));
  shot("campaign_map");
  ASSERT_TRUE(menu_click("mission 1", ma::OpenBriefing, {}, 0));
  ASSERT_TRUE(shows("the briefing", menu_view()));
  shot("briefing");
  ASSERT_EQ(menu_click("Start", ma::StartMission).value_or(AppCommand{}).kind, K::RunStartBuiltinMission);
  menu.page.reset();
  hud.selected_tool = TOOL_LIST[HAND_TOOL];
  menu.running_mission = 0;
  const Game mission = start_campaign_mission(0, menu.progress).game;
  ASSERT_TRUE(shows("mission 1", hud_view(mission)));
  shot("mission_1");
  ASSERT_TRUE(open_pause_page("the mission's pause page"));
  ASSERT_TRUE(menu_click("Main menu", ma::ToMainMenu));
  menu.page = page_of(PageKind::Main);
  menu.running_mission.reset();

  // The campaign editor from the title, with the demo campaign opened.
  ASSERT_TRUE(shows("the title", menu_view()));
  ASSERT_TRUE(menu_click("Campaign editor", ma::OpenCampaignEditor));
  menu.page = page_of(PageKind::Main);
  editor = new_editor_state(menu.campaign, "en");
  ASSERT_TRUE(shows("the campaign editor", editor_view()));
  shot("campaign_editor");
  ASSERT_TRUE(editor_click("Open", tr("ed.open")));
  ASSERT_TRUE(editor->chooser_open);
  ASSERT_TRUE(shows("the chooser", editor_view()));
  shot("open_chooser");
  ASSERT_TRUE(editor_click("Demo campaign", tr("ed.open_demo")));
  CampaignDoc demo = demo_campaign();
  editor->doc = demo;
  editor->chooser_open = false;
  ASSERT_TRUE(shows("the demo campaign", editor_view()));
  shot("demo_campaign");

  // Its first mission's card opens the mission; Test plays it.
  const std::string card_title(utf8_prefix(demo.missions[0].title, 22));
  std::optional<ScreenRect> card;
  {
    EditorState copy = *editor;
    const DrawLog log = editor_frame(copy, pointer, false).first;
    for (const LoggedLine& line : logged_lines(log))
      if (line.text == card_title)
        for (const LoggedRect& r : log.rects)
          if (r.thickness == 0 && inside(r.rect, {line.x + 1, line.y + 1}) && r.rect.w < vw / 2) card = r.rect;
  }
  ASSERT_TRUE(card) << "the demo's first card";
  ASSERT_TRUE(click("the first card", editor_view(), *card));
  editor_frame(*editor, pointer, true);
  editor_frame(*editor, pointer, false);
  ASSERT_TRUE(std::holds_alternative<editor_page::Mission>(editor->page));
  ASSERT_TRUE(shows("the mission page", editor_view()));
  shot("demo_mission_page");
  const std::optional<EditorAction> test = editor_click("Test", tr("ed.test"));
  ASSERT_TRUE(test && std::holds_alternative<editor_action::TestMission>(*test));
  menu.from_editor = true;
  const Game test_world = start_editor_mission(demo.missions, 0, new_campaign_run(demo.missions.size()).run_seed).game;
  if (const std::optional<StoryText> story = mission_story(demo.missions, 0)) {
    menu.page = page_of(PageKind::TextPage);
    menu.text_title = story->title;
    menu.text_body = story->story;
    ASSERT_TRUE(shows("the mission's story", menu_view()));
    shot("test_play_story");
    ASSERT_TRUE(menu_click("Start", ma::ResumeGame));
    menu.page.reset();
  }
  ASSERT_TRUE(shows("the test play", hud_view(test_world)));
  shot("test_play");

  // Back to the editor from the pause page, back to the graph, and close the editor.
  ASSERT_TRUE(open_pause_page("the test play's pause page"));
  shot("test_play_paused");
  ASSERT_EQ(menu_click("Back to the editor", ma::BackToEditor).value_or(AppCommand{}).kind, K::RunBackToEditor);
  menu.page = page_of(PageKind::Main);
  menu.from_editor = false;
  ASSERT_TRUE(shows("the editor again", editor_view()));
  shot("back_in_editor");
  ASSERT_TRUE(editor_click("Back to the graph", tr("ed.back_graph")));
  ASSERT_TRUE(shows("the campaign graph", editor_view()));
  const std::optional<EditorAction> close = editor_click("Close", tr("ed.close"));
  ASSERT_TRUE(close && std::holds_alternative<editor_action::Close>(*close));
  editor.reset();
  ASSERT_TRUE(shows("the title after the editor", menu_view()));
  shot("title_after_editor");

  // The game has no Quit entry: the window's close button ends it.
  ASSERT_TRUE(x->ask_to_close());
  const auto until = Clock::now() + PATIENCE;
  while (alive() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(exit_status, 0) << "the game ends cleanly when its window is closed";
  EXPECT_EQ(child_errors(), "") << "nothing on the game's standard error";

  // What the walk left in the data folder.
  const auto stored = read_settings([&] {
    std::ifstream in(data / "store" / "vt.settings");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }());
  ASSERT_TRUE(stored) << "store/vt.settings reads back";
  EXPECT_EQ(stored->language, "en");
  EXPECT_EQ(stored->game_speed, 2.0f);
  EXPECT_TRUE(read_game_file(data / "store" / "vt.autosave")) << "store/vt.autosave reads back";
  const std::optional<Game> kept = read_game_file(*saved);
  ASSERT_TRUE(kept) << "the saved file reads back";
  EXPECT_TRUE(built(*kept, *dig, runs[0], runs[1])) << "with the corridor, the Treasury and the Lair";
}

}  // namespace
}  // namespace vt
