#pragma once
// Starting the built-in campaign's missions and the tutorial, opening the campaign
// editor and leaving a test play back to it. The campaigns and the editor bring
// these; until then the menu's commands for them change nothing.
#include <cstdint>

#include "app/app_state.h"

namespace vt {

void start_builtin_mission(AppState& app, std::uint64_t mission);
void start_tutorial(AppState& app);
void leave_test_play(AppState& app);
// Opens the campaign editor on a copy of the menu's campaign document.
void open_campaign_editor(AppState& app);

}  // namespace vt
