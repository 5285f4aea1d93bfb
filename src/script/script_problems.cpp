/*
 * Checks a mission's scripts and zones at two levels: refusals, which concern the mission as a
 * whole (bounds, names, size and depth when saved), and block problems, which concern single
 * statements. The block checks share one CheckContext, built from the zones, the trigger names and
 * the assigned variables, and for_each_script hands them the lists one by one. That walk also
 * fixes the order of the reports. The context copies nothing back from the mission, so it must be
 * built again after the mission changes.
 */
#include "script/script_problems.h"

#include <algorithm>
#include <unordered_set>

#include "base/utf8.h"
#include "base/utf8_case.h"
#include "json/depth.h"
#include "json/json.h"

#include "map/map.h"
#include "savegame/doc_bounds.h"  // the scripts' rows of the table of bounds
#include "script/state.h"
#include "script/zones.h"

namespace vt {

namespace {

// The variables set by any script, in order of first appearance and as a set.
void collect_assigned_vars(const MissionScripts& scripts, std::vector<std::string>& names, NameSet& seen) {
  for_each_script(scripts, [&](const std::string&, const BlockList& list, const TriggerDoc*) {
    block_assigned_vars(list, names, seen);
  });
}

}  // namespace

std::vector<std::string> assigned_vars(const MissionScripts& scripts) {
  std::vector<std::string> names;
  NameSet seen;
  collect_assigned_vars(scripts, names, seen);
  return names;
}

CheckContext mission_check_context(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  CheckContext context;
  for (const ZoneDoc& zone : zones) {
    context.zone_names.insert(zone.name);
    // Only zones drawn as a list of tiles get a work entry, priced by their number of tiles.
    // try_emplace keeps the first entry when two zones share a name.
    if (zone.shape == "tiles" && zone.tiles)
      context.zone_points_work.try_emplace(zone.name, zone_marking_work(zone.tiles->size(), MAX_MAP_TILES));
  }
  for (const TriggerDoc& trigger : scripts.triggers) context.trigger_names.insert(trigger.name);
  std::vector<std::string> names;
  // Only the set is wanted here; the ordered list is filled because the collector serves
  // assigned_vars too.
  collect_assigned_vars(scripts, names, context.assigned_names);
  return context;
}

std::vector<BlockProblem> check_script(const CheckContext& context, const BlockList& list) {
  std::vector<BlockProblem> problems;
  std::vector<std::uint32_t> path;
  check_blocks(list, context, path, problems);
  return problems;
}

std::vector<BlockProblem> check_script(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts,
                                       const BlockList& list) {
  return check_script(mission_check_context(zones, scripts), list);
}

// The four special scripts come first with a null trigger, then the triggers in list order.
// script_block_lines numbers triggers by this order, and assigned_vars takes its first appearances
// from it.
void for_each_script(const MissionScripts& scripts,
                     const std::function<void(const std::string&, const BlockList&, const TriggerDoc*)>& visit) {
  visit("start", scripts.start, nullptr);
  visit("victory", scripts.victory, nullptr);
  visit("defeat", scripts.defeat, nullptr);
  visit("tick", scripts.tick, nullptr);
  // The label is a temporary that lives for this one call, so a visitor that keeps it must copy
  // it.
  for (const TriggerDoc& trigger : scripts.triggers) visit("trigger " + trigger.name, trigger.script, &trigger);
}

bool trigger_zone_missing(const TriggerDoc& trigger, const std::vector<ZoneDoc>& zones) {
  return std::visit(
      [&](const auto& kind) {
        // The test is made at compile time on the kind's members: a kind with a `zone` member is
        // looked up, any other has no zone to miss. A new kind with such a member is covered
        // without a change here.
        if constexpr (requires { kind.zone; })
          return std::ranges::none_of(zones, [&](const ZoneDoc& z) { return z.name == kind.zone; });
        else
          return false;
      },
      trigger.kind.t);
}

// The same test against the context's set of names, so checking many triggers does not scan the
// zone list for each of them.
bool trigger_zone_missing(const TriggerDoc& trigger, const CheckContext& context) {
  return std::visit(
      [&](const auto& kind) {
        if constexpr (requires { kind.zone; })
          return !context.zone_names.contains(kind.zone);
        else
          return false;
      },
      trigger.kind.t);
}

bool trigger_kind_name_too_long(const TriggerDoc& trigger) {
  return std::visit(
      [&](const auto& kind) {
        // The members are tested one after another because a kind may have several of them. The
        // answer is a single yes or no, so two names too long in one trigger still count as one
        // problem.
        bool fits = true;
        if constexpr (requires { kind.zone; }) fits = fits && script_name_fits(kind.zone);
        if constexpr (requires { kind.name; }) fits = fits && script_name_fits(kind.name);
        if constexpr (requires { kind.kind; }) fits = fits && script_name_fits(kind.kind);
        if constexpr (requires { kind.var; }) fits = fits && script_name_fits(kind.var);
        if constexpr (requires { kind.spell; }) fits = fits && script_name_fits(kind.spell);
        if constexpr (requires { kind.room; }) fits = fits && script_name_fits(kind.room);
        return !fits;
      },
      trigger.kind.t);
}

std::vector<ScriptProblemCount> mission_script_problems(const std::vector<ZoneDoc>& zones,
                                                        const MissionScripts& scripts) {
  std::vector<ScriptProblemCount> out;
  const CheckContext context = mission_check_context(zones, scripts);
  for_each_script(scripts, [&](const std::string& label, const BlockList& list, const TriggerDoc* trigger) {
    // A trigger with two block problems, a missing zone and a name too long ends at 2 + 1 + 1 = 4.
    // Scripts that stay at 0 get no entry.
    std::size_t n = check_script(context, list).size();
    if (trigger && trigger_zone_missing(*trigger, context)) ++n;
    if (trigger && trigger_kind_name_too_long(*trigger)) ++n;
    if (n > 0) out.push_back({label, n});
  });
  return out;
}

std::string block_path_text(const std::vector<std::uint32_t>& path) {
  std::string out = "[";
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(path[i]);
  }
  return out + "]";
}

std::size_t unit_following_triggers(const MissionScripts& scripts) {
  return static_cast<std::size_t>(std::ranges::count_if(scripts.triggers, [](const TriggerDoc& t) {
    // script_refusals spells out these same kinds in its message, so the two lists must change
    // together.
    return std::holds_alternative<trig::ZoneEnter>(t.kind.t) || std::holds_alternative<trig::ZoneLeave>(t.kind.t) ||
           std::holds_alternative<trig::LineCross>(t.kind.t);
  }));
}

ScriptsSaveSize mission_scripts_save_size(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  // The size is found by writing the scripts and zones out in full, so a call costs as much as
  // saving them.
  json::Writer w(false, 128);
  w.begin_object();
  write_mission_scripts(w, scripts);
  write_zones(w, zones);
  w.end_object();
  // Less the object round them: the depth of the scripts and zones themselves.
  return {w.text().size(), json::text_depth(w.text()) - 1};
}

std::size_t mission_scripts_save_bytes(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  return mission_scripts_save_size(zones, scripts).bytes;
}

namespace {

// Names of one kind within a mission, in list order: blank or repeated.
template <class List, class NameOf>
void refuse_names(std::vector<std::string>& out, std::string_view head, std::string_view what, const List& list,
                  NameOf name_of) {
  // The set holds views, not copies, so name_of must return a reference into the list. That is why
  // the callers' lambdas state their return type: a returned copy would die at the end of its
  // round and leave a dangling view.
  std::unordered_set<std::string_view> seen;
  for (const auto& item : list) {
    const std::string& name = name_of(item);
    // A name past its bound is the table's refusal; quoted here it would be cut.
    if (!script_name_fits(name)) continue;
    // A blank name is reported each time and never enters the set. Of repeated names the first
    // passes and the later ones are reported: "a", "b", "a", "a" gives two lines.
    if (utf8_draws_nothing(name) || !seen.insert(name).second) {
      out.push_back(std::string(head) + " has an unnamed or duplicate " + std::string(what) + ": " + quoted_text(name));
    }
  }
}

}  // namespace

std::vector<std::string> script_refusals(std::string_view head, const std::vector<ZoneDoc>& zones,
                                         const MissionScripts& scripts) {
  // Every list and text within its row of the table of bounds (savegame/doc_bounds.h):
  // triggers, zones, a zone's tiles, names, words, statement texts and lists.
  std::vector<std::string> out = scripts_bounds_refusals(head, zones, scripts);
  // No check stops the ones after it, so a mission with several faults gets all its refusals in
  // one call.
  const std::string h(head);
  refuse_names(out, head, "zone", zones, [](const ZoneDoc& z) -> const std::string& { return z.name; });
  refuse_names(out, head, "trigger", scripts.triggers, [](const TriggerDoc& t) -> const std::string& { return t.name; });
  // A trigger that follows units remembers every unit it saw, and a save keeps them all.
  const std::size_t following = unit_following_triggers(scripts);
  if (following > UNIT_TRIGGER_MAX)
    out.push_back(h + " has more than " + std::to_string(UNIT_TRIGGER_MAX) +
                  " triggers that follow units (ZoneEnter, ZoneLeave, LineCross): " + std::to_string(following));
  const ScriptsSaveSize size = mission_scripts_save_size(zones, scripts);
  // The shift rounds down to whole MiB: 17,500,000 bytes is over the limit of 16,777,216 and is
  // reported as 16 MiB.
  if (size.bytes > MAX_MISSION_SAVE_BYTES)
    out.push_back(h + " holds too much to be saved: " + std::to_string(size.bytes >> 20) + " MiB of scripts and zones");
  // The limit works out at 127 - 5 = 122 levels, so 122 passes and 123 is refused.
  if (size.depth > SCRIPTS_SAVE_DEPTH_MAX)
    out.push_back(h + " has scripts nested deeper than a save holds them: " + std::to_string(size.depth) +
                  " levels, more than " + std::to_string(SCRIPTS_SAVE_DEPTH_MAX));
  return out;
}

std::vector<std::string> script_problem_lines(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  std::vector<std::string> lines = script_refusals("the mission", zones, scripts);
  for (std::string& line : script_block_lines(zones, scripts)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> script_block_lines(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  std::vector<std::string> lines;
  const CheckContext context = mission_check_context(zones, scripts);
  std::size_t number = 0;
  for_each_script(scripts, [&](const std::string& named, const BlockList& list, const TriggerDoc* trigger) {
    // The number counts from 0 in list order, so the third trigger, its name too long, is called
    // "trigger 2". The label has to be made before the count moves on.
    const std::string label =
        trigger && !script_name_fits(trigger->name) ? "trigger " + std::to_string(number) : named;
    // Triggers without problems are counted too, which keeps the number equal to the trigger's
    // index in the list.
    if (trigger) ++number;
    if (trigger && trigger_zone_missing(*trigger, context)) lines.push_back(label + ": blk.err_zone");
    if (trigger && trigger_kind_name_too_long(*trigger)) lines.push_back(label + ": blk.err_name");
    // The trigger's own lines come before those of its statements, which carry a path: the label
    // "start" with path {2,1,0} begins "start [2,1,0]: ".
    for (const BlockProblem& p : check_script(context, list))
      lines.push_back(label + " " + block_path_text(p.block_path) + ": " + p.error_key);
  });
  return lines;
}

}  // namespace vt
