#pragma once
// Defence tower bodies, modelled every frame from boxes and line quads so that
// they grow with their level, brighten when they fire and turn their guns to
// their aim: the player-style Arrow, Cannon and Magic towers, the knights'
// towers, the rune tower in both colourings, and the guards' heads.
#include <glm/vec3.hpp>

#include "platform/batch.h"

namespace vt {

// A guard's head at base + offset looking along the horizontal unit `facing`.
void draw_cube_model(glm::vec3 base, Color colour, glm::vec3 offset, glm::vec3 facing);

}  // namespace vt
