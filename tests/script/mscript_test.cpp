#include "script/mscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "economy/spells.h"
#include "game/step.h"
#include "runtime_fixture.h"
#include "script/work.h"

namespace vt {
namespace {

using testing::rect_zone;
using testing::ScriptWorld;

// A trigger that only fires when told: a Slap event.
std::string slap_trigger(const std::string& name, const std::string& script, bool once = true) {
  return R"({"name":")" + name + R"(","kind":["Slap"],"once":)" + (once ? "true" : "false") +
         R"(,"script":)" + script + "}";
}

// No script state, a finished mission, a pause or a step off the fifth leaves
// everything as it was, the queued events included.
TEST(MscriptScheduler, TheGateLeavesTheWorldAlone) {
  enum Stop { Won, Lost, Paused, OffTick };
  for (Stop stop : {Won, Lost, Paused, OffTick}) {
    ScriptWorld w(R"({"start":[["Message","hi"]]})");
    queue_script_event(w.game, {ScriptEventKind::Slap, {}});
    if (stop == Won) w.game.state = STATE_WON;
    if (stop == Lost) w.game.state = STATE_LOST;
    if (stop == Paused) w.game.paused = true;
    const ScriptState before = w.state();
    w.game.tick = stop == OffTick ? 7 : 10;
    run_scripts(w.game);
    EXPECT_EQ(w.state(), before) << stop;
    EXPECT_TRUE(w.said().empty()) << stop;
  }
  Game plain = ScriptWorld("{}").game;
  plain.script.reset();
  plain.tick = 5;
  run_scripts(plain);
  queue_script_event(plain, {ScriptEventKind::Slap, {}});
  EXPECT_FALSE(plain.script);
}

// A paused game stays still through the simulation step too: the step counter runs on,
// the scripts do not.
TEST(MscriptScheduler, AStepWhilePausedRunsNoScript) {
  ScriptWorld w(R"({"start":[["Message","hi"]]})");
  w.game.paused = true;
  step_game(w.game, {}, 10);
  EXPECT_FALSE(w.state().started);
  w.game.paused = false;
  step_game(w.game, {}, 5);
  EXPECT_TRUE(w.state().started);
  EXPECT_EQ(w.said(), std::vector<std::string>{"msg.script hi"});
}

TEST(MscriptScheduler, TheFirstRunStartsOnlyTheStartScript) {
  ScriptWorld w(R"({"start":[["Message","start"]],"tick":[["Message","tick"]],)"
                R"("triggers":[{"name":"slap","kind":["Slap"],"script":[["Message","slapped"]]},)"
                R"({"name":"timer","kind":["Timer",0,true],"once":false,"script":[["Message","timer"]]}]})");
  w.game.time = 3.0f;
  queue_script_event(w.game, {ScriptEventKind::Slap, {}});
  w.work(0.0f);
  EXPECT_EQ(w.said(), std::vector<std::string>{"msg.script start"});
  EXPECT_TRUE(w.state().started);
  EXPECT_EQ(w.state().next_second, 4.0f);
  EXPECT_EQ(w.state().last[1], 0.1);
  EXPECT_TRUE(w.state().events.empty());
  EXPECT_TRUE(w.state().log.empty());
  w.work();
  EXPECT_EQ(w.said().back(), "msg.script timer");
  EXPECT_EQ(w.state().log.size(), 1u);
}

// A second that comes while the last Tick thread still waits is skipped, and a run
// far behind starts one Tick only.
TEST(MscriptScheduler, TickVictoryAndDefeatStartOncePerSecond) {
  ScriptWorld w(R"({"tick":[["AddVar","t",["Num",1]],["Wait",["Num",1.5]]],)"
                R"("victory":[["AddVar","v",["Num",1]]],"defeat":[["AddVar","d",["Num",1]]]})");
  w.work(0.0f);  // time 0: next second 1
  const std::pair<float, double> expected[] = {{0.5f, -999}, {1.0f, 1}, {1.5f, 1}, {2.0f, 1}, {2.5f, 1}, {3.0f, 2}};
  for (const auto& [time, ticks] : expected) {
    w.work(time - w.game.time);
    EXPECT_EQ(w.var("t"), ticks) << time;
  }
  EXPECT_EQ(w.var("v"), 3);  // at 1, 2 and 3: nothing holds them back
  EXPECT_EQ(w.var("d"), 3);
  EXPECT_EQ(w.state().next_second, 4.0f);
  w.work(10.0f);
  EXPECT_EQ(w.var("v"), 4);
  EXPECT_EQ(w.state().next_second, 5.0f);
}

TEST(MscriptScheduler, OnceTriggersStartOneThreadPerCall) {
  for (bool once : {true, false}) {
    ScriptWorld w(R"({"triggers":[{"name":"in","kind":["ZoneEnter","den",-1,""],"once":)" +
                      std::string(once ? "true" : "false") + R"(,"script":[["AddVar","n",["Num",1]]]}]})",
                  "[" + rect_zone("den", 25, 26, 27, 28) + "]");
    w.work();
    for (int i = 0; i < 3; ++i) w.add(CreatureKind::Ogre, false, 25.5f + static_cast<float>(i), 26.5f);
    w.work();
    EXPECT_EQ(w.var("n"), once ? 1 : 3);
    EXPECT_EQ(w.state().log.size(), once ? 1u : 3u);
    EXPECT_EQ(w.state().done[0], true);
    w.add(CreatureKind::Ogre, false, 25.5f, 27.5f);
    w.work();
    EXPECT_EQ(w.var("n"), once ? 1 : 4);
  }
}

TEST(MscriptScheduler, ADisabledTriggerSpendsItsFiring) {
  ScriptWorld w(R"({"triggers":[{"name":"in","kind":["ZoneEnter","den",-1,""],"enabled":false,)"
                R"("script":[["AddVar","n",["Num",1]]]}]})",
                "[" + rect_zone("den", 25, 26, 27, 28) + "]");
  w.work();
  w.add(CreatureKind::Ogre, false, 25.5f, 26.5f);
  w.work();
  w.state().enabled[0] = true;
  w.work();
  EXPECT_EQ(w.var("n"), -999);
  EXPECT_TRUE(w.state().log.empty());
  EXPECT_FALSE(w.state().done[0]);
}

TEST(MscriptScheduler, TheLogKeepsItsLastSixty) {
  ScriptWorld w("{\"triggers\":[" + slap_trigger("slap", "[]") + "]}");
  w.work();
  for (int i = 0; i < 60; ++i) w.state().log.push_back({0.0f, std::to_string(i)});
  queue_script_event(w.game, {ScriptEventKind::Slap, {}});
  w.work();
  ASSERT_EQ(w.state().log.size(), 60u);
  EXPECT_EQ(w.state().log.front().second, "1");
  EXPECT_EQ(w.state().log.back().second, "slap");
}

// Seventy slaps start seventy waiting threads; the newest 64 stay, in order.
TEST(MscriptScheduler, AtMostSixtyFourThreadsWait) {
  ScriptWorld w("{\"triggers\":[" + slap_trigger("slap", R"([["Wait",["Num",10]]])", false) + "]}");
  w.work();
  for (int i = 0; i < 70; ++i) queue_script_event(w.game, {ScriptEventKind::Slap, {}});
  w.work();
  EXPECT_EQ(w.state().threads.size(), SCRIPT_THREAD_MAX);
  EXPECT_EQ(w.state().log.size(), 60u);
}

// Threads that wait stay in order; new ones follow them, and a thread that used its
// allowance waits with `wake` now, ahead of the threads started after it.
TEST(MscriptScheduler, ThreadsKeepTheirOrderAcrossRuns) {
  ScriptWorld w(R"({"start":[["DoUntil",["Bool",false],[]]],"tick":[["DoUntil",["Bool",false],[]]]})");
  w.work();
  w.work(1.0f);
  ASSERT_EQ(w.state().threads.size(), 2u);
  EXPECT_EQ(w.state().threads[0].src.kind, SourceKind::Start);
  EXPECT_EQ(w.state().threads[1].src.kind, SourceKind::Tick);
  EXPECT_EQ(w.state().threads[1].wake, w.game.time);
}

// The threads of one run share its work budget. A loop revealing the whole map three
// times a pass spends it long before its step allowance (400 passes), and the thread
// started after it waits, as at the end of an allowance, until the loop is done.
TEST(MscriptScheduler, ThreadsShareOneWorkBudget) {
  const std::string reveal = R"(["Reveal","all"])";
  ScriptWorld w(R"({"start":[["Until",["Cmp",">=",["Var","a"],["Num",200]],[)" + reveal + "," + reveal + "," +
                    reveal + R"(,["AddVar","a",["Num",1]]]]],"triggers":[)" +
                    slap_trigger("late", R"([["AddVar","c",["Num",1]]])") + "]}",
                "[" + rect_zone("all", 0, 0, 63, 63) + "]");
  w.work();
  const double first = w.var("a");
  EXPECT_GT(first, 0.0);
  EXPECT_LT(first, 400.0);
  EXPECT_GE(last_script_work(), SCRIPT_WORK_BUDGET);
  queue_script_event(w.game, {ScriptEventKind::Slap, {}});
  int runs = 1;
  while (w.var("a") < 200.0 && runs < 10) {
    w.work();
    ++runs;
    if (w.var("a") >= 200.0) break;
    EXPECT_EQ(w.var("c"), -999.0);  // not run yet
    ASSERT_EQ(w.state().threads.size(), 2u);
    EXPECT_EQ(w.state().threads[1].wake, w.game.time);
  }
  EXPECT_GT(runs, 2);
  EXPECT_EQ(w.var("c"), 1.0);  // ran in the run where the loop ended
  EXPECT_TRUE(w.state().threads.empty());
}

// Measuring the triggers is paid from the run's budget. Hundreds of triggers, each
// counting the tiles of a map-wide zone of its own, cannot all be measured in one run:
// those past the share wait and are measured first at the next run, so that every run
// stays within the budget (give or take the one trigger that crossed it), and each
// trigger still fires exactly once for the tile dug.
TEST(MscriptScheduler, TriggersBeyondTheWorkShareWaitTheirTurn) {
  constexpr int TRIGGERS = 200;
  std::string zones, triggers;
  for (int i = 0; i < TRIGGERS; ++i) {
    const std::string n = std::to_string(i);
    zones += (i ? "," : "") + rect_zone("z" + n, 0, 0, 63, 63);
    triggers += std::string(i ? "," : "") + R"({"name":"t)" + n + R"(","kind":["ZoneDug","z)" + n +
                R"("],"once":false,"script":[["AddVar","f)" + n + R"(",["Num",1]]]})";
  }
  ScriptWorld w(R"({"triggers":[)" + triggers + "]}", "[" + zones + "]");
  const std::uint64_t one_trigger = 2 * 64 * 64 + 64;  // two units a tile counted
  auto within_budget = [&] { EXPECT_LE(last_script_work(), SCRIPT_WORK_BUDGET + one_trigger); };
  w.work();  // the set-up measures what its share allows
  within_budget();
  EXPECT_GT(w.state().measure_from, 0u);
  for (int run = 0; run < 6; ++run) {
    w.work();
    within_budget();
  }
  for (double last : w.state().last) ASSERT_FALSE(std::isnan(last));

  w.game.map.t[tile_index(5, 5)].k = TileKind::Floor;
  w.work();
  within_budget();
  EXPECT_LT(w.state().vars.size(), std::size_t{TRIGGERS}) << "some wait for the next run";
  for (int run = 0; run < 6; ++run) {
    w.work();
    within_budget();
  }
  for (int i = 0; i < TRIGGERS; ++i) EXPECT_EQ(w.var("f" + std::to_string(i)), 1.0) << i;
}

// 300 triggers on every death and 200 units dying at once: 60,000 firings. A run
// starts no more threads than the list keeps, the first ones in trigger order (all of
// the first trigger's here); the firings past those start nothing, are not logged and
// leave `done` alone, and every start is paid for.
TEST(MscriptScheduler, AStormOfFiringsStartsNoMoreThreadsThanTheListKeeps) {
  std::string triggers;
  for (int i = 0; i < 300; ++i)
    triggers += std::string(i ? "," : "") + R"({"name":"d)" + std::to_string(i) +
                R"(","kind":["UnitDies",-1,"",""],"once":false,"script":[["AddVar","n",["Num",1]]]})";
  ScriptWorld w(R"({"triggers":[)" + triggers + "]}");
  for (int i = 0; i < 200; ++i)
    w.add(CreatureKind::Ogre, false, 25.5f + static_cast<float>(i % 10), 26.5f + static_cast<float>(i / 20));
  w.work();
  for (Ent& u : w.game.ents) u.alive = false;
  w.work();
  EXPECT_EQ(w.var("n"), static_cast<double>(SCRIPT_THREAD_MAX));
  EXPECT_TRUE(w.state().done[0]);
  EXPECT_FALSE(w.state().done[1]);
  EXPECT_EQ(w.state().log.back().second, "d0");
  EXPECT_GE(last_script_work(), 128u * SCRIPT_THREAD_MAX);
  EXPECT_LT(last_script_work(), SCRIPT_WORK_BUDGET / 10);
}

// Event triggers cannot wait, and looking at many deaths costs: those past the measuring
// share see nothing of the run, so the run stays within the budget.
TEST(MscriptScheduler, EventTriggersStopAtTheMeasuringShare) {
  std::string triggers;
  for (int i = 0; i < 1000; ++i)
    triggers += std::string(i ? "," : "") + R"({"name":"d)" + std::to_string(i) +
                R"(","kind":["UnitDies",3,"",""],"script":[]})";
  ScriptWorld w(R"({"triggers":[)" + triggers + "]}");
  for (int i = 0; i < 500; ++i)
    w.add(CreatureKind::Ogre, false, 25.5f + static_cast<float>(i % 10), 26.5f + static_cast<float>(i / 50));
  w.work();
  for (Ent& u : w.game.ents) u.alive = false;
  w.work();
  EXPECT_GE(last_script_work(), TRIGGER_WORK_SHARE);
  EXPECT_LT(last_script_work(), TRIGGER_WORK_SHARE + 5000);
}

// The first thread wins: the due thread after it is dropped unrun, the waiting one kept.
TEST(MscriptScheduler, WinningStopsTheRestOfTheRun) {
  ScriptWorld w("{\"triggers\":[" + slap_trigger("win", R"([["Win"],["Message","not after win"]])") + "," +
                slap_trigger("talk", R"([["Message","never"]])") + "]}");
  w.work();
  auto thread = [](std::uint64_t trigger, float wake) {
    Thread t;
    t.src = {SourceKind::Trigger, trigger};
    t.frames.push_back(Frame{});
    t.wake = wake;
    return t;
  };
  w.state().threads = {thread(0, 0.0f), thread(1, 0.0f), thread(1, 100.0f)};
  w.work();
  EXPECT_EQ(w.game.state, STATE_WON);
  EXPECT_EQ(w.said(), std::vector<std::string>{"msg.mission_won"});
  ASSERT_EQ(w.state().threads.size(), 1u);
  EXPECT_EQ(w.state().threads[0].wake, 100.0f);
  EXPECT_EQ(w.state().log.back().second, "win");
  const ScriptState after = w.state();
  w.work();
  EXPECT_EQ(w.state(), after);
}

// A refused cast still tells the scripts when the mana was there; without the mana
// nothing is queued.
TEST(MscriptScheduler, SpellCastingQueuesItsEvent) {
  ScriptWorld w("{\"triggers\":[" + slap_trigger("slap", "[]") + "]}");
  w.game.mana = 0.0f;
  cast_spell(w.game, SpellKind::Haste, 1.5f, 1.5f);
  EXPECT_TRUE(w.state().events.empty());
  w.game.mana = 1000.0f;
  cast_spell(w.game, SpellKind::Haste, 1.5f, 1.5f);  // on rock: refused
  EXPECT_EQ(w.state().events, (std::vector<ScriptEvent>{{ScriptEventKind::Spell, "Haste"}}));
}

TEST(MscriptScheduler, TheFrameLoopTakesTheCameraOnce) {
  ScriptWorld w(R"({"start":[["Camera","den"]]})", "[" + rect_zone("den", 25, 26, 27, 28) + "]");
  w.work();
  EXPECT_EQ(take_script_camera(w.game), (std::pair{26.5f, 27.5f}));
  EXPECT_EQ(take_script_camera(w.game), std::nullopt);
}

}  // namespace
}  // namespace vt
