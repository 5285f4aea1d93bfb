// Loading a save is all or nothing for the running game: a refused save that left
// another map's size in use had the running game index its tiles by the wrong width,
// past the end of its tile list at the next search or rival think.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/save_files.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "map/map_fixture.h"
#include "savegame/refused_saves.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/thread_values.h"

namespace vt {
namespace {

// A save is refused whole, whichever of its checks refuses it: a 128 x 128 save with
// a broken campaign document or running scripts that break a document's rules (read
// and made ready before they are looked at), a world the checks refuse, a later version. The running 64 x 64 game, the map size
// its tiles are indexed by, the current side (a rival's, not the default) and the
// language (not English) stay as they were, and the game plays on, its rivals thinking
// over its own tiles.
TEST(AppSaveFiles, ARefusedSaveOfAnotherSizeChangesNothing) {
  testing::MapSizeGuard guard(64, 64);
  testing::KeptLanguage kept_language;
  ASSERT_TRUE(choose_language("de"));
  const std::vector<std::string> refused = testing::refused_saves_of_another_size();

  AppState app;
  app.game = save_check_world(4, 64, 64);  // makes its own size the one in use
  ASSERT_FALSE(app.game.rivals.empty());
  swap_in_side(app.game, app.game.rivals.front().side);
  const std::string running = save_game_text(app.game);
  const ThreadValues before = thread_values();
  ASSERT_NE(before.side, 0);
  for (const std::string& save : refused) {
    load_save(app, save);
    ASSERT_TRUE(app.status_text);
    EXPECT_EQ(thread_values(), before) << *app.status_text;
    EXPECT_EQ(save_game_text(app.game), running) << *app.status_text;
  }
  step_game(app.game, {}, 30 * 50);
  EXPECT_EQ(map_size(), before.map_size);
}

}  // namespace
}  // namespace vt
