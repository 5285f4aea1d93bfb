#include "script/threads.h"

#include <algorithm>
#include <cmath>

#include "game/world.h"
#include "script/eval.h"
#include "script/statements.h"
#include "script/words.h"

namespace vt {

namespace {

enum LoopKind : std::uint8_t { PLAIN = 0, REPEAT_BODY = 1, UNTIL_BODY = 2, DO_UNTIL_BODY = 3 };

// The list a statement holds for a branch: an If's `then` or `els`, a loop's body.
const BlockList* nested_list(const Block& b, std::uint64_t branch) {
  if (const auto* s = std::get_if<blk::If>(&b.b)) return branch == 0 ? &s->then : &s->els;
  if (const auto* s = std::get_if<blk::Repeat>(&b.b)) return &s->body;
  if (const auto* s = std::get_if<blk::Until>(&b.b)) return &s->body;
  if (const auto* s = std::get_if<blk::DoUntil>(&b.b)) return &s->body;
  return nullptr;
}

// The condition of the Until or DoUntil that owns a loop frame, or null.
const Val* loop_condition(const BlockList& root, const Frame& f) {
  if (f.lp.size() < 2) return nullptr;
  const BlockList* outer = resolve_block_path(root, f.lp.data(), f.lp.size() - 2);
  const std::uint64_t index = f.lp[f.lp.size() - 2];
  if (!outer || index >= outer->size()) return nullptr;
  const Block& b = (*outer)[index];
  if (const auto* s = std::get_if<blk::Until>(&b.b)) return &s->cond;
  if (const auto* s = std::get_if<blk::DoUntil>(&b.b)) return &s->cond;
  return nullptr;
}

struct Interpreter {
  Game& game;
  ScriptState& state;
  const MissionScripts& scripts;
  Thread& thread;
  const BlockList& root;
  ScriptWork& work;

  double eval(const Val& v) {
    const std::uint8_t kind = thread.ev.kind ? static_cast<std::uint8_t>(*thread.ev.kind) : NO_CREATURE_KIND;
    return eval_val(game, state, v, kind, work);
  }
  Frame& top() { return thread.frames.back(); }
  // A new frame copies its parent's path: a unit per level and the new list's memory.
  static constexpr std::uint64_t FRAME_WORK = 8;
  void enter(std::uint64_t branch, std::int64_t left, std::uint8_t loop_kind) {
    work.charge(FRAME_WORK + top().lp.size() / 2);
    thread.frames.push_back(child_frame(top(), top().idx, branch, left, loop_kind));
  }

  // Leaves the top frame and moves its parent past the statement that opened it.
  bool leave() {
    thread.frames.pop_back();
    if (thread.frames.empty()) return false;
    top().idx += 1;
    return true;
  }

  // A control statement; true when the thread must wait.
  bool control(const Block& b) {
    Frame& f = top();
    if (const auto* s = std::get_if<blk::If>(&b.b)) {
      enter(eval(s->cond) != 0.0 ? 0 : 1, -1, PLAIN);
    } else if (const auto* s = std::get_if<blk::Repeat>(&b.b)) {
      const std::int64_t n = std::clamp<std::int64_t>(script_whole(eval(s->times)), 0, REPEAT_MAX);
      if (n == 0) {
        f.idx += 1;
      } else {
        enter(0, n - 1, REPEAT_BODY);
      }
    } else if (const auto* s = std::get_if<blk::Until>(&b.b)) {
      if (eval(s->cond) != 0.0) {
        f.idx += 1;
      } else {
        enter(0, -1, UNTIL_BODY);
      }
    } else if (std::holds_alternative<blk::DoUntil>(b.b)) {
      enter(0, -1, DO_UNTIL_BODY);
    } else if (const auto* s = std::get_if<blk::Wait>(&b.b)) {
      const double secs = std::clamp(eval(s->secs), WAIT_MIN, WAIT_MAX);
      f.idx += 1;
      thread.wake = game.time + static_cast<float>(secs);
      return true;
    }
    return false;
  }

  bool is_control(const Block& b) const {
    return std::holds_alternative<blk::If>(b.b) || std::holds_alternative<blk::Repeat>(b.b) ||
           std::holds_alternative<blk::Until>(b.b) || std::holds_alternative<blk::DoUntil>(b.b) ||
           std::holds_alternative<blk::Wait>(b.b);
  }

  // The top frame's list is done: run a loop body again or leave the frame. False when
  // the thread has finished.
  bool end_of_list() {
    Frame& f = top();
    switch (f.loop_kind) {
      case REPEAT_BODY:
        if (f.left > 0) {
          f.left -= 1;
          f.idx = 0;
          return true;
        }
        return leave();
      case UNTIL_BODY:
      case DO_UNTIL_BODY: {
        // The loop statement was found from the root, and paid for, before its
        // condition was tested to fit (run below): paid again here, a run past its
        // budget by half a path a thread.
        const Val* cond = loop_condition(root, f);
        if (cond && eval(*cond) == 0.0) {
          top().idx = 0;
          return true;
        }
        return leave();
      }
      default: return leave();
    }
  }

  ThreadOutcome wait_for_next_run() {
    thread.wake = game.time;
    return ThreadOutcome::Waiting;
  }

  static constexpr std::uint64_t STEP_WORK = 4;
  ThreadOutcome run() {
    for (std::uint32_t steps = 0;; ++steps) {
      // Once a statement has run in this run, a step starts only when what it is charged
      // before its statement's own test (below, at most this) fits too.
      const std::uint64_t step_most = STEP_WORK + (thread.frames.empty() ? 0 : top().lp.size());
      if (steps == THREAD_STEP_LIMIT || work.spent() ||
          (work.statement_ran && work.used + step_most > SCRIPT_WORK_BUDGET))
        return wait_for_next_run();
      // A step: finding its frame and statement, testing that it fits and handing it on
      // (measured against a zone's tile: about four units).
      work.charge(STEP_WORK);
      if (thread.frames.empty()) return ThreadOutcome::Finished;
      const Frame& f = top();
      // Finding the list walks the path from the root, one level per pair: a unit a
      // level (each is a look at a statement of another list, most often a cache miss).
      work.charge(f.lp.size() / 2);
      const BlockList* list = resolve_block_path(root, f.lp.data(), f.lp.size());
      if (!list) return ThreadOutcome::Finished;
      if (f.idx < list->size()) {
        // The scripts are set aside from the state and never change during a run, so
        // the statement can be run in place.
        const Block& b = (*list)[f.idx];
        if (is_control(b)) {
          if (!statement_fits(game, state, scripts, b, work)) return wait_for_next_run();
          if (control(b)) return ThreadOutcome::Waiting;
        } else {
          // A statement that does not fit, or is cut at the budget, waits where it
          // stands; its frame keeps how far a cut one got.
          const StatementRun r = run_statement_in_budget(game, state, scripts, thread.ev, b, work, top().tiles_done);
          if (r != StatementRun::Done) return wait_for_next_run();
          top().idx += 1;
        }
      } else {
        const bool until = f.loop_kind == UNTIL_BODY || f.loop_kind == DO_UNTIL_BODY;
        if (until) work.charge(f.lp.size() / 2);  // the loop statement, found from the root
        const Val* cond = until ? loop_condition(root, f) : nullptr;
        if (cond && !value_fits(game, state, *cond, work)) return wait_for_next_run();
        if (!end_of_list()) return ThreadOutcome::Finished;
      }
      if (game.state != STATE_PLAYING) return ThreadOutcome::Stopped;
    }
  }
};

}  // namespace

Frame child_frame(const Frame& parent, std::uint64_t index, std::uint64_t branch, std::int64_t left,
                  std::uint8_t loop_kind) {
  Frame f;
  f.lp.reserve(parent.lp.size() + 2);
  f.lp = parent.lp;
  f.lp.push_back(index);
  f.lp.push_back(branch);
  f.idx = 0;
  f.left = left;
  f.loop_kind = loop_kind;
  return f;
}

const BlockList* resolve_block_path(const BlockList& root, const std::uint64_t* path, std::size_t length) {
  if (length % 2 != 0) return nullptr;
  const BlockList* list = &root;
  for (std::size_t i = 0; i < length; i += 2) {
    if (path[i] >= list->size()) return nullptr;
    list = nested_list((*list)[path[i]], path[i + 1]);
    if (!list) return nullptr;
  }
  return list;
}

const BlockList* thread_root(const MissionScripts& scripts, const ScriptSource& src) {
  switch (src.kind) {
    case SourceKind::Start: return &scripts.start;
    case SourceKind::Victory: return &scripts.victory;
    case SourceKind::Defeat: return &scripts.defeat;
    case SourceKind::Tick: return &scripts.tick;
    case SourceKind::Trigger:
      return src.trigger < scripts.triggers.size() ? &scripts.triggers[src.trigger].script : nullptr;
  }
  return nullptr;
}

ThreadOutcome run_thread(Game& game, ScriptState& state, const MissionScripts& scripts, Thread& thread) {
  ScriptWork work;
  return run_thread(game, state, scripts, thread, work);
}

ThreadOutcome run_thread(Game& game, ScriptState& state, const MissionScripts& scripts, Thread& thread,
                         ScriptWork& work) {
  if (thread.frames.empty()) return ThreadOutcome::Finished;
  const BlockList* root = thread_root(scripts, thread.src);
  if (!root) return ThreadOutcome::Finished;
  return Interpreter{game, state, scripts, thread, *root, work}.run();
}

}  // namespace vt
