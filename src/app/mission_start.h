#pragma once
// Starting missions from the shell, and leaving an editor test play. The worlds of
// built-in and document missions come with the story campaign and the campaign
// documents (start_builtin_mission, start_doc_mission); what the shell decides
// around them lives here: which carried creatures a mission receives, and its
// opening camera (opening_cam).
#include <cstddef>
#include <optional>
#include <vector>

#include "campaign/progress.h"

namespace vt {

struct AppState;

// The carry handed to built-in mission n: that of mission n - 1 when n >= 1 and the
// list has an entry there that holds one; mission 0 starts without.
std::optional<Carry> carry_for_mission(std::size_t n, const std::vector<std::optional<Carry>>& carries);

// Ends an editor test play and returns to the main page: the test flag goes, and
// every chunk mesh is rebuilt for the world the editor shows. (The menus and the
// editor add their own records, the back-to-editor flag and the played document.)
void leave_game(AppState& app);

}  // namespace vt
