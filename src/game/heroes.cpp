#include "game/heroes.h"

namespace vt {

void hero_ai(Game&, std::size_t, float) {}

}  // namespace vt
