#include "app/mission_start.h"

#include "app/frame_loop.h"
#include "base/check.h"
#include "base/utf8_case.h"
#include "campaign/campaign_run.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_end.h"
#include "campaign/mission_setup.h"
#include "campaign/templates.h"
#include "i18n/i18n.h"
#include "menu/menu_state.h"
#include "render3d/cam.h"
#include "render3d/chunk_cache.h"

namespace vt {

namespace {

NewWorld with_opening_camera(Game world) {
  const Cam camera = opening_cam(world.map);
  return NewWorld{std::move(world), camera};
}

}  // namespace

NewWorld start_campaign_mission(std::uint64_t n, const Progress& progress) {
  return with_opening_camera(start_builtin_mission(n, builtin_start_carry(progress, n), false));
}

NewWorld start_editor_mission(const std::vector<MissionDoc>& missions, std::uint64_t index, std::uint32_t seed) {
  VT_CHECK(index < missions.size());
  return with_opening_camera(start_doc_mission(missions[index], index, seed, false));
}

std::optional<StoryText> mission_story(const std::vector<MissionDoc>& missions, std::uint64_t index) {
  if (index >= missions.size()) return std::nullopt;
  const MissionDoc& mission = missions[index];
  if (utf8_trim_space(mission.story).empty()) return std::nullopt;
  return StoryText{mission.title, mission.story};
}

void start_briefed_mission(AppState& app, std::uint64_t n) {
  replace_world(app, start_campaign_mission(n, app.menu.progress));
  app.mission_match = app.campaign_match = false;
  app.menu.running_mission = app.game.mission ? std::optional{app.game.mission->index} : std::nullopt;
  app.menu.page.reset();
  app.hud.hidden = false;
}

void show_pending_text(AppState& app) {
  if (!app.pending_text) return;
  app.menu.text_title = std::move(app.pending_text->title);
  app.menu.text_body = std::move(app.pending_text->story);
  app.menu.text_resumes = false;
  app.menu.page = page_of(PageKind::TextPage);
  app.menu.list_scroll = app.menu.list_scroll > 1000 ? app.menu.list_scroll - 1000 : 0;
  app.pending_text.reset();
}

bool show_played_briefing(AppState& app) {
  if (!app.played_doc || !app.played_doc->mission) return false;
  const std::optional<StoryText> story = mission_story(app.played_doc->doc.missions, *app.played_doc->mission);
  std::string body = story ? story->story : std::string();
  if (app.game.objective)
    body += (body.empty() ? "" : "\n\n") + tr_args("msg.script_objective", {*app.game.objective});
  if (body.empty()) return false;
  const std::uint64_t index = *app.played_doc->mission;
  app.menu.text_title = index < app.played_doc->doc.missions.size() ? app.played_doc->doc.missions[index].title : "";
  app.menu.text_body = std::move(body);
  app.menu.text_resumes = true;
  app.menu.page = page_of(PageKind::TextPage);
  app.menu.list_scroll = 0;
  return true;
}

void start_played_mission(AppState& app, PlayedDoc played, std::uint64_t index) {
  replace_world(app, start_editor_mission(played.doc.missions, index, played.run.run_seed));
  app.pending_text = mission_story(played.doc.missions, index);
  played.mission = index;
  app.played_doc = std::move(played);  // after the replacement, which drops the one before
  app.menu.page.reset();
  app.hud.hidden = false;
}

void start_tutorial(AppState& app) {
  CampaignDoc tutorial = tutorial_campaign();
  CampaignRun run = new_campaign_run(tutorial.missions.size());
  start_played_mission(app, PlayedDoc{std::move(tutorial), std::move(run), std::nullopt, true}, 0);
}
void leave_test_play(AppState& app) { leave_game(app); }

void open_campaign_editor(AppState& app) {
  if (app.editor) return;
  app.editor = new_editor_state(app.menu.campaign, current_language());
  app.menu.page = page_of(PageKind::Main);
}

void leave_game(AppState& app) {
  app.test_play = false;
  app.played_doc.reset();
  app.menu.from_editor = false;
  app.menu.page = page_of(PageKind::Main);
  app.campaign_run.reset();
  invalidate_chunks(app.render_cache.chunks);
}

}  // namespace vt
