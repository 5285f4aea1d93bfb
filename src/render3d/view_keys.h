#pragma once
// Per-thread keys that, when they change, make every cached chunk mesh stale:
// the weather's light on open ground and the team whose dig marks are shown.
#include <cstdint>

namespace vt {

// Ten times the ambient light of open-sky tiles; 16 in fair weather.
extern thread_local std::uint32_t WEATHER_LIGHT_KEY;
// The viewing team's mark code (7 none, 0 player, 1 heroes, 2..4 rivals).
extern thread_local std::uint8_t TEAM_VIEW_KEY;

inline constexpr std::uint32_t FAIR_WEATHER_LIGHT_KEY = 16;

}  // namespace vt
