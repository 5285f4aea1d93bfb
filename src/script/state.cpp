/*
 * Builds the state a mission's scripts start from and steps their random generator.
 */
#include "script/state.h"

#include <limits>

#include "game/rng.h"

namespace vt {

ScriptState new_script_state(const MissionScripts& scripts, const std::vector<ZoneDoc>& zones, std::uint32_t seed,
                             std::uint64_t index) {
  ScriptState s;
  s.scripts = clone_mission_scripts(scripts);
  s.zones.reserve(zones.size());
  for (const ZoneDoc& z : zones) s.zones.push_back(clone_zone_doc(z));
  const std::size_t n = scripts.triggers.size();
  s.enabled.reserve(n);
  for (const TriggerDoc& t : scripts.triggers) s.enabled.push_back(t.enabled);
  s.done.assign(n, false);
  s.inside.assign(n, {});
  s.sides.assign(n, {});
  s.last.assign(n, std::numeric_limits<double>::quiet_NaN());
  s.rng = script_start_rng(seed, index);
  // This comes last because the index resolves names from the scripts and zones copied above.
  index_script_names(s);
  return s;
}

std::uint32_t step_script_rng(ScriptState& state) {
  // Xorshift maps 0 to 0, so a 0 read from a save would repeat forever.
  if (state.rng == 0) state.rng = 1;
  return xorshift32(state.rng);
}

}  // namespace vt
