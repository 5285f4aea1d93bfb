// A league mission that waits for its waves ends soon after the last one: its heroes
// march on the core and fall there, played by the think step on the player's side as
// the tools play it. "Hold the Line" once kept its third wave standing at the gate for
// a quarter of an hour, its river's bridges landing in rock on the heroes' bank.
#include <gtest/gtest.h>

#include <optional>

#include "campaign/coop_campaign.h"
#include "economy/soak_match.h"
#include "game/rules.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "storage/settings.h"

namespace vt {
namespace {

TEST(LeagueWaves, HoldTheLineEndsWithinFiveMinutesOfItsLastWave) {
  choose_language("en");
  const CampaignDoc league = coop_campaign();
  for (const std::uint32_t seed : {777u, 4096u}) {
    SCOPED_TRACE(seed);
    std::optional<Game> world = league_world(league, 2, seed, Settings{}.difficulty);
    ASSERT_TRUE(world);
    Game& game = *world;
    ASSERT_TRUE(game.mission);
    const std::uint32_t waves = game.mission->wave_limit;
    ASSERT_EQ(waves, 3u);
    AiPlayer player(game);
    std::optional<float> last_wave;
    while (game.state == STATE_PLAYING && game.time < 1500.0f) {
      player.think(game);
      step_game(game, {}, 1);
      if (!last_wave && game.wave >= waves) last_wave = game.time;
      if (last_wave && game.time > *last_wave + 300.0f) break;
    }
    ASSERT_TRUE(last_wave) << "the third wave came by " << game.time << " s";
    EXPECT_EQ(game.state, STATE_WON) << "at " << game.time << " s, the last wave at " << *last_wave << " s";
  }
}

}  // namespace
}  // namespace vt
