#pragma once
// Starting missions from the shell, the tutorial, opening the campaign editor and
// leaving a test play back to it. The worlds of built-in and document missions come
// with the story campaign and the campaign documents (start_builtin_mission,
// start_doc_mission); until then their menu commands change nothing. What the shell
// decides around them lives here: which carried creatures a mission receives, and how
// a test play ends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "campaign/progress.h"

namespace vt {

void start_builtin_mission(AppState& app, std::uint64_t mission);
void start_tutorial(AppState& app);
void leave_test_play(AppState& app);
// Opens the campaign editor on a copy of the menu's campaign document.
void open_campaign_editor(AppState& app);

// The carry handed to built-in mission n: that of mission n - 1 when n >= 1 and the
// list has an entry there that holds one; mission 0 starts without.
std::optional<Carry> carry_for_mission(std::size_t n, const std::vector<std::optional<Carry>>& carries);

// Ends an editor test play and returns to the main page: the test flag goes, and
// every chunk mesh is rebuilt for the world the editor shows. (The editor adds its
// own records, the back-to-editor flag and the played document.)
void leave_game(AppState& app);

}  // namespace vt
