#include "script/script_problems.h"

#include <algorithm>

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
  for (const ZoneDoc& zone : zones) context.zone_names.insert(zone.name);
  for (const TriggerDoc& trigger : scripts.triggers) context.trigger_names.insert(trigger.name);
  std::vector<std::string> names;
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

void for_each_script(const MissionScripts& scripts,
                     const std::function<void(const std::string&, const BlockList&, const TriggerDoc*)>& visit) {
  visit("start", scripts.start, nullptr);
  visit("victory", scripts.victory, nullptr);
  visit("defeat", scripts.defeat, nullptr);
  visit("tick", scripts.tick, nullptr);
  for (const TriggerDoc& trigger : scripts.triggers) visit("trigger " + trigger.name, trigger.script, &trigger);
}

bool trigger_zone_missing(const TriggerDoc& trigger, const std::vector<ZoneDoc>& zones) {
  return std::visit(
      [&](const auto& kind) {
        if constexpr (requires { kind.zone; })
          return std::ranges::none_of(zones, [&](const ZoneDoc& z) { return z.name == kind.zone; });
        else
          return false;
      },
      trigger.kind.t);
}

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

std::vector<ScriptProblemCount> mission_script_problems(const std::vector<ZoneDoc>& zones,
                                                        const MissionScripts& scripts) {
  std::vector<ScriptProblemCount> out;
  const CheckContext context = mission_check_context(zones, scripts);
  for_each_script(scripts, [&](const std::string& label, const BlockList& list, const TriggerDoc* trigger) {
    std::size_t n = check_script(context, list).size();
    if (trigger && trigger_zone_missing(*trigger, context)) ++n;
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

std::vector<std::string> script_problem_lines(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  std::vector<std::string> lines;
  const CheckContext context = mission_check_context(zones, scripts);
  for_each_script(scripts, [&](const std::string& label, const BlockList& list, const TriggerDoc* trigger) {
    if (trigger && trigger_zone_missing(*trigger, context)) lines.push_back(label + ": blk.err_zone");
    for (const BlockProblem& p : check_script(context, list))
      lines.push_back(label + " " + block_path_text(p.block_path) + ": " + p.error_key);
  });
  return lines;
}

}  // namespace vt
