#pragma once
// The fixed landmarks of a dungeon, built from boxes and line quads each frame:
// torch bodies, core pedestals, memorial stones, snares, portal frames and the
// heroes' gate (whole or in ruins). Their moving parts glow in later passes.
#include <optional>

#include <glm/vec3.hpp>

#include "map/map.h"
#include "platform/batch.h"

namespace vt {

// The stepped pedestal of a master's core centred on `centre`; `phase` (seconds)
// sways its four chains.
void draw_core_pedestal(glm::vec3 centre, float phase);

// The colour of a portal's owner, or none for an unclaimed portal (None, Hero).
std::optional<Color> portal_owner_colour(Side owner);

// The colour of a rival's core by its side id (2, 3, 4); other ids the player's red.
Color rival_core_colour(std::uint8_t side);

// The side colours of masters: the player's red and the three rivals'.
inline constexpr Color SIDE_RED{1.0f, 0.2f, 0.2f, 1.0f};

}  // namespace vt
