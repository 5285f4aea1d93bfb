#include "app/mission_start.h"

#include "app/frame_loop.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "menu/menu_state.h"
#include "render3d/cam.h"
#include "render3d/chunk_cache.h"

namespace vt {

void start_builtin_mission(AppState&, std::uint64_t) {}
// The tutorial is a one-mission document built in the current language; it plays on
// the run seed of a campaign without a held run.
void start_tutorial(AppState& app) {
  const CampaignDoc tutorial = tutorial_campaign();
  Game world = start_doc_mission(tutorial.missions.front(), 0, 1, false);
  const Cam camera = opening_cam(world.map);
  replace_world(app, NewWorld{std::move(world), camera});
  app.menu.page.reset();
  app.hud.hidden = false;
}
void leave_test_play(AppState&) {}
void open_campaign_editor(AppState&) {}

std::optional<Carry> carry_for_mission(std::size_t n, const std::vector<std::optional<Carry>>& carries) {
  if (n == 0 || n - 1 >= carries.size()) return std::nullopt;
  return carries[n - 1];
}

void leave_game(AppState& app) {
  app.test_play = false;
  app.menu.page = page_of(PageKind::Main);
  invalidate_chunks(app.render_cache.chunks);
}

}  // namespace vt
