#pragma once
namespace vt {
struct Game;
// Once per frame, after the ticks: effects fly and fade, particles and debris move.
void animate_visuals(Game& game, float dt);
}  // namespace vt
