#pragma once
// What evaluating a statement's values can cost at most, in work units (script/work.h),
// as validation reckons it: the runtime charges a unit for every value block, and a
// count of units (Creatures, InZone) walks the whole unit list, an InZone of a tile-list
// zone also marks the zone's tiles once a run. A statement is never cut short, so a
// statement of a thousand unit counts, or an expression of a million blocks, would
// cost many budgets in one go: validation refuses values that could cost more than
// SCRIPT_VALUES_WORK_MAX, an eighth of the budget. The shipped missions use a few dozen
// blocks at most in one statement, a hundredth of that.
#include <cstdint>

#include "script/blocks/block.h"
#include "script/work.h"

namespace vt {

struct CheckContext;

inline constexpr std::uint64_t SCRIPT_VALUES_WORK_MAX = SCRIPT_WORK_BUDGET / 8;
// The unit list at its longest as the check reckons it: as many as a world holds
// (WORLD_UNIT_MAX, game/units.h).
inline constexpr std::uint64_t VALUE_UNIT_LIST_MAX = 2048;

// The most the values of `block` itself (not of the lists inside it) can cost,
// counted no further than just past SCRIPT_VALUES_WORK_MAX.
std::uint64_t statement_values_work(const Block& block, const CheckContext& context);

}  // namespace vt
