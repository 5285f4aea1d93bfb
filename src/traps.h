#pragma once
namespace vt {
struct Game;
// Armed traps fire at intruders; rollers roll and clouds drift.
void update_traps(Game& game);
}  // namespace vt
