// Reading, checking or building a world sets the thread's values as it goes (the map
// size, the side swapped in, the language): every place that does so for a world that
// is not taken into use leaves them as they were.
#include "savegame/thread_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "campaign/builtin_mission_doc.h"
#include "campaign/campaign_validate.h"
#include "campaign/coop_campaign.h"
#include "campaign/templates.h"
#include "game/sides.h"
#include "i18n/i18n.h"
#include "map/map_fixture.h"
#include "savegame/game_json.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"

namespace vt {
namespace {

TEST(ThreadValues, WorldsNotTakenIntoUseLeaveTheThreadsValues) {
  testing::MapSizeGuard guard(64, 64);
  const ThreadValues outside = thread_values();
  // A document whose mission is played on a stored map of another size.
  MissionDoc fixed = builtin_mission_doc(0, {});
  fixed.map.game = game_to_json(save_check_world(2, 96, 80));
  std::string refused = save_game_text(save_check_world(3, 128, 128));
  refused.replace(refused.find("\"version\":2"), 11, "\"version\":3");
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"a document mission on a stored map checked", [&] { (void)validate_campaign({fixed}); }},
      {"a story mission made a document mission", [] { (void)builtin_mission_doc(3, {}); }},
      {"the demo campaign built", [] { (void)demo_campaign(); }},
      {"the tutorial built", [] { (void)tutorial_campaign(); }},
      {"the co-op league built", [] { (void)coop_campaign(); }},
      {"a save of another size refused", [&] { ASSERT_FALSE(read_checked_save(refused)); }},
  };
  for (const Case& c : cases) {
    // The running world's values: another size, side and language than any of these.
    set_map_size(33, 17);
    restore_current_side(3);
    ASSERT_TRUE(choose_language("de"));
    const ThreadValues before = thread_values();
    c.run();
    EXPECT_EQ(thread_values(), before) << c.what;
  }
  restore_thread_values(outside);
}

}  // namespace
}  // namespace vt
