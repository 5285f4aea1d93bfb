#pragma once
// Whether a campaign document can be played: every problem of its missions as an English
// text, in a fixed order, never stopping at the first. An empty list means valid. The
// texts are shown untranslated, joined into one line.
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"
#include "script/script_problems.h"

namespace vt {

std::vector<std::string> validate_campaign(const std::vector<MissionDoc>& missions);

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
