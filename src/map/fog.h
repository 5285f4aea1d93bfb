#pragma once
// Fog of war: which tiles the local viewer has explored and sees now.
namespace vt {

struct Game;

// Clears and recomputes the explored and visible flags of the map.
void reset_fog(Game& game);

}  // namespace vt
