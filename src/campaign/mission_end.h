#pragma once
// What happens when a campaign mission ends, for the three kinds of campaign play:
// the built-in story campaign, a campaign document played on this machine, and the
// co-op campaign. The shell calls one of these once per finished mission (the first
// frame the world is won or lost) and stores what they hand back; nothing here
// touches the key-value store.
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/campaign_run.h"
#include "campaign/progress.h"

namespace vt {

struct Game;

// ---- Built-in story campaign ----

// A won mission records its carry and marks its position done; true when `progress`
// changed and must be stored ("vt.campaign30"). A lost or running mission, or a world
// without a mission, changes nothing.
bool builtin_mission_end(const Game& world, Progress& progress);
// The position "continue" starts: the next one after a win (none after the last: the
// campaign map), the same one after a loss.
std::optional<std::uint64_t> builtin_continue_position(std::uint64_t position, bool won);
// The carry a mission at `position` starts with: what the mission before it left
// when it was won; none for the first mission.
std::optional<Carry> builtin_start_carry(const Progress& progress, std::uint64_t position);

// ---- A campaign document played on this machine ----

struct DocMissionEnd {
  std::uint64_t finished = 0;
  bool won = false;
  // The mission "continue" starts: the next one after a win (none: back to the
  // campaign manager), the same one after a loss.
  std::optional<std::uint64_t> resume;
};

// Applies the branch rule to a won mission and records it in `run` when the shell
// holds one (null otherwise).
DocMissionEnd doc_mission_end(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world,
                              CampaignRun* run);
// The run seed a document mission starts with. Without a run the start takes 1 and a
// new run is made, whose seed the later starts share.
std::uint32_t doc_start_seed(std::optional<CampaignRun>& run, std::uint64_t missions);

// ---- Co-op campaign ----

struct CoopMissionEnd {
  std::optional<std::uint64_t> next;  // the co-op campaign's next mission
  SideCarries carries;                // its carry list from now on
  // The run to store under the campaign's key: only after a win, and only on the
  // machine whose local side is 0.
  std::optional<CampaignRun> stored;
};

// `start_carries` are the carries this mission started with (a loss restores them);
// `stored_run` is the run stored under the campaign's key, if any.
CoopMissionEnd coop_mission_end(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world,
                                const SideCarries& start_carries, const std::optional<CampaignRun>& stored_run);

}  // namespace vt
