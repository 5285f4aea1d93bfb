#pragma once
namespace vt {
struct Game;
// The world tick: hero waves and the gate, all units, towers, graves, rivals,
// weather, bridges, wood, events, traders, the end-of-match tests and vision.
void world_tick(Game& game);
}  // namespace vt
