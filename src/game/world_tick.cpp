#include "game/world_tick.h"

#include "game/fallen.h"
#include "game/towers.h"
#include "game/unit_update.h"
#include "economy/wood.h"

namespace vt {

// Runs the world's rules in their fixed order; each rule joins here as it is built.
void world_tick(Game& game) {
  update_units(game);
  update_towers(game);
  graves_tick(game);
  wood_tick(game);
}

}  // namespace vt
