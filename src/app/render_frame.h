#pragma once
// One whole frame of the game window: the world with the pointer's highlight (and
// the debug drawings), the HUD (unless a page hides it), the status text, the hand
// cursor, and the debug read-outs and a test play's script window.
#include <glm/vec2.hpp>

#include "render3d/pointer_overlay.h"

namespace vt {

struct AppState;
struct Game;
struct HudLayout;
struct PointerState;
struct PointerView;
struct Tool;

// The highlight for the selected tool: the hovered tile (not over the
// interface), the stroke's rectangle from the press tile to the tile under the
// pointer (clamped to the map, shown even over the interface), an area tool's
// circle, the tool's colour.
PointerOverlay pointer_overlay(const Game& game, const Tool& tool, const PointerState& pointer,
                               const PointerView& view, glm::vec2 at, bool over_ui);

// A menu page, the help overlay or the language picker lies over the game: the
// camera holds still and a local game does not advance.
bool interface_covers_game(const AppState& app);

// Whether the pointer (logical units) lies over the HUD: any open page or the
// chat counts, else the interface rectangles of the last frame.
bool pointer_over_ui(const AppState& app, glm::vec2 at);

void render_frame(AppState& app, glm::vec2 mouse, bool touch, double time);

}  // namespace vt
