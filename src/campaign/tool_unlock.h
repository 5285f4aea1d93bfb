#pragma once
// Which tools a side knows and may research when a match starts. A mission knows
// the tools of its place in the campaign and may research those of the next four
// places; the free game knows a fixed starting set and may research everything.
#include <array>
#include <cstdint>

#include "economy/research.h"

namespace vt {

struct Game;

// The campaign place from which each tool (by id) is known.
inline constexpr std::array<std::uint64_t, TOOL_COUNT> TOOL_UNLOCK_MISSION = {
    0,  0,  0,  0,  0,  2,  5,  0,  0,  3,   // 0..9
    5,  0,  8,  12, 3,  7,  12, 1,  8,  17,  // 10..19
    0,  7,  7,  10, 12, 12, 7,  16, 16, 7,   // 20..29
    10, 16, 9,  13, 6,  10, 14, 17, 19, 22,  // 30..39
    9,  13, 6,  11, 18, 0,  0,  17, 16, 7,   // 40..49
    13, 17,                                  // 50..51
};

inline constexpr std::uint8_t UNLOCK_FREE_GAME = 0, UNLOCK_MISSION = 1;

// Replaces the current side's `known` and `researchable` lists (one entry per tool)
// and clears its research points. Mode UNLOCK_MISSION follows the campaign place
// `index`; any other mode is the free game's set.
void unlock_tools(Game& game, std::uint8_t mode, std::uint64_t index);

}  // namespace vt
