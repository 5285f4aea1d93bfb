#include "game/rules.h"

namespace vt {

// The room counts and rule queries come with the rules module.
void recount_rooms(Game&) {}
float army_strength(const Game&) { return 0.0f; }

}  // namespace vt
