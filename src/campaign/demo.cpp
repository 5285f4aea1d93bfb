#include "campaign/demo.h"

namespace vt {

// The demo campaign builder fills these in.
void demo_spawn(Game&, bool) {}
void demo_place_tower(Game&, std::int32_t, std::int32_t, TowerKind, std::uint8_t) {}

}  // namespace vt
