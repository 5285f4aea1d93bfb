// Ten minutes of a whole match on 128 x 128: three rivals, side 0 played by the
// rivals' think step. Under the sanitizers one minute keeps the run short.
#include "economy/soak_match.h"

#include <gtest/gtest.h>

#include "game/step.h"
#include "savegame/world_check.h"

namespace vt {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t SOAK_SECONDS = 60;
#else
constexpr std::uint64_t SOAK_SECONDS = 600;
#endif

TEST(EconomySoak, AWholeMatchStaysFiniteAndPlaysOn) {
  Game game = soak_match(2, 128, 128, 3, true);
  ASSERT_EQ(game.rivals.size(), 3u);
  AiPlayer player(game);
  for (std::uint64_t i = 0; i < SOAK_SECONDS * 50; ++i) {
    player.think(game);
    step_game(game, {}, 1);
  }
  EXPECT_EQ(first_non_finite(game).value_or("none"), "none");
  EXPECT_GT(game.time, 0.0f);
  EXPECT_EQ(game.side, game.local_side);
}

}  // namespace
}  // namespace vt
