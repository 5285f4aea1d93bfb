#include "game/heroes.h"

namespace vt {

void hero_ai(Game&, std::size_t, float) {}
void follow_flag(Game&, std::size_t, std::uint64_t, float) {}
void strike_gate(Game&, std::size_t) {}

}  // namespace vt
