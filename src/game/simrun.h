#pragma once
// Headless runs of the world for the developer tool `simrun` and the benchmarks: a
// simple map to dig in, a text script of timed commands, and a hash of the world.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "game/command.h"
#include "map/map.h"

namespace vt {

struct Game;

// Rock with a wide pocket of earth (and a few gold veins) around a player core in
// the middle of the map, the core's 9 x 9 square claimed. Sets MAP_SIZE.
Map earth_pocket_map(std::uint32_t seed, std::uint32_t width, std::uint32_t height);

// One line of a run script: at `time` seconds either a game command or, with
// `workers` above 0, that many more Workers beside the core.
struct ScriptLine {
  float time = 0.0f;
  std::optional<Action> act;
  std::uint32_t workers = 0;
};

// Lines "TIME ACTION ARGS...", '#' starts a comment. Actions:
//   dig|sell|steel|wall|drawbridge X0 Y0 X1 Y1
//   room KIND X0 Y0 X1 Y1        KIND: Treasury, Lair, ... Altar, or 0..13
//   tower KIND X Y               KIND: Arrow, Cannon, Magic, Rune
//   siege ram|catapult X Y
//   workers N                    N more level-1 Workers beside the core (1..1000)
// The lines come back sorted by time (stable).
std::expected<std::vector<ScriptLine>, std::string> parse_sim_script(std::string_view text);

// Adds `count` level-1 Workers of the current side beside its core.
void add_workers(Game& game, std::uint32_t count);

// FNV-1a 64 over the tiles and the units (the fields that make the game's state).
std::uint64_t world_hash(const Game& game);

}  // namespace vt
