#include "editor/mission_names.h"

#include <string_view>

#include "script/script_problems.h"

namespace vt {

namespace {

// Names are short: compared in line, without a call per name.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// What the names make of a zone's tiles: its tile count for a "tiles" zone with a list.
std::optional<std::size_t> counted_tiles(const ZoneDoc& zone) {
  if (zone.tiles && zone.shape == "tiles") return zone.tiles->size();
  return std::nullopt;
}

// Every variable write of the scripts, in the order the names are gathered in (start,
// victory, defeat, tick, then each trigger's), while `visit` returns true.
template <class Visit>
bool each_mission_var_write(const MissionScripts& scripts, const Visit& visit) {
  for (const BlockList* list : {&scripts.start, &scripts.victory, &scripts.defeat, &scripts.tick})
    if (!each_var_write(*list, visit)) return false;
  for (const TriggerDoc& t : scripts.triggers)
    if (!each_var_write(t.script, visit)) return false;
  return true;
}

}  // namespace

bool KeptMissionNames::same(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) const {
  if (zones.size() != kept_.zone_names.size() || scripts.triggers.size() != kept_.trigger_names.size()) return false;
  for (std::size_t i = 0; i < zones.size(); ++i)
    if (!same_text(zones[i].name, kept_.zone_names[i]) || counted_tiles(zones[i]) != zone_tiles_[i]) return false;
  for (std::size_t i = 0; i < scripts.triggers.size(); ++i)
    if (!same_text(scripts.triggers[i].name, kept_.trigger_names[i])) return false;
  std::size_t k = 0;
  const bool writes_match = each_mission_var_write(
      scripts, [&](const std::string& name) { return k < var_writes_.size() && same_text(name, var_writes_[k++]); });
  return writes_match && k == var_writes_.size();
}

void KeptMissionNames::gather(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  ++gathered_;
  kept_.names = mission_check_context(zones, scripts);
  kept_.vars = assigned_vars(scripts);
  kept_.zone_names.clear();
  zone_tiles_.clear();
  for (const ZoneDoc& z : zones) {
    kept_.zone_names.push_back(z.name);
    zone_tiles_.push_back(counted_tiles(z));
  }
  kept_.trigger_names.clear();
  for (const TriggerDoc& t : scripts.triggers) kept_.trigger_names.push_back(t.name);
  var_writes_.clear();
  each_mission_var_write(scripts, [&](const std::string& name) {
    var_writes_.push_back(name);
    return true;
  });
}

const MissionNames& KeptMissionNames::get(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  if (gathered_ == 0 || !same(zones, scripts)) gather(zones, scripts);
  return kept_;
}

namespace {
KeptMissionNames& editor_names() {
  thread_local KeptMissionNames kept;
  return kept;
}
}  // namespace

const MissionNames& kept_mission_names(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  return editor_names().get(zones, scripts);
}

std::uint64_t kept_mission_names_gathered() { return editor_names().gathered(); }

}  // namespace vt
