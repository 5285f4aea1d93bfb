#include "game/unit_update.h"

namespace vt {

// Behaviours (workers, creatures, heroes) plug in here as they are built.
void update_units(Game&) {}

}  // namespace vt
