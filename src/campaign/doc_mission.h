#pragma once
// Missions of a campaign document: a stored (`Fixed`) world or one generated from the
// mission's random-map settings through the same set-up as the built-in campaign, then
// the document's reachable goals, timers and block scripts. Also the pickers of a
// document's missions that can be played as a multiplayer match.
#include <cstdint>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/mission_spec.h"
#include "game/world.h"
#include "script/state.h"

namespace vt {

// The seed of a document's generated mission `index` in a run seeded `r`: one value
// serves the map and the scripts' generator, so a retried mission is the same mission.
constexpr std::uint32_t doc_mission_seed(std::uint32_t r, std::uint64_t index) { return script_start_rng(r, index); }

// The set-up record of a random-map mission; its size is held to the generator's
// 64..256 so that everything placed by fraction lands on the map actually made.
MissionSpec spec_from_doc(const MissionDoc& mission, std::uint64_t index, std::uint32_t r);

// The world of document mission `index`, run seed `r`. A `Fixed` map whose text is no
// world falls back to the generated map. In a match the rival masters are left out.
Game start_doc_mission(const MissionDoc& mission, std::uint64_t index, std::uint32_t r, bool match);

// Ascending indices of the missions larger than 71 tiles both ways with a goal other
// than Rivals, or without any goal but with a script that can win.
std::vector<std::uint64_t> match_doc_missions(const std::vector<MissionDoc>& missions);
// The match mission `step` places after `current` in match_doc_missions, wrapping; a
// current index not in the list counts from its first entry; 0 when it is empty.
std::uint64_t cycle_match_doc_mission(const std::vector<MissionDoc>& missions, std::uint64_t current,
                                      std::int32_t step);

}  // namespace vt
