#include "economy/rogues.h"

namespace vt {

// The rogue rules join here; until then thieves and rangers act as plain heroes.
bool thief_step(Game&, std::size_t, float) { return false; }
void ranger_step(Game&, std::size_t) {}


// Empty until the snares are built.
void snares_tick(Game&) {}

}  // namespace vt
