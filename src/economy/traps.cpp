#include "economy/traps.h"

#include <algorithm>

#include "game/world.h"
#include "map/path.h"

namespace vt {

// Trap behaviour comes with the trap rules.
void update_traps(Game&) {}
void workshop_step(Game&, float) {}
void trap_upkeep(Game&) {}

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

bool has_forge_work(const Game& game) {
  if (std::any_of(game.traps.begin(), game.traps.end(), [](const Trap& t) { return t.stage == TrapStage::Ordered; }))
    return true;
  // The best gear tier the side can make: Magic doors teach tier 3, Steel tier 2. A
  // tool list too short to say counts as knowing everything.
  constexpr std::size_t TOOL_STEEL = 19, TOOL_MAGIC_DOOR = 31;
  const auto knows = [&](std::size_t tool) { return tool < game.known.size() && game.known[tool]; };
  const std::uint8_t tier = game.known.size() < 32 || knows(TOOL_MAGIC_DOOR) ? 3 : knows(TOOL_STEEL) ? 2 : 1;
  if (game.gear_stock.size() >= tier && game.gear_stock[tier - 1] != 0) return false;
  return std::any_of(game.ents.begin(), game.ents.end(),
                     [&](const Ent& u) { return u.alive && is_own_creature(u) && u.gear < tier; });
}

}  // namespace vt
