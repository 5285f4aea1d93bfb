#include "app/mission_start.h"

namespace vt {

void start_builtin_mission(AppState&, std::uint64_t) {}
void start_tutorial(AppState&) {}
void leave_test_play(AppState&) {}
void open_campaign_editor(AppState&) {}

}  // namespace vt
