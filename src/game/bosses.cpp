#include "game/bosses.h"

namespace vt {

// The abilities join here with their rules; until then the heroes fight plainly.
void boss_ability(Game&, std::size_t, float) {}
void inquisitor_step(Game&, std::size_t) {}
void fairy_heal(Game&, std::size_t, float) {}
void priest_heal(Game&, std::size_t) {}

}  // namespace vt
