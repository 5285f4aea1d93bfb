/*
 * Joins a script state's name index to the lists it was built from, so every look-up can check its
 * answer.
 */
#include "script/names.h"

#include "script/state.h"

namespace vt {

void index_script_names(const ScriptState& state) {
  state.index.zones.build(state.zones);
  state.index.triggers.build(state.scripts.triggers);
}

const ZoneDoc* script_zone(const ScriptState& state, std::string_view name, ScriptWork& work) {
  const std::optional<std::size_t> i = state.index.zones.find(state.zones, name, work.zones_reindexed, work);
  // Points into `state.zones`: good only until that list changes.
  return i ? &state.zones[*i] : nullptr;
}

std::optional<std::size_t> script_trigger(const ScriptState& state, const std::vector<TriggerDoc>& triggers,
                                          std::string_view name, ScriptWork& work) {
  // While threads run, `state.scripts` is emptied; searching its list instead would rebuild the
  // index with no names.
  return state.index.triggers.find(triggers, name, work.triggers_reindexed, work);
}

}  // namespace vt
