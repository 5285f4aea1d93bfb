/*
 * Runs small worlds in lockstep from relay turns and checks that equal input gives equal state,
 * that a differing peer checksum is reported as a desync, and which commands are taken in or sent
 * out. The lobby object carries the turns, peer sums and outgoing messages; the game keeps the
 * turn count and the pending commands.
 */
#include "online/lockstep.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "online/world_checksum.h"

namespace vt {
namespace {

Game lockstep_world() {
  Game g = new_game(testing::pocket_map(), 5);
  g.lockstep = 0;
  return g;
}

TEST(OnlineLockstep, WorldsFromOneSeedWithTheSameTurnsAgreeAChangedTileIsADesync) {
  Game a = lockstep_world(), b = lockstep_world();
  LobbyClient la, lb;
  for (int i = 0; i < 12; ++i) {
    la.turn_queue.push_back({{}, {0}});
    lb.turn_queue.push_back({{}, {0}});
  }
  apply_relay_turns(a, la);
  apply_relay_turns(b, lb);
  EXPECT_EQ(a.turn, 12u);
  // Five ticks are run per turn, so 12 turns make 60.
  EXPECT_EQ(a.tick, 60u);
  EXPECT_EQ(world_checksum(a), world_checksum(b));

  lb.peer_sums = {{12, world_checksum(a)}};
  lockstep_frame(b, lb);
  EXPECT_EQ(b.lockstep, 0);

  b.map.t[tile_index(26, 26)].g += 1;
  // The sum is handed over again because a comparison empties the list.
  lb.peer_sums = {{12, world_checksum(a)}};
  lockstep_frame(b, lb);
  EXPECT_EQ(b.lockstep, 1);
  ASSERT_FALSE(b.messages.empty());
  EXPECT_EQ(b.messages.back().key, "net.desync");
  EXPECT_EQ(b.sounds.back().id, 28);
}

TEST(OnlineLockstep, APeerCannotCommandTheLocalSideOrASideNoHumanPlays) {
  Game g = lockstep_world();
  // Sides 0 and 2 are the human ones in this turn, yet being listed is not enough: the side must
  // also exist in this world and not be the local one.
  const TurnRecord turn{{}, {0, 2}};
  EXPECT_FALSE(relay_command_allowed(g, turn, Command{act::CancelOrders{}, 1, 0}));  // this machine's side
  EXPECT_FALSE(relay_command_allowed(g, turn, Command{act::CancelOrders{}, 1, 3}));  // not a human side
  EXPECT_FALSE(relay_command_allowed(g, turn, Command{act::CancelOrders{}, 1, 2}));  // no such side here
}

TEST(OnlineLockstep, TurnsOfAPausedOrEndedMatchDoNotCount) {
  Game g = lockstep_world();
  LobbyClient lobby;
  lobby.turn_queue.resize(3);
  g.paused = true;
  apply_relay_turns(g, lobby);
  EXPECT_EQ(g.turn, 0u);
  // The turns are taken off the queue and dropped, not kept for after the pause.
  EXPECT_TRUE(lobby.turn_queue.empty());
}

TEST(OnlineLockstep, LocalCommandsGoOutOnlyWhileConnected) {
  Game g = lockstep_world();
  LobbyClient lobby;
  g.pending.push_back({act::CancelOrders{}, 7, 0});
  lockstep_frame(g, lobby);
  // Commands that cannot be sent are discarded, so number 7 does not turn up in the message after
  // connecting.
  EXPECT_TRUE(g.pending.empty());
  EXPECT_TRUE(lobby.outbox.empty());
  lobby.connected = true;
  g.pending.push_back({act::CancelOrders{}, 8, 0});
  lockstep_frame(g, lobby);
  ASSERT_EQ(lobby.outbox.size(), 1u);
  EXPECT_EQ(lobby.outbox[0], R"({"cmds":[{"act":"CancelOrders","seq":8,"side":0}],"t":"cmds"})");
  lockstep_frame(g, lobby);  // an empty frame sends nothing
  EXPECT_EQ(lobby.outbox.size(), 1u);
}

}  // namespace
}  // namespace vt
