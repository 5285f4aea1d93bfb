#pragma once
// What a master talent does, as the talents panel says it: one level's effect, and
// a branch's line (what it gives now, then what the next level would give).
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/records.h"

namespace vt {

// The effect of a branch (0 Builder, 1 Warlord, 2 Warlock, 3 Merchant) at a level.
std::string talent_description(std::uint8_t branch, std::uint8_t level);
// The panel line of a branch; a branch above 3 is a broken invariant.
std::string talent_line(const Talents& talents, std::size_t branch);

}  // namespace vt
