#include "app/mission_start.h"

#include "app/app_state.h"
#include "render3d/chunk_cache.h"

namespace vt {

std::optional<Carry> carry_for_mission(std::size_t n, const std::vector<std::optional<Carry>>& carries) {
  if (n == 0 || n - 1 >= carries.size()) return std::nullopt;
  return carries[n - 1];
}

void leave_game(AppState& app) {
  app.test_play = false;
  // The page becomes Main once the menus have it.
  invalidate_chunks(app.render_cache.chunks);
}

}  // namespace vt
