/*
 * Drives the world from queued relay turns. lockstep_frame runs the steps in a fixed order: turns
 * first, because a peer's checksum is compared only at the turn the world has reached, and the
 * local checksum last, so that it covers the turns just applied. Both queues are emptied as they
 * are read.
 */
#include "online/lockstep.h"

#include <algorithm>
#include <utility>

#include "game/sides.h"
#include "game/step.h"
#include "online/command_json.h"
#include "online/world_checksum.h"

namespace vt {

bool relay_command_allowed(const Game& game, const TurnRecord& turn, const Command& command) {
  const std::uint8_t side = command.side;
  return side != game.local_side && std::ranges::find(turn.human_sides, side) != turn.human_sides.end() &&
         side_exists(game, side) && !side_is_out(game, side);
}

void apply_relay_turns(Game& game, LobbyClient& lobby) {
  std::vector<TurnRecord> turns = std::exchange(lobby.turn_queue, {});
  for (TurnRecord& turn : turns) {
    // Tested for each turn, since stepping one may end the match; the turns left over are then
    // dropped.
    if (game.state != STATE_PLAYING || game.paused) continue;
    set_human_sides(game, turn.human_sides, game.mode);
    std::vector<Command> commands;
    for (Command& c : turn.commands)
      if (relay_command_allowed(game, turn, c)) commands.push_back(std::move(c));
    step_game(game, std::move(commands), TICKS_PER_TURN);
    ++game.turn;
  }
}

void send_local_commands(Game& game, LobbyClient& lobby) {
  // Taken before the connection test, so commands queued while offline cannot pile up and go out
  // later.
  std::vector<Command> taken = std::exchange(game.pending, {});
  if (taken.empty() || !lobby.connected) return;
  lobby.outbox.push_back(commands_message(taken));
}

void lockstep_frame(Game& game, LobbyClient& lobby) {
  if (game.lockstep == LOCKSTEP_LOCAL) return;
  apply_relay_turns(game, lobby);
  compare_world_checksums(game, lobby);
  send_local_commands(game, lobby);
  send_world_checksum(game, lobby);
}

}  // namespace vt
