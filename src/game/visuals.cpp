#include "game/visuals.h"

namespace vt {

// The per-frame animation of effects, particles and debris comes with the visual rules.
void animate_visuals(Game&, float) {}

}  // namespace vt
