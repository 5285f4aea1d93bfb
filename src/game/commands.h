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

// Applies one command for the current side.
void do_command(Game& game, const Command& command);

}  // namespace vt
