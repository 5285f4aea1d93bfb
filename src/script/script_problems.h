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
#include <vector>

#include "campaign/zone_doc.h"
#include "script/blocks.h"

namespace vt {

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
// and "trigger Gate: blk.err_zone" for a trigger naming a missing zone; first a line for
// each zone and trigger whose own name is longer than SCRIPT_NAME_MAX bytes ("zone 3:
// blk.err_name", by its number) and each zone listing more than ZONE_TILES_MAX tiles
// ("zone 3: blk.err_tiles"). Such a trigger's lines name it by number too.
std::vector<std::string> script_problem_lines(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);

}  // namespace vt
