#pragma once
// The thread interpreter: runs one script thread through its nested block lists.
//
// A thread's position is a stack of frames, each naming its block list by a path of
// (statement index, branch) pairs from the thread's root list. The list is found afresh
// from the root at every step, so no pointer into the scripts outlives a step and a
// saved thread resumes exactly where it stood. A path that no longer resolves (a
// tampered save, a trigger that is gone) ends the thread quietly.
//
// If, Repeat, Until, DoUntil and Wait are handled here; every other statement goes to
// `exec_statement`. One thread takes at most THREAD_STEP_LIMIT steps per run, counting
// statements as well as entering, restarting and leaving lists, so an endless loop
// costs a bounded amount per run; the run's work budget (work.h) bounds what the
// statements of all threads cost together. A statement, or a control step's condition,
// starts only when its work bound fits into what is left of the budget (or nothing has
// run before it in this run); else the thread waits at it, `wake` at the current time.
// A Terrain or Reveal cut at the budget leaves the thread waiting at that statement,
// with how far it got in the innermost frame's `tiles_done`: to the game it is a thread
// that waits for the next run, the world whole around it.
#include <cstdint>

#include "script/state.h"
#include "script/work.h"

namespace vt {

struct Game;

inline constexpr std::uint32_t THREAD_STEP_LIMIT = 2000;
inline constexpr std::int64_t REPEAT_MAX = 100;
inline constexpr double WAIT_MIN = 0.1, WAIT_MAX = 36000.0;

enum class ThreadOutcome : std::uint8_t {
  Finished,  // the stack emptied, or the thread's lists no longer resolve
  Waiting,   // a Wait, or the step allowance or work budget is used up (`wake` is the game time then)
  Stopped,   // a statement ended the mission
};

// Runs the thread until it finishes, waits or ends the mission. `scripts` are the
// mission's scripts, handed over beside the state while the threads run.
ThreadOutcome run_thread(Game& game, ScriptState& state, const MissionScripts& scripts, Thread& thread);
// The same within a run's shared work budget: the thread also waits, exactly as at the
// end of its allowance, when it finds the budget spent before a step.
ThreadOutcome run_thread(Game& game, ScriptState& state, const MissionScripts& scripts, Thread& thread,
                         ScriptWork& work);

// The frame of the list nested in statement `index` of `parent`'s list (branch 0:
// `then` or a loop's body, else `els`).
Frame child_frame(const Frame& parent, std::uint64_t index, std::uint64_t branch, std::int64_t left,
                  std::uint8_t loop_kind);

// The block list a path leads to from the root list, or null when it does not resolve.
const BlockList* resolve_block_path(const BlockList& root, const std::uint64_t* path, std::size_t length);

// The root list of a thread source, or null for a trigger number beyond the list.
const BlockList* thread_root(const MissionScripts& scripts, const ScriptSource& src);

}  // namespace vt
