#include "game/world_tick.h"

#include "game/unit_update.h"

namespace vt {

// Grows step by step as the rules it runs are built.
void world_tick(Game& game) { update_units(game); }

}  // namespace vt
