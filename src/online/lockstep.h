#pragma once
// One frame of a lockstep match: the relay's turns are applied, the peers'
// checksums compared, the local commands sent and, every ten turns, the local
// checksum. The relay, not the clock, drives such a world.
#include <cstdint>

#include "game/world.h"
#include "online/lobby_client.h"

namespace vt {

inline constexpr std::uint32_t TICKS_PER_TURN = 5;

// A received command is applied only for a side that a human plays in that turn
// and that is not this machine's own, and only when the side could command now
// (it exists and is not out): a peer cannot command someone else's side.
bool relay_command_allowed(const Game& game, const TurnRecord& turn, const Command& command);

// Steps the world five ticks per received turn and counts the turn; a turn that
// arrives while the match is over or paused is dropped without counting.
void apply_relay_turns(Game& game, LobbyClient& lobby);

// Takes the frame's queued local commands; connected, they go out as one "cmds"
// message, otherwise they are dropped (a lockstep world never runs them itself).
void send_local_commands(Game& game, LobbyClient& lobby);

// All of a frame's lockstep steps, in order: turns, checksum compare, commands,
// checksum send. Nothing happens in clock-driven play.
void lockstep_frame(Game& game, LobbyClient& lobby);

}  // namespace vt
