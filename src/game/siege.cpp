#include "game/siege.h"

namespace vt {

void follow_flag(Game&, std::size_t, std::size_t, float) {}
void strike_gate(Game&, std::size_t) {}

}  // namespace vt
