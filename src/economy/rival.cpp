#include "economy/rival.h"

namespace vt {

// The march on a side's heart joins here with the rival masters' rules.
bool march_on_target(Game&, std::size_t, float) { return false; }

// Empty until the rival masters' rules are built.
bool rival_upkeep(Game&, std::size_t) { return true; }
void partner_gifts(Game&, std::size_t) {}

}  // namespace vt
