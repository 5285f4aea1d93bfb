#include "app/mission_start.h"

#include "menu/menu_state.h"
#include "render3d/chunk_cache.h"

namespace vt {

void start_builtin_mission(AppState&, std::uint64_t) {}
void start_tutorial(AppState&) {}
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
