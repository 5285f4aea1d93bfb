#include "game/towers.h"

namespace vt {

// Tower shooting comes with the tower rules.
void update_towers(Game&) {}

}  // namespace vt
