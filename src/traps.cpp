#include "traps.h"

namespace vt {

// Trap behaviour comes with the trap rules.
void update_traps(Game&) {}

}  // namespace vt
