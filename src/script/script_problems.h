#pragma once
// The problems of a mission's scripts in the context of that mission: its zone names, its
// trigger names and the variables any of its scripts sets. Campaign validation, the
// editor's pages, the block editor and `doccheck` all go through these, so they agree on
// what counts as a problem.
//
// Nothing is cached here: the mission may have changed since the last call. A caller
// that checks many lists of one mission builds its context once and hands it over; the
// whole-mission functions below do so themselves, so a document of thousands of
// triggers checks in time proportional to its size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/zone_doc.h"
#include "script/blocks.h"

namespace vt {

// A mission may bring at most this much into the world it starts (its scripts, zones,
// texts and fixed map, as a save writes them): the rest of the save's size cap
// (json::MAX_DOCUMENT_BYTES) is room for the world's own growth, so that every mission
// the game accepts can also be saved and loaded again.
inline constexpr std::size_t MAX_MISSION_SAVE_BYTES = std::size_t{16} << 20;

// A save holds a mission's scripts and zones at most this deep in its own nesting: a
// played document's mission lies in the save's kind, its document, its mission list and
// the mission (the reader's limit, json::kMaxDepth, less those four and the save's own
// object). Scripts nested deeper would be read from a document or a scripts file, and
// played, but their save would not load.
inline constexpr std::size_t SCRIPTS_SAVE_DEPTH_MAX = 127 - 5;

// The bytes a mission's scripts and zones take in a save, and how deep they nest there
// (the arrays and objects open at once, the "scripts" object or "zones" array counted).
struct ScriptsSaveSize {
  std::size_t bytes = 0;
  std::size_t depth = 0;
};
ScriptsSaveSize mission_scripts_save_size(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);
std::size_t mission_scripts_save_bytes(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);

// Why the game refuses a mission's zones and scripts, one text each, every one starting
// with `head` ("mission m01", "the saved mission"): a list or text past its row of the
// table of bounds (savegame/doc_bounds.h: the triggers, the zones and their tiles, names,
// words, texts, lists of statements), zone and trigger names that are blank or
// repeated, more than UNIT_TRIGGER_MAX triggers that follow units, more than
// MAX_MISSION_SAVE_BYTES of them in a save, nested deeper than SCRIPTS_SAVE_DEPTH_MAX. The
// one check wherever scripts come from: a campaign document's mission, the running
// scripts of a save, the scripts file the tools run; so what one of them takes, the
// others take too.
std::vector<std::string> script_refusals(std::string_view head, const std::vector<ZoneDoc>& zones,
                                         const MissionScripts& scripts);

// The triggers that follow units (ZoneEnter, ZoneLeave, LineCross): each remembers every
// unit it saw in every save, so a mission may hold UNIT_TRIGGER_MAX of them (state.h).
std::size_t unit_following_triggers(const MissionScripts& scripts);

// Every valid variable name the scripts set, once each, in order of first appearance:
// start, victory, defeat, tick, then each trigger's script.
std::vector<std::string> assigned_vars(const MissionScripts& scripts);
// The names the mission's statements may refer to, exactly as stored.
CheckContext mission_check_context(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);
// The problems of one list of the mission, paths starting at the list's top.
std::vector<BlockProblem> check_script(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts,
                                       const BlockList& list);
// The same in a context built once for the mission (mission_check_context).
std::vector<BlockProblem> check_script(const CheckContext& context, const BlockList& list);

// Visits the mission's scripts in summary order with their labels ("start", "victory",
// "defeat", "tick", "trigger " + name); `trigger` is null for the four special ones.
void for_each_script(const MissionScripts& scripts,
                     const std::function<void(const std::string& label, const BlockList& list,
                                              const TriggerDoc* trigger)>& visit);
// A trigger of a zone kind whose zone names no zone of the mission (exact names).
bool trigger_zone_missing(const TriggerDoc& trigger, const std::vector<ZoneDoc>& zones);
bool trigger_zone_missing(const TriggerDoc& trigger, const CheckContext& context);

// A name of the trigger's kind (its zone, unit name, variable or word) longer than
// SCRIPT_NAME_MAX bytes: "blk.err_name".
bool trigger_kind_name_too_long(const TriggerDoc& trigger);

struct ScriptProblemCount {
  std::string script;  // the label of for_each_script
  std::size_t count = 0;
  bool operator==(const ScriptProblemCount&) const = default;
};
// One entry for each script with problems, in summary order; a trigger naming a missing
// zone counts one more, and one whose kind holds too long a name one more again.
std::vector<ScriptProblemCount> mission_script_problems(const std::vector<ZoneDoc>& zones,
                                                        const MissionScripts& scripts);

// "[2,1,0]": a problem's path as the tools print it.
std::string block_path_text(const std::vector<std::uint32_t>& path);
// One line per problem of every script, in summary order: "start [2,1,0]: blk.err_zone",
// and "trigger Gate: blk.err_zone" for a trigger naming a missing zone. A trigger whose
// own name is longer than SCRIPT_NAME_MAX bytes is named by its number ("trigger 3").
std::vector<std::string> script_block_lines(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);
// The verdict of the tools on a scripts file: its refusals (script_refusals, headed "the
// mission"), then its block lines. Empty when the game would play it.
std::vector<std::string> script_problem_lines(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);

}  // namespace vt
