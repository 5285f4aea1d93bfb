/*
 * Builds mission worlds, installs them as the running game and fills the menu pages that tell
 * their story and goals. A start first makes a NewWorld, the world paired with its camera, and
 * hands it to replace_world; the menu, HUD and played-document records are set for it afterwards.
 * A document's story waits in app.pending_text until show_pending_text moves it to the text page.
 * The briefing of a running mission is put together afresh from the live world and whichever
 * document record the app holds. Leaving a played document drops those records.
 */
#include "app/mission_start.h"

#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "base/check.h"
#include "base/utf8_case.h"
#include "campaign/campaign_run.h"
#include "campaign/campaign_validate.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_end.h"
#include "campaign/mission_setup.h"
#include "campaign/templates.h"
#include "i18n/i18n.h"
#include "menu/goal_text.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_state.h"
#include "render3d/cam.h"
#include "render3d/chunk_cache.h"
#include "savegame/save_room.h"

namespace vt {

namespace {

NewWorld with_opening_camera(Game world) {
  // Taken in a statement of its own, since the map can no longer be read once `world` has been
  // moved from.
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
  // The index is read back from the installed world, not taken from `n`, which may lie past the
  // last mission and is then clamped.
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
  // Moving the strings out leaves the optional engaged, so without this reset the next call would
  // open the page again, with its texts gone.
  app.pending_text.reset();
}

namespace {

// The document and its mission index behind the running world, if a document's.
std::optional<std::pair<const CampaignDoc*, std::uint64_t>> running_doc_mission(const AppState& app) {
  // A played document counts only while it has a mission; otherwise the co-op run is asked. The
  // pointer leads into `app`, so it must not be kept past a change of either record.
  if (app.played_doc && app.played_doc->mission) return std::pair{&app.played_doc->doc, *app.played_doc->mission};
  if (app.campaign_run) return std::pair{&app.campaign_run->doc, app.campaign_run->mission};
  return std::nullopt;
}

// The story, the objective and the goals of a mission, as the text page shows them.
std::string briefing_body(const std::optional<StoryText>& story, const Game& game) {
  std::string body = story ? story->story : std::string();
  // The blank line goes only between parts: a mission with goals but no story or objective starts
  // directly with the goals heading. The caller must have checked that game.mission is set, as the
  // goals are read through it.
  const auto paragraph = [&](const std::string& text) { body += (body.empty() ? "" : "\n\n") + text; };
  if (game.objective) paragraph(tr_args("msg.script_objective", {*game.objective}));
  if (!game.mission->goals.empty()) {
    std::string goals = tr("camp.goals");
    for (const Goal& goal : game.mission->goals) goals += "\n\u25BA " + goal_display_text(goal.kind, goal.arg);
    paragraph(goals);
  }
  return body;
}

}  // namespace

bool show_running_briefing(AppState& app) {
  if (open_running_briefing(app.menu)) return true;
  if (!app.game.mission) return false;
  const auto doc = running_doc_mission(app);
  // A document match sets mission_match as well, so the flag alone does not mean a built-in
  // mission; `doc` has to be empty too.
  if (!doc && app.mission_match) {
    // A built-in mission played as a match keeps the built-in mission's index.
    app.menu.page = Page{.kind = PageKind::Briefing, .opener = 1, .index = app.game.mission->index};
    app.menu.list_scroll = 0;
    return true;
  }
  const std::vector<MissionDoc>* missions = doc ? &doc->first->missions : nullptr;
  const std::uint64_t index = doc ? doc->second : 0;
  // Without a document `missions` is null, and the && stops before reading it. The page then has
  // no story and takes the general goals title.
  const bool known = missions && index < missions->size();
  std::string body = briefing_body(known ? mission_story(*missions, index) : std::nullopt, app.game);
  // Tested before the menu is written, so a false return leaves the page and its texts as they
  // were.
  if (body.empty()) return false;
  app.menu.text_title = known ? (*missions)[index].title : tr("menu.goals");
  app.menu.text_body = std::move(body);
  app.menu.text_resumes = true;
  app.menu.page = page_of(PageKind::TextPage);
  app.menu.list_scroll = 0;
  return true;
}

std::optional<std::string> doc_start_refusal(const Game& world, const SaveKind& kind) {
  const std::optional<std::string> refusal = save_room_refusal(world, kind);
  if (!refusal) return std::nullopt;
  return tr_args("campaign.unsaveable", {shown_problem(*refusal)});
}

std::optional<std::string> start_played_mission(AppState& app, PlayedDoc played, std::uint64_t index) {
  NewWorld world = start_editor_mission(played.doc.missions, index, played.run.run_seed);
  // Saved as the running game saves it (save_kind_of): a test play's kind name is as long.
  SaveKind kind;
  kind.kind = played.tutorial ? GameKind::Tutorial : GameKind::Document;
  // The tutorial can be built again from code, so only other documents add their size to the save
  // being measured.
  if (!played.tutorial) kind.doc = played.doc;
  kind.run = played.run;
  kind.mission = index;
  if (auto refusal = doc_start_refusal(world.game, kind)) return refusal;
  replace_world(app, std::move(world));
  // The story and the mission index are settled while `played` is still whole; the move below
  // empties it.
  app.pending_text = mission_story(played.doc.missions, index);
  played.mission = index;
  app.played_doc = std::move(played);  // after the replacement, which drops the one before
  app.menu.page.reset();
  app.hud.hidden = false;
  return std::nullopt;
}

void start_tutorial(AppState& app) {
  CampaignDoc tutorial = tutorial_campaign();
  // The run is sized here, before the document is moved into the PlayedDoc.
  CampaignRun run = new_campaign_run(tutorial.missions.size());
  // Built in code and small, its saves carry no document: the start is never refused,
  // and the status line shows the reason should it ever be.
  if (auto refusal = start_played_mission(app, PlayedDoc{std::move(tutorial), std::move(run), std::nullopt, true}, 0))
    set_status(app, std::move(*refusal));
}
void leave_test_play(AppState& app) { leave_game(app); }

void open_campaign_editor(AppState& app) {
  // An editor already open keeps its state; a new one would replace the edits made in it.
  if (app.editor) return;
  app.editor = new_editor_state(app.menu.campaign, current_language());
  app.menu.page = page_of(PageKind::Main);
}

void leave_game(AppState& app) {
  app.test_play = false;
  app.played_doc.reset();
  app.menu.from_editor = false;
  app.menu.page = page_of(PageKind::Main);
  // Both document records must go, or running_doc_mission would still find a mission to tell
  // about. app.editor is left alone, which is what keeps the editor's state.
  app.campaign_run.reset();
  invalidate_chunks(app.render_cache.chunks);
}

}  // namespace vt
