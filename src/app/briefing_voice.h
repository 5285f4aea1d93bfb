#pragma once
// The advisor reads the story out when a briefing opens (with the voice setting
// on) and falls silent when the briefing closes.
#include "app/app_state.h"

namespace vt {

void briefing_voice(AppState& app);

}  // namespace vt
