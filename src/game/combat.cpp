#include "game/combat.h"

namespace vt {

// The fighting rules join here; until then no fight goes on.
bool attack_step(Game&, std::size_t, std::uint32_t, float) { return false; }
bool attack_tower(Game&, std::size_t, std::uint32_t, float) { return false; }

}  // namespace vt
