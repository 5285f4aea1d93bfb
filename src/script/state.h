#pragma once
// The running state of a mission's scripts (`ScriptState`): everything the script
// runtime keeps between two of its runs. It lives in the world record (`Game::script`)
// and is saved and loaded with it, so a loaded game resumes its scripts exactly where
// they stood; only `camera_to` and the name index are not saved.
//
// Trigger i is entry i of `scripts.triggers`; `enabled`, `done`, `inside`, `sides` and
// `last` hold one entry per trigger in that order. A loaded state is not checked against
// that: the runtime bounds-checks every access instead.
//
// JSON ("script" of the world record): an object of 20 keys in declaration order, the
// 21st ("measure_from") written only when not 0, or a positional array of 19 to 21 values. Non-finite numbers in "last" and "vars" (NaN
// before the first run, +infinity after a one-shot Timer, an overflowed variable) are
// written null and ±1e999 and read back as the same values.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/zone_doc.h"
#include "game/units.h"
#include "json/json.h"
#include "script/blocks/mission_scripts.h"
#include "script/names.h"
#include "script/objective_cache.h"

namespace vt {

inline constexpr std::size_t SCRIPT_LOG_MAX = 60;
inline constexpr std::size_t SCRIPT_THREAD_MAX = 64;
// Spell and slap events queued between two runs: a run lists at most SCRIPT_THREAD_MAX
// firings, so a longer queue could start nothing more; the ones past it are dropped.
inline constexpr std::size_t SCRIPT_EVENT_MAX = 1024;
// Triggers of a mission that follow units (ZoneEnter, ZoneLeave, LineCross): each keeps
// the units it saw in its memory, and the save keeps those.
inline constexpr std::size_t UNIT_TRIGGER_MAX = 256;
// The frames of one thread: one per nested list, and the reader's depth limit bounds
// how deep a script's lists can nest.
inline constexpr std::size_t SCRIPT_FRAME_MAX = 128;

// A unit as the previous run saw it.
struct Seen {
  std::uint32_t id = 0;
  CreatureKind kind = CreatureKind::Worker;
  std::uint8_t side = 0;  // script side
  float x = 0.0f, y = 0.0f;
  bool operator==(const Seen&) const = default;
};

// The block list a thread runs.
enum class SourceKind : std::uint8_t { Start, Victory, Defeat, Tick, Trigger };
inline constexpr std::string_view SOURCE_NAMES[] = {"Start", "Victory", "Defeat", "Tick", "Trigger"};
struct ScriptSource {
  SourceKind kind = SourceKind::Start;
  std::uint64_t trigger = 0;  // Trigger: the trigger's number
  bool operator==(const ScriptSource&) const = default;
};

// One level of nested block lists. A new thread has one frame: Frame{}.
struct Frame {
  // Pairs (index of the If/Repeat/Until/DoUntil in the enclosing list, branch: 0 then or
  // body, 1 els) leading from the thread's list to this one; empty for the outermost.
  std::vector<std::uint64_t> lp;
  std::uint64_t idx = 0;    // next statement; at or past the end: the list is done
  std::int64_t left = -1;   // Repeat: passes still to come after this one
  std::uint8_t loop_kind = 0;  // 0 outermost or If, 1 Repeat, 2 Until, 3 DoUntil
  // A zone-wide statement cut at the end of a run (Terrain, Reveal): how many of its
  // zone's tiles, in their order, are done. The thread waits at that statement (`idx`)
  // and the next run goes on from there; 0 for any other statement.
  std::uint64_t tiles_done = 0;
  bool operator==(const Frame&) const = default;
};

// The unit that set a thread off, where known.
struct EventInfo {
  std::optional<CreatureKind> kind;
  std::optional<std::pair<float, float>> pos;  // tile units
  bool operator==(const EventInfo&) const = default;
};

struct Thread {
  ScriptSource src;
  std::vector<Frame> frames;  // outermost first, never empty
  float wake = 0.0f;          // game time from which it runs again
  EventInfo ev;
  bool operator==(const Thread&) const = default;
};

// Spell casts and slaps queued between two runs.
enum class ScriptEventKind : std::uint8_t { Spell, Slap };
inline constexpr std::string_view SCRIPT_EVENT_NAMES[] = {"Spell", "Slap"};
struct ScriptEvent {
  ScriptEventKind kind = ScriptEventKind::Slap;
  std::string spell;  // Spell: the spell's name
  bool operator==(const ScriptEvent&) const = default;
};

struct ScriptState {
  MissionScripts scripts;
  std::vector<ZoneDoc> zones;
  std::map<std::string, double, std::less<>> vars;  // byte order of the names
  std::vector<bool> enabled;
  std::vector<bool> done;
  std::vector<std::vector<std::uint32_t>> inside;                         // ZoneEnter/ZoneLeave
  std::vector<std::vector<std::pair<std::uint32_t, std::int8_t>>> sides;  // LineCross: (id, -1 or +1)
  std::vector<double> last;
  std::vector<Seen> alive;
  std::vector<std::pair<std::uint32_t, bool>> towers;  // (id, hero)
  std::vector<std::uint64_t> rooms;                    // by ROOM_TILE_KINDS
  std::uint64_t known = 0;
  std::vector<ScriptEvent> events;
  std::vector<std::pair<std::string, std::uint32_t>> names;  // Spawn labels: (name, unit id)
  std::vector<std::pair<float, std::string>> log;            // (game time, text), oldest first
  bool started = false;
  float next_second = 0.0f;
  std::uint32_t rng = 1;
  std::optional<std::string> error;
  std::vector<Thread> threads;
  // The trigger that measuring starts from: the first one that waited for want of work
  // at the previous run, 0 when none did (triggers.h). Saved only when not 0.
  std::uint64_t measure_from = 0;
  std::optional<std::pair<float, float>> camera_to;  // not saved
  // The zone and trigger names resolved once (names.h): derived, not saved, and equal
  // in every state.
  mutable ScriptNames index;
  // The objective's tiles as the screen last asked for them (objective_tiles.h).
  mutable ObjectiveCache objective_tiles;
  bool operator==(const ScriptState&) const = default;
};

// The scripts' generator seed for mission `index` of a campaign started with `seed`:
// (seed * 0x9E3779B1 + index * 40503) | 1 in wrapping 32-bit arithmetic; always odd.
constexpr std::uint32_t script_start_rng(std::uint32_t seed, std::uint64_t index) {
  return (seed * 0x9E3779B1u + static_cast<std::uint32_t>(index) * 40503u) | 1u;
}

// The state a mission starts with, from copies of its scripts and zones.
ScriptState new_script_state(const MissionScripts& scripts, const std::vector<ZoneDoc>& zones, std::uint32_t seed,
                             std::uint64_t index);

// One step of the scripts' xorshift generator (a stored 0 steps as 1); the new state.
std::uint32_t step_script_rng(ScriptState& state);

// The member "script" of the world record: null or the state, compact.
void write_script_state(json::Writer& w, const std::optional<ScriptState>& state);
void write_json(json::Writer& w, const ScriptState& state);
// Reads the state (object or array form) at the reader; text or bytes by its input mode.
bool read_script_state(json::Reader& r, ScriptState& out);
inline bool read_json(json::Reader& r, ScriptState& out) { return read_script_state(r, out); }

}  // namespace vt
