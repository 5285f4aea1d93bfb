#include "app/save_files.h"

#include "app/app_commands.h"
#include "app/app_state.h"
#include "app/frame_loop.h"
#include "campaign/campaign_validate.h"
#include "campaign/coop_campaign.h"
#include "campaign/templates.h"
#include "i18n/i18n.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "storage/store.h"
#include "ui/hud_message_log.h"

namespace vt {

namespace {

// The save's kind taken back into the main routine's records, which replace_world
// has just cleared.
void restore_kind(AppState& app, std::optional<SaveKind> kind) {
  const std::optional<std::uint64_t> mission =
      app.game.mission ? std::optional(app.game.mission->index) : std::nullopt;
  const GameKind is = kind ? kind->kind : mission ? GameKind::Story : GameKind::Free;
  switch (is) {
    case GameKind::Free: break;
    case GameKind::Story: app.menu.running_mission = mission; break;  // the HUD's Goals and the Briefing entry
    case GameKind::Document:
    case GameKind::TestPlay:
      // A test play comes back as a document played on its own: the editor it would
      // return to is not open, and its missions are booked in the run all the same.
      app.played_doc = PlayedDoc{std::move(*kind->doc), std::move(kind->run), kind->mission, false};
      break;
    case GameKind::Tutorial:
      app.played_doc = PlayedDoc{tutorial_campaign(), std::move(kind->run), kind->mission, true};
      break;
    case GameKind::League:
      app.league_match = app.mission_match = true;
      reseat_league_partner(app.game);
      if (kind->doc)
        app.campaign_run = DocRun{std::move(*kind->doc), std::move(kind->carry), kind->mission.value_or(0),
                                  kind->seed, kind->has_next};
      break;
  }
}

}  // namespace

SaveKind save_kind_of(const AppState& app) {
  SaveKind k;
  if (app.league_match) {
    k.kind = GameKind::League;
    if (const auto& run = app.campaign_run) {
      k.doc = run->doc;
      k.carry = run->carry;
      k.mission = run->mission;
      k.seed = run->seed;
      k.has_next = run->has_next;
    }
  } else if (const auto& played = app.played_doc) {
    k.kind = played->tutorial ? GameKind::Tutorial : app.test_play ? GameKind::TestPlay : GameKind::Document;
    if (!played->tutorial) k.doc = played->doc;
    k.run = played->run;
    k.mission = played->mission;
  } else if (app.game.mission && !app.mission_match) {
    k.kind = GameKind::Story;
  }
  return k;
}

std::string app_save_text(const AppState& app) { return save_game_text(app.game, save_kind_of(app)); }

std::string export_save(const std::string& save_text) {
  const std::string name = save_file_name();
  if (auto ok = write_save_file(name, save_text); !ok) return tr_args("save.err_write", {ok.error()});
  return tr_args("save.saved", {save_file_path(name)});
}

void load_save(AppState& app, std::string_view bytes) {
  // A refused save leaves the running world and this thread's values as they were.
  auto loaded = read_checked_save(bytes);
  if (!loaded) {
    app.status_text = std::move(loaded.error());
    app.status_time = app.time;
    return;
  }
  const SaveCam& c = loaded->camera;
  // The view starts at the target instead of gliding there.
  const Cam cam{.tx = c.tx, .tz = c.tz, .yaw = c.yaw, .pitch = c.pitch, .zoom = c.zoom,
                .view_x = c.tx, .view_z = c.tz, .view_set = 1};
  replace_world(app, NewWorld{std::move(loaded->game), cam});
  app.game.all_allied = false;
  app.campaign_run.reset();
  restore_kind(app, std::move(loaded->kind));
  app.menu.page.reset();
  app.hud.hidden = false;
  add_to_feed(app.hud, FeedEntry{"save.loaded", {}, app.time});
  app.status_text.reset();
}

void take_picked_file(AppState& app, std::string_view bytes) {
  MenuState& menu = app.menu;
  if (!menu.import_pending) return load_save(app, bytes);
  menu.import_pending = false;
  auto doc = read_campaign_file(bytes);
  if (!doc) return set_status(app, tr_args("campaign.invalid", {shown_problem(doc.error())}));
  if (const std::vector<std::string> problems = validate_campaign(*doc); !problems.empty())
    return set_status(app, tr_args("campaign.invalid", {joined_problems(problems)}));
  set_status(app, tr_args("campaign.loaded", {shown_problem(doc->name)}));
  set_menu_campaign(menu, std::move(*doc));
  menu.campaign_sel = 0;
  menu.page = page_of(PageKind::CampaignManager);  // the menu's input opens the editor on it
}

}  // namespace vt
