// The names the editor's script pages keep between frames: after any change to the
// mission they are what gathering afresh gives, and an unchanged mission is not gathered
// again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/mission_names.h"
#include "script/script_problems.h"

namespace vt {
namespace {

// SetVar and AddVar both count as writes of a variable, so the tests use one of each to cover
// both.
Block var_set(std::string name) { return Block{blk::SetVar{std::move(name), Val{val::Num{1.0}}}}; }
Block var_added(std::string name) { return Block{blk::AddVar{std::move(name), Val{val::Num{1.0}}}}; }
// Writes no variable, whatever its text says: a note "bell" must not keep the variable bell alive
// in the gathered names.
Block note(std::string text) { return Block{blk::Message{std::move(text)}}; }

// Zones z0..z4 (z2 a tile list), triggers t0..t4; variables set at the top, inside an
// If's else branch and inside a loop.
MissionDoc sample_mission() {
  // Each trigger names its zone in its kind and again in its script. The variables are alarm,
  // count and bell, each written exactly once, so replacing that one block removes the name.
  MissionDoc m;
  for (int i = 0; i < 5; ++i) {
    ZoneDoc z;
    z.name = "z" + std::to_string(i);
    m.zones.push_back(z);
    TriggerDoc t;
    t.name = "t" + std::to_string(i);
    t.kind = TriggerKind{trig::ZoneEnter{z.name, 0, ""}};
    t.script = {note("hi"), Block{blk::Reveal{z.name}}};
    m.scripts.triggers.push_back(t);
  }
  m.zones[2].shape = "tiles";
  m.zones[2].tiles = std::vector<ZoneTile>{{1, 1}, {2, 1}};
  m.scripts.start = {var_set("alarm")};
  m.scripts.triggers[3].script.push_back(Block{blk::If{Val{val::Bool{true}}, {note("a")}, {var_added("count")}}});
  m.scripts.triggers[4].script.push_back(Block{blk::Repeat{Val{val::Num{2.0}}, {var_set("bell")}}});
  return m;
}

// These two reach the nested lists through the last block of triggers 3 and 4. An edit that
// appends to those scripts or moves the triggers must not come before them, or std::get throws on
// the wrong kind of block.
BlockList& else_branch(MissionDoc& m) { return std::get<blk::If>(m.scripts.triggers[3].script.back().b).els; }
BlockList& loop_body(MissionDoc& m) { return std::get<blk::Repeat>(m.scripts.triggers[4].script.back().b).body; }

// Gathers everything again from the mission and compares it with what was kept, so the expected
// values need no upkeep when an edit is added to the table. The edit's name is printed on failure.
void expect_fresh(const MissionNames& kept, const MissionDoc& m, std::string_view edit) {
  const CheckContext fresh = mission_check_context(m.zones, m.scripts);
  EXPECT_EQ(kept.names.zone_names, fresh.zone_names) << edit;
  EXPECT_EQ(kept.names.trigger_names, fresh.trigger_names) << edit;
  EXPECT_EQ(kept.names.assigned_names, fresh.assigned_names) << edit;
  EXPECT_EQ(kept.names.zone_points_work, fresh.zone_points_work) << edit;
  EXPECT_EQ(kept.vars, assigned_vars(m.scripts)) << edit;
  // The plain name lists are built by hand here: one entry for each zone or trigger, in document
  // order, with duplicates left in.
  std::vector<std::string> zones, triggers;
  for (const ZoneDoc& z : m.zones) zones.push_back(z.name);
  for (const TriggerDoc& t : m.scripts.triggers) triggers.push_back(t.name);
  EXPECT_EQ(kept.zone_names, zones) << edit;
  EXPECT_EQ(kept.trigger_names, triggers) << edit;
}

TEST(MissionNames, KeptNamesAreFreshAfterEveryKindOfEdit) {
  // Each edit keeps every list's length where it can, so only the contents tell.
  const struct {
    std::string_view edit;
    // Changes the mission in place, so the next call passes the same zones and scripts objects
    // with other contents; comparing addresses would miss it.
    std::function<void(MissionDoc&)> apply;
  } edits[] = {
      {"a zone renamed", [](MissionDoc& m) { m.zones[4].name = "y4"; }},
      {"a zone becomes a tile list", [](MissionDoc& m) {
         // The zone keeps its name, so a check that looked only at names would miss this edit.
         m.zones[0].shape = "tiles";
         m.zones[0].tiles = std::vector<ZoneTile>{{3, 3}};
       }},
      {"a tile list grows", [](MissionDoc& m) { m.zones[2].tiles->push_back({5, 5}); }},
      {"a tile list's shape changes", [](MissionDoc& m) { m.zones[2].shape = "rect"; }},
      {"a trigger renamed", [](MissionDoc& m) { m.scripts.triggers[4].name = "u4"; }},
      {"a nested variable renamed", [](MissionDoc& m) { else_branch(m)[0] = var_added("couNt"); }},
      {"a statement starts setting a variable", [](MissionDoc& m) { m.scripts.triggers[0].script[0] = var_set("hi"); }},
      {"the last variable write goes", [](MissionDoc& m) { loop_body(m)[0] = note("bell"); }},
      {"a write of a name already set", [](MissionDoc& m) { m.scripts.tick.push_back(var_set("alarm")); }},
      {"a write of an invalid name", [](MissionDoc& m) { m.scripts.defeat.push_back(var_set("9lives")); }},
      {"a zone added", [](MissionDoc& m) { m.zones.emplace_back().name = "z9"; }},
      {"a trigger removed", [](MissionDoc& m) { m.scripts.triggers.erase(m.scripts.triggers.begin() + 1); }},
  };
  // Every edit gets its own keeper and mission, so one edit cannot hide the effect of another.
  for (const auto& e : edits) {
    KeptMissionNames kept;
    MissionDoc m = sample_mission();
    // This first call fills the keeper. Without it the call after the edit would gather for the
    // first time and could not show a stale result.
    expect_fresh(kept.get(m.zones, m.scripts), m, "before");
    e.apply(m);
    expect_fresh(kept.get(m.zones, m.scripts), m, e.edit);
  }
}

// The other half of the contract: a keeper that gathered on every call would pass the test above
// and fail here.
TEST(MissionNames, AnUnchangedMissionIsNotGatheredAgain) {
  KeptMissionNames kept;
  const MissionDoc m = sample_mission();
  kept.get(m.zones, m.scripts);
  const MissionDoc copy = m;  // equal contents elsewhere in memory
  kept.get(m.zones, m.scripts);
  // The copy lives at other addresses, so the keeper has to compare contents to see that nothing
  // changed.
  kept.get(copy.zones, copy.scripts);
  // Three calls and one gathering, the one made by the first call, when nothing was kept yet.
  EXPECT_EQ(kept.gathered(), 1u);
}

}  // namespace
}  // namespace vt
