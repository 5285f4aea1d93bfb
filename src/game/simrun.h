#pragma once
// Headless runs of the world for the developer tool `simrun` and the benchmarks: a
// simple map to dig in and a text script of timed commands. The world's hash is in
// savegame/world_check.h.
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/command.h"
#include "map/map.h"

namespace vt {

struct Game;

// Rock with a wide pocket of earth (and a few gold veins) around a player core in
// the middle of the map, the core's 9 x 9 square claimed. Sets MAP_SIZE. It has no
// heroes' gate: a world on it that should see no waves switches `gate_on` off.
Map earth_pocket_map(std::uint32_t seed, std::uint32_t width, std::uint32_t height);

// One line of a run script: at `time` seconds a game command, or, with `workers`
// above 0, that many more Workers beside the core, or a set-up step of a verb
// from the extra-verb table (a creature arriving, a hero placed, ...).
struct ScriptLine {
  std::size_t number = 0;  // the line's number in the script's text, from 1
  float time = 0.0f;
  std::optional<Action> act;
  std::uint32_t workers = 0;
  std::function<void(Game&)> setup;
};

// An extra script verb: reads the words after the time and the verb itself
// (words[0] is the time, words[1] the verb) and fills the line, or says why not.
// Each rule module that wants a verb adds one row to `SIM_VERBS` (simrun_verbs.cpp)
// and keeps its parser beside its own code.
struct SimVerb {
  std::string_view name;
  std::string_view usage;  // "arrive KIND X Y      a creature arrives unsettled", for --help
  std::expected<void, std::string> (*parse)(std::span<const std::string> words, ScriptLine& line);
};
std::span<const SimVerb> sim_verbs();

// Number words of script lines, shared by the verb parsers.
bool sim_int(const std::string& s, std::int32_t& out);
bool sim_float(const std::string& s, float& out);

// Lines "TIME ACTION ARGS...", '#' starts a comment. Actions:
//   dig|sell|steel|wall|drawbridge X0 Y0 X1 Y1
//   room KIND X0 Y0 X1 Y1        KIND: Treasury, Lair, ... Altar, or 0..13
//   tower KIND X Y               KIND: Arrow, Cannon, Magic, Rune
//   siege ram|catapult X Y
//   workers N                    N more level-1 Workers beside the core (1..1000)
//   and the verbs of `sim_verbs()`
// The lines come back sorted by time (stable).
std::expected<std::vector<ScriptLine>, std::string> parse_sim_script(std::string_view text);

// Adds `count` level-1 Workers of the current side beside its core.
void add_workers(Game& game, std::uint32_t count);

// Gives a command of a run script as step_game gives it before its ticks, and says
// whether the game carried it out: false when the game refused it (no gold, no room
// for it, the wrong ground) and left the saved world as it was, so that the step with
// it equals the step without it. For a building command (dig, room, sell, bridge,
// steel, wall, drawbridge, tower, siege) only what it can change is looked at, before
// and after: the tiles of its rectangle (or its tile), the side's gold, wood and rune
// plans, the planned walls and how many units, towers and traps there are. A run of
// tens of thousands of them on the largest map so costs about what its steps do,
// where two copies of the world per command cost a hundred times that. A command of
// another kind (a slap, a spell, an order, a flag) may touch any unit or side but
// never the tiles alone: the saved world is compared without its tile grid, which is
// most of a large world's text.
bool give_sim_command(Game& game, const Command& command);

}  // namespace vt
