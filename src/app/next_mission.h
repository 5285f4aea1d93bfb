#pragma once
// The shell's name for where a won campaign-document mission leads: the campaign's
// branch rule (the met branch of highest priority, else the mission's "next", else
// the following mission when it has no branches).
#include <cstdint>
#include <vector>

#include "campaign/campaign_run.h"

namespace vt {

using NextMissionChoice = DocNext;

inline NextMissionChoice next_mission_choice(const std::vector<MissionDoc>& missions, std::uint64_t index,
                                             const Game& world) {
  return next_doc_mission(missions, index, world);
}

}  // namespace vt
