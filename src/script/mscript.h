#pragma once
// The script runtime's entry points: the scheduler that the simulation step calls, the
// event hook of spell casting and the Slap command, and the camera request that the
// frame loop takes.
//
// `run_scripts` works on every fifth simulation step (ten times per second of game
// time) while the mission runs and the game is not paused. One working run takes the
// state out of the world record, finds the trigger firings, starts a thread for each
// firing of an enabled trigger and, once per second of game time, for the tick, victory
// and defeat scripts; it runs every due thread, keeps at most 64 waiting threads,
// consumes the queued events and puts the state back. The first run only remembers the
// world and starts the start script.
#include <optional>
#include <utility>

#include "script/state.h"

namespace vt {

struct Game;

inline constexpr std::uint64_t SCRIPT_RUN_EVERY = 5;  // simulation steps

// Called by the simulation step after the world tick, with the player's side current.
void run_scripts(Game& game);

// Queues a spell or slap event for the next run; nothing when the world has no scripts
// or SCRIPT_EVENT_MAX events wait already.
void queue_script_event(Game& game, ScriptEvent event);

// The camera point a Camera statement asked for since the previous look, taken out.
std::optional<std::pair<float, float>> take_script_camera(Game& game);

}  // namespace vt
