#include "app/match_end.h"

#include "app/frame_loop.h"
#include "app/match_start.h"
#include "app/mission_start.h"
#include "app/progress_store.h"
#include "campaign/builtin_campaign.h"
#include "campaign/mission_end.h"

namespace vt {

namespace {

// A co-op document mission beside the AI partner: the run's progress is stored on a
// win, and the run moves on to the next mission with the carries of this one.
void book_coop_run(AppState& app, DocRun& run) {
  const CoopProgressMap stored = load_coop_progress();
  const auto it = stored.find(run.doc.name);
  const std::optional<CampaignRun> stored_run = it == stored.end() ? std::nullopt : std::optional(it->second);
  if (run.mission >= run.doc.missions.size()) return;
  CoopMissionEnd end = coop_mission_end(run.doc.missions, run.mission, app.game, run.carry, stored_run);
  if (end.stored) save_coop_progress(run.doc.name, *end.stored);
  run.carry = std::move(end.carries);
  if (app.game.state == STATE_WON && end.next) run.mission = *end.next;
}

}  // namespace

void reset_match_records(AppState& app) {
  app.end_handled = false;
  app.league_match = false;
  app.mission_match = false;
  app.campaign_match = false;
  app.online_match = false;
}

void book_match_end(AppState& app) {
  const Game& game = app.game;
  if (game.state == STATE_PLAYING || app.end_handled || game.demo) return;
  if (app.campaign_run && app.league_match) {
    app.end_handled = true;
    book_coop_run(app, *app.campaign_run);
    return;
  }
  if (!game.mission) return;  // a free game
  app.end_handled = true;
  Progress progress = load_campaign_progress();
  if (builtin_mission_end(game, progress)) {
    save_campaign_progress(progress);
    app.menu.progress = std::move(progress);
  }
}

void end_retry(AppState& app) {
  if (app.test_play && app.editor_test_single) return leave_game(app);
  const Game& game = app.game;
  const bool won = game.state == STATE_WON;
  if (app.league_match) {
    if (app.campaign_run) {
      const DocRun run = *app.campaign_run;  // the start replaces the run
      start_league_match(app, run.doc, run.mission, run.seed, run.carry);
      return;
    }
    const std::uint64_t played = game.mission ? game.mission->index : 0;
    if (!won) {
      start_league_match(app, std::nullopt, played, std::nullopt, {});
    } else if (const std::uint64_t next = cycle_match_mission(played, 1); next > played) {
      start_league_match(app, std::nullopt, next, std::nullopt, {});
    }
    return;
  }
  if (!game.mission) return;  // a free game: nothing
  const std::uint64_t n = game.mission->index;
  if (!won) {
    start_briefed_mission(app, n);
  } else if (const auto next = builtin_continue_position(n, true)) {
    app.menu.page = Page{.kind = PageKind::Briefing, .opener = 0, .index = *next};
  } else {
    app.menu.page = page_of(PageKind::CampaignMap);
  }
}

void end_leave(AppState& app) {
  if (app.test_play && app.editor_test_single) return leave_game(app);
  resume_match(app);
  reset_match_records(app);
  app.campaign_run.reset();
  app.menu.page = page_of(PageKind::Main);
  app.demo_seed = next_demo_seed(app.demo_seed);
  replace_world(app, new_free_game(app.settings, app.demo_seed));
}

}  // namespace vt
