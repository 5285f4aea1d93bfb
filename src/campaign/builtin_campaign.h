#pragma once
// The built-in story campaign: its 30 missions in play order, and the missions among
// them that can be played as a multiplayer match. A mission's place in the list (its
// campaign position) indexes the campaign progress and decides which tools it knows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "campaign/mission_spec.h"

namespace vt {

inline constexpr std::size_t BUILTIN_MISSION_COUNT = 30;

// A new list of the 30 missions every call (nothing is cached).
std::vector<MissionSpec> builtin_missions();

// A mission at `position` exists, its map is at least 72 by 72 and it has a goal
// other than Rivals.
bool is_match_mission(std::uint64_t position);
// The ascending positions for which is_match_mission holds.
std::vector<std::uint64_t> match_missions();
// The match mission `step` places after `current` in match_missions(), wrapping; a
// current position outside the list counts from its first entry; 0 when it is empty.
std::uint64_t cycle_match_mission(std::uint64_t current, std::int32_t step);

}  // namespace vt
