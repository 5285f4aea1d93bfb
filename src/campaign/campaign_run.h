#pragma once
// What a campaign remembers between missions: which built-in missions are done and
// the carry each one left (`Progress`), and the run of a campaign document (which
// missions are done, the branch each was left by, the run's map seed). Pure
// operations on those records; storing them is the shell's business.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/progress.h"

namespace vt {

struct Game;

// The run of a campaign document is a CampaignProgress.
using CampaignRun = CampaignProgress;

// Marks the built-in mission at `position` done with the carry it produced. Both lists
// are first cut or extended to the campaign's size (older stores may hold another
// count); a position past the campaign changes nothing more.
void progress_mark_done(Progress& progress, std::uint64_t position, const Carry& carry);

// A fresh run of `missions` missions: nothing done, no branch taken, no carries, no
// next mission, and a run seed from the clock (odd, never 0).
CampaignRun new_campaign_run(std::uint64_t missions);
// The same with the clock given, in milliseconds since 1970; for callers that must
// repeat a run.
CampaignRun new_campaign_run(std::uint64_t missions, std::uint64_t unix_ms);

// Cuts or extends the per-mission lists to `missions` entries (new ones not done, no
// branch); nothing else changes.
void resize_campaign_run(CampaignRun& run, std::uint64_t missions);
// Resizes, then marks mission `index` done and left through `branch`; an index past
// the document is dropped.
void finish_run_mission(CampaignRun& run, std::uint64_t index, std::uint64_t missions,
                        const std::optional<std::string>& branch);

using SideCarries = std::vector<std::pair<std::uint8_t, Carry>>;
SideCarries clone_carried_creatures(const SideCarries& carries);
CampaignRun clone_campaign_progress(const CampaignRun& run);

// Where a finished document mission leads: the next mission's index (none: the
// campaign ends) and the id of the branch it was left through (none: no branch).
struct DocNext {
  std::optional<std::uint64_t> next;
  std::optional<std::string> branch;
  friend bool operator==(const DocNext&, const DocNext&) = default;
};

// The branch rule for a mission won on this machine: of the branches whose goal holds
// for the current side, the one with the highest priority (list order among equals)
// names the next mission by key; without one, the mission's own `next` does; a
// mission with neither branches nor `next` leads to the one after it in the document.
DocNext next_doc_mission(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world);

// The same rule for the co-op campaign: a branch goal may hold for any living side, and
// the mission chosen must be playable by two sides, else the campaign ends.
DocNext next_coop_mission(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world);

}  // namespace vt
