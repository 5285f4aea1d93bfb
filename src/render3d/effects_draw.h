#pragma once
// Combat and magic traces in the 3D view, drawn from their age alone: the effect
// list (missiles, beams, lightning, bursts, puffs, crosses, sparkles, rings and
// flashes), spent bolts and scorch marks on the ground, and the weather.
#include <cstdint>

namespace vt {

// How high a missile of this style arcs, per tile of its flight.
float missile_arc(std::uint8_t style);

// How strongly a scorch mark of this age shows: 1 for the first 60 % of its life,
// then fading to 0.
float scorch_fade(float age, float life);

// Weather reach: the tiles around the view point within this many columns and rows.
std::int32_t weather_reach(float zoom, float screen_w, float screen_h);

}  // namespace vt
