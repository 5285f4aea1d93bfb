// The profile at start-up and in the frame, and a document mission's story on the text page.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/match_start.h"
#include "app/profile_step.h"
#include "campaign/builtin_campaign.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "app/mission_start.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

TEST(AppProfileStep, UnreadableProfileIsKeptAside) {
  testing::TempDataDir dir;
  // The JSON breaks off after the colon, so it cannot be parsed: the load must leave a default
  // profile and put these exact bytes under the .unreadable key.
  store_set("vt.profile", "{\"totals\":");
  AppState app;
  load_stored_profile(app);
  EXPECT_EQ(app.profile, Profile{});
  EXPECT_EQ(store_get("vt.profile.unreadable"), "{\"totals\":");

  // A readable text that names only one section still loads, into the same AppState the refused
  // text left at its defaults.
  store_set("vt.profile", R"({"unlocked":{"legend":3}})");
  load_stored_profile(app);
  EXPECT_EQ(app.profile.unlocked.at("legend"), 3u);
}

TEST(AppProfileStep, StoresAndRefreshesTheView) {
  testing::TempDataDir dir;
  AppState app;
  app.menu.page = Page{.kind = PageKind::Achievements, .opener = 0};
  app.profile.totals["dug"] = 7.0;
  // With both flags set, a single 0.1 second frame is enough for the profile to reach the store.
  app.profile_tracker.dirty = app.profile_tracker.urgent = true;
  profile_frame(app, 0.1f);
  EXPECT_EQ(app.menu.profile_view, app.profile);
  const auto stored = store_get("vt.profile");
  ASSERT_TRUE(stored);
  // Reading the stored text back checks the round trip without tying the test to its exact layout.
  EXPECT_EQ(load_profile(*stored).value(), app.profile);
}

// A won league mission beside the computer partner is a co-op win; the same
// mission won alone is a mission.
TEST(AppProfileStep, LeagueWinCountsAsCoop) {
  testing::TempDataDir dir;
  const std::uint64_t mission = match_missions().front();
  for (const bool league : {true, false}) {
    AppState app;
    app.menu.page.reset();
    if (league) {
      ASSERT_TRUE(start_league_match(app, std::nullopt, mission, 77u, {}));
    } else {
      // Same seed and mission index as the league pass, but the world is put together by hand,
      // without start_league_match.
      app.game = new_game(generate_map(77u, 96, 96, {}), 77u);
      app.game.mission.emplace();
      app.game.mission->index = mission;
    }
    app.menu.page.reset();
    profile_frame(app, 0.1f);  // the baseline of this world
    // The win has to come after the baseline frame, so that the second profile_frame sees it as a
    // change.
    app.game.time += 1.0f;
    app.game.state = STATE_WON;
    profile_frame(app, 0.1f);
    // A total never counted is absent from the map, and the index operator then yields 0.0.
    EXPECT_EQ(app.profile.totals["coop"], league ? 1.0 : 0.0) << league;
    EXPECT_EQ(app.profile.totals["missions"], league ? 0.0 : 1.0) << league;
  }
}

TEST(AppStoryText, BlankStoriesOpenNothingAndTheTextStartsAtTheTop) {
  std::vector<MissionDoc> missions(2);
  missions[0].story = " \n \n";
  missions[1].title = "Title";
  missions[1].story = "  Once upon a time\n";
  AppState app;
  app.menu.page.reset();
  app.pending_text = mission_story(missions, 0);
  EXPECT_FALSE(app.pending_text);
  // Index 5 lies past the two missions and must give no text.
  EXPECT_FALSE(mission_story(missions, 5));

  // Set beforehand so that the 200 expected below comes from show_pending_text and not from a
  // fresh state.
  app.menu.list_scroll = 1200;
  app.pending_text = mission_story(missions, 1);
  show_pending_text(app);
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::TextPage);
  EXPECT_EQ(app.menu.text_title, "Title");
  EXPECT_EQ(app.menu.text_body, "  Once upon a time\n") << "kept untrimmed";
  EXPECT_EQ(app.menu.list_scroll, 200u);
  EXPECT_FALSE(app.pending_text);
}

}  // namespace
}  // namespace vt
