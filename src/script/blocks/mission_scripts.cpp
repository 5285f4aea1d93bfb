/*
 * Reads, writes and searches the block scripts of a mission. Reading goes through
 * read_mission_scripts, which clears the record and passes the trigger list to a reader with a
 * size cap. Writing gives either text (write_json) or a value tree (mission_scripts_to_value),
 * with the same keys in both. The searches walk statement lists depth first and stop at the first
 * match.
 */
#include "script/blocks/mission_scripts.h"

#include <algorithm>
#include <variant>

namespace vt {

// A trigger counts even when it is switched off or its script is empty, since the test is on the
// length of the list.
bool has_scripts(const MissionScripts& s) {
  return !s.start.empty() || !s.victory.empty() || !s.defeat.empty() || !s.tick.empty() || !s.triggers.empty();
}

// Tests a statement before those nested in it and ends at the first hit, so a `test` that gathers
// data must keep returning false to be shown the whole tree.
bool any_statement_in(const BlockList& list, const std::function<bool(const Block&)>& test) {
  return std::ranges::any_of(list, [&](const Block& b) {
    if (test(b)) return true;
    return std::visit(
        [&](const auto& s) {
          // Nested lists are found by member name at compile time: `then`, which needs an `els`
          // beside it, or `body`. A block type that kept statements under another name would still
          // compile but be searched as a leaf.
          if constexpr (requires { s.then; }) return any_statement_in(s.then, test) || any_statement_in(s.els, test);
          else if constexpr (requires { s.body; }) return any_statement_in(s.body, test);
          else return false;
        },
        b.b);
  });
}

bool any_statement(const MissionScripts& s, const std::function<bool(const Block&)>& test) {
  return any_statement_in(s.start, test) || any_statement_in(s.victory, test) || any_statement_in(s.defeat, test) ||
         any_statement_in(s.tick, test) || std::ranges::any_of(s.triggers, [&](const TriggerDoc& t) { return any_statement_in(t.script, test); });
}

bool read_json(json::Reader& r, TriggerDoc& out) {
  // The order of these rows is also the order of the positional array form, so moving one changes
  // how such arrays are read.
  return json::read_record(r, "TriggerDoc",
                           {
                               json::required("name", out.name),
                               json::required("kind", out.kind),
                               json::defaulted("once", out.once),
                               json::defaulted("enabled", out.enabled),
                               json::defaulted("script", out.script),
                           });
}

namespace {
// Used for "triggers" in place of the plain list reader, to apply the cap: 32768 triggers are
// read, 32769 fail with the message.
bool read_triggers(json::Reader& r, std::vector<TriggerDoc>& out) {
  return json::read_json_upto(r, out, SCRIPT_TRIGGER_MAX,
                              "more than " + std::to_string(SCRIPT_TRIGGER_MAX) + " triggers");
}
}  // namespace

bool read_mission_scripts(json::Reader& r, MissionScripts& out) {
  // Clears what the caller's record held, so that a key left out of the JSON ends as an empty list
  // and not as old content.
  out = MissionScripts{};
  return json::read_record(r, "MissionScripts",
                           {
                               json::defaulted("start", out.start),
                               json::defaulted("victory", out.victory),
                               json::defaulted("defeat", out.defeat),
                               json::defaulted("tick", out.tick),
                               json::defaulted<read_triggers>("triggers", out.triggers),
                           });
}

void write_json(json::Writer& w, const TriggerDoc& t) {
  w.begin_object();
  w.field("name", t.name);
  w.field("kind", t.kind);
  w.field("once", t.once);
  w.field("enabled", t.enabled);
  w.field("script", t.script);
  w.end_object();
}

void write_json(json::Writer& w, const MissionScripts& s) {
  w.begin_object();
  w.field("start", s.start);
  w.field("victory", s.victory);
  w.field("defeat", s.defeat);
  w.field("tick", s.tick);
  w.field("triggers", s.triggers);
  w.end_object();
}

void write_mission_scripts(json::Writer& w, const MissionScripts& s) { w.field("scripts", s); }

namespace {
json::Value trigger_value(const TriggerDoc& t) {
  json::Value::Object o;
  o["name"] = json::Value(t.name);
  o["kind"] = script_value(t.kind);
  o["once"] = json::Value(t.once);
  o["enabled"] = json::Value(t.enabled);
  o["script"] = script_value(t.script);
  return o;
}
}  // namespace

json::Value mission_scripts_to_value(const MissionScripts& s) {
  json::Value::Object o;
  o["start"] = script_value(s.start);
  o["victory"] = script_value(s.victory);
  o["defeat"] = script_value(s.defeat);
  o["tick"] = script_value(s.tick);
  json::Value::Array triggers;
  triggers.reserve(s.triggers.size());
  for (const TriggerDoc& t : s.triggers) triggers.push_back(trigger_value(t));
  o["triggers"] = json::Value(std::move(triggers));
  return o;
}

}  // namespace vt
