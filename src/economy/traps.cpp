#include "economy/traps.h"

#include <algorithm>

#include "game/world.h"
#include "map/path.h"

namespace vt {

// Trap behaviour comes with the trap rules.
void update_traps(Game&) {}

void remove_traps_at(Game& game, std::size_t tile) {
  auto it = std::find_if(game.traps.begin(), game.traps.end(), [&](const Trap& t) { return t.tile == tile; });
  if (it == game.traps.end()) return;
  if (is_door_kind(it->kind) && it->stage == TrapStage::Armed && tile < game.map.t.size()) {
    game.map.t[tile].k = TileKind::Floor;
    game.map.t[tile].rs = 0;
  }
  game.traps.erase(it);
}

std::optional<CrateRoute> find_trap_to_install(const Game& game, std::size_t from) {
  std::optional<CrateRoute> best;
  for (const Trap& t : game.traps) {
    if (t.stage != TrapStage::Crated || t.carrier != 0 || t.crate_tile >= game.map.t.size()) continue;
    auto found = find_walk_path_cost(game.map.t, from, t.crate_tile);
    if (!found) continue;
    if (!best || found->cost < best->cost) best = CrateRoute{t.id, std::move(found->path), found->cost};
  }
  return best;
}

}  // namespace vt
