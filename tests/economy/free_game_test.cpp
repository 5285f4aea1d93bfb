/*
 * Checks how a free game is set up from its settings and a seed. The seed picks the variant,
 * rivals only or a human gate, and together with the map size this decides the number of
 * opponents, their places, the welcome message and the gate's state. The tests build whole worlds
 * with new_skirmish and compare hashes or fields, or ask the variant and placement functions
 * directly. The last one also runs the event clock.
 */
#include "economy/free_game.h"

#include <gtest/gtest.h>

#include "economy/events.h"
#include "game/step.h"
#include "savegame/world_check.h"

namespace vt {
namespace {

// Trying even seeds is enough, since bit 0 has no influence on the variant. The loop ends because
// both variants occur among them.
std::uint32_t seed_of(SkirmishVariant variant) {
  std::uint32_t seed = 2;
  while (skirmish_variant(seed) != variant) seed += 2;
  return seed;
}

// The argument list must match as a whole: a message with a further argument doesn't count.
bool has_message(const Game& game, const std::string& key, const std::string& arg) {
  for (const Message& m : game.messages)
    if (m.key == key && m.args == std::vector<std::string>{arg}) return true;
  return false;
}

TEST(EconomyFreeGame, TheSameSeedGivesTheSameWorld) {
  const Settings settings = skirmish_settings(96, 80);
  EXPECT_EQ(world_hash(new_skirmish(settings, 77)), world_hash(new_skirmish(settings, 77)));
  EXPECT_NE(world_hash(new_skirmish(settings, 77)), world_hash(new_skirmish(settings, 79)));
}

TEST(EconomyFreeGame, SeedsDifferingInBitZeroShareTheVariant) {
  bool both = false;
  for (std::uint32_t seed = 0; seed < 4000; seed += 2) {
    EXPECT_EQ(skirmish_variant(seed), skirmish_variant(seed | 1u)) << seed;
    both = both || skirmish_variant(seed) != skirmish_variant(0);
  }
  EXPECT_TRUE(both);  // the coin does land both ways
}

TEST(EconomyFreeGame, OpponentsByVariantAndMapSize) {
  struct Case {
    SkirmishVariant variant;
    std::uint64_t w, h;
    std::size_t rivals;
    const char* welcome;
  };
  // One extra column over 128 by 128 adds one rival in either variant. The gate counts as an
  // opponent of its own, so its small map has no rival.
  const Case cases[] = {
      {SkirmishVariant::Rivals, 128, 128, 1, "msg.welcome_rivals"},
      {SkirmishVariant::Rivals, 129, 128, 2, "msg.welcome_rivals"},
      {SkirmishVariant::Gate, 128, 128, 0, "msg.welcome_humans"},
      {SkirmishVariant::Gate, 129, 128, 1, "msg.welcome_both"},
  };
  for (const Case& c : cases) {
    const Game game = new_skirmish(skirmish_settings(c.w, c.h), seed_of(c.variant));
    EXPECT_EQ(game.rivals.size(), c.rivals) << c.w;
    EXPECT_TRUE(has_message(game, c.welcome, std::to_string(c.rivals))) << c.welcome;
    for (std::size_t i = 0; i < game.rivals.size(); ++i) {
      EXPECT_EQ(game.rivals[i].side, 2 + i);
      // Adding 1 turns the core's left column into its centre, which lies 14 columns from the east
      // edge.
      EXPECT_EQ(game.rivals[i].core.x + 1, static_cast<std::int32_t>(game.map.w) - 14);
    }
    // Without a gate there are no waves, and the gate neither stands nor regrows.
    const bool rivals = c.variant == SkirmishVariant::Rivals;
    EXPECT_EQ(game.gate_on, !rivals);
    EXPECT_EQ(game.gate_hp > 0.0f, !rivals);
    if (!rivals) {
      EXPECT_GE(game.wave_timer, 300.0f);
    }
  }
}

// Rivals stand at a quarter or three quarters of the height, in the half away from the gate. On a
// map 128 high, a gate at row 20 gives row 96 and one at row 100 gives row 32. Without a gate both
// heights are used.
TEST(EconomyFreeGame, RivalSpotsFollowTheGateAndStayOnTheMap) {
  EXPECT_EQ(skirmish_rival_spots(SkirmishVariant::Gate, false, 160, 128, TilePos{140, 20}),
            (std::vector<TilePos>{{146, 96}}));
  EXPECT_EQ(skirmish_rival_spots(SkirmishVariant::Gate, false, 160, 128, TilePos{140, 100}),
            (std::vector<TilePos>{{146, 32}}));
  EXPECT_EQ(skirmish_rival_spots(SkirmishVariant::Rivals, false, 64, 64, TilePos{}),
            (std::vector<TilePos>{{50, 16}, {50, 48}}));
}

TEST(EconomyFreeGame, EventsOffMeansNoEventEver) {
  Settings settings = skirmish_settings(64, 64);
  settings.events = false;
  Game off = new_skirmish(settings, 5);
  EXPECT_FALSE(off.happenings.has_value());
  settings.events = true;
  const Game on = new_skirmish(settings, 5);
  ASSERT_TRUE(on.happenings.has_value());
  EXPECT_GE(on.happenings->t, 480.0f);
  EXPECT_LT(on.happenings->t, 720.0f);
  // Thirteen minutes are 780 s, longer than the 720 s within which a running timer would have
  // fired.
  for (int i = 0; i < 50 * 60 * 13; ++i) events_tick(off);
  EXPECT_FALSE(off.happenings.has_value());
  // rfind with start 0 can match only at the beginning, so this is a test for the prefix.
  for (const Message& m : off.messages) EXPECT_NE(m.key.rfind("msg.event_", 0), 0u) << m.key;
}

}  // namespace
}  // namespace vt
