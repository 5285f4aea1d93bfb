// Starting a built-in mission: the story campaign's record set up at its position.
#include <algorithm>

#include "campaign/builtin_campaign.h"
#include "campaign/mission_setup.h"

namespace vt {

Game start_builtin_mission(std::uint64_t position, const std::optional<Carry>& carry, bool match) {
  std::vector<MissionSpec> missions = builtin_missions();
  const std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(position, BUILTIN_MISSION_COUNT - 1));
  return setup_mission(missions[at], position, carry, match);
}

}  // namespace vt
