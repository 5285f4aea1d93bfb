#pragma once
// Whether a campaign document can be played: every problem of its missions as an English
// text, in a fixed order, never stopping at the first. An empty list means valid. The
// texts are shown untranslated, joined into one line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"
#include "script/script_problems.h"
#include "script/state.h"

namespace vt {

// Besides the rules of its fields, a mission may bring at most this much into the world
// it starts (its scripts, zones, texts and fixed map, as a save writes them): the rest
// of the save's size cap (json::MAX_DOCUMENT_BYTES) is room for the world's own growth,
// so that every mission the game accepts can also be saved and loaded again.
inline constexpr std::size_t MAX_MISSION_SAVE_BYTES = std::size_t{16} << 20;

std::vector<std::string> validate_campaign(const std::vector<MissionDoc>& missions);

// The problems of the mission scripts a saved game runs, by the rules its document's
// mission meets (zone and trigger names unnamed, duplicate or longer than
// SCRIPT_NAME_MAX bytes, problems of its scripts, its size in a save), and what a
// running game never keeps (more than SCRIPT_THREAD_MAX threads or SCRIPT_LOG_MAX log
// entries). A hand-made save must not bring in scripts a document could not.
std::vector<std::string> validate_script_state(const ScriptState& state);

// The problems as one line, joined by " | ", as the status line shows them.
std::string joined_problems(const std::vector<std::string>& problems);

// 1 to 48 ASCII letters, digits, "-" and "_": mission keys, next keys, branch ids.
bool valid_campaign_key(std::string_view key);

// The script problem summary of a mission (its zones and block scripts).
inline std::vector<ScriptProblemCount> mission_script_problems(const MissionDoc& m) {
  return mission_script_problems(m.zones, m.scripts);
}
inline std::vector<std::string> script_problem_lines(const MissionDoc& m) {
  return script_problem_lines(m.zones, m.scripts);
}

// The whole verdict on a document as `doccheck` prints it: every validation problem,
// then each script problem prefixed by its mission's key. Empty when it can be played
// without a flagged script.
std::vector<std::string> campaign_problem_lines(const std::vector<MissionDoc>& missions);

}  // namespace vt
