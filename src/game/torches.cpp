#include "game/torches.h"

namespace vt {

// Torch placement comes with the torch rules.
void refresh_torches(Game&) {}

}  // namespace vt
