#include "script/threads.h"

#include <gtest/gtest.h>

#include "runtime_fixture.h"
#include "script/work.h"

namespace vt {
namespace {

using testing::ScriptWorld;

std::string start_script(const std::string& list) { return R"({"start":)" + list + "}"; }

TEST(MscriptThreads, RepeatRunsItsRoundedCountUpToAHundred) {
  const std::pair<const char*, double> cases[] = {{"2.5", 3}, {"-2.5", 0}, {"0", 0}, {"250", 100}, {"1", 1}};
  for (const auto& [times, passes] : cases) {
    ScriptWorld w(start_script(std::string(R"([["Repeat",["Num",)") + times +
                               R"(],[["AddVar","n",["Num",1]]]],["AddVar","after",["Num",1]]])"));
    w.work();
    EXPECT_EQ(w.state().vars["n"], passes) << times;
    EXPECT_EQ(w.var("after"), 1) << times;
    EXPECT_TRUE(w.state().threads.empty()) << times;
  }
}

TEST(MscriptThreads, UntilTestsFirstDoUntilAfterEachPass) {
  struct Case {
    const char* loop;
    const char* cond;
    double passes;
  };
  const Case cases[] = {
      {"Until", R"(["Bool",true])", 0},
      {"DoUntil", R"(["Bool",true])", 1},
      {"Until", R"(["Cmp",">=",["Var","n"],["Num",3]])", 3},
      {"DoUntil", R"(["Cmp",">=",["Var","n"],["Num",3]])", 3},
  };
  for (const Case& c : cases) {
    ScriptWorld w(start_script(std::string(R"([[")") + c.loop + R"(",)" + c.cond +
                               R"(,[["AddVar","n",["Num",1]]]]])"));
    w.work();
    EXPECT_EQ(w.var("n") == -999.0 ? 0.0 : w.var("n"), c.passes) << c.loop << " " << c.cond;
  }
}

TEST(MscriptThreads, IfTakesItsBranchAndGoesOnAfterIt) {
  ScriptWorld w(start_script(
      R"([["If",["Cmp",">",["Num",2],["Num",1]],[["Message","yes"]],[["Message","no"]]],)"
      R"(["If",["Bool",false],[["Message","never"]]],["Message","after"]])"));
  w.work();
  EXPECT_EQ(w.said(), (std::vector<std::string>{"msg.script yes", "msg.script after"}));
}

TEST(MscriptThreads, WaitClampsItsTimeAndResumesAfterIt) {
  const std::pair<const char*, float> cases[] = {{"0", 0.1f}, {"-4", 0.1f}, {"2.5", 2.5f}, {"100000", 36000.0f}};
  for (const auto& [secs, wait] : cases) {
    ScriptWorld w(start_script(std::string(R"([["Wait",["Num",)") + secs + R"(]],["Message","on"]])"));
    w.game.time = 10.0f;
    w.work(0.0f);
    ASSERT_EQ(w.state().threads.size(), 1u) << secs;
    EXPECT_EQ(w.state().threads[0].wake, 10.0f + wait) << secs;
    EXPECT_TRUE(w.said().empty());
    w.work(wait);
    EXPECT_EQ(w.said(), std::vector<std::string>{"msg.script on"}) << secs;
    EXPECT_TRUE(w.state().threads.empty());
  }
}

// Every pass of the endless loop is two steps (the statement, then restarting the
// body); the first step of all enters the loop.
TEST(MscriptThreads, AnEndlessLoopTakesExactlyTheAllowanceEachRun) {
  ScriptWorld w(start_script(R"([["DoUntil",["Bool",false],[["AddVar","n",["Num",1]]]]])"));
  w.work();
  EXPECT_EQ(w.var("n"), 1000);
  ASSERT_EQ(w.state().threads.size(), 1u);
  EXPECT_EQ(w.state().threads[0].wake, w.game.time);
  w.work();
  EXPECT_EQ(w.var("n"), 2000);
}

// 1999 statements and leaving the list make 2000 steps: finished, not waiting. One
// statement more and the thread waits at the end of its list.
TEST(MscriptThreads, TheLastAllowedStepMayFinishTheThread) {
  for (const std::size_t count : {1999u, 2000u}) {
    std::string list = "[";
    for (std::size_t i = 0; i < count; ++i) list += std::string(i ? "," : "") + R"(["AddVar","n",["Num",1]])";
    ScriptWorld w(start_script(list + "]"));
    w.work();
    EXPECT_EQ(w.var("n"), static_cast<double>(count));
    EXPECT_EQ(w.state().threads.size(), count == 1999 ? 0u : 1u);
  }
}

// Every step finds its list from the root, a level at a time, and a deep loop finds its
// condition the same way: the same loop thirty levels down costs each of its steps the
// 29 levels more than it does one level down, and each round of the loop its condition's
// walk on top (a round is two steps: a quarter of the steps stands in for those walks).
TEST(MscriptThreads, DeepStepsPayForEveryLevelTheyWalk) {
  const auto work_at = [](int levels) {
    std::string list = R"([["AddVar","n",["Num",1]]])";
    for (int level = 0; level < levels; ++level) list = R"([["Until",["Bool",false],)" + list + "]]";
    ScriptWorld w(start_script(list));
    w.work();
    EXPECT_EQ(w.state().threads.size(), 1u) << levels;
    return last_script_work();
  };
  const std::uint64_t shallow = work_at(1);
  EXPECT_GE(work_at(30), shallow + (THREAD_STEP_LIMIT + THREAD_STEP_LIMIT / 4) * 29u);
}

// A saved thread whose path or source no longer resolves ends quietly.
TEST(MscriptThreads, ThreadsWhosePathsDoNotResolveFinish) {
  const std::string scripts =
      R"({"start":[["Message","a"],["Repeat",["Num",2],[["Message","b"]]]],"triggers":[{"name":"t","kind":["Slap"]}]})";
  struct Case {
    ScriptSource src;
    std::vector<std::uint64_t> lp;
    std::uint64_t idx;
  };
  const Case cases[] = {
      {{SourceKind::Start, 0}, {1}, 0},        // odd path
      {{SourceKind::Start, 0}, {9, 0}, 0},     // index out of range
      {{SourceKind::Start, 0}, {0, 0}, 0},     // a Message holds no list
      {{SourceKind::Start, 0}, {1, 0, 0, 0}, 0},
      {{SourceKind::Trigger, 5}, {}, 0},       // no trigger 5
      {{SourceKind::Start, 0}, {}, 99},        // past the end: the list is done
  };
  for (const Case& c : cases) {
    ScriptWorld w(scripts);
    Thread t;
    t.src = c.src;
    t.frames.push_back(Frame{c.lp, c.idx, -1, 0});
    EXPECT_EQ(run_thread(w.game, w.state(), w.state().scripts, t), ThreadOutcome::Finished);
    EXPECT_TRUE(w.said().empty());
  }
}

TEST(MscriptThreads, ChildFramesExtendTheParentsPath) {
  const Frame parent{{3, 1}, 4, -1, 0};
  EXPECT_EQ(child_frame(parent, 4, 0, 2, 1), (Frame{{3, 1, 4, 0}, 0, 2, 1}));
}

// The event's unit kind reaches evaluations in nested lists too.
TEST(MscriptThreads, NestedEvaluationsSeeTheEventKind) {
  ScriptWorld w(start_script("[]"));
  w.work();
  MissionScripts scripts;
  scripts.start = read_blocks(R"([["Repeat",["Num",1],[["If",["EventKind","Ogre"],[["Message","ogre"]]]]]])").value();
  Thread t;
  t.frames.push_back(Frame{});
  t.ev.kind = CreatureKind::Ogre;
  EXPECT_EQ(run_thread(w.game, w.state(), scripts, t), ThreadOutcome::Finished);
  EXPECT_EQ(w.said(), std::vector<std::string>{"msg.script ogre"});
}

}  // namespace
}  // namespace vt
