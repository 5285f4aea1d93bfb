#include "economy/personality.h"

namespace vt {

void restless_step(Game&, std::size_t, float) {}
void mood_step(Game&, std::size_t) {}
void creature_ability_step(Game&, std::size_t) {}

}  // namespace vt
