#pragma once
// The work budget of one working run of the scripts: what the threads of that run may
// do together before the rest of them waits for the next run.
//
// The step allowance of a thread counts statements, not what they cost, so a loop of
// zone-wide statements (or of spawns and kills) in a few threads could still hold the
// game for seconds. Here every step costs one unit and a statement also costs what it
// touches: a tile of a zone it walks, a unit it looks at or makes, the tiles of a room
// recount, the bytes of text it reads and writes, the bytes of the names it compares.
// Measuring the triggers at the start of a run is paid from the same budget, unit by
// unit and tile by tile, and so is every thread a firing starts with its log entry. One
// unit is a few nanoseconds of work: the budget is set so that a whole run, whatever the
// scripts do, costs at most about five milliseconds on a 256 x 256 map (a tenth of a
// wall second per game second at ten runs). Work is counted, never timed: the same
// scripts stop at the same statement on every machine, and a saved game resumes where
// they stopped.
//
// The triggers are measured first and may use up to half of the budget; the ones whose
// memory carries over (zones, lines, levels, timers) then wait for the next run, which
// measures them first, and the event kinds past the share see nothing of this run (see
// triggers.h). A run starts at most SCRIPT_THREAD_MAX threads. The threads of one run
// share what is left in their order, the ones waiting from the run before first. A
// thread that finds it spent waits with `wake` at the current game time, exactly as one
// whose allowance is used up, and goes on at the next run.
//
// A statement is paid for before it runs: it starts only when a cheap upper bound of
// what it costs (statement_work_bound, statements.h: the names it looks up, its zone's
// tiles, the unit list, the map for a recount, its text's cap, its values) fits into
// what is left; otherwise its thread waits at it for the next run. Reckoning the bound
// lists no zone (a zone not yet listed in the run counts its listing in the bound), and
// what its name look-ups are charged is taken off before the bound is compared. A Terrain or Reveal
// is cut instead: it works through its zone's tiles in their order and stops before the
// tile that would cross the budget, keeping in reserve what finishing the part costs
// (the units caught pushed out or burnt, their torches, the room recount). Between two
// parts the world is whole and a save holds how far the statement got (the frame's
// `tiles_done`); the next run goes on from there. So that nothing stalls, the first
// statement of a run's threads, and a control step before it, runs whatever its bound
// (it is alone then; a Terrain or Reveal then does at least one tile). A run therefore
// crosses the budget only by what that one step costs beyond what measuring the
// triggers left. That is small: measuring stops at half the budget (past it by what
// one trigger costs), and a statement's cost is bounded by the map and the unit list,
// not by the scripts (on 256 x 256 with the unit cap the largest, a Spawn over a
// map-wide zone, is about 72,000 units; a Terrain's first tile with its reserve about
// 140,000, up to about 450,000 when all 1,500 units stand on that tile, each burnt
// there), except what its values cost: a value tree costs its blocks, each up to a walk
// over the unit list, so only the script check's cap on a value's size bounds that.
// Hostile loops of zone-wide statements, spawns and kills, placed after long runs of
// cheap statements, end every run within the budget.
// A filled text is read and written no further than its cap (SCRIPT_TEXT_MAX bytes,
// statements.h), a name is compared no further than its length (SCRIPT_NAME_MAX bytes
// in a checked script; zones and triggers are found through an index, names.h), a
// statement's values cost at most SCRIPT_VALUES_WORK_MAX in a checked script
// (blocks/value_work.h), and a zone lists at most ZONE_TILES_MAX tiles. Ordinary
// missions use a small fraction of the budget, so none of this ever makes one of their
// statements wait.
//
// What the budget does not promise: it bounds the work, not what the scripts see. A
// trigger that waited is measured a run later, so a change that comes and goes between
// two of its measurings is not seen, and events past the measuring share are lost.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vt {

struct ZoneDoc;

inline constexpr std::uint64_t SCRIPT_WORK_BUDGET = 600'000;
// What measuring the triggers may use before the ones that can wait do so.
inline constexpr std::uint64_t TRIGGER_WORK_SHARE = SCRIPT_WORK_BUDGET / 2;
// A spawned unit: building the unit record, and the place it takes in every later walk
// over the unit list in the same run.
inline constexpr std::uint64_t SPAWN_UNIT_WORK = 64;
// Comparing names: a unit per this many bytes (compared a word at a time).
inline constexpr std::uint64_t NAME_BYTES_PER_WORK = 64;
// A look-up of a name among `entries` sorted names (a tree): each of the comparisons
// down the tree may read the whole name, and in a large tree each level is a fetch from
// memory that costs more than the comparison (measured: about 15 ns a level among
// 20,000 names, 3 ns among three), so a short name costs its levels too.
inline constexpr std::uint64_t NAME_LEVEL_WORK = 4;
// A Random value block, beyond the unit every value block costs: a step of the
// generator, two roundings and a remainder of doubles, about seventeen times a
// number's visit (measured over value trees of 2,000 leaves of each kind in a loop,
// bench_mscript's random_leaves and number_leaves).
inline constexpr std::uint64_t RANDOM_VALUE_WORK = 16;
inline std::uint64_t name_lookup_work(std::size_t name_bytes, std::size_t entries) {
  const auto levels = static_cast<std::uint64_t>(std::bit_width(entries)) + 1;
  return levels * (NAME_LEVEL_WORK + name_bytes / NAME_BYTES_PER_WORK);
}

struct ScriptWork {
  std::uint64_t used = 0;
  // The room counts agree with the map: this run recounted them and no statement has
  // changed a tile that counts since. A Terrain statement that changes nothing that
  // counts then need not recount.
  bool rooms_fresh = false;
  // The tiles of each zone a statement of this run walked, listed once: a loop over a
  // map-wide zone would otherwise build the same long list again for every statement.
  // The zones and the map size stay as they are for the whole run. The lists' memory is
  // reused by the thread's next runs.
  std::unordered_map<const ZoneDoc*, std::vector<std::uint64_t>> zone_tiles;
  // The tiles of each tile-list zone that a unit was looked for in, as one flag per map
  // tile: a unit is then found in it at once instead of by a search through the list.
  std::unordered_map<const ZoneDoc*, std::vector<bool>> zone_members;
  // A look-up of a zone or trigger name that missed has indexed that list again in this
  // run (names.h): later misses of the run trust the index.
  bool zones_reindexed = false, triggers_reindexed = false;

  // A statement (not a control step) has run in the threads of this run: from then on a
  // statement starts only when its bound fits into what is left.
  bool statement_ran = false;

  ScriptWork() = default;
  ScriptWork(const ScriptWork&) = default;
  ScriptWork(ScriptWork&&) = default;
  ScriptWork& operator=(const ScriptWork&) = default;
  ScriptWork& operator=(ScriptWork&&) = default;
  // Gives the zones' lists to the thread's next runs (zones.cpp).
  ~ScriptWork();

  void charge(std::uint64_t units) { used += units; }
  bool spent() const { return used >= SCRIPT_WORK_BUDGET; }
};

// The work of the last working run of the scripts on this thread (0 before any), for
// the tools that report how much of the budget a mission uses.
std::uint64_t last_script_work();

}  // namespace vt
