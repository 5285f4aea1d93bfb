#include "app/match_end.h"

#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "app/match_start.h"
#include "app/mission_start.h"
#include "app/progress_store.h"
#include "campaign/builtin_campaign.h"
#include "campaign/mission_end.h"
#include "game/sides.h"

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
  run.has_next = end.next.has_value();
  if (app.game.state == STATE_WON && end.next) run.mission = *end.next;
}

// A mission of a document played on this machine is booked in the document's own run
// (the branch taken, the mission that comes next); nothing reaches the store.
void book_played_doc(const Game& game, PlayedDoc& played) {
  if (!game.mission) return;
  played.mission = game.mission->index;
  const DocMissionEnd end = doc_mission_end(played.doc.missions, game.mission->index, game, &played.run);
  played.run.next = end.resume;
}

// The built-in match mission a league match leads to: the same one after a defeat,
// after a win the next match mission when it comes later in the campaign.
std::optional<std::uint64_t> league_follow_up(std::uint64_t played, bool won) {
  if (!won) return played;
  const std::uint64_t next = cycle_match_mission(played, 1);
  return next > played ? std::optional(next) : std::nullopt;
}

// Retry in a played document: the tutorial won leads on to the story campaign's
// map, the step its end names; otherwise the mission booked to come next starts on
// the run's seed, and a won mission that leads nowhere ends the play as Leave does.
void retry_played_doc(AppState& app) {
  PlayedDoc& played = *app.played_doc;
  if (played.tutorial && app.game.state == STATE_WON) {
    end_leave(app);
    app.menu.page = page_of(PageKind::CampaignMap);
    app.menu.list_scroll = 0;
    return;
  }
  const std::optional<std::uint64_t> next = played.run.next;
  if (!next || *next >= played.doc.missions.size()) return end_leave(app);
  if (auto refusal = start_played_mission(app, std::move(played), *next)) {
    end_leave(app);
    set_status(app, std::move(*refusal));
  }
}

}  // namespace

void reset_match_records(AppState& app) {
  app.end_handled = false;
  app.league_match = false;
  app.mission_match = false;
  app.campaign_match = false;
  app.online_match = false;
  app.played_doc.reset();
}

void book_match_end(AppState& app) {
  const Game& game = app.game;
  if (game.state == STATE_PLAYING || app.end_handled || game.demo) return;
  if (app.campaign_run && app.league_match) {
    app.end_handled = true;
    book_coop_run(app, *app.campaign_run);
    return;
  }
  if (app.played_doc) {
    app.end_handled = true;
    book_played_doc(game, *app.played_doc);
    return;
  }
  // A free game books nothing, nor does a built-in mission played as a match.
  if (!game.mission || app.mission_match) return;
  app.end_handled = true;
  Progress progress = load_campaign_progress();
  if (builtin_mission_end(game, progress)) {
    save_campaign_progress(progress);
    app.menu.progress = std::move(progress);
  }
}

void set_end_screen_fields(AppState& app) {
  const Game& game = app.game;
  HudLayout& hud = app.hud;
  if (game.state != STATE_PLAYING) close_match_panels(hud);  // the end screen takes their place
  const bool coop = app.mission_match;
  hud.end_mode = !coop ? END_SOLO : game.local_side == SIDE_PLAYER ? END_COOP_HOST : END_COOP_GUEST;
  if (!coop) hud.coop_next = false;
  else if (app.campaign_run) hud.coop_next = app.campaign_run->has_next;
  else hud.coop_next = league_follow_up(game.mission ? game.mission->index : 0, game.state == STATE_WON).has_value();
  hud.coop_next_requested = false;  // asked for over the lobby, which this build never connects
  hud.builtin_campaign = game.mission && !coop && !app.played_doc;
  hud.tutorial = !coop && app.played_doc && app.played_doc->tutorial;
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
    if (const auto next = league_follow_up(played, won)) start_league_match(app, std::nullopt, *next, std::nullopt, {});
    return;
  }
  if (app.played_doc) return retry_played_doc(app);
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
  // A test play, of one mission or of the whole campaign, goes back to the editor.
  if (app.test_play) return leave_game(app);
  resume_match(app);
  reset_match_records(app);
  app.campaign_run.reset();
  app.menu.page = page_of(PageKind::Main);
  app.demo_seed = next_demo_seed(app.demo_seed);
  replace_world(app, title_world(app.demo_seed));
}

}  // namespace vt
