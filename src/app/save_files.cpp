#include "app/save_files.h"

#include "app/app_commands.h"
#include "app/app_state.h"
#include "app/frame_loop.h"
#include "base/utf8.h"
#include "campaign/campaign_validate.h"
#include "i18n/i18n.h"
#include "savegame/save_doc.h"
#include "storage/store.h"

namespace vt {

std::string export_save(const Game& game) {
  const std::string name = save_file_name();
  if (auto ok = write_save_file(name, save_game_text(game)); !ok) return tr_args("save.err_write", {ok.error()});
  return tr_args("save.saved", {save_file_path(name)});
}

void load_save(AppState& app, std::string_view bytes) {
  auto loaded = read_save(bytes);
  if (!loaded) {
    app.status_text = tr(loaded.error());
    app.status_time = app.time;
    return;
  }
  const SaveCam& c = loaded->camera;
  // The view starts at the target instead of gliding there.
  const Cam cam{.tx = c.tx, .tz = c.tz, .yaw = c.yaw, .pitch = c.pitch, .zoom = c.zoom,
                .view_x = c.tx, .view_z = c.tz, .view_set = 1};
  replace_world(app, NewWorld{std::move(loaded->game), cam});
  app.game.all_allied = false;
  app.mission_match = false;
  app.menu.page.reset();
  app.hud.hidden = false;
  app.hud.feed.push_back(FeedEntry{"save.loaded", {}, app.time});
  app.status_text.reset();
}

void take_picked_file(AppState& app, std::string_view bytes) {
  MenuState& menu = app.menu;
  if (!menu.import_pending) return load_save(app, bytes);
  menu.import_pending = false;
  auto doc = read_campaign(utf8_lossy(bytes));
  if (!doc) return set_status(app, tr_args("campaign.invalid", {doc.error()}));
  if (const std::vector<std::string> problems = validate_campaign(doc->missions); !problems.empty()) {
    std::string joined;
    for (const std::string& p : problems) joined += (joined.empty() ? "" : " | ") + p;
    return set_status(app, tr_args("campaign.invalid", {joined}));
  }
  set_status(app, tr_args("campaign.loaded", {doc->name}));
  menu.campaign = std::move(*doc);
  menu.campaign_sel = 0;
  menu.page = page_of(PageKind::CampaignManager);  // the menu's input opens the editor on it
}

}  // namespace vt
