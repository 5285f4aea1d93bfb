#include "economy/research.h"

namespace vt {

// The research rules are not in yet: research never turns to room upgrades.
std::pair<bool, std::size_t> research_target(const Game& /*game*/) { return {false, ROOM_UPGRADES.size() - 1}; }

void add_research(Game&, float) {}

}  // namespace vt
