#include "economy/events.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/rival.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/world.h"
#include "rival_fixture.h"

namespace vt {
namespace {

using testing::RivalWorld;

bool has_message(const Game& game, const std::string& key) {
  return std::any_of(game.messages.begin(), game.messages.end(), [&](const Message& m) { return m.key == key; });
}

std::size_t count_kind(const Game& game, TileKind k) {
  return static_cast<std::size_t>(
      std::count_if(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) { return t.k == k; }));
}

// A generator state whose event roll (the second draw) picks the wanted event.
std::uint32_t rng_for_event(std::uint32_t event) {
  for (std::uint32_t seed = 1;; seed += 2) {
    std::uint32_t s = seed;
    xorshift32(s);
    if (xorshift32(s) % 4 == event) return seed;
  }
}

TEST(EconomyEvents, NoTimerNoEvent) {
  RivalWorld w(TileKind::Earth, 1, false);
  const std::uint32_t rng = w.game.rng;
  const std::vector<Tile> tiles = w.game.map.t;
  for (int i = 0; i < 50 * 60 * 15; ++i) events_tick(w.game);
  EXPECT_EQ(w.game.rng, rng);
  EXPECT_EQ(w.game.map.t, tiles);
  EXPECT_TRUE(w.game.messages.empty());
}

TEST(EconomyEvents, AQuakeWithTooFewSitesTurnsIntoAGoldVeinInTheSameTick) {
  // Earth everywhere: no unowned floor for a quake, but earth beside claimed ground.
  RivalWorld w(TileKind::Earth, 1, false);
  for (std::int32_t x = 18; x < 21; ++x) w.game.map.t[tile_index(x, 31)].k = TileKind::Floor;  // three sites
  ASSERT_EQ(find_event_site(w.game, EventSite::Quake).size(), 3u);
  w.game.happenings = Events{0.02f};
  w.game.rng = rng_for_event(0);
  events_tick(w.game);
  EXPECT_TRUE(has_message(w.game, "msg.event_vein"));
  EXPECT_FALSE(has_message(w.game, "msg.event_quake"));
  EXPECT_GT(count_kind(w.game, TileKind::Gold), 0u);
  EXPECT_GE(w.game.happenings->t, 480.0f);
  EXPECT_LT(w.game.happenings->t, 720.0f);
}

TEST(EconomyEvents, ALavaOverflowWithoutSitesFallsBackToAVein) {
  RivalWorld w(TileKind::Earth, 1, false);
  w.game.happenings = Events{0.02f};
  w.game.rng = rng_for_event(1);
  events_tick(w.game);
  EXPECT_TRUE(has_message(w.game, "msg.event_vein"));
  EXPECT_EQ(count_kind(w.game, TileKind::Lava), 0u);
}

TEST(EconomyEvents, AnOverflowFloodsAtMostEightTiles) {
  RivalWorld w(TileKind::Floor, 1, false);
  // A river across the map along row 45, open floor on both banks: at least eight
  // sites lie within reach of any centre.
  for (std::int32_t x = 2; x < 94; ++x) w.game.map.t[tile_index(x, 45)].k = TileKind::Water;
  const std::size_t water = count_kind(w.game, TileKind::Water);
  ASSERT_TRUE(event_overflow(w.game, TileKind::Water));
  EXPECT_EQ(count_kind(w.game, TileKind::Water), water + OVERFLOW_TILES);
  EXPECT_TRUE(has_message(w.game, "msg.event_flood"));
}

TEST(EconomyEvents, EveryMasterHearsTheWayFromItsOwnHeart) {
  EXPECT_EQ(compass_key({11, 31}, {11, 20}), "dir.n");
  EXPECT_EQ(compass_key({11, 31}, {30, 31}), "dir.e");
  EXPECT_EQ(compass_key({11, 31}, {11, 40}), "dir.s");
  EXPECT_EQ(compass_key({11, 31}, {2, 40}), "dir.sw");

  RivalWorld w(TileKind::Earth);  // the player's heart at (11, 31), the rival's at (70, 31)
  w.game.popups_on = true;
  // The rival hears by its own side's log; keep its messages by making it local.
  broadcast_located(w.game, "msg.event_vein", tile_index(40, 31));
  ASSERT_FALSE(w.game.messages.empty());
  EXPECT_EQ(w.game.messages.back().args, std::vector<std::string>{"@dir.e"});
  ASSERT_EQ(w.game.popups.size(), 1u);
  EXPECT_EQ(w.game.popups[0].x, 40.5f);

  w.game.messages.clear();
  w.game.local_side = 2;
  broadcast_located(w.game, "msg.event_vein", tile_index(40, 31));
  ASSERT_FALSE(w.game.messages.empty());
  EXPECT_EQ(w.game.messages.back().args, std::vector<std::string>{"@dir.w"});
  EXPECT_EQ(w.game.side, 0);
}

TEST(EconomyEvents, AQuakeFillsFloorNearClaimedGroundWithEarth) {
  RivalWorld w(TileKind::Floor, 1, false);
  const std::size_t earth = count_kind(w.game, TileKind::Earth);
  ASSERT_TRUE(event_quake(w.game));
  EXPECT_GT(count_kind(w.game, TileKind::Earth), earth);
  EXPECT_TRUE(has_message(w.game, "msg.event_quake"));
}

}  // namespace
}  // namespace vt
