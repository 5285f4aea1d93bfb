#include "game/leaving.h"

namespace vt {

// The slap's damage comes with the creature rules.
void slap_damage(Game&, std::size_t) {}

}  // namespace vt
