#include "game/world_tick.h"

#include <algorithm>

#include "game/fallen.h"
#include "game/sides.h"
#include "game/towers.h"
#include "game/unit_update.h"
#include "game/wave_clock.h"
#include "game/world.h"
#include "economy/wood.h"

namespace vt {

namespace {

// The lowest side in play: the world-wide rules run with it swapped in.
std::uint8_t base_side(const Game& game) {
  const std::vector<std::uint8_t> sides = all_sides(game);
  return sides.empty() ? game.local_side : sides.front();
}

}  // namespace

// Runs the world's rules in their fixed order; each rule joins here as it is built.
void world_tick(Game& game) {
  const std::uint8_t base = base_side(game);
  swap_in_side(game, base);
  if (waves_enabled(game)) wave_step(game);
  gate_step(game);
  update_units(game);
  swap_in_side(game, base);
  update_towers(game);
  graves_tick(game);
  wood_tick(game);
}

}  // namespace vt
