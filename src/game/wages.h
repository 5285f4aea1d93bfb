#pragma once
// Wages: a creature owed its pay walks to the nearest Treasury holding gold and takes
// it there, or is paid from the side's purse where it stands when no treasury can be
// reached. Whatever is left unpaid is not carried over: the creature is angered.
#include <cstddef>
#include <cstdint>

namespace vt {
struct Game;
// Sends the creature to fetch its wage (job FetchWage of the treasury tile), or pays it at once.
void go_fetch_wage(Game& game, std::size_t unit);
// Pays `pay_due`: first from the Treasury tile when `at` it, then from the side's gold.
void collect_wage(Game& game, std::size_t unit, bool at, std::uint64_t tile);
}  // namespace vt
