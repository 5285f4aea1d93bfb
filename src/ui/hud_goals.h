#pragma once
// The goals panel at the top left: the script's current objective, then one line
// per mission goal with its mark, text, progress and, for a goal that counts things
// on the map, the parts of the map they stand in; wrapped to the panel. A click on it
// opens the briefing.
#include <string>

#include "game/records.h"
#include "ui/hud_frame.h"

namespace vt {

// The progress after a goal's text, starting with a space (" 5/5", " 40%", " (3 left)",
// or for KillAll while its heroes are still due, that they are yet to come).
// A goal not met never reads as full: a standing gate shows at least 1%.
std::string goal_progress_text(const Game& game, const Goal& goal);
// Where the things an open goal counts stand, after a space (" where: north-west, east"):
// the map split three by three, north at the minimap's top, each part named once in
// compass order. Empty for a met goal and one that counts nothing on the map.
std::string goal_where_text(const Game& game, const Goal& goal);
// Step 7 of the HUD; draws nothing without a mission.
void draw_goals_panel(const HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets);
// A click at (px, py) asks for the briefing: the world has a mission and the point is on the panel.
bool goals_click(const HudLayout& layout, const Game& game, float px, float py);

}  // namespace vt
