#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <optional>

#include "platform/draw.h"
#include "platform/gl_draw.h"
#include "platform/input_sdl.h"
#include "platform/memory.h"
#include "platform/os.h"
#include "platform/window_fit.h"

namespace vt {

namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Input input;
  double opened_at = 0.0;
  double last_frame = -1.0;
  std::optional<SDL_Event> held_event;  // a second click, kept for the next frame
};

WindowState& window_state() {
  static WindowState s;
  return s;
}

std::string sdl_error(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// SDL2 takes one icon picture; the largest looks best wherever the system scales it.
void set_icon(SDL_Window* window, const std::vector<RgbaImage>& icons) {
  const RgbaImage* best = nullptr;
  for (const RgbaImage& icon : icons)
    if (icon.width > 0 && icon.pixels.size() == static_cast<std::size_t>(icon.width) * icon.height * 4 &&
        (!best || icon.width > best->width))
      best = &icon;
  if (!best) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(best->pixels.data()),
                                                            best->width, best->height, 32, best->width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void update_sizes(WindowState& s) {
  int w = 1, h = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(s.window, &w, &h);
  SDL_GL_GetDrawableSize(s.window, &pw, &ph);
  Input& in = s.input;
  in.width = static_cast<float>(std::max(w, 1));
  in.height = static_cast<float>(std::max(h, 1));
  in.pixel_width = std::max(pw, 1);
  in.pixel_height = std::max(ph, 1);
  in.dpi_scale = static_cast<float>(in.pixel_width) / in.width;
}

// Without a display SDL falls back to drawing off-screen: a window nobody can
// see. Only hidden windows (tests, tools) may run that way. The environment is
// checked before SDL starts, so that no display library complains first.
bool visible_window_possible(const WindowConfig& config) {
  if (config.hidden || os::env("SDL_VIDEODRIVER")) return true;
#if defined(__linux__)
  if (!os::env("DISPLAY") && !os::env("WAYLAND_DISPLAY")) return false;
#endif
  return true;
}

bool offscreen_driver() {
  std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return driver == "offscreen" || driver == "dummy";
}

// A window on the screen opens inside the usable area of the first display, cut
// down to it when the display is smaller: a window larger than the screen puts its
// title bar and its bottom rows where nobody can reach them.
std::optional<WindowArea> usable_area() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
  return WindowArea{r.x, r.y, r.w, r.h};
}

// Once the window manager has framed the window, its frame must fit as well.
void fit_frame_into(SDL_Window* window, const WindowConfig& config, const WindowArea& usable) {
  WindowBorders b;
  if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
  const WindowArea fitted = fit_window(config.width, config.height, usable, b);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  if (fitted.w != w || fitted.h != h) SDL_SetWindowSize(window, fitted.w, fitted.h);
  if (fitted.x != x || fitted.y != y) SDL_SetWindowPosition(window, fitted.x, fitted.y);
}

std::expected<void, std::string> create_window(WindowState& s, const WindowConfig& config) {
  if (!visible_window_possible(config)) return std::unexpected("no display");
  keep_freed_memory();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::unexpected(sdl_error("no video device"));
  if (!config.hidden && offscreen_driver()) return std::unexpected("no display");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, config.samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.samples > 1 ? config.samples : 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (config.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Hidden windows (tests, tools) keep the size asked for: nobody sees them.
  const std::optional<WindowArea> usable = config.hidden || config.fullscreen ? std::nullopt : usable_area();
  WindowArea place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height};
  if (usable) place = fit_window(config.width, config.height, *usable);
  s.window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.w, place.h, flags);
  if (!s.window) return std::unexpected(sdl_error("cannot create the window"));
  if (usable) fit_frame_into(s.window, config, *usable);
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) return std::unexpected(sdl_error("no OpenGL 3.3 context"));
  if (epoxy_gl_version() < 33) return std::unexpected("no OpenGL 3.3 context");
  SDL_GL_SetSwapInterval(1);
  set_icon(s.window, config.icons);
  return detail::init_drawing(config.batch_vertices, config.batch_indices);
}

}  // namespace

std::expected<void, std::string> open_window(const WindowConfig& config) {
  WindowState& s = window_state();
  if (s.window) return std::unexpected("the window is already open");
  auto made = create_window(s, config);
  if (!made) {
    close_window();
    return made;
  }
  s.opened_at = os::monotonic_seconds();
  s.last_frame = -1.0;
  s.input = Input{};
  update_sizes(s);
  detail::begin_drawing_frame(s.input.width, s.input.height, s.input.pixel_width, s.input.pixel_height);
  return {};
}

namespace {

// Takes the frame's events into the snapshot; the frame's time is `now`. A frame
// that counts fixed time dates every event it takes at that time, not by the clock.
bool take_frame(WindowState& s, double now, bool fixed) {
  Input& in = s.input;
  begin_input_frame(in);
  in.frame_time = s.last_frame < 0.0 ? 0.0 : now - s.last_frame;
  in.time = now;
  s.last_frame = now;
  const std::optional<double> dated = fixed ? std::optional(now) : std::nullopt;
  update_sizes(s);  // touch positions are scaled by the size
  if (s.held_event) apply_sdl_event(in, *s.held_event, dated);
  s.held_event.reset();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event_waits_for_next_frame(in, event)) {
      s.held_event = event;  // the events behind it stay queued in SDL for the next frame
      break;
    }
    apply_sdl_event(in, event, dated);
  }
  update_sizes(s);
  detail::begin_drawing_frame(in.width, in.height, in.pixel_width, in.pixel_height);
  return !in.quit;
}

}  // namespace

bool poll_frame() {
  WindowState& s = window_state();
  return take_frame(s, os::monotonic_seconds() - s.opened_at, false);
}

bool poll_fixed_frame(double seconds) {
  WindowState& s = window_state();
  return take_frame(s, std::max(s.last_frame, 0.0) + std::max(seconds, 0.0), true);
}

void present_frame() {
  flush_drawing();
  SDL_GL_SwapWindow(window_state().window);
}

void close_window() {
  WindowState& s = window_state();
  if (s.context) {
    detail::shutdown_drawing();
    SDL_GL_DeleteContext(s.context);
  }
  if (s.window) SDL_DestroyWindow(s.window);
  s.context = nullptr;
  s.window = nullptr;
  SDL_Quit();
}

const Input& input() { return window_state().input; }

void place_pointer(float x, float y) {
  Input& in = window_state().input;
  in.mouse_x = x;
  in.mouse_y = y;
}

}  // namespace vt
