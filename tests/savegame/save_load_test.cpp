// A refused save must leave the running world's per-thread values: with another map's
// size in use, the running world's searches and rival thinks index past its tiles.
// This runs under the sanitisers, which see such an overrun at once.
#include <gtest/gtest.h>

#include <string>

#include "game/step.h"
#include "i18n/i18n.h"
#include "map/map_fixture.h"
#include "savegame/refused_saves.h"
#include "savegame/save_load.h"
#include "savegame/thread_values.h"

namespace vt {
namespace {

TEST(SaveLoad, ARefusedSaveOfAnotherSizeLeavesTheRunningWorldPlayable) {
  testing::MapSizeGuard guard(64, 64);
  testing::KeptLanguage kept_language;
  ASSERT_TRUE(choose_language("de"));
  const std::vector<std::string> refused = testing::refused_saves_of_another_size();
  Game running = save_check_world(4, 64, 64);  // makes its own size the one in use
  ASSERT_FALSE(running.rivals.empty());
  const ThreadValues before = thread_values();
  for (const std::string& save : refused) {
    auto loaded = read_checked_save(save);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(thread_values(), before) << loaded.error();
  }
  step_game(running, {}, 30 * 50);  // rivals think over the running world's tiles
  EXPECT_EQ(map_size(), before.map_size);

  // An accepted save's size is the one in use afterwards.
  auto taken = read_checked_save(save_game_text(save_check_world(5, 128, 128)));
  ASSERT_TRUE(taken) << taken.error();
  EXPECT_EQ(map_size().w, 128u);
}

}  // namespace
}  // namespace vt
