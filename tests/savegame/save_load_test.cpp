// A refused save must leave the running world's per-thread values: with another map's
// size in use, the running world's searches and rival thinks index past its tiles.
// This runs under the sanitisers, which see such an overrun at once.
#include <gtest/gtest.h>

#include <string>

#include "game/sides.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "map/map_fixture.h"
#include "savegame/refused_saves.h"
#include "savegame/save_load.h"
#include "savegame/thread_values.h"

namespace vt {
namespace {

// The running world has a rival's side swapped in (as between two thinks of an online
// match played from that side) and another language than English: a refused save,
// whose world is side 0's, puts back that side and that language, not the defaults.
TEST(SaveLoad, ARefusedSaveOfAnotherSizeLeavesTheRunningWorldPlayable) {
  testing::MapSizeGuard guard(64, 64);
  testing::KeptLanguage kept_language;
  ASSERT_TRUE(choose_language("de"));
  const std::vector<std::string> refused = testing::refused_saves_of_another_size();
  Game running = save_check_world(4, 64, 64);  // makes its own size the one in use
  ASSERT_FALSE(running.rivals.empty());
  swap_in_side(running, running.rivals.front().side);
  const ThreadValues before = thread_values();
  ASSERT_NE(before.side, 0);
  for (const std::string& save : refused) {
    auto loaded = read_checked_save(save);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(thread_values(), before) << loaded.error();
  }
  step_game(running, {}, 30 * 50);  // rivals think over the running world's tiles
  EXPECT_EQ(map_size(), before.map_size);

  // An accepted save's size and side are the ones in use afterwards: its creatures are
  // its master's own, and the units it spawns are theirs.
  const std::string accepted = save_game_text(save_check_world(5, 128, 128));
  swap_in_side(running, running.rivals.front().side);
  ASSERT_NE(current_side(), 0);
  auto taken = read_checked_save(accepted);
  ASSERT_TRUE(taken) << taken.error();
  EXPECT_EQ(map_size().w, 128u);
  EXPECT_EQ(current_side(), taken->game.side);
  EXPECT_EQ(current_language(), "de");
}

}  // namespace
}  // namespace vt
