// Whole matches on 128 x 128: three rivals, side 0 played by the rivals' think step.
// Under the sanitizers one minute of each keeps the run short.
#include "economy/soak_match.h"

#include <gtest/gtest.h>

#include <map>

#include "economy/rival.h"
#include "economy/side_tally.h"
#include "game/sides.h"
#include "game/step.h"
#include "savegame/world_check.h"

namespace vt {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t SURFACE_SECONDS = 60, GROWTH_SECONDS = 60, CHECK_SECONDS = 60;
#else
constexpr std::uint64_t SURFACE_SECONDS = 600, GROWTH_SECONDS = 1800, CHECK_SECONDS = 600;
#endif

void play(Game& game, AiPlayer& player) {
  player.think(game);
  step_game(game, {}, 1);
}

TEST(EconomySoak, AWholeMatchWithTheSurfaceStaysFiniteAndPlaysOn) {
  Game game = soak_match(2, 128, 128, 3, true);
  ASSERT_EQ(game.rivals.size(), 3u);
  AiPlayer player(game);
  for (std::uint64_t i = 0; i < SURFACE_SECONDS * 50; ++i) play(game, player);
  EXPECT_EQ(first_non_finite(game).value_or("none"), "none");
  EXPECT_GT(game.time, 0.0f);
  EXPECT_EQ(game.side, game.local_side);
}

std::map<std::uint8_t, SideTally> tally_all(const Game& game) {
  std::map<std::uint8_t, SideTally> out;
  for (std::uint8_t side : all_sides(game)) out[side] = tally_side(game, side);
  return out;
}

// Every master still standing keeps growing, ten minutes against the ten before,
// until it falls, unless it is being overrun, and is never without Workers at two
// checks in a row. Seed 2 is the map where a lone rival once froze at its start;
// side 0 must claim a portal of the map before creatures come to it, and has them
// within the first ten minutes.
TEST(EconomySoak, EveryStandingMasterKeepsGrowing) {
  Game game = soak_match(2, 128, 128, 3, false);
  AiPlayer player(game);
  EXPECT_FALSE(rival_plays(game, 0)) << "a player until the think step plays it";
  std::map<std::uint8_t, SideTally> before = tally_all(game);
  for (std::uint64_t i = 1; i <= GROWTH_SECONDS * 50; ++i) {
    play(game, player);
    // Nobody sees the guards for side 0 now: its Workers keep off them as a rival's do.
    if (i == 1) {
      ASSERT_TRUE(rival_plays(game, 0));
    }
    if (i % (CHECK_SECONDS * 50) != 0 || game.state != STATE_PLAYING) continue;
    const std::map<std::uint8_t, SideTally> now = tally_all(game);
    for (const auto& [side, tally] : now) {
      if (!side_standing(game, side)) continue;
      const SideTally& was = before[side];
      // A master being overrun (it lost a twentieth of its ground or more) is losing a
      // war, as the soak's rules have it: on this small map the masters meet early.
      const bool overrun = 20 * static_cast<std::uint64_t>(tally.tiles) <= 19 * static_cast<std::uint64_t>(was.tiles);
      EXPECT_TRUE(overrun || tally.tiles > was.tiles || tally.creatures > was.creatures)
          << "at " << game.time << " s " << side_line(side, tally) << " against " << side_line(side, was);
      EXPECT_TRUE(tally.workers > 0 || was.workers > 0)
          << "at " << game.time << " s " << side_line(side, tally) << " after " << side_line(side, was);
    }
#if !defined(__SANITIZE_ADDRESS__)
    if (i == CHECK_SECONDS * 50) {
      EXPECT_GT(now.at(0).creatures, 0u) << side_line(0, now.at(0));
    }
#endif
    before = now;
  }
  EXPECT_EQ(first_non_finite(game).value_or("none"), "none");
#if !defined(__SANITIZE_ADDRESS__)
  // Side 0 plays like a rival: it builds rooms and draws creatures to them.
  const SideTally player_side = tally_side(game, 0);
  EXPECT_GT(player_side.rooms, 0u) << side_line(0, player_side);
  EXPECT_GT(player_side.creatures, 0u) << side_line(0, player_side);
#endif
}

}  // namespace
}  // namespace vt
