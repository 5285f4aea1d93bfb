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

struct Game;

// Besides the rules of its fields, a mission may bring at most MAX_MISSION_SAVE_BYTES
// (script_problems.h) into the world it starts.
std::vector<std::string> validate_campaign(const std::vector<MissionDoc>& missions);
// The whole document: its missions as above, its own name, author and language no longer
// than the editor writes them, and each mission with room for its saves: a save carries
// the document whole besides its world, and play grows it, so a mission is refused when
// the document, what the mission brings, the most the rest of a started world holds and
// all it can grow by (save_growth_bytes_max) pass the reader's json::MAX_DOCUMENT_BYTES.
// Every world started from a document this accepts writes saves its Load reads.
std::vector<std::string> validate_campaign(const CampaignDoc& doc);
// The bytes the document takes in a save of one of its missions, the run through it at
// its longest with it.
std::size_t campaign_save_bytes(const CampaignDoc& doc);
// What the saves of a world started from mission `m` of a document of `doc_bytes`
// (campaign_save_bytes) can come to in play, at most: the sum validation holds to the
// reader's cap.
std::size_t mission_room_bytes(const MissionDoc& m, std::size_t doc_bytes);

// The problems of the mission scripts a saved game runs, by the rules its document's
// mission meets (script_refusals, the problems of its scripts), and what a
// running game never keeps (more than SCRIPT_THREAD_MAX threads or SCRIPT_LOG_MAX log
// entries). A hand-made save must not bring in scripts a document could not.
std::vector<std::string> validate_script_state(const ScriptState& state);
// The script state of a saved world (none: no problems): validate_script_state, and
// memories no larger than play makes them: per-trigger lists no longer than the
// triggers, lists of units no longer than a world holds (WORLD_UNIT_MAX), kept only by
// triggers that follow units, Spawn labels no longer than a name, every other list within
// its row of the table of bounds (savegame/bounds.h), at most one tower a
// tile and a count for each kind of room.
std::vector<std::string> validate_saved_scripts(const Game& world);

// The problems as one line, joined by " | ", as the status line shows them: the first
// PROBLEMS_SHOWN, each cut after TITLE_CHARS_MAX characters, then how many more there
// are ("17 more"). A hostile document can have a million problems; the line stays short.
inline constexpr std::size_t PROBLEMS_SHOWN = 5;
// One problem or reader's error as a status line shows it: a text of a document or a
// save quoted in it may be megabytes long, and its start is enough to find it.
std::string shown_problem(std::string_view text);
std::string joined_problems(const std::vector<std::string>& problems);

// 1 to 48 ASCII letters, digits, "-" and "_": mission keys, next keys, branch ids.
bool valid_campaign_key(std::string_view key);

// The script problem summary of a mission (its zones and block scripts).
inline std::vector<ScriptProblemCount> mission_script_problems(const MissionDoc& m) {
  return mission_script_problems(m.zones, m.scripts);
}
inline std::vector<std::string> script_block_lines(const MissionDoc& m) {
  return script_block_lines(m.zones, m.scripts);
}

// The whole verdict on a document as `doccheck` prints it: every validation problem,
// then each script problem prefixed by its mission's key. Empty when it can be played
// without a flagged script.
std::vector<std::string> campaign_problem_lines(const CampaignDoc& doc);

}  // namespace vt
