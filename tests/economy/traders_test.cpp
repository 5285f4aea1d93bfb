/*
 * Follows a trader's visit from arrival to sale or departure by calling the visit rule tick by
 * tick. The timer in game.trading.t brings the trader, and game.trading.here holds the visit while
 * it lasts. Tests that are not about the waiting time shorten the timer, choose the offer
 * themselves and then buy, wait or kill the trader. Results are read from the stores, the units
 * and the newest message.
 */
#include "economy/traders.h"

#include <gtest/gtest.h>

#include "../game/dungeon_fixture.h"
#include "game/sides.h"
#include "game/step.h"

namespace vt {
namespace {

using testing::PORTAL;

// The furnished dungeon, whose player owns a portal at (24, 34).
struct EconomyTraders : ::testing::Test {
  Game game = testing::creature_dungeon(11);

  // Ticks the visit rule until a trader is here; the ticks it took.
  int ticks_until_arrival(int limit) {
    // Counts from 1, so an arrival on the first call gives 1; -1 means that the limit ran out.
    for (int n = 1; n <= limit; ++n) {
      traders_tick(game);
      if (game.trading.here) return n;
    }
    return -1;
  }
  // Valid only during a visit: here is dereferenced without a check.
  Ent& trader() { return *testing::unit_by_id(game, game.trading.here->unit); }
  void arrive_with(std::uint8_t offer) {
    // Less than one tick of 0.02 s, so the next call brings the trader.
    game.trading.t = 0.01f;
    traders_tick(game);
    ASSERT_TRUE(game.trading.here);
    // Replaces the offer the arrival set, and drops the arrival message so that last_key() tells
    // only of what follows.
    game.trading.here->offer = offer;
    game.messages.clear();
  }
  std::string last_key() const { return game.messages.empty() ? "" : game.messages.back().key; }
};

TEST_F(EconomyTraders, TheFirstTraderComesAfterSevenMinutesBesideThePortal) {
  const int ticks = ticks_until_arrival(30000);
  EXPECT_NEAR(static_cast<float>(ticks) * TICK, 420.0f, 0.25f);  // the float timer drifts a few ticks
  ASSERT_TRUE(game.trading.here);
  const Ent& t = trader();
  EXPECT_EQ(t.kind, CreatureKind::Trader);
  EXPECT_FLOAT_EQ(t.x, static_cast<float>(PORTAL.x0 + 1) + 0.5f);
  EXPECT_FLOAT_EQ(t.y, static_cast<float>(PORTAL.y0 - 1) + 0.5f);
  EXPECT_EQ(t.side, game.local_side);
  EXPECT_EQ(last_key(), "msg.trader_arrives");
  // The wait for the next visit is already set when this trader arrives.
  EXPECT_GE(game.trading.t, 540.0f);
}

TEST_F(EconomyTraders, AnUnpaidTraderLeavesAfterAMinute) {
  arrive_with(0);
  // Kept aside because here is empty once the visit ends, and trader() could not find the unit
  // then.
  const std::uint32_t id = game.trading.here->unit;
  // A minute is 60 / 0.02 = 3000 ticks: the trader is still here after 2999 and gone after one
  // more.
  for (int i = 0; i < 2999; ++i) traders_tick(game);
  EXPECT_TRUE(game.trading.here);
  traders_tick(game);
  EXPECT_FALSE(game.trading.here);
  EXPECT_FALSE(testing::unit_by_id(game, id)->alive);
  EXPECT_EQ(last_key(), "msg.trader_left");
}

TEST_F(EconomyTraders, KillingTheTraderEndsTheVisitAtTheNextTick) {
  arrive_with(0);
  trader().alive = false;
  traders_tick(game);
  EXPECT_FALSE(game.trading.here);
  EXPECT_EQ(last_key(), "msg.trader_left");
}

TEST_F(EconomyTraders, ThePriceMustBeThereInFull) {
  for (const auto& [gold, sold] : {std::pair{450.0f, true}, std::pair{449.9f, false}}) {
    game.trading.here.reset();
    arrive_with(0);
    game.gold = gold;
    // Offer 0 adds one to rune_free when it is sold; a refused sale leaves both the count and the
    // visit as they were.
    const std::uint32_t plans = game.rune_free;
    buy_from_trader(game);
    EXPECT_EQ(game.trading.here.has_value(), !sold) << gold;
    EXPECT_EQ(game.rune_free, plans + (sold ? 1 : 0));
    EXPECT_EQ(last_key(), sold ? "msg.trader_sold" : "msg.no_gold");
  }
}

TEST_F(EconomyTraders, EachOfferDeliversItsGoods) {
  arrive_with(4);  // mana to the cap, even from above it
  game.mana = 5000.0f;
  game.springs = 2;
  buy_from_trader(game);
  EXPECT_FLOAT_EQ(game.mana, 700.0f);

  arrive_with(3);
  const float wood = game.wood;
  buy_from_trader(game);
  EXPECT_FLOAT_EQ(game.wood, wood + 30.0f);

  arrive_with(1);
  game.gold = 1500.0f;
  buy_from_trader(game);
  // The bought unit is the newest one, added after the trader. It arrives unsettled, with the job
  // to register, and costs 1500 - 300 = 1200 gold.
  const Ent& wyrm = game.ents.back();
  EXPECT_EQ(wyrm.kind, CreatureKind::Wyrm);
  EXPECT_EQ(wyrm.level, 3u);
  EXPECT_FALSE(wyrm.settled);
  EXPECT_EQ(wyrm.job.kind, JobKind::Register);
  EXPECT_FLOAT_EQ(game.gold, 300.0f);
}

TEST_F(EconomyTraders, NoTraderOutsideLocalPlay) {
  game.trading.t = 0.01f;
  game.lockstep = 0;
  traders_tick(game);
  // Local play is restored, so that the demo alone holds the visit back in the second call.
  game.lockstep = LOCKSTEP_LOCAL;
  game.demo = DemoBattle{};
  traders_tick(game);
  EXPECT_FALSE(game.trading.here);
  // The timer stands still as well; otherwise 0.01 would have run out in the first call.
  EXPECT_FLOAT_EQ(game.trading.t, 0.01f);
}

TEST_F(EconomyTraders, TheTraderVisitsThePlayerAtThisMachine) {
  // Side 2 plays here and owns the only portal; side 0, lower, is swapped in.
  add_side(game, 2, 40, 40);
  for (std::int32_t y = PORTAL.y0; y <= PORTAL.y1; ++y)
    for (std::int32_t x = PORTAL.x0; x <= PORTAL.x1; ++x) game.map.t[tile_index(x, y)].o = Side::Rival1;
  game.local_side = 2;
  game.trading.t = 0.01f;
  traders_tick(game);
  ASSERT_TRUE(game.trading.here);
  EXPECT_EQ(trader().side, 2);
  // The visit goes to the local side, yet side 0 is still the one swapped in afterwards.
  EXPECT_EQ(game.side, 0);
}

}  // namespace
}  // namespace vt
