#include "app/match_end.h"

#include "app/frame_loop.h"
#include "app/mission_start.h"
#include "app/progress_store.h"
#include "campaign/builtin_campaign.h"

namespace vt {

namespace {

// The carry-over a won mission hands on (the campaign's carry_over of the world,
// linked in with the story campaign; until then a win carries nothing).
std::optional<Carry> carry_of_win(const Game&) { return std::nullopt; }

}  // namespace

void mark_builtin_mission_won(Progress& progress, std::size_t n, std::optional<Carry> carry) {
  if (progress.done.size() <= n) progress.done.resize(n + 1, false);
  if (progress.carry.size() <= n) progress.carry.resize(n + 1);
  progress.done[n] = true;
  progress.carry[n] = std::move(carry);
}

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
  // The co-op run and the played campaign documents book through the match start's
  // records when they land; the built-in campaign books here.
  if (!game.mission) return;  // a free game
  app.end_handled = true;
  if (game.state != STATE_WON || app.league_match) return;
  Progress progress = load_campaign_progress();
  mark_builtin_mission_won(progress, game.mission->index, carry_of_win(game));
  save_campaign_progress(progress);
}

void end_retry(AppState& app) {
  const Game& game = app.game;
  if (!game.mission || app.league_match) return;  // a free game: nothing
  const std::uint64_t n = game.mission->index;
  if (game.state == STATE_WON) {
    if (n + 1 < BUILTIN_MISSION_COUNT) app.menu.page = Page{.kind = PageKind::Briefing, .opener = 0, .index = n + 1};
    else app.menu.page = page_of(PageKind::CampaignMap);
  } else if (game.state == STATE_LOST) {
    start_builtin_mission(app, n);
  }
}

void end_leave(AppState& app) {
  reset_match_records(app);
  app.menu.page = page_of(PageKind::Main);
  app.demo_seed = next_demo_seed(app.demo_seed);
  replace_world(app, new_free_game(app.settings, app.demo_seed));
}

}  // namespace vt
