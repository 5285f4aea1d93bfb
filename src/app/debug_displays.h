#pragma once
// The debug displays the settings switch on, and the ones an editor test play
// always shows: the test-played mission's trigger zones and the local side's unit
// paths drawn into the world, the read-outs of frame rate, frame time (with a graph
// of the last 64 frames) and lobby ping, and the script window with the mission's
// variables and newest log lines.
//
// Every drawing is capped per frame (80 zones, 200 tiles of a tile zone, 120 units
// with 12 path tiles each, 10 log lines), so a large mission or army costs a
// bounded amount however much the world holds. Nothing here keeps state: the zone
// pulse depends only on the clock, and the frame loop keeps the timing ring.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/batch.h"
#include "ui/hud.h"
#include "ui/text.h"

namespace vt {

struct AppState;
struct Game;
struct MissionDoc;

inline constexpr std::size_t DEBUG_ZONES_DRAWN = 80;
inline constexpr std::size_t DEBUG_ZONE_TILES_DRAWN = 200;
inline constexpr std::size_t DEBUG_PATH_UNITS_DRAWN = 120;
inline constexpr std::size_t DEBUG_PATH_TILES_DRAWN = 12;
inline constexpr std::size_t DEBUG_LOG_LINES = 10;

// A zone's colour from its name alone (so a zone keeps its colour wherever it is
// drawn), never darker than (80, 90, 120) / 255; alpha 1.
Color zone_debug_colour(std::string_view name);

// The mission whose zones are drawn: that of the test-played document, when its
// index lies within the document's missions; else none.
const MissionDoc* debug_zones_mission(const AppState& app);

// Inside the 3D pass: the zones (with `debug_trigger_zones` or in a test play) and
// the local side's paths (with `debug_path_lines`), through the renderer's figures.
void draw_world_debug(const Game& world, const AppState& app, double time);

// Starts the interface pass and draws the read-outs the settings ask for.
void draw_debug_readouts(const AppState& app, const UiFont& font);
// The same on a given screen, without starting the pass (tests and tools).
void draw_debug_readouts_on(const HudScreen& screen, const AppState& app, const UiFont& font);

// The script window of a test play; nothing when the world has no script state.
void draw_script_debug(const Game& world, const UiFont& font);
void draw_script_debug_on(const HudScreen& screen, const Game& world, const UiFont& font);

}  // namespace vt
