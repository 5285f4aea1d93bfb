#include "app/save_files.h"

#include "app/app_state.h"
#include "app/frame_loop.h"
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

}  // namespace vt
