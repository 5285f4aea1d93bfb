#pragma once
// The main routine in pieces a test can drive: set-up, one pass of the frame loop
// per frame, and the release at the end.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/input.h"  // DroppedFile

namespace vt {

struct Input;

struct AppOptions {
  std::optional<std::uint32_t> seed;  // the free game's seed; none = from the clock
  bool hidden = false;                // the window is not shown (tools)
  int width = 1280, height = 800;     // the window's size in logical units
};

// Opens the window and builds every resource, the settings and the first world.
std::expected<void, std::string> set_up_app(AppState& app, const AppOptions& options);

// The state the store and the clock give at start-up, in the main routine's order:
// the session, profile and settings, whether an autosave waits, the title world and
// the campaign progress. Needs no window; set_up_app runs it once the window and
// its resources are made.
void set_up_state(AppState& app, const AppOptions& options);

// One pass of the frame loop on this frame's input, drawing included (the caller
// presents the frame).
void app_frame(AppState& app, const Input& in);

// Releases the GL resources and closes the window.
void close_app(AppState& app);

// A new free game of the player's settings and the given seed with its opening
// camera; the free game of the main routine and of key N.
struct NewWorld {
  Game game;
  Cam camera;
};
NewWorld new_free_game(const Settings& settings, std::uint32_t seed);

// The battle behind the title menu for a seed, with its camera.
NewWorld title_world(std::uint32_t seed);

// The one path that replaces the running world (a new game, a loaded save): the
// old match's bookkeeping is cleared once here, and the Hand is the chosen tool.
void replace_world(AppState& app, NewWorld world);

// The file a frame loads: the one picked in the dialog, unless files were dropped
// on the window since the last frame, where the last drop that carries bytes wins
// (a drop that could not be read carries none and is passed over).
std::optional<std::vector<std::uint8_t>> chosen_file(std::optional<std::vector<std::uint8_t>> picked,
                                                     std::span<const DroppedFile> dropped);

// Takes the frame's file (chosen_file) as the Load does (take_picked_file); a drop
// that could not be read (too large, unreadable) shows its error in the status line.
void take_frame_files(AppState& app, std::optional<std::vector<std::uint8_t>> picked,
                      std::span<const DroppedFile> dropped);

// The frame's step for everything after the timing: a long frame (a stall, a
// dragged window) counts as at most 0.1 s.
float frame_dt(double frame_time);

// The seed after `seed` (an odd number, so never 0).
std::uint32_t next_demo_seed(std::uint32_t seed);

// The first seed of a start at this clock time (milliseconds since 1970): its low 32
// bits with bit 0 set, so starts a moment apart play different worlds.
std::uint32_t clock_seed(std::int64_t unix_ms);

}  // namespace vt
