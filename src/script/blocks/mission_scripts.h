#pragma once
// A mission's block scripts: the four special scripts (start, victory, defeat, tick) and
// the named triggers (`TriggerDoc`), with their JSON form and copy.
//
// The record lives in a campaign document's mission and, copied when the mission
// starts, in the running script state of the world record. At run time a trigger is
// known by its position in `triggers`, so the running copy is never edited.
//
// JSON: every key has a default (empty lists; a trigger's `once` and `enabled` true)
// except a trigger's "name" and "kind". Objects or positional arrays; other keys skipped.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "json/json.h"
#include "script/blocks/block.h"
#include "script/blocks/trigger_kind.h"

namespace vt {

struct TriggerDoc {
  std::string name;
  TriggerKind kind;
  bool once = true;     // starts its script at most once (until switched on again)
  bool enabled = true;  // active when the mission starts
  BlockList script;
  bool operator==(const TriggerDoc&) const = default;
};

// The triggers a mission may hold. Each is looked at on every run of the scripts, so
// that many cost about a tenth of a run's work budget (work.h) before any fires; the
// largest missions the game builds hold a few hundred. A longer list is refused while
// it is read, wherever scripts come from (documents, saves, scripts files), before its
// triggers are built.
inline constexpr std::size_t SCRIPT_TRIGGER_MAX = 32768;

struct MissionScripts {
  BlockList start;
  BlockList victory;
  BlockList defeat;
  BlockList tick;
  std::vector<TriggerDoc> triggers;
  bool operator==(const MissionScripts&) const = default;
};

// At least one of the five lists holds something.
bool has_scripts(const MissionScripts& s);

// Whether any statement of the scripts passes `test`: the special scripts and every
// trigger's, the blocks inside If and the loops included.
bool any_statement(const MissionScripts& s, const std::function<bool(const Block&)>& test);
// The same for one list of statements (a trigger's script).
bool any_statement_in(const BlockList& list, const std::function<bool(const Block&)>& test);

// Reads the record at the reader (text or bytes, by the reader's input mode).
bool read_mission_scripts(json::Reader& r, MissionScripts& out);
inline bool read_json(json::Reader& r, MissionScripts& out) { return read_mission_scripts(r, out); }
bool read_json(json::Reader& r, TriggerDoc& out);
// The member "scripts" with the record, into the object the writer is writing.
void write_mission_scripts(json::Writer& w, const MissionScripts& s);
void write_json(json::Writer& w, const MissionScripts& s);
void write_json(json::Writer& w, const TriggerDoc& t);
json::Value mission_scripts_to_value(const MissionScripts& s);
inline MissionScripts clone_mission_scripts(const MissionScripts& s) { return s; }

}  // namespace vt
