#include "particles.h"

namespace vt {

// The presets come with the particle system; until then effects show no particles.
void spawn_effect_particles(Game&, std::uint8_t, float, float, std::uint32_t) {}

}  // namespace vt
