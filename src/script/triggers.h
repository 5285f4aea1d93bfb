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
// Evaluation looks neither at `enabled` nor at `done`: every trigger is measured on
// every run, so a condition that turned true while its trigger was off is spent.
//
// Measuring is paid from the run's work budget (work.h). The kinds whose memory carries
// over (zones, lines, levels, timers) wait once measuring has used its share: the next
// run measures first the one that waited first (`measure_from`), then the others in
// turn. Deaths, fallen towers, rooms, tools and events are looked at on every run, since
// they are gone at the next. Ordinary missions stay far below the share, so every
// trigger is measured on every run.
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
