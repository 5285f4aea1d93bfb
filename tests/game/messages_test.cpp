/*
 * Covers what the game tells its player, along with line of sight and the talent and statistics
 * counters. Messages, sounds, hints and popups go into queues on the game, and the tests read
 * those queues directly after each call. Posting depends on which side is swapped in, so some
 * tests switch sides and look at what gets through.
 */
#include "game/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/sides.h"
#include "game/stats.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

TEST(GameMessages, QueuesKeepTheirCaps) {
  Game game = new_game(testing::pocket_map(), 1);
  // The 51st message pushes out the oldest, msg.0, so msg.1 is now at the front.
  for (int i = 0; i < 51; ++i) post_message(game, "msg." + std::to_string(i));
  ASSERT_EQ(game.messages.size(), 50u);
  EXPECT_EQ(game.messages.front().key, "msg.1");
  for (int i = 0; i < 70; ++i) play_sound(game, 3);
  EXPECT_EQ(game.sounds.size(), 64u);
}

TEST(GameMessages, OnlyTheLocalSideSpeaks) {
  Game game = new_game(testing::pocket_map(), 1);
  add_side(game, 2, 50, 12);
  // With side 2 active, ordinary sounds and messages are dropped, because the local player is side
  // 0.
  swap_in_side(game, 2);
  play_sound(game, 1);
  post_message(game, "msg.x");
  EXPECT_TRUE(game.sounds.empty());
  EXPECT_TRUE(game.messages.empty());
  // Reaches the local player whichever side is active, plays its sound as well, and must leave
  // side 2 swapped in afterwards.
  post_local_message(game, "msg.local", {}, 4);
  EXPECT_EQ(game.side, 2);
  ASSERT_EQ(game.messages.size(), 1u);
  EXPECT_EQ(game.sounds.size(), 1u);
  post_to_side(game, "msg.own", "msg.other", {}, 0, 5);  // reaches the local player
  EXPECT_EQ(game.messages.back().key, "msg.own");
  EXPECT_EQ(game.side, 2);
  post_to_side(game, "msg.own", "msg.other", {}, 2, 5);  // a computer side: dropped
  EXPECT_EQ(game.messages.size(), 2u);
  swap_in_side(game, 0);
}

TEST(GameMessages, HintsWaitThirtySeconds) {
  Game game = new_game(testing::pocket_map(), 1);
  game.time = 10.0f;
  post_hint(game, 5, "hint.hungry");
  // Exactly 30 seconds after the first hint is still too early; the wait has to be exceeded, as it
  // is at 40.1.
  game.time = 40.0f;
  post_hint(game, 5, "hint.hungry");
  EXPECT_EQ(game.messages.size(), 1u);
  game.time = 40.1f;
  post_hint(game, 5, "hint.hungry");
  EXPECT_EQ(game.messages.size(), 2u);
}

TEST(GameMessages, PopupsMergeAndExpire) {
  Game game = new_game(testing::pocket_map(), 1);
  game.popups_on = true;
  add_popup(game, 3.0f, 3.0f, 1, 0, 1.0f, false);
  // Half a tile away is close enough to merge. The expiry is counted in steps of 0.02 s, so 2.0 s
  // gives 100; the two durations are not added, which would give 150.
  add_popup(game, 3.5f, 3.0f, 1, 0, 2.0f, false);
  ASSERT_EQ(game.popups.size(), 1u);
  EXPECT_EQ(game.popups[0].until, 100u);
  // Half a step is rounded up to 1, so a very short popup still gets an expiry after step 0.
  add_popup(game, 9.0f, 9.0f, 1, 0, 0.01f, false);
  EXPECT_EQ(game.popups[1].until, 1u);
  // A position that is not a number is refused, leaving the list at two.
  add_popup(game, std::nanf(""), 1.0f, 1, 0, 1.0f, false);
  EXPECT_EQ(game.popups.size(), 2u);
}

TEST(GameMessages, NumberArgumentsTruncateAndSaturate) {
  // Fractions are cut towards zero, a value that is not a number becomes 0, and anything too large
  // stops at the limits of a signed 64-bit integer.
  const std::pair<float, const char*> cases[] = {
      {2.9f, "2"}, {-2.9f, "-2"}, {std::nanf(""), "0"}, {1e30f, "9223372036854775807"},
      {-std::numeric_limits<float>::infinity(), "-9223372036854775808"},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(number_arg(amount), text) << amount;
}

TEST(GameMessages, LineOfSight) {
  Game game = new_game(testing::pocket_map(), 1);
  EXPECT_TRUE(line_clear(game, 25.5f, 26.5f, 35.5f, 26.5f));
  EXPECT_FALSE(line_clear(game, 28.5f, 31.5f, 34.5f, 31.5f));  // through the core
  EXPECT_FALSE(line_clear(game, 25.5f, 26.5f, 20.5f, 26.5f));  // into rock
  EXPECT_TRUE(line_clear(game, 10.1f, 10.1f, 10.2f, 10.2f));   // too short to test a point
}

// Ends far off the map, or no number at all, once made the loop run (almost) forever.
// Points off the map never block, so such a line is clear.
TEST(GameMessages, LineOfSightToFarOrInfinitePoints) {
  Game game = new_game(testing::pocket_map(), 1);
  const float inf = std::numeric_limits<float>::infinity();
  // In the fifth row both ends are finite, but their difference of 6e38 exceeds the largest float
  // and becomes infinite, so checking the ends alone would not catch it.
  const float ends[][4] = {
      {25.5f, 26.5f, inf, 26.5f},      {25.5f, 26.5f, -1e30f, 26.5f}, {inf, 26.5f, 25.5f, 26.5f},
      {-inf, 26.5f, 25.5f, 26.5f},     {3e38f, 0.5f, -3e38f, 0.5f},   {25.5f, 26.5f, 25.5f, -inf},
  };
  for (const auto& e : ends) EXPECT_TRUE(line_clear(game, e[0], e[1], e[2], e[3])) << e[0] << " " << e[2];
}

TEST(GameStats, TalentPointsAndCounters) {
  Game game = new_game(testing::pocket_map(), 1);
  add_talent_xp(game, 299.99f);
  EXPECT_EQ(talent_points_earned(game.talents.xp), 0);
  // The total is now 799.99.
  add_talent_xp(game, 500.0f);  // passes 300 and 750: two points, one message
  EXPECT_EQ(talent_points_free(game.talents), 2);
  EXPECT_EQ(game.messages.size(), 1u);
  // Gold earns 0.02 experience apiece: 100 adds 2 and makes 801.99.
  stat_add(game, STAT_GOLD, 100.0f);
  EXPECT_FLOAT_EQ(game.talents.xp, 801.99f);
  EXPECT_EQ(game.stats.c.size(), 17u);

  add_side(game, 2, 50, 12);
  swap_in_side(game, 2);
  stat_add(game, STAT_DUG, 1.0f);  // experience for the rival, no counter
  // Experience belongs to the active side, so the rival starts from 0 and gets 2 for one dug tile.
  EXPECT_FLOAT_EQ(game.talents.xp, 2.0f);
  swap_in_side(game, 0);
  EXPECT_FLOAT_EQ(game.stats.c[STAT_DUG], 0.0f);
}

}  // namespace
}  // namespace vt
