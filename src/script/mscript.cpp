#include "script/mscript.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/world.h"
#include "script/statements.h"
#include "script/threads.h"
#include "script/triggers.h"
#include "script/work.h"

namespace vt {

namespace {

thread_local std::uint64_t last_work = 0;

struct ThreadStart {
  ScriptSource src;
  EventInfo ev;
};

Thread new_thread(ThreadStart start) {
  Thread t;
  t.src = start.src;
  t.frames.push_back(Frame{});
  t.ev = std::move(start.ev);
  return t;
}

bool has_thread_of(const std::vector<Thread>& threads, SourceKind kind) {
  return std::any_of(threads.begin(), threads.end(), [&](const Thread& t) { return t.src.kind == kind; });
}

// Firings of enabled triggers become thread starts; a `once` trigger starts one thread
// until a Trigger statement switches it on again. The measuring lists about as many
// firings as the thread list keeps (triggers.h). Each start is paid for: the new
// thread, its log entry (the full log moves up a place) and the thread's place in the
// list, measured at about what 128 tiles of a zone cost.
constexpr std::uint64_t THREAD_START_WORK = 128;
// The run's own bookkeeping, whatever the scripts do: the state taken out of the world
// and put back, the lists of threads and starts (measured with a few triggers and units).
constexpr std::uint64_t RUN_WORK = 1000;
void start_fired_triggers(const std::vector<TriggerFiring>& firings, float time, ScriptState& state,
                          std::vector<ThreadStart>& starts, ScriptWork& work) {
  const std::vector<TriggerDoc>& triggers = state.scripts.triggers;
  for (const TriggerFiring& f : firings) {
    const std::size_t i = f.trigger;
    if (i >= state.enabled.size() || !state.enabled[i] || i >= triggers.size()) continue;
    const bool done = i < state.done.size() && state.done[i];
    if (triggers[i].once && done) continue;
    if (i < state.done.size()) state.done[i] = true;
    work.charge(THREAD_START_WORK + triggers[i].name.size() / NAME_BYTES_PER_WORK);
    append_script_log(state, time, triggers[i].name);
    starts.push_back({{SourceKind::Trigger, i}, f.ev});
  }
}

// Runs every due thread in order; the ones still waiting come back in the same order.
// Once a statement ends the mission no thread runs any more: due ones are dropped,
// waiting ones kept.
// The threads share one work budget, so a thread after one that spent it waits too.
std::vector<Thread> step_threads(Game& game, ScriptState& state, const MissionScripts& scripts,
                                 std::vector<Thread> threads, ScriptWork& work) {
  std::vector<Thread> kept;
  kept.reserve(threads.size());
  for (Thread& t : threads) {
    if (game.state == STATE_PLAYING && game.time >= t.wake) {
      if (run_thread(game, state, scripts, t, work) == ThreadOutcome::Waiting) kept.push_back(std::move(t));
    } else if (t.wake > game.time) {
      kept.push_back(std::move(t));
    }
  }
  return kept;
}

}  // namespace

void run_scripts(Game& game) {
  // A paused game must not change: the step counter runs on while paused.
  if (!game.script || game.state != STATE_PLAYING || game.paused || game.tick % SCRIPT_RUN_EVERY != 0) return;
  ScriptState state = std::move(*game.script);
  game.script.reset();

  // One budget for the whole run: measuring the triggers first, then the threads.
  ScriptWork work;
  work.charge(RUN_WORK);
  std::vector<ThreadStart> starts;
  if (!state.started) {
    state.started = true;
    state.next_second = game.time + 1.0f;
    snapshot_script_world(game, state, true, work);
    starts.push_back({{SourceKind::Start, 0}, {}});
  } else {
    const std::vector<TriggerFiring> firings = evaluate_triggers(game, state, work);
    snapshot_script_world(game, state, false, work);
    if (game.time >= state.next_second) {
      state.next_second += 1.0f;
      for (SourceKind kind : {SourceKind::Tick, SourceKind::Victory, SourceKind::Defeat})
        if (!has_thread_of(state.threads, kind)) starts.push_back({{kind, 0}, {}});
    }
    start_fired_triggers(firings, game.time, state, starts, work);
  }

  std::vector<Thread> threads = std::exchange(state.threads, {});
  for (ThreadStart& s : starts) threads.push_back(new_thread(std::move(s)));
  // The scripts are set aside for the stepping: threads read them while statements
  // change the state.
  MissionScripts scripts = std::exchange(state.scripts, {});
  threads = step_threads(game, state, scripts, std::move(threads), work);
  last_work = work.used;
  if (threads.size() > SCRIPT_THREAD_MAX)
    threads.erase(threads.begin(), threads.end() - static_cast<std::ptrdiff_t>(SCRIPT_THREAD_MAX));

  state.scripts = std::move(scripts);
  state.threads = std::move(threads);
  state.events.clear();
  game.script = std::move(state);
}

void queue_script_event(Game& game, ScriptEvent event) {
  if (game.script && game.script->events.size() < SCRIPT_EVENT_MAX) game.script->events.push_back(std::move(event));
}

std::uint64_t last_script_work() { return last_work; }

std::optional<std::pair<float, float>> take_script_camera(Game& game) {
  if (!game.script) return std::nullopt;
  return std::exchange(game.script->camera_to, std::nullopt);
}

}  // namespace vt
