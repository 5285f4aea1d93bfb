/*
 * Records which missions a campaign has finished and works out where it goes next. The functions
 * that mark a mission done size the per-mission lists before indexing them, so a record kept under
 * another mission count can be passed in. The two next-mission functions share one branch rule and
 * differ in the goal test they hand it; the co-op one then checks the result against the missions
 * a match can play.
 */
#include "campaign/campaign_run.h"

#include <algorithm>
#include <chrono>

#include "campaign/builtin_campaign.h"
#include "campaign/campaign_texts.h"
#include "campaign/doc_mission.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"

namespace vt {

namespace {

// Scans in document order, so the first of two missions with the same key wins. An unknown key
// gives none, which the branch rule passes on as the end of the campaign.
std::optional<std::uint64_t> mission_with_key(const std::vector<MissionDoc>& missions, const std::string& key) {
  for (std::uint64_t i = 0; i < missions.size(); ++i)
    if (missions[i].key == key) return i;
  return std::nullopt;
}

using GoalTest = bool (*)(const Game&, GoalKind, std::uint32_t);

DocNext next_mission_by(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world,
                        GoalTest holds) {
  if (index >= missions.size()) return {};
  const MissionDoc& mission = missions[index];

  const BranchDoc* taken = nullptr;
  for (const BranchDoc& branch : mission.branches) {
    const std::optional<Goal> goal = parse_goal(branch.goal);
    // A goal text that does not parse counts as a goal not met. With three branches that hold, of
    // priorities none, 2 and 2, the first is taken at 0, the second replaces it and the third does
    // not.
    if (!goal || !holds(world, goal->kind, goal->arg)) continue;
    // Strictly higher only, so the earlier of equal priorities stays.
    if (!taken || branch.priority.value_or(0) > taken->priority.value_or(0)) taken = &branch;
  }
  // A taken branch is final: if its key names no mission, the campaign ends with the branch id
  // still reported, and the mission's own `next` is not tried.
  if (taken) return {mission_with_key(missions, taken->next), taken->id};
  if (mission.next) return {mission_with_key(missions, *mission.next), std::nullopt};
  // A mission with branches whose goals all failed ends the campaign rather than
  // falling through to whatever happens to follow it in the file.
  if (mission.branches.empty() && index + 1 < missions.size()) return {index + 1, std::nullopt};
  return {};
}

}  // namespace

void progress_mark_done(Progress& progress, std::uint64_t position, const Carry& carry) {
  const std::size_t n = BUILTIN_MISSION_COUNT;
  progress.done.resize(n, false);
  progress.carry.resize(n);
  if (position >= n) return;
  progress.done[position] = true;
  progress.carry[position] = carry;
}

CampaignRun new_campaign_run(std::uint64_t missions) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  // A clock set before 1970 counts as 1970: the seed only has to be odd.
  return new_campaign_run(missions, ms > 0 ? static_cast<std::uint64_t>(ms) : 0);
}

CampaignRun new_campaign_run(std::uint64_t missions, std::uint64_t unix_ms) {
  CampaignRun run;
  resize_campaign_run(run, missions);
  // Setting the lowest bit keeps the seed odd, and so nonzero, even after the cut to 32 bits: 1000
  // and 1001 both give 1001.
  run.run_seed = static_cast<std::uint32_t>(unix_ms | 1u);
  return run;
}

void resize_campaign_run(CampaignRun& run, std::uint64_t missions) {
  run.done.resize(missions, false);
  run.completed_choice.resize(missions);
}

void finish_run_mission(CampaignRun& run, std::uint64_t index, std::uint64_t missions,
                        const std::optional<std::string>& branch) {
  resize_campaign_run(run, missions);
  if (index >= run.done.size()) return;
  run.done[index] = true;
  run.completed_choice[index] = branch;
}

SideCarries clone_carried_creatures(const SideCarries& carries) { return carries; }

CampaignRun clone_campaign_progress(const CampaignRun& run) {
  CampaignRun copy = run;
  copy.carry = clone_carried_creatures(run.carry);
  return copy;
}

DocNext next_doc_mission(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world) {
  return next_mission_by(missions, index, world, &goal_met);
}

DocNext next_coop_mission(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world) {
  DocNext result = next_mission_by(missions, index, world, &goal_met_any_side);
  // The next mission is played as a match again, so it must be one a match can play.
  if (result.next) {
    const std::vector<std::uint64_t> playable = match_doc_missions(missions);
    // Only the target is dropped; the branch id stays, and no lower-priority branch is tried in
    // its place.
    if (std::ranges::find(playable, *result.next) == playable.end()) result.next.reset();
  }
  return result;
}

}  // namespace vt
