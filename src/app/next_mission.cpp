/*
 * Chooses the mission that follows a won one by trying met branches, then the explicit next key,
 * then document order, with keys resolved to indices on the way.
 */
#include "app/next_mission.h"

#include <algorithm>
#include <string_view>

#include "campaign/campaign_texts.h"
#include "game/rules.h"
#include "game/world.h"

namespace vt {

namespace {

// If two missions share a key, the first one is found.
std::optional<std::uint64_t> mission_with_key(const std::vector<MissionDoc>& missions, std::string_view key) {
  const auto it = std::ranges::find(missions, key, &MissionDoc::key);
  if (it == missions.end()) return std::nullopt;
  return static_cast<std::uint64_t>(it - missions.begin());
}

bool branch_met(const BranchDoc& branch, const Game& world) {
  const std::optional<Goal> goal = parse_goal(branch.goal);
  return goal && goal_met(world, goal->kind, goal->arg);
}

}  // namespace

NextMissionChoice next_mission_choice(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world) {
  if (index >= missions.size()) return {};
  const MissionDoc& mission = missions[index];

  std::vector<const BranchDoc*> met;
  for (const BranchDoc& branch : mission.branches)
    if (branch_met(branch, world)) met.push_back(&branch);
  if (!met.empty()) {
    // Among equal priorities the branch written first wins.
    std::ranges::stable_sort(met, std::greater{}, [](const BranchDoc* b) { return b->priority.value_or(0); });
    // A met branch settles the matter: if its key is unknown, the result has a branch id but no
    // mission, and mission.next is not tried.
    return {mission_with_key(missions, met.front()->next), met.front()->id};
  }
  if (mission.next) return {mission_with_key(missions, *mission.next), std::nullopt};
  // Branches that were all unmet end the campaign here, as does the last mission: index 2 of 3
  // fails 3 < 3.
  if (mission.branches.empty() && index + 1 < missions.size()) return {index + 1, std::nullopt};
  return {};
}

}  // namespace vt
