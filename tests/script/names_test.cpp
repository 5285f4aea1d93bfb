#include "script/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/state.h"

namespace vt {
namespace {

// `count` zones and as many triggers, named by `length` bytes that differ only at the end.
ScriptState named_state(std::size_t count, std::size_t length) {
  std::vector<ZoneDoc> zones(count);
  MissionScripts scripts;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name(length, 'n');
    for (std::size_t k = i, at = length; k > 0 && at > 0; k /= 26) name[--at] = static_cast<char>('a' + k % 26);
    zones[i].name = name;
    scripts.triggers.push_back({name, {trig::Slap{}}, false, true, {}});
  }
  return new_script_state(scripts, zones, 1, 0);
}

// A look-up costs what hashing and comparing the name costs, however many names the
// mission holds and however alike they are.
TEST(MscriptNames, ALookUpCostsItsNameNotTheList) {
  struct Case {
    std::size_t count, length;
  };
  for (const Case c : {Case{3, 6}, Case{100'000, 6}, Case{3'000, SCRIPT_NAME_MAX}}) {
    const ScriptState state = named_state(c.count, c.length);
    for (const std::size_t i : {std::size_t{0}, c.count - 1}) {
      const std::string& name = state.zones[i].name;
      ScriptWork zone_work, trigger_work;
      EXPECT_EQ(script_zone(state, name, zone_work), &state.zones[i]) << c.count;
      EXPECT_EQ(script_trigger(state, state.scripts.triggers, name, trigger_work), i) << c.count;
      EXPECT_EQ(zone_work.used, indexed_lookup_work(c.length)) << c.count << " zones, entry " << i;
      EXPECT_EQ(trigger_work.used, indexed_lookup_work(c.length)) << c.count << " triggers, entry " << i;
    }
  }
}

// The index answers as a walk over the list would: the first of two equal names, and
// after the list was edited in place, copied or replaced, what the list says now.
TEST(MscriptNames, TheIndexFollowsTheList) {
  ScriptState state = named_state(4, 6);
  // Each look-up stands for a run of its own, as edits come between runs.
  const auto zone = [](const ScriptState& s, std::string_view name) {
    ScriptWork run;
    return script_zone(s, name, run);
  };
  state.zones[2].name = state.zones[1].name;
  state.zones[3].name = state.zones[1].name;
  index_script_names(state);
  EXPECT_EQ(zone(state, state.zones[1].name), &state.zones[1]);

  const std::string first = state.zones[0].name;
  state.zones[0].name = "renamed";
  EXPECT_EQ(zone(state, first), nullptr);
  EXPECT_EQ(zone(state, "renamed"), &state.zones[0]);
  state.zones[0].name = "again";
  EXPECT_EQ(zone(state, "again"), &state.zones[0]);

  ScriptState copy = state;
  copy.zones[0].name = "copy";
  EXPECT_EQ(zone(copy, "copy"), &copy.zones[0]);
  EXPECT_EQ(zone(state, "again"), &state.zones[0]);

  state.zones.resize(1);
  EXPECT_EQ(zone(state, state.zones[0].name), &state.zones[0]);
  ScriptWork run;
  EXPECT_EQ(script_trigger(state, state.scripts.triggers, "renamed", run), std::nullopt);
}

}  // namespace
}  // namespace vt
