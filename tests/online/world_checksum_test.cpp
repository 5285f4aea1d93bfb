/*
 * Checks which parts of a world enter its checksum and how machines compare theirs. The sum covers
 * simulated state and leaves out fields that affect looks alone; it is sent every tenth turn, and
 * sums received from peers are compared at the turn they belong to, a difference being reported as
 * a desync.
 */
#include "online/world_checksum.h"

#include <gtest/gtest.h>

#include "game/step.h"
#include "online/lobby_client.h"

namespace vt {
namespace {

// Two by two tiles, one unit, one parked side, one rival.
Game small_world() {
  Game g;
  g.map.w = g.map.h = 2;
  g.map.t.assign(4, Tile{});
  g.map.t[3].k = TileKind::Floor;
  g.map.core = {1, 1};
  Ent e;
  e.id = 7;
  e.x = 1.5f;
  e.job = Job{};
  g.ents.push_back(e);
  MasterState m;
  m.side = 2;
  m.gold = 50.0f;
  g.masters.push_back(m);
  Rival r;
  r.side = 3;
  r.radius = -1;
  g.rivals.push_back(r);
  g.remote_sides = {2};
  g.out_sides = {3};
  return g;
}

// Worked by hand over whole words: the world scalars, four tiles (one Floor) and the
// one side's record with its core at tile 3.
TEST(OnlineWorldChecksum, PinnedValueOfAWorldWithoutUnits) {
  Game g;
  g.map.w = g.map.h = 2;
  g.map.t.assign(4, Tile{});
  g.map.t[3].k = TileKind::Floor;
  g.map.core = {1, 1};
  // A pinned number catches a change in what is fed or in which order, which comparing two sums
  // from the same code cannot show.
  EXPECT_EQ(world_checksum(g), 0xbed686c880da845aull);
}

TEST(OnlineWorldChecksum, LooksOnlyFieldsAreNotFedEverySimulatedFieldIs) {
  const Game base = small_world();
  const std::uint64_t sum = world_checksum(base);
  Game g = base;
  g.map.t[0].mb = 9;
  g.ents[0].name = 1234;
  g.ents[0].anim = 3.0f;
  EXPECT_EQ(world_checksum(g), sum);

  g = base;
  // -0.0f and 0.0f compare equal as floats, so a different sum means that their bits are fed, not
  // their numeric value.
  g.ents[0].x = -0.0f;
  Game zero = base;
  zero.ents[0].x = 0.0f;
  EXPECT_NE(world_checksum(g), world_checksum(zero));  // the sign of zero counts

  g = base;
  g.ents[0].bed = 0;
  EXPECT_NE(world_checksum(g), sum);  // an absent bed is not bed 0

  g = base;
  g.map.t[2].h = 1.0f;
  EXPECT_NE(world_checksum(g), sum);
}

TEST(OnlineWorldChecksum, ParkedSideOrderIsIgnoredUnitOrderIsNot) {
  Game a = small_world();
  MasterState m4;
  m4.side = 4;
  m4.mana = 9.0f;
  a.masters.push_back(m4);
  Game b = a;
  std::swap(b.masters[0], b.masters[1]);
  EXPECT_EQ(world_checksum(a), world_checksum(b));

  Ent second;
  second.id = 8;
  a.ents.push_back(second);
  b = a;
  std::swap(b.ents[0], b.ents[1]);
  EXPECT_NE(world_checksum(a), world_checksum(b));
}

TEST(OnlineWorldChecksum, SentEveryTenTurnsOnly) {
  Game g = small_world();
  g.lockstep = 0;
  LobbyClient lobby;
  lobby.connected = true;
  std::vector<std::uint32_t> sent_at;
  // 9 and 15 are not multiples of ten and are passed over.
  for (std::uint32_t turn : {9u, 10u, 15u, 20u}) {
    g.turn = turn;
    const std::size_t before = lobby.outbox.size();
    send_world_checksum(g, lobby);
    if (lobby.outbox.size() > before) sent_at.push_back(turn);
  }
  EXPECT_EQ(sent_at, (std::vector<std::uint32_t>{10, 20}));
  EXPECT_EQ(lobby.outbox.back(), "{\"sum\":" + std::to_string(world_checksum(g)) + ",\"t\":\"sum\",\"turn\":20}");

  // Clock-driven play sends nothing; unconnected the turn is still marked.
  g.lockstep = LOCKSTEP_LOCAL;
  // Turn 40 would be due, so the local mode alone holds the message back.
  g.turn = 40;
  send_world_checksum(g, lobby);
  EXPECT_EQ(lobby.outbox.size(), 2u);
  g.lockstep = 0;
  lobby.connected = false;
  send_world_checksum(g, lobby);
  EXPECT_EQ(g.check_turn, 40u);
  EXPECT_EQ(lobby.outbox.size(), 2u);
}

TEST(OnlineWorldChecksum, OnlyADifferenceAtTheCurrentTurnIsADesync) {
  Game g = small_world();
  g.lockstep = 0;
  g.turn = 11;
  LobbyClient lobby;
  // The first sum is for turn 12 while the world is at 11: it does not match, but it is thrown
  // away uncompared. The second matches, so nothing is reported.
  lobby.peer_sums = {{12, 1}, {11, world_checksum(g)}};
  compare_world_checksums(g, lobby);
  EXPECT_TRUE(lobby.peer_sums.empty());
  EXPECT_EQ(g.lockstep, 0);
  EXPECT_TRUE(g.messages.empty());

  // Both sums are wrong, and the second is still compared although the first has already moved
  // lockstep to 1.
  lobby.peer_sums = {{11, 1}, {11, 2}};
  compare_world_checksums(g, lobby);
  EXPECT_EQ(g.lockstep, 1);
  ASSERT_EQ(g.messages.size(), 2u);  // each differing entry tells again
  EXPECT_EQ(g.messages[0].key, "net.desync");
  ASSERT_FALSE(g.sounds.empty());
  EXPECT_EQ(g.sounds.back().id, 28);
  EXPECT_EQ(g.sounds.back().kind, 0u);
}

}  // namespace
}  // namespace vt
