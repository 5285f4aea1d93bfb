#pragma once
// Where a campaign document goes after one of its missions was won: the branch whose
// goal the world met (the highest priority first), else the mission's "next", else,
// for a mission without branches, simply the following mission.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign_doc.h"

namespace vt {

struct Game;

struct NextMissionChoice {
  std::optional<std::uint64_t> mission;  // index in the document; none: the campaign ends here
  std::optional<std::string> branch;     // id of the branch that led there
  bool operator==(const NextMissionChoice&) const = default;
};

// The next mission after mission `index` of `missions`, judged on the won `world`.
// A branch goal that does not read is never met; a key that no mission has leads
// nowhere.
NextMissionChoice next_mission_choice(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world);

}  // namespace vt
