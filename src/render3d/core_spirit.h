#pragma once
// The spirit over a master's core: a beating heart of glowing spheres whose beat
// quickens, glow dulls and cracks spread as the core's health falls, with veins of
// light pulsing out over the floor and motes rising through it. Drawn fresh from
// its arguments every frame.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/batch.h"

namespace vt {

// Beats per second at a health fraction: 0.9 when whole, up to 2.5 when dying.
float core_beat_rate(float health);
// Cracks across the heart: none at full health, one from 6/7 down, six from 1/7 down.
int core_crack_count(float health);
// A colour of the figure under a tint: its brightness range kept, the tint's hue taken.
Color tint_colour(Color c, const std::optional<Color>& tint);

// `base` is the floor point under the spirit, `right` the camera's horizontal right
// direction (x, z); `tint` is absent for the player's own spirit.
void draw_core_spirit(glm::vec3 base, float health, float time, glm::vec2 right, const std::optional<Color>& tint);

}  // namespace vt
