#pragma once
// Trigger conditions: which mission triggers fire at one run of the scripts.
//
// A trigger fires on a change. The state remembers the world of the previous run (the
// units present, the towers standing, the player's room tiles and known tools) and,
// per trigger, its last measured level (`last`), the units inside its zone (`inside`)
// and on which side of its line each unit stood (`sides`). Evaluation compares the
// world with that memory and with the spell and slap events queued since, and updates
// the per-trigger memory; `snapshot_script_world` then refreshes the rest.
//
// Every trigger with memory is measured whether it is on or not, so a condition that
// turned true while its trigger was off is spent. The firings listed are only those
// that start a thread: of a trigger that is on, and one for a `once` trigger that has
// not fired. A run lists about as many as the scheduler keeps threads
// (SCRIPT_THREAD_MAX), in measuring order: once that many are listed, a trigger with
// memory that could start one waits for the next run as it does past the measuring
// share (its memory keeps the change, so it fires then), and an event kind (deaths,
// fallen towers, rooms, tools, spells, slaps) lists no more: its further firings are
// counted and dropped. The trigger that fills the list lists all of its firings, at
// most one per unit. An event kind keeps no memory, so one whose firings could not be
// listed is not looked at.
//
// Measuring is paid from the run's work budget (work.h): units for every trigger looked
// at, every firing and every thing looked at, as many as what each costs in time (sorted
// lists cost more than a plain look). The kinds whose memory carries over (zones, lines, levels,
// timers) wait once measuring has used its share: the next run measures first the one
// that waited first (`measure_from`), then the others in turn. The event kinds cannot
// wait, since what they look at is gone at the next run: past the share they see
// nothing of this run. What is dropped depends only on the scripts and the world, so it
// is the same on every machine and after a save. Ordinary missions stay far below the
// share and below the thread cap, so every trigger is measured on every run and every
// firing starts its thread.
//
// Not promised: a trigger that waits is measured later, so a change that comes and goes
// between two of its measurings (a unit that enters and leaves a zone, a level that
// rises and falls) is not seen.
//
// A loaded state may hold fewer per-trigger entries than triggers: a trigger whose
// memory entry is missing stays quiet, and nothing is written past the lists' ends.
#include <cstdint>
#include <vector>

#include "script/state.h"
#include "script/work.h"

namespace vt {

struct Game;

// One firing: the trigger's number and the unit that set it off, where there is one.
struct TriggerFiring {
  std::uint64_t trigger = 0;
  EventInfo ev;
  bool operator==(const TriggerFiring&) const = default;
};

// The firings of this run in firing order (trigger order, then per trigger the order
// of its units or events). Reads the previous run's memory, so it runs before the
// run's `snapshot_script_world`.
std::vector<TriggerFiring> evaluate_triggers(const Game& game, ScriptState& state);
std::vector<TriggerFiring> evaluate_triggers(const Game& game, ScriptState& state, ScriptWork& work);

// The current level of trigger i for ZoneClaimed, ZoneDug (tile counts), ZoneCount and
// Value (1 when the comparison holds, else 0); 0 for every other kind or no trigger i.
double trigger_level(const Game& game, const ScriptState& state, std::size_t i);

// Remembers the units present, the towers, the player's room counts and known tools.
// With `init` (the first run) also sets every trigger's reference level, and a Timer's
// first due time. It also forgets the spawn names of units that are no longer alive:
// only a unit remembered as present can fire a UnitDies trigger at the next run, and a
// dead unit never comes back (ids are not reused), so those entries would never be read
// again, and a mission that names its spawns would otherwise grow its saves forever.
// The reference levels are paid from `work` too: those beyond the measuring share stay
// unmeasured (NaN), and their first measuring only takes the level, firing nothing.
void snapshot_script_world(const Game& game, ScriptState& state, bool init);
void snapshot_script_world(const Game& game, ScriptState& state, bool init, ScriptWork& work);

// The interval of a Timer (and its first due time): `secs`, at least 0.1 s; 0.1 for NaN.
double timer_interval(double secs);

}  // namespace vt
