#pragma once
// A mission goal as the player reads it, in the current language: the briefing
// page and the HUD's goals panel both show it.
#include <cstdint>
#include <string>

#include "game/records.h"

namespace vt {

// The argument is used by Loot, Survive, Springs and Freed and ignored by the rest.
std::string goal_display_text(GoalKind kind, std::uint32_t arg);

}  // namespace vt
