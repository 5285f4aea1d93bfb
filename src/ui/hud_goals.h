#pragma once
// The goals panel at the top left: the script's current objective, then one line
// per mission goal with its mark, text and progress, wrapped to the panel; a click
// on it opens the briefing.
#include <string>

#include "game/records.h"
#include "ui/hud_frame.h"

namespace vt {

// The progress after a goal's text, starting with a space (" 5/5", " 40%", " (3 left)",
// or for KillAll while its heroes are still due, that they are yet to come).
std::string goal_progress_text(const Game& game, const Goal& goal);
// Step 7 of the HUD; draws nothing without a mission.
void draw_goals_panel(const HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets);
// A click at (px, py) asks for the briefing: the world has a mission and the point is on the panel.
bool goals_click(const HudLayout& layout, const Game& game, float px, float py);

}  // namespace vt
