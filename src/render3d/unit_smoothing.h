#pragma once
// Units step from tile to tile in the simulation's fixed ticks; the picture eases
// each unit's drawn position (`spawn_pos`) after its simulated one every frame so
// that they glide. Everything the 3D view and the minimap draw for a unit sits at
// the drawn position. The frame loop and the tools that render a world call this.
#include <span>

namespace vt {

struct Ent;

// With dt > 0: each drawn position moves the fraction clamp(1 - e^(-22 dt), 0, 1)
// of the way; one at exactly (0, 0) (never placed) or more than 2 tiles off jumps.
void ease_unit_positions(std::span<Ent> units, float dt);

}  // namespace vt
