/*
 * Drives the trigger evaluator through small worlds and checks which firings each trigger kind
 * gives and what it remembers between runs. A test places units or edits the map, calls set_up()
 * to take the baseline, changes the world and then calls fire() or count(). Evaluation compares
 * the live world with that memory, so changes made before set_up() belong to the baseline;
 * ZoneEnter differs, as it also reports units that were already there. Every fire() or count()
 * moves the memory on, so the order and number of calls are part of what is tested.
 */
#include "script/triggers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime_fixture.h"

namespace vt {
namespace {

using testing::rect_zone;
using testing::ScriptWorld;

// One trigger over a few zones; `fire()` is one evaluation followed by the snapshot,
// as the scheduler does them. The trigger is not `once`, so every firing is listed.
struct TriggerWorld : ScriptWorld {
  // The kind is pasted into the JSON unquoted, so it must itself be a valid JSON array. The
  // corners of "den" are tiles and both belong to it: a unit at (27.5, 28.5) is inside.
  explicit TriggerWorld(const std::string& kind)
      : ScriptWorld(R"({"triggers":[{"name":"t","once":false,"kind":)" + kind + "}]}",
                    "[" + rect_zone("den", 25, 26, 27, 28) + "," +
                        R"({"name":"line","shape":"line","from":[25,30],"to":[35,30]})" + "]") {}
  // Call this after the baseline is in place. Besides the snapshot it fills the trigger's `last`
  // entry, which several tests read before the first run.
  void set_up() { snapshot_script_world(game, state(), true); }
  // Evaluation must come before the snapshot: the other way round the old and new worlds would be
  // equal and no change would show. Events are cleared so that each is seen by one run only.
  std::vector<TriggerFiring> fire() {
    auto firings = evaluate_triggers(game, state());
    snapshot_script_world(game, state(), false);
    state().events.clear();
    return firings;
  }
  // A complete run, not a peek: a second call in a row sees the memory the first one left.
  std::size_t count() { return fire().size(); }
};

// The event expected from a firing that has a unit to tell of. Firings without one are compared
// with an empty EventInfo.
EventInfo at(CreatureKind kind, float x, float y) { return {kind, std::pair{x, y}}; }

TEST(MscriptTriggers, ZoneEnterFiresPerEnteringUnitAndAtTheFirstEvaluation) {
  TriggerWorld w(R"(["ZoneEnter","den",-1,""])");
  w.add(CreatureKind::Ogre, false, 25.5f, 26.5f);
  w.set_up();
  // The Ogre stood in the zone before set_up() and still fires, because set_up() does not put it
  // on the list of units inside.
  EXPECT_EQ(w.fire(), (std::vector<TriggerFiring>{{0, at(CreatureKind::Ogre, 25.5f, 26.5f)}}));
  EXPECT_EQ(w.count(), 0u);
  w.add(CreatureKind::Bat, false, 26.5f, 27.5f);
  w.add(CreatureKind::Knight, true, 40.5f, 27.5f);  // outside
  w.add(CreatureKind::Spider, false, 27.5f, 28.5f);
  w.add(CreatureKind::Mage, false, 27.5f, 28.5f);
  w.at(4).held = true;  // in the hand: not counted
  EXPECT_EQ(w.fire(), (std::vector<TriggerFiring>{{0, at(CreatureKind::Bat, 26.5f, 27.5f)},
                                                  {0, at(CreatureKind::Spider, 27.5f, 28.5f)}}));
  // The memory is the ids now inside. The Knight outside and the held Mage are missing, so either
  // would count as entering later.
  EXPECT_EQ(w.state().inside[0], (std::vector<std::uint32_t>{w.at(0).id, w.at(1).id, w.at(3).id}));
}

TEST(MscriptTriggers, ZoneEnterFiltersBySideAndKind) {
  struct Case {
    const char* kind;
    std::size_t firings;
  };
  // Side -1 takes any side, and kind names ignore case and outer spaces. An unknown zone gives no
  // firing.
  const Case cases[] = {
      {R"(["ZoneEnter","den",1,""])", 1},        {R"(["ZoneEnter","den",0,"ogre"])", 1},
      {R"(["ZoneEnter","den",-1," KNIGHT "])", 1}, {R"(["ZoneEnter","den",5,""])", 0},
      {R"(["ZoneEnter","den",-1,"Trader"])", 0},  {R"(["ZoneEnter","nowhere",-1,""])", 0},
  };
  for (const Case& c : cases) {
    TriggerWorld w(c.kind);
    w.set_up();
    w.add(CreatureKind::Ogre, false, 25.5f, 26.5f);
    w.add(CreatureKind::Knight, true, 25.5f, 26.5f, 3);  // a hero whatever its side number
    EXPECT_EQ(w.count(), c.firings) << c.kind;
  }
}

TEST(MscriptTriggers, ZoneLeaveFiresForTheDeadTheCapturedAndTheLifted) {
  TriggerWorld w(R"(["ZoneLeave","den",-1,""])");
  for (int i = 0; i < 4; ++i) w.add(CreatureKind::Ogre, false, 25.5f + static_cast<float>(i) * 0.5f, 26.5f);
  w.set_up();
  // This run records the four Ogres as inside; without it there would be nobody to leave.
  EXPECT_EQ(w.count(), 0u);
  w.at(0).alive = false;
  w.at(1).captive = 1;
  w.at(2).held = true;
  // None of the three has moved: being dead, captive or held is enough to count as having left,
  // and the event still carries the kind and position.
  const auto firings = w.fire();
  ASSERT_EQ(firings.size(), 3u);
  EXPECT_EQ(firings[0].ev, at(CreatureKind::Ogre, 25.5f, 26.5f));
  w.at(3).x = 30.5f;
  w.game.ents.erase(w.game.ents.begin() + 3);  // gone from the list: no unit to tell of
  EXPECT_EQ(w.fire(), (std::vector<TriggerFiring>{{0, {}}}));
  // A list out of id order (an edited save) still tells of the unit that left.
  w.add(CreatureKind::Bat, false, 25.5f, 27.5f);
  w.add(CreatureKind::Spider, false, 26.5f, 27.5f);
  EXPECT_EQ(w.count(), 0u);
  std::reverse(w.game.ents.begin(), w.game.ents.end());
  // The Spider is found by its id, now at the front of the list. The event gives the place it went
  // to, x 30.5, not the last place inside.
  w.game.ents.front().x = 30.5f;
  EXPECT_EQ(w.fire(), (std::vector<TriggerFiring>{{0, at(CreatureKind::Spider, 30.5f, 27.5f)}}));
}

TEST(MscriptTriggers, LineCrossFiresPerCrossingWithinTheSpan) {
  // The ends lie at tile centres, so the line runs from (25.5, 30.5) to (35.5, 30.5). That is why
  // y 30.5 is exactly on it.
  TriggerWorld w(R"(["LineCross","line",-1,""])");
  const std::size_t walker = w.add(CreatureKind::Ogre, false, 28.0f, 29.5f);
  const std::size_t sitter = w.add(CreatureKind::Ogre, false, 30.0f, 30.5f);  // on the line: side -1
  const std::size_t rounder = w.add(CreatureKind::Ogre, false, 40.0f, 29.5f);
  w.set_up();
  EXPECT_EQ(w.count(), 0u);  // nothing remembered yet
  EXPECT_EQ(w.count(), 0u);
  w.at(walker).y = 31.5f;
  w.at(rounder).y = 31.5f;  // beyond the end: not remembered
  EXPECT_EQ(w.fire(), (std::vector<TriggerFiring>{{0, at(CreatureKind::Ogre, 28.0f, 31.5f)}}));
  // The length is 10, so the margin is 0.5 and the span reaches x 36.0. The Ogre is now remembered
  // for the first time, which cannot fire yet.
  w.at(rounder).x = 35.9f;  // within 5 % of the length beyond the end
  EXPECT_EQ(w.count(), 0u);
  w.at(rounder).y = 29.5f;
  w.at(sitter).y = 29.9f;  // still side -1
  // Only the Ogre at x 35.9 changes side, from y 31.5 to 29.5. The sitter goes from on the line to
  // y 29.9, and both count as side -1.
  EXPECT_EQ(w.count(), 1u);
  EXPECT_EQ(w.state().sides[0].size(), 3u);
}

TEST(MscriptTriggers, LineCrossWithoutAUsableLineRemembersNothing) {
  // A line whose ends coincide has no direction to take sides by, and the second zone has no ends
  // at all.
  for (const char* zone : {R"({"name":"l","shape":"line","from":[3,3],"to":[3,3]})", R"({"name":"l","shape":"line"})"}) {
    ScriptWorld w(R"({"triggers":[{"name":"t","kind":["LineCross","l",-1,""]}]})", std::string("[") + zone + "]");
    w.add(CreatureKind::Ogre, false, 3.5f, 3.5f);
    snapshot_script_world(w.game, w.state(), true);
    EXPECT_TRUE(evaluate_triggers(w.game, w.state()).empty());
    EXPECT_TRUE(w.state().sides[0].empty());
  }
}

TEST(MscriptTriggers, TimersCatchUpOneIntervalPerRun) {
  TriggerWorld w(R"(["Timer",1,true])");
  w.set_up();
  // For a timer, `last` holds the time at which it is next due.
  EXPECT_EQ(w.state().last[0], 1.0);
  w.game.time = 5.0f;
  // The due time grows by one interval from the old due time, not from the present. At time 5 that
  // gives five firings, for 1 to 5, and then 6 is still ahead.
  for (double next : {2.0, 3.0, 4.0, 5.0, 6.0}) {
    EXPECT_EQ(w.count(), 1u);
    EXPECT_EQ(w.state().last[0], next);
  }
  EXPECT_EQ(w.count(), 0u);

  TriggerWorld once(R"(["Timer",0,false])");
  once.set_up();
  EXPECT_EQ(once.state().last[0], 0.1);
  once.game.time = 0.1f;
  EXPECT_EQ(once.count(), 1u);
  // A timer that does not repeat is switched off by an infinite due time, so no later game time
  // reaches it.
  EXPECT_EQ(once.state().last[0], std::numeric_limits<double>::infinity());
  once.game.time = 1e9f;
  EXPECT_EQ(once.count(), 0u);
  // NaN and negative intervals get the same 0.1 floor as the zero above.
  EXPECT_EQ(timer_interval(std::nan("")), 0.1);
  EXPECT_EQ(timer_interval(-3.0), 0.1);
}

// A condition that holds at the set-up fires only once it has been false.
TEST(MscriptTriggers, ZoneCountFiresWhenItTurnsTrue) {
  TriggerWorld w(R"(["ZoneCount","den",-1,"",">=",2])");
  w.add(CreatureKind::Ogre, false, 25.5f, 26.5f);
  w.add(CreatureKind::Ogre, false, 26.5f, 26.5f);
  w.set_up();
  // Here `last` is the condition's previous result, with 1.0 for true. Firing needs a step from 0
  // to 1.
  EXPECT_EQ(w.state().last[0], 1.0);
  EXPECT_EQ(w.count(), 0u);
  w.at(1).x = 40.0f;
  EXPECT_EQ(w.count(), 0u);
  w.at(1).x = 26.5f;
  EXPECT_EQ(w.count(), 1u);
  EXPECT_EQ(w.count(), 0u);
  // False and true again between two runs: not seen.
  w.at(1).x = 40.0f;
  w.at(1).x = 26.5f;
  EXPECT_EQ(w.count(), 0u);

  TriggerWorld nowhere(R"(["ZoneCount","nowhere",-1,"","<",1])");
  nowhere.set_up();
  // An unknown zone counts as holding zero units, so "< 1" is already true at set-up and never
  // turns true afterwards.
  EXPECT_EQ(nowhere.state().last[0], 1.0);
  EXPECT_EQ(nowhere.count(), 0u);
}

TEST(MscriptTriggers, ClaimedAndDugFireOncePerRunOfChange) {
  TriggerWorld claimed(R"(["ZoneClaimed","den"])");
  claimed.set_up();
  EXPECT_EQ(claimed.state().last[0], 0.0);
  claimed.game.map.t[tile_index(25, 26)].o = Side::Player;
  claimed.game.map.t[tile_index(26, 26)].o = Side::Player;
  // Two tiles claimed between runs make one firing: `last` keeps the number of the player's tiles,
  // and the run only sees that it rose from 0 to 2.
  EXPECT_EQ(claimed.count(), 1u);
  EXPECT_EQ(claimed.state().last[0], 2.0);
  claimed.game.map.t[tile_index(25, 26)].o = Side::Rival1;
  EXPECT_EQ(claimed.count(), 0u);
  // A loss does not fire but lowers the memory, so claiming the tile again would count as a rise.
  EXPECT_EQ(claimed.state().last[0], 1.0);

  TriggerWorld dug(R"(["ZoneDug","den"])");
  dug.game.map.t[tile_index(25, 26)].k = TileKind::Gold;
  dug.game.map.t[tile_index(26, 26)].k = TileKind::Steel;
  dug.set_up();
  // Here `last` counts the tiles still solid, Gold and Steel among them. Firing goes with a fall,
  // 2 to 1, and not with the rise when Rock appears.
  EXPECT_EQ(dug.state().last[0], 2.0);
  dug.game.map.t[tile_index(26, 26)].k = TileKind::Floor;
  EXPECT_EQ(dug.count(), 1u);
  dug.game.map.t[tile_index(27, 26)].k = TileKind::Rock;
  EXPECT_EQ(dug.count(), 0u);
}

TEST(MscriptTriggers, ValueWatchesItsSource) {
  struct Case {
    const char* kind;
    void (*change)(ScriptWorld&);
  };
  // Source words are case-sensitive, "=" and "==" both test equality, and a held hero is still
  // counted.
  const Case cases[] = {
      {R"(["Value","gold","",">",2000])", [](ScriptWorld& w) { w.game.gold = 2500.0f; }},
      {R"(["Value","Mana","",">",2000])", [](ScriptWorld& w) { w.game.gold = 2500.0f; }},  // unknown word: gold
      {R"(["Value","mana","","=",7])", [](ScriptWorld& w) { w.game.mana = 7.0f; }},
      {R"(["Value","var","score",">=",3])", [](ScriptWorld& w) { w.state().vars["score"] = 3.0; }},
      {R"(["Value","heroes","",">",0])",
       [](ScriptWorld& w) { w.at(w.add(CreatureKind::Knight, true, 5.0f, 5.0f, 4)).held = true; }},
      {R"(["Value","creatures","","==",1])", [](ScriptWorld& w) { w.add(CreatureKind::Ogre, false, 5.0f, 5.0f); }},
  };
  for (const Case& c : cases) {
    TriggerWorld w(c.kind);
    // Fixed amounts make each condition false at set-up, so the change is what turns it true.
    w.game.gold = 100.0f;
    w.game.mana = 0.0f;
    w.set_up();
    EXPECT_EQ(w.count(), 0u) << c.kind;
    c.change(w);
    EXPECT_EQ(w.count(), 1u) << c.kind;
  }
}

TEST(MscriptTriggers, UnitDiesSeesTheNamedTheCapturedButNotTheLifted) {
  struct Case {
    const char* kind;
    std::size_t firings;
  };
  // Units: a named Knight hero that dies, an Ogre that is captured, a Bat that is lifted.
  const Case cases[] = {
      {R"(["UnitDies",-1,"",""])", 2},       {R"(["UnitDies",-1,"","guard"])", 1},
      {R"(["UnitDies",-1,"","Guard"])", 0},  {R"(["UnitDies",1,"",""])", 1},
      {R"(["UnitDies",0,"ogre",""])", 1},    {R"(["UnitDies",-1,"Bat",""])", 0},
  };
  for (const Case& c : cases) {
    TriggerWorld w(c.kind);
    const std::size_t knight = w.add(CreatureKind::Knight, true, 10.5f, 11.5f);
    const std::size_t ogre = w.add(CreatureKind::Ogre, false, 12.5f, 11.5f);
    const std::size_t bat = w.add(CreatureKind::Bat, false, 12.5f, 11.5f);
    w.state().names.push_back({"guard", w.at(knight).id});
    w.set_up();
    w.at(knight).alive = false;
    // Moved after its death so that the last seen place and the present one differ.
    w.at(knight).x = 99.0f;
    w.at(ogre).captive = 2;
    w.at(bat).held = true;
    w.at(w.add(CreatureKind::Mage, false, 5.0f, 5.0f)).alive = false;  // never seen alive
    const auto firings = w.fire();
    EXPECT_EQ(firings.size(), c.firings) << c.kind;
    if (c.firings == 1 && std::string(c.kind).find("guard") != std::string::npos) {
      EXPECT_EQ(firings[0].ev, at(CreatureKind::Knight, 10.5f, 11.5f));  // where it was last seen
    }
  }
}

TEST(MscriptTriggers, TowersFallBySide) {
  // Side 1 takes the hero tower and -1 both fallen ones. Side 3 gives one firing, just as 0 does.
  const std::pair<int, std::size_t> cases[] = {{-1, 2}, {1, 1}, {0, 1}, {3, 1}};
  for (const auto& [side, firings] : cases) {
    TriggerWorld w(R"(["TowerFalls",)" + std::to_string(side) + "]");
    w.game.towers.resize(3);
    for (std::uint32_t i = 0; i < 3; ++i) w.game.towers[i].id = 100 + i;
    w.game.towers[0].hero = true;
    w.set_up();
    // A tower has fallen when its id is no longer in the list; the first two go, one of them the
    // hero's.
    w.game.towers.erase(w.game.towers.begin(), w.game.towers.begin() + 2);
    EXPECT_EQ(w.count(), firings) << side;
  }
}

TEST(MscriptTriggers, RoomBuiltFiresPerGrownRoomKind) {
  // Room words are case-sensitive and "" takes any room. It fires twice here, for kinds 0 and 13,
  // while the shrinking kind 1 is ignored.
  const std::pair<const char*, std::size_t> cases[] = {{"Treasury", 1}, {"treasury", 0}, {"", 2}, {"Lair", 0}};
  for (const auto& [room, firings] : cases) {
    TriggerWorld w(std::string(R"(["RoomBuilt",")") + room + "\"]");
    w.game.counts[0] = 5;
    w.game.counts[1] = 3;
    w.set_up();
    w.game.counts[0] = 6;  // an existing treasury grew
    w.game.counts[1] = 2;  // a lair shrank
    w.game.counts[13] = 1;
    EXPECT_EQ(w.count(), firings) << room;
  }
}

TEST(MscriptTriggers, EventsAndResearch) {
  struct Case {
    const char* kind;
    std::size_t firings;
  };
  const Case cases[] = {
      {R"(["SpellCast","Haste"])", 2}, {R"(["SpellCast",""])", 3}, {R"(["SpellCast","haste"])", 0},
      {R"(["Slap"])", 1},              {R"(["Research"])", 1},
  };
  for (const Case& c : cases) {
    TriggerWorld w(c.kind);
    // Sized before set_up() so that the baseline knows all five entries as false.
    w.game.known.assign(5, false);
    w.set_up();
    for (const char* spell : {"Haste", "Eye", "Haste"}) w.state().events.push_back({ScriptEventKind::Spell, spell});
    w.state().events.push_back({ScriptEventKind::Slap, {}});
    // Two entries become known in one run, yet Research fires once, whereas spell events fire once
    // each.
    w.game.known[1] = w.game.known[3] = true;
    EXPECT_EQ(w.count(), c.firings) << c.kind;
  }
}

// A tampered save with short per-trigger lists: the triggers stay quiet.
TEST(MscriptTriggers, MissingMemoryEntriesKeepTriggersQuiet) {
  for (const char* kind : {R"(["ZoneEnter","den",-1,""])", R"(["LineCross","line",-1,""])", R"(["Timer",0,true])",
                           R"(["ZoneCount","den",-1,"",">=",0])"}) {
    TriggerWorld w(kind);
    w.add(CreatureKind::Ogre, false, 25.5f, 26.5f);
    // Cleared before set_up(), so this also shows that the set-up copes with missing entries.
    w.state().inside.clear();
    w.state().sides.clear();
    w.state().last.clear();
    w.set_up();
    EXPECT_EQ(w.count(), 0u) << kind;
    // A second run, since ZoneEnter and LineCross could otherwise have begun to remember in the
    // first.
    EXPECT_EQ(w.count(), 0u) << kind;
  }
}

}  // namespace
}  // namespace vt
