#pragma once
// A built-in story mission as an editable document mission: its world generated
// exactly as for play and stored as the mission's fixed map, its numbers, goals and
// texts copied into the document's fields. The editor offers it as a template.
#include <cstdint>
#include <vector>

#include "campaign/campaign_doc.h"

namespace vt {

// The mission at campaign `position` (past the end: the last one). Its key is the
// built-in id, or the id with "_2", "_3", ... while `existing` already holds that key.
// Title and story are in the current language. The map in use (MAP_SIZE) is kept.
MissionDoc builtin_mission_doc(std::uint64_t position, const std::vector<MissionDoc>& existing);

}  // namespace vt
