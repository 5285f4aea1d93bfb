#pragma once
// Statement execution: what the plain statements of a mission script do to the world.
//
// The thread interpreter (threads.h) handles If, Repeat, Until, DoUntil and Wait and
// hands every other statement here. Statements change the world at once, so the next
// statement, and every later thread of the same run, sees the change. Nothing here
// fails: a zone, trigger or unit-kind name that names nothing makes its statement do
// nothing (Camera withdraws its request instead).
//
// Within a run's work budget a statement is paid for before it runs (see
// run_statement_in_budget), and a zone-wide Terrain or Reveal may be cut in parts that
// each leave the world whole: its tiles changed so far, the units caught on them pushed
// out or burnt, their torches gone, the rooms recounted.
//
// Runs with the player's side swapped into the world record (gold, mana, rooms).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/map.h"
#include "script/blocks/check.h"
#include "script/state.h"
#include "script/work.h"

namespace vt {

struct Game;

// A Spawn creates nothing, and a Wave sends no one, while the world holds this many
// living units: a hostile mission must not be able to grow the unit list (and every
// save) without bound.
inline constexpr std::size_t SCRIPT_UNIT_CAP = 1500;
inline constexpr std::size_t SCRIPT_MESSAGE_MAX = 50;
// The longest text a Message, Objective or Hint shows, in bytes: the 200 characters
// the editor takes in a text, in letters of two bytes, with room for a few values;
// about eight lines of the message log, so the log's five newest entries fit on the
// smallest screen.
inline constexpr std::size_t SCRIPT_TEXT_MAX = 512;

// Carries out one statement that is not a control statement (those do nothing here).
// `scripts` are the mission's scripts, handed over beside the state while threads run.
void exec_statement(Game& game, ScriptState& state, const MissionScripts& scripts, const EventInfo& ev,
                    const Block& statement);
// The same within a run's work budget: adds to `work` what the statement touched.
void exec_statement(Game& game, ScriptState& state, const MissionScripts& scripts, const EventInfo& ev,
                    const Block& statement, ScriptWork& work);

// What became of a statement run within the budget.
enum class StatementRun : std::uint8_t {
  Done,      // it ran to its end
  Cut,       // a zone-wide statement stopped part way at the budget: it goes on next run
  Deferred,  // it did not start (or its part changed nothing): it waits for the next run
};

// Runs a statement only when it fits into what is left of the run's budget, as
// statement_work_bound says, unless it is the first statement of this run's threads:
// then it is alone, and runs anyway so that the scripts get on. A Terrain or Reveal
// works through its zone's tiles in their order from `tiles_done` and stops before the
// tile that would cross the budget (the first one of a part runs alone anyway), keeping
// in reserve what finishing the part costs: the units caught so far pushed out or
// burnt, their torches gone, the rooms recounted. Between two parts the world is whole,
// and `tiles_done` says how far it got (0 once done). Any other statement sets it to 0.
StatementRun run_statement_in_budget(Game& game, ScriptState& state, const MissionScripts& scripts,
                                     const EventInfo& ev, const Block& statement, ScriptWork& work,
                                     std::uint64_t& tiles_done);

// An upper bound of the work a statement charges (a Terrain or Reveal: its first part
// with its reserve), from what it walks: the names it looks up among the zones,
// variables or triggers, its zone's tiles (a rect's clipped area, a list's length), the
// unit list, the map for a room recount, its text's cap, and each value block it holds
// (two units: being looked at here and evaluated, and what its look-up walks). For a
// control statement, its condition, count or seconds. Cheap: it walks the statement's
// values but neither the map nor the units.
std::uint64_t statement_work_bound(const Game& game, const ScriptState& state, const MissionScripts& scripts,
                                   const Block& statement, ScriptWork& work);
// Whether a statement (or a control step) may start now: no statement has run yet in
// this run's threads, or its work bound fits into what is left of the budget. Looking
// at its values is paid for (a unit a value block, counted in the bound), and stops once
// the bound passes what is left: turning a huge value down costs no more than that.
bool statement_fits(const Game& game, const ScriptState& state, const MissionScripts& scripts, const Block& statement,
                    ScriptWork& work);
// The same for a loop's condition at the end of its body.
bool value_fits(const Game& game, const ScriptState& state, const Val& value, ScriptWork& work);

// Appends a message to the world's list whatever side is current, keeping at most 50.
void push_script_message(Game& game, std::string key, std::vector<std::string> args);

// `text` with every "{name}" of a variable replaced by its value: whole numbers as
// integers, others with one decimal (the nearest tenth, ties to even: 12.25 gives 12.2).
// The result stops at SCRIPT_TEXT_MAX bytes, cut before a character that does not fit
// whole; a name of more than SCRIPT_NAME_MAX bytes is not replaced.
std::string fill_script_vars(std::string_view text, const std::map<std::string, double, std::less<>>& vars);
// The text of one variable value as fill_script_vars writes it.
std::string script_number_text(double v);

// Spawns one unit of `kind` at (x, y) when that tile can take it: walkable ground, a
// lowered drawbridge, or water and lava for flyers. Side 1 makes a hero, 2..4 a rival's
// unit, anything else a unit of the current side; it arrives content and settled.
// The unit's id, or none when nothing was spawned.
std::optional<std::uint32_t> spawn_unit_at(Game& game, std::int32_t side, CreatureKind kind, float x, float y,
                                           std::uint32_t level);

// Whether a unit of `kind` may be spawned on the tile.
bool tile_takes_unit(const Tile& tile, CreatureKind kind);
// Keeps, in order, the tiles on which a unit of `kind` may be spawned.
void keep_spawnable_tiles(std::vector<std::uint64_t>& tiles, const std::vector<Tile>& map_tiles, CreatureKind kind);
// `count` tile centres picked from the candidates with a stride of 7919 from
// seed mod size; repeats possible, none when there are no candidates.
std::vector<std::pair<float, float>> pick_spawn_points(const std::vector<std::uint64_t>& candidates,
                                                       std::uint32_t seed, std::size_t count);

// Numbers of statements: rounded half away from zero and saturated to i64.
std::int64_t script_whole(double v);

// Appends to the script log, dropping the oldest entry beyond 60.
void append_script_log(ScriptState& state, float time, std::string text);

}  // namespace vt
