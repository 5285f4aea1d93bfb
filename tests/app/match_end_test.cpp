// The end of a match booked once, and the end screen's buttons.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "app/match_end.h"
#include "app/progress_store.h"
#include "app/save_files.h"
#include "i18n/i18n.h"
#include "savegame/save_doc.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

class AppMatchEnd : public ::testing::Test {
 protected:
  AppMatchEnd() {
    choose_language("en");
    replace_world(app, new_free_game(app.settings, 5));
  }
  void play_mission(std::uint64_t n) {
    app.game.demo.reset();
    MissionState mission;
    mission.index = n;
    app.game.mission = mission;
  }
  testing::TempDataDir dir;
  AppState app;
};

TEST_F(AppMatchEnd, AWonMissionIsBookedOnceAlsoUnderThePauseMenu) {
  play_mission(3);
  app.menu.page = page_of(PageKind::Pause);
  app.game.state = STATE_WON;
  book_match_end(app);
  EXPECT_TRUE(app.end_handled);
  Progress progress = load_campaign_progress();
  ASSERT_GT(progress.done.size(), 3u);
  EXPECT_TRUE(progress.done[3]);

  // Booked once: a progress changed since then is not written over.
  progress.done[3] = false;
  save_campaign_progress(progress);
  book_match_end(app);
  EXPECT_FALSE(load_campaign_progress().done[3]);
}

TEST_F(AppMatchEnd, AFreeGameBooksNothing) {
  app.game.demo.reset();
  app.game.mission.reset();
  const auto before = store_get("vt.campaign30");
  app.game.state = STATE_WON;
  book_match_end(app);
  EXPECT_FALSE(app.end_handled);
  EXPECT_EQ(store_get("vt.campaign30"), before);
}

TEST_F(AppMatchEnd, AWinAfterALoadIsBooked) {
  play_mission(2);
  app.game.state = STATE_LOST;
  book_match_end(app);
  EXPECT_TRUE(app.end_handled);
  Game saved = app.game;
  saved.state = STATE_PLAYING;
  app.league_match = true;
  load_save(app, save_game_text(saved));
  EXPECT_FALSE(app.end_handled);
  EXPECT_FALSE(app.league_match);
  app.game.state = STATE_WON;
  book_match_end(app);
  const Progress progress = load_campaign_progress();
  ASSERT_GT(progress.done.size(), 2u);
  EXPECT_TRUE(progress.done[2]);
}

TEST_F(AppMatchEnd, RetryAndLeavePerCase) {
  play_mission(4);
  app.game.state = STATE_WON;
  app.menu.page.reset();
  end_retry(app);
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Briefing);
  EXPECT_EQ(app.menu.page->index, 5u);

  play_mission(29);
  app.game.state = STATE_WON;
  end_retry(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::CampaignMap);

  app.menu.page.reset();
  app.game.mission.reset();  // a free game: Retry does nothing
  end_retry(app);
  EXPECT_FALSE(app.menu.page);

  const std::uint32_t seed = app.demo_seed;
  app.online_match = true;
  end_leave(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  EXPECT_EQ(app.demo_seed, next_demo_seed(seed));
  EXPECT_FALSE(app.online_match);
  EXPECT_EQ(app.game.state, STATE_PLAYING);
}

}  // namespace
}  // namespace vt
