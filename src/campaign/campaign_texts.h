#pragma once
// The plain-text parts of a campaign document: goal texts ("KillAll", "Loot(2000)"), the
// one-line form of a mission's branches, a new mission's defaults and the file name of a
// document. Pure functions; none fails.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"
#include "game/records.h"

namespace vt {

// A goal text as a goal; none for a text that is no goal. White space around the text and
// around an argument is ignored, names match exactly.
std::optional<Goal> parse_goal(std::string_view text);
// The goals of the texts in order; texts that are no goals are left out.
std::vector<Goal> parse_goals(const std::vector<std::string>& texts);
// A goal as its document text ("KillAll", "Loot(3000)"), which parse_goal reads back.
std::string goal_to_text(const Goal& goal);

// "id:goal:next[:priority[:title]]" per branch, joined by "; "; none without a mission.
std::optional<std::string> branches_text(const MissionDoc* mission);

// Appends a fresh mission (key "m" + the first free number from count + 1, at least two
// digits) and gives the new number of missions; a document of CAMPAIGN_MISSION_MAX
// missions takes none.
std::size_t add_mission(CampaignDoc& doc);

// The name's ASCII letters, digits, "-" and "_" + ".vtcamp"; "campaign.vtcamp" for a
// blank name. A name of which nothing is left (all Cyrillic, say) gets "campaign-" and a
// hash of its bytes, so that two such campaigns do not overwrite each other.
std::string campaign_file_name(std::string_view name);

}  // namespace vt
