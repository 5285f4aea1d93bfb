#pragma once
// Queueing and applying player commands.
#include "game/command.h"

namespace vt {

struct Game;

// Queues an action of the local player; refused (silently) when the game is over,
// paused, the demo world, or the local side does not exist or is out.
void queue_command(Game& game, Action act);

// Shows the popup that confirms an action for a side.
void command_feedback(Game& game, const Action& act, std::uint8_t side);

// How far off the map a command's places may lie: further than any spell, hand or
// popup reaches, so a place beyond it acts exactly as one at it.
inline constexpr std::int32_t COMMAND_REACH = 64;

// Holds a command's places within COMMAND_REACH tiles of the map (MAP_SIZE) before it
// acts, so that a command from another machine, which nothing here has checked,
// cannot walk billions of tiles or overflow the coordinate arithmetic. A point that is
// not a finite number refuses the whole command (false). A place inside the reach is
// kept as it is, so every command the game's own interface and masters make is
// unchanged; the tiles a rectangle covers on the map stay the same.
bool clip_to_map(Action& act);

// Applies one command for the current side.
void do_command(Game& game, const Command& command);

}  // namespace vt
