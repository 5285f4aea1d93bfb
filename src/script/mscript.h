#pragma once
namespace vt {
struct Game;
// Runs the mission's scripts; called every tick while the world has a script state.
void run_scripts(Game& game);
}  // namespace vt
